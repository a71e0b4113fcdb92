// The road's scene of flow arrows: each arrow the server drew lies on its pipe, turned along it or
// against it; the server moves one along its pipe; the user makes a pipe flow both ways through its
// context menu, whose macro turns the pipe's arrows in one transaction.

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "UserServiceInclude/library/IHXArrow.h"
#include "UserServiceInclude/library/IHXConnector.h"
#include "UserServiceInclude/library/IHXObjectUI.h"
#include "connectors/CConnector.h"
#include "connectors/HXConnectorProxy.h"
#include "core/EventHandlerSuspension.h"
#include "core/ProxyUtilities.h"
#include "core/SymbolUtilities.h"
#include "foundation/automation/ErrorTrap.h"
#include "host/HostRoadSteps.h"

namespace {

// How far the server moves an arrow, across the sheet: it lands on its pipe nearest to there.
constexpr double kArrowMove = 10;
// Where the user drags an arrow at (x, y) along its pipe: halfway back to the start of the run it
// lies on, so that it stays on that run whichever way the run goes.
std::pair<double, double> HalfwayBack(const std::shared_ptr<IRuzObject>& pipe, double x, double y) {
    std::vector<double> vertices;
    std::vector<int32_t> statuses;
    RuzAs<IRuzConnector>(pipe)->GetVertices(vertices, statuses);
    double nearest = INFINITY, startX = x, startY = y;
    for (size_t at = 0; at + 3 < vertices.size(); at += 2) {
        const double dx = vertices[at + 2] - vertices[at], dy = vertices[at + 3] - vertices[at + 1];
        const double length = dx * dx + dy * dy;
        const double along = length > 0 ? std::clamp(((x - vertices[at]) * dx + (y - vertices[at + 1]) * dy) / length, 0.0, 1.0) : 0;
        const double distance = std::hypot(vertices[at] + along * dx - x, vertices[at + 1] + along * dy - y);
        if (distance < nearest) std::tie(nearest, startX, startY) = std::tuple(distance, vertices[at], vertices[at + 1]);
    }
    return {x / 2 + startX / 2, y / 2 + startY / 2};
}

// The served item with its attach point moved by dx, as another user's edit leaves it.
std::string WithAttachMoved(const std::string& item, double dx) {
    pugi::xml_document document;
    document.load_string(item.c_str());
    pugi::xml_attribute x = document.document_element().child("AssemblyReference").child("Attach").attribute("x");
    x.set_value(x.as_double() + dx);
    std::ostringstream out;
    document.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

}  // namespace

std::shared_ptr<IRuzObject> HostRoad::PipeOfArrow(const std::shared_ptr<IRuzObject>& arrow) {
    const auto glue = SymbolUtilities::ParentSmartLabel(arrow);
    const auto target = glue && glue->TargetCount() > 0 ? glue->Target(1) : nullptr;
    const auto pipe = target && target->Type() == ruzLineString2d ? target->Parent() : nullptr;
    return pipe && pipe->Type() == ruzConnector2d ? pipe : nullptr;
}

std::string HostRoad::DescribeArrow(const std::shared_ptr<IRuzObject>& arrow, bool& onPipe) {
    const auto item = ItemOf(arrow);
    const auto pipe = PipeOfArrow(arrow);
    double x = 0, y = 0;
    RuzAs<IRuzSymbol>(arrow)->GetOrigin(x, y);
    const bool against = QueryInterface<IHXArrow>(item)->Orientation() == ArrowOrientation::Negative;
    onPipe = pipe && IsMapped(ServerIdOf(pipe), pipe);
    return "arrow " + item->ServerId() + " points " + (against ? "against" : "along") + " its line, on pipe " +
           (pipe ? ServerIdOf(pipe) : "(none)") + " at " + PointText(x, y);
}

std::vector<std::shared_ptr<IRuzObject>> HostRoad::Arrows(IRuzSheet& sheet) {
    std::vector<std::shared_ptr<IRuzObject>> arrows;
    for (const auto& symbol : Drawn(sheet, ruzSymbol2d))
        if (const auto item = ItemOf(symbol); item && item->ProxyType() == ProxyTypes::Arrow) arrows.push_back(symbol);
    return arrows;
}

std::vector<std::string> HostRoad::CheckArrows(const std::shared_ptr<IRuzDocument>& document) {
    const auto arrows = Arrows(*document->ActiveSheet());
    for (const auto& arrow : arrows) {
        bool onPipe = false;
        out_ << DescribeArrow(arrow, onPipe) << '\n';
        if (!onPipe) Fail("arrow " + ServerIdOf(arrow) + " is not glued to a pipe of the server");
    }
    return References(arrows);
}

// Someone else moves the arrow along its pipe: the arrow follows in the label it is glued in.
void HostRoad::MoveArrowOnServer(const std::shared_ptr<IRuzObject>& arrow) {
    const std::string reference = ServerIdOf(arrow);
    const auto served = drawing_.Item(reference);
    if (!served) return Fail("arrow " + reference + " is not in the server's drawing");
    const auto glue = SymbolUtilities::ParentSmartLabel(arrow);
    out_ << "the server moves arrow " << reference << " by (" << kArrowMove << ", 0)\n";
    server_.Push("<ModifyDoc DocumentId=\"" + drawing_.Reference() + "\" Status=\"" + drawing_.Status() + "\"><Modify>" +
                 WithAttachMoved(*served, kArrowMove) + "</Modify></ModifyDoc>");
    DeliverAndIdle();
    bool onPipe = false;
    out_ << DescribeArrow(arrow, onPipe) << '\n';
    if (!onPipe || SymbolUtilities::ParentSmartLabel(arrow) != glue) Fail("the moved arrow left its pipe or its label");
}

// The user drags the arrow's symbol along the pipe: the arrow is sent attached where the reply will
// draw it, on the pipe it lies on by the point it was dropped at (off a corner it was dropped on),
// and stays there through the reply, in the drawing and the server's copy.
void HostRoad::DragArrow(const std::shared_ptr<IRuzObject>& arrow) {
    const std::string reference = ServerIdOf(arrow);
    const auto pipe = PipeOfArrow(arrow);
    if (!pipe) return Fail("arrow " + reference + " lies on no pipe to drag it along");
    double x = 0, y = 0;
    RuzAs<IRuzSymbol>(arrow)->GetOrigin(x, y);
    const auto [toX, toY] = HalfwayBack(pipe, x, y);
    out_ << "edit: drag arrow " << reference << " along pipe " << ServerIdOf(pipe) << " to " << PointText(toX, toY) << '\n';
    Shift(arrow, toX - x, toY - y);
    RuzAs<IRuzSymbol>(arrow)->GetOrigin(x, y);
    EndEdit();
    pugi::xml_document request;
    const pugi::xml_node sent = CheckRequest(request, "Modify", "ServerReference", "arrow");
    const pugi::xml_node attach = sent.child("AssemblyReference").child("Attach");
    const double atX = attach.attribute("x").as_double(), atY = attach.attribute("y").as_double();
    const std::string owner = sent.child("AssemblyReference").attribute("ServerReference").value();
    out_ << "the arrow is sent attached to " << (owner.empty() ? "nothing" : owner) << " at " << PointText(atX, atY)
         << ", where it was dragged to " << PointText(x, y) << '\n';
    // An arrow dropped on a corner is drawn a little along its segment, never further.
    constexpr double kOffACorner = 1e-3;
    if (owner != ServerIdOf(pipe) || std::hypot(atX - x, atY - y) > kOffACorner)
        Fail("the dragged arrow was not sent where it lies");
    DeliverAndIdle();
    double keptX = 0, keptY = 0;
    RuzAs<IRuzSymbol>(arrow)->GetOrigin(keptX, keptY);
    const auto near = [&](pugi::xml_node point, const char* xName, const char* yName) {
        return std::abs(point.attribute(xName).as_double() - atX) <= 1e-9 &&
               std::abs(point.attribute(yName).as_double() - atY) <= 1e-9;
    };
    pugi::xml_document served;
    served.load_string(drawing_.Item(reference).value_or("").c_str());
    const pugi::xml_node item = served.document_element();
    const bool kept = std::abs(keptX - atX) <= 1e-9 && std::abs(keptY - atY) <= 1e-9 &&
                      near(item.child("AssemblyReference").child("Attach"), "x", "y") &&
                      near(item.child("Primitive").child("SymbolInstance").child("Transform"), "ShiftX", "ShiftY");
    bool onPipe = false;
    out_ << DescribeArrow(arrow, onPipe) << (kept ? ", as the server has it" : ", not where the server has it") << '\n';
    if (!kept || !onPipe || PipeOfArrow(arrow) != pipe) Fail("the dragged arrow did not stay where the user put it");
}

// The user picks the pipe's flow-direction command; the editor's macro makes the pipe flow both
// ways and records the arrows' changes and the pipe's in one transaction of its drawing, with the
// library's event handling off as it works.
void HostRoad::MakeFlowBothWays(const std::shared_ptr<IRuzObject>& pipe) {
    out_ << "edit: pipe " << ServerIdOf(pipe) << " flows both ways, through its context menu\n";
    if (!ChangeFlow(pipe, FlowDirections::Bidirectional)) return;
    std::string operations;
    pugi::xml_document request;
    for (const pugi::xml_node operation : LastTransaction(request).children())
        operations += (operations.empty() ? "" : " ") + std::string(operation.name());
    out_ << "the request holds " << operations << '\n';
    DeliverAndIdle();
    CheckBothWays(pipe);
}

bool HostRoad::ChangeFlow(const std::shared_ptr<IRuzObject>& pipe, int32_t direction) {
    const auto item = application_->NewProxyFromObject(pipe);
    RequireObject(QueryInterface<IHXObjectUI>(item)).MenuItemSelected(HXConnectorProxy::kFlowDirectionCommand);
    const auto& macros = engine_->MacrosRun();
    if (macros.empty() || macros.back() != HXConnectorProxy::kFlowDirectionMacro) {
        Fail("the flow-direction macro did not run");
        return false;
    }
    const auto drawing = QueryInterface<IHXDwgTransaction>(
        application_->NewProxyFromObject(RuzAs<IRuzGraphic>(pipe)->Document()));
    RequireObject(drawing).BeginUpdate();
    {
        EventHandlerSuspension macro(RequireObject(application_->EventManager()));
        CConnector line;
        line.Initialise(application_, pipe);
        line.ChangeFlowDirection(direction, drawing);
        drawing->ModifyObjectNoRecurse(item);  // its arrows are in the transaction already
    }
    drawing->CommitUpdate();
    return true;
}

// Each arrow the pipe had now has a twin pointing the other way, which the server has taken.
void HostRoad::CheckBothWays(const std::shared_ptr<IRuzObject>& pipe) {
    size_t along = 0, against = 0;
    for (const auto& arrow : Arrows(*RuzAs<IRuzGraphic>(pipe)->Document()->ActiveSheet())) {
        if (PipeOfArrow(arrow) != pipe) continue;
        bool onPipe = false;
        out_ << DescribeArrow(arrow, onPipe) << '\n';
        const std::string reference = ServerIdOf(arrow);
        if (!onPipe || reference.empty() || !IsMapped(reference, arrow) || !OnCategoryLayer(arrow))
            Fail("arrow " + ProxyUtilities::RUZPath(arrow) + " is not an arrow of the server on its category layer");
        (QueryInterface<IHXArrow>(ItemOf(arrow))->Orientation() == ArrowOrientation::Negative ? against : along) += 1;
    }
    const bool both = QueryInterface<IHXConnector>(application_->NewProxyFromObject(pipe))->FlowDirection() ==
                      FlowDirections::Bidirectional;
    out_ << "pipe " << ServerIdOf(pipe) << (both ? " flows both ways" : " does not flow both ways") << ", arrows along it "
         << along << ", against it " << against << '\n';
    if (!both || along != against || along == 0) Fail("the pipe's arrows do not show it flowing both ways");
}
