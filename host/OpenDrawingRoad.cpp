// The road's scene of opening: the user opens the server's drawing by its reference and sees how
// fast it loaded; every symbol in it was placed from the host's symbol library.

#include <chrono>
#include <cstdio>
#include <string>

#include "UserServiceInclude/engine/IRuzGraphics.h"
#include "UserServiceInclude/library/HXNames.h"
#include "core/DocumentUtilities.h"
#include "core/ProxyUtilities.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/automation/TextCase.h"
#include "host/HostRoadSteps.h"
#include "host/ItemContract.h"
#include "platform/os/AllocatorSettings.h"

namespace {

// The document reference's fields are separated by character 4: reference, status, load mode.
constexpr char kFieldSeparator = '\x04';
constexpr char kBatchedLoadMode[] = "1";

}  // namespace

// The user opens the server's drawing by its reference: a generated drawing in batches, whose
// replies the editor applies as it goes idle, any other with one call, loaded as it returns.
std::shared_ptr<IRuzDocument> HostRoad::OpenDrawing() {
    std::string reference = drawing_.Reference() + kFieldSeparator + drawing_.Status();
    const bool batched = options_.ServesGenerated();
    if (batched) reference += std::string(1, kFieldSeparator) + kBatchedLoadMode;
    out_ << "opening drawing " << drawing_.Reference() << (batched ? " in batches" : "") << '\n';
    const auto started = std::chrono::steady_clock::now();
    application_->OpenDrawing(Variant(reference));
    if (batched) DeliverAndIdle(true);
    ShowEngineChanges();
    const auto map = DrawingMap();
    const auto document = map ? InterfaceCast<IRuzDocument>(
                                    ProxyUtilities::FindRUZObject(engine_, map->ClientId()))
                              : nullptr;
    if (!document) {
        Fail("drawing " + drawing_.Reference() + " not opened");
        return nullptr;
    }
    const auto proxy = InterfaceCast<IHXDocument>(application_->NewProxyFromObject(document));
    // A status that is no number was reported by the library as it loaded the drawing; it is shown as it is.
    const std::string status = proxy->Status();
    const std::string statusName =
        TryOr(status, [&] { return DocumentUtilities::RevisionStatusName(Variant(status).ToInt32()); });
    out_ << "opened drawing " << proxy->DiagramId() << " (" << statusName << "): " << proxy->DiagramName() << '\n';
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const size_t lines = Lines(*document->ActiveSheet()).size();
    itemsOpened_ = drawing_.ItemCount();  // the items themselves, without the parts they bring
    char rate[200];
    std::snprintf(rate, sizeof rate, "loaded %zu lines in %.3f s (%.0f lines per second)\n", lines, seconds,
                  seconds > 0 ? static_cast<double>(lines) / seconds : 0.0);
    out_ << rate;
    std::snprintf(rate, sizeof rate, "opened %zu items in %.3f s (%.0f items per second)", itemsOpened_, seconds,
                  seconds > 0 ? static_cast<double>(itemsOpened_) / seconds : 0.0);
    out_ << rate;
    if (options_.ServesGenerated() && itemsOpened_ > 0)
        out_ << "; resident memory " << AllocatorSettings::ResidentBytes() / itemsOpened_ << " bytes per item";
    out_ << '\n';
    return document;
}

// The drawing's symbols come from the host's symbol library, found under it by a
// relative path or by their file name alone, without troubling the user.
void HostRoad::CheckSymbols(const std::shared_ptr<IRuzDocument>& document, size_t messages) {
    size_t good = 0;
    const auto symbols = Drawn(*document->ActiveSheet(), ruzSymbol2d);
    for (const auto& symbol : symbols) {
        const auto item = ItemOf(symbol);
        if (item && KeepsItemContract(item) && IsMapped(item->ServerId(), symbol) &&
            !RuzAs<IRuzSymbol>(symbol)->SourceDoc().empty())
            ++good;
        else
            Fail("symbol " + ProxyUtilities::RUZPath(symbol) + " is not a drawn item of the server");
    }
    out_ << "symbols placed from the symbol library: " << good << " of " << symbols.size() << ", "
         << messages << " messages shown\n";
    if (messages > 0) Fail("a symbol of the library was not found where the drawing says");
}

// Only what the user draws waits on the pending layer for the server's answer: what the server
// served is on its category layer, connect points and the labels holding them too.
void HostRoad::CheckNothingPending(const std::shared_ptr<IRuzDocument>& document) {
    size_t pending = 0;
    const auto count = [&](IRuzObjects& objects) {
        for (int32_t position = 1; position <= objects.Count(); ++position)
            pending += EqualsIgnoringCase(objects.Item(position)->Layer(), HXNames::PendingLayer) ? 1 : 0;
    };
    const auto objects = document->ActiveSheet()->DrawingObjects();
    count(*objects);
    for (int32_t position = 1; position <= objects->Count(); ++position)
        if (const auto object = objects->Item(position); object->Type() == ruzSmartLabel2d)
            count(*RuzAs<IRuzSmartLabel>(object)->DrawingObjects());
    out_ << "objects on the pending layer after the open: " << pending << '\n';
    if (pending > 0) Fail("served objects wait on the pending layer");
}
