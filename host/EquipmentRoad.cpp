// The road's scene of equipment: every equipment item keeps the equipment's contract and carries
// a note glued to it through XML whole; the user moves an item, and the server replaces symbols:
// the placeholder an item was drawn with, and the pump's that a pipe ends on.

#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "UserServiceInclude/engine/IRuzGraphics.h"
#include "core/SymbolUtilities.h"
#include "foundation/automation/ErrorTrap.h"
#include "host/EquipmentContract.h"
#include "host/GluedAnnotation.h"
#include "host/HostRoadSteps.h"
#include "workspace/CHXDwgWorkspace.h"

namespace {

constexpr char kPlaceholder[] = "DummyNode.sym";
constexpr char kPumpFile[] = "Pump.sym";
constexpr char kOtherPumpFile[] = "Pump2.sym";

// The served item naming another symbol file: its element as the server keeps it, the file swapped.
std::string WithSymbolFile(const std::string& item, const std::string& file) {
    // The element is parsed and saved again so that everything but the file name is carried over.
    // Setting a missing attribute does nothing in pugixml, so an item without a symbol instance
    // comes back unswapped. No declaration is written, because the text goes inside a `Modify`
    // element.
    pugi::xml_document document;
    document.load_string(item.c_str());
    document.document_element().child("Primitive").child("SymbolInstance").attribute("SymbolReference").set_value(file.c_str());
    std::ostringstream out;
    document.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

bool DrawnFrom(const std::shared_ptr<IRuzObject>& symbol, const std::string& file) {
    // The leading backslash makes the whole file name count: a path ending in `\BigPump.sym` is
    // not taken for `Pump.sym`. The comparison minds case, and an error while reading the source
    // counts as not drawn from the file.
    return TryOr(false, [&] { return RuzAs<IRuzSymbol>(symbol)->SourceDoc().ends_with("\\" + file); });
}

}  // namespace

std::vector<std::string> HostRoad::CheckEquipment(const std::shared_ptr<IRuzDocument>& document) {
    std::vector<std::shared_ptr<IRuzObject>> equipment;
    for (const auto& symbol : Drawn(*document->ActiveSheet(), ruzSymbol2d)) {
        const auto item = ItemOf(symbol);
        if (!item || !IsEquipmentKind(item->ProxyType())) continue;
        // Hold clouds and sheet connectors are checked below like the rest, but the list returned
        // is made from equipment items alone.
        if (item->ProxyType() == ProxyTypes::EquipmentItem) equipment.push_back(symbol);
        bool kept = false;
        out_ << DescribeEquipment(*application_, symbol, platform_.Components().PopUp(), kept) << '\n';
        if (!kept) Fail("equipment " + item->ServerId() + " does not keep the equipment's contract");
    }
    return References(equipment);
}

void HostRoad::CheckAttachRecord(const std::shared_ptr<IRuzObject>& equipment) {
    if (!equipment) return;
    bool kept = false;
    // The note's symbol file is looked for in the workspace's own folder; it is glued at the
    // definition named `Inlet`.
    const std::string note = application_->Workspace()->Path() + "\\Note.sym";
    out_ << GlueAndCarryRecord(application_, equipment, "Inlet", note, kept) << '\n';
    if (!kept) Fail("the attach record of a note glued to equipment did not come back whole");
}

void HostRoad::MoveEquipment(const std::shared_ptr<IRuzObject>& symbol) {
    out_ << "edit: move equipment " << ServerIdOf(symbol) << '\n';
    Shift(symbol, 0, 4);
    EndEdit();
    // The scene checks that the move is sent as a modification of an item the server knows; the
    // new position is not compared afterwards.
    pugi::xml_document request;
    CheckRequest(request, "Modify", "ServerReference", "equipment");
    DeliverAndIdle();
}

// Each pipe that ended on a connect point of the pump moves to the new symbol's, which the library
// tells the server in one transaction of its own.
void HostRoad::SwapSymbols(const std::shared_ptr<IRuzDocument>& document, const std::string& pumpReference) {
    // The changes to the placeholders and to the pump are gathered into one text, so the server
    // pushes them as a single update.
    std::string changes;
    std::vector<std::string> placeholders;
    for (const auto& symbol : Drawn(*document->ActiveSheet(), ruzSymbol2d)) {
        const std::string reference = ServerIdOf(symbol);
        // A symbol must be both drawn from the placeholder and held by the server, since the
        // change is built from the served element.
        if (!DrawnFrom(symbol, kPlaceholder) || !drawing_.Item(reference)) continue;
        placeholders.push_back(reference);
        changes += "<Modify>" + WithSymbolFile(*drawing_.Item(reference), kPumpFile) + "</Modify>";
    }
    const auto served = pumpReference.empty() ? std::nullopt : drawing_.Item(pumpReference);
    size_t reconnecting = 0;
    std::vector<std::string> pipes, definitions;  // each pipe and the definition it ended on
    if (served) {
        changes += "<Modify>" + WithSymbolFile(*served, kOtherPumpFile) + "</Modify>";
        pugi::xml_document item;
        item.load_string(served->c_str());
        // The pump's connect points are read before the push, because the update replaces them and
        // the old definition names would be gone. A point with no pipe, or with one that is not
        // drawn, is left out of the count.
        for (const pugi::xml_node point : item.document_element().child("Parts").children()) {
            const std::string pipe = point.child("SubClass").child("ConnectorFeature").attribute("ConnectorReference").value();
            if (pipe.empty() || !DrawnItem(pipe)) continue;
            ++reconnecting;
            // These two lists grow together and are read by the same index at the end; a pipe with
            // both ends on the pump is entered twice.
            pipes.push_back(pipe);
            definitions.push_back(point.child("SubClass").child("ConnectorFeature").attribute("Definition").value());
        }
    }
    if (changes.empty()) return;
    out_ << "the server swaps the symbols of " << placeholders.size() << " placeholders" << (served ? " and of pump " + pumpReference : "")
         << '\n';
    // The server's own copy takes the change first and the sessions get it second, so `drawing_`
    // already names the new files when the update is delivered.
    server_.Push("<ModifyDoc DocumentId=\"" + drawing_.Reference() + "\" Status=\"" + drawing_.Status() + "\">" + changes +
                 "</ModifyDoc>");
    DeliverAndIdle(false, reconnecting);
    for (const std::string& reference : placeholders) {
        // The symbol is looked up again by its reference, since a pointer kept from before the
        // swap could still mean the old symbol.
        const auto symbol = DrawnItem(reference);
        const bool swapped = symbol && DrawnFrom(symbol, kPumpFile);
        out_ << "equipment " << reference << (swapped ? " is drawn with " : " is not drawn with ") << kPumpFile << '\n';
        if (!swapped) Fail("the placeholder of " + reference + " was not replaced");
    }
    if (!served) return;
    const auto swapped = DrawnItem(pumpReference);
    out_ << "pump " << pumpReference << (swapped && DrawnFrom(swapped, kOtherPumpFile) ? " is drawn with " : " is not drawn with ")
         << kOtherPumpFile << '\n';
    // The connect points the new symbol carries replace the old ones in the server's copy too.
    std::set<std::string> drawnPoints;
    for (const auto& point : Drawn(*document->ActiveSheet(), ruzPoint2d)) {
        const auto label = SymbolUtilities::ParentSmartLabel(point);
        const auto definition = label && label->TargetCount() >= 1 ? label->Target(1) : nullptr;
        // A connect point belongs to the pump when the definition its label is glued to has the
        // new symbol as parent; points on other equipment are passed over.
        if (definition && swapped && definition->Parent() == swapped) drawnPoints.insert(ServerIdOf(point));
    }
    const auto hung = ServedHungOn(pumpReference, "ConnectorFeature");
    // Both sides are sets, so the order in which points were drawn or served does not matter,
    // while one missing or left over on either side fails the comparison.
    const std::set<std::string> servedPoints(hung.begin(), hung.end());
    const bool samePoints = drawnPoints == servedPoints;
    std::string points;
    for (const std::string& point : servedPoints) points += " " + point;
    out_ << "the server's copy holds the connect points" << points << " of pump " << pumpReference
         << (samePoints ? ", as drawn" : ", not those drawn") << '\n';
    if (!samePoints) Fail("the server's copy does not hold the connect points drawn on " + pumpReference);
    for (size_t index = 0; index < pipes.size(); ++index) {
        const std::string& reference = pipes[index];
        const auto pipe = DrawnItem(reference);
        bool onPump = false;
        std::string endsOn;
        // Ends are numbered 0 and 1, and a pipe that is not drawn skips the loop and fails below.
        // When both ends are on the pump, the name kept is that of end 1.
        for (int32_t end = 0; pipe && end < 2; ++end) {
            std::shared_ptr<IRuzObject> point, carrier;
            int32_t angle = 0;
            RuzAs<IRuzConnector>(pipe)->GetEnd(end, point, angle, carrier);
            const auto label = point ? SymbolUtilities::ParentSmartLabel(point) : nullptr;
            const auto definition = label && label->TargetCount() >= 1 ? label->Target(1) : nullptr;
            // A free end, or one on other equipment, is skipped, so the pipe's far end does not
            // count against it.
            if (!definition || !swapped || definition->Parent() != swapped) continue;
            onPump = true;
            endsOn = definition->name();
        }
        out_ << "pipe " << reference << (onPump ? " ends on " : " does not end on ") << "a connect point of the new symbol\n";
        if (!onPump) Fail("pipe " + reference + " was not moved to the new symbol of " + pumpReference);
        out_ << "pipe " << reference << " ends on " << (endsOn.empty() ? "nothing" : endsOn) << " of the new symbol, on "
             << definitions[index] << " of the old\n";
        // Being on the right symbol is not enough: a pipe that ended on `Inlet` before must end on
        // `Inlet` again, and landing on `Outlet` passes the check above but fails here. A pipe
        // that lost the pump altogether has an empty name here.
        if (endsOn != definitions[index]) Fail("pipe " + reference + " moved to another connect point of the new symbol");
    }
}
