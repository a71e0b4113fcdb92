// The road's scene of lines: every line the server drew is an item of the server on its category
// layer; the user draws a line and moves one, each sent as one request and settled by the reply.

#include <string>

#include <pugixml.hpp>

#include "UserServiceInclude/engine/IRuzGraphics.h"
#include "UserServiceInclude/library/HXNames.h"
#include "core/ProxyUtilities.h"
#include "foundation/automation/ErrorTrap.h"
#include "host/HostRoadSteps.h"
#include "host/ItemContract.h"

// Every line must be a tagged item of the server, in the drawing's map and on its category layer.
bool HostRoad::CheckLines(const std::shared_ptr<IRuzDocument>& document) {
    size_t good = 0;
    const auto lines = Lines(*document->ActiveSheet());
    for (const auto& line : lines) {
        const auto item = ItemOf(line);
        if (item && item->ProxyType() == ProxyTypes::AnnotationItem && KeepsItemContract(item) &&
            IsMapped(item->ServerId(), line) && OnCategoryLayer(line))
            ++good;
        else
            Fail("line " + ProxyUtilities::RUZPath(line) + " is not a drawn item of the server");
    }
    out_ << "lines tagged as items of the server, mapped and on their category layers: " << good << " of "
         << lines.size() << '\n';
    return good == lines.size();
}

void HostRoad::DrawLine(const std::shared_ptr<IRuzSheet>& sheet) {
    out_ << "edit: draw a line\n";
    const auto line = RuzAs<IRuzLine>(RequireObject(InterfaceCast<EngineObject>(sheet)).Add(ruzLine2d));
    line->SetStartPoint(0, -10);
    line->SetEndPoint(30, -10);
    EndEdit();
    pugi::xml_document request;
    CheckRequest(request, "Construct", "ClientId");
    out_ << "new line waits on layer " << line->Layer() << '\n';
    if (line->Layer() != HXNames::PendingLayer) Fail("the new line is not on " + std::string(HXNames::PendingLayer));
    DeliverAndIdle();
    const auto item = ItemOf(line);
    const std::string reference = item ? item->ServerId() : "";
    out_ << "new line has server reference " << (reference.empty() ? "(none)" : reference) << ", is "
         << (IsMapped(reference, line) ? "" : "not ") << "in the drawing's map and lies on layer " << line->Layer() << '\n';
    if (reference.empty() || !IsMapped(reference, line) || !OnCategoryLayer(line))
        Fail("the new line did not take the server's reply");
}

void HostRoad::MoveLine(const std::shared_ptr<IRuzObject>& line) {
    out_ << "edit: move line " << ServerIdOf(line) << '\n';
    Shift(line, 5, 5);
    const std::string moved = Geometry(line);
    EndEdit();
    pugi::xml_document request;
    CheckRequest(request, "Modify", "ServerReference");
    DeliverAndIdle();
    out_ << "moved line lies at " << Geometry(line) << '\n';
    if (Geometry(line) != moved) Fail("the moved line does not lie where the reply puts it");
}
