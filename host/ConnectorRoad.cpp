// The road's scene of pipes: what the user sees of the pipes the server drew and of the connect
// points they end on, and the user's own edits of pipes, each sent as one request and settled by
// the server's reply.

#include <functional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "UserServiceInclude/engine/IRuzGraphics.h"
#include "UserServiceInclude/library/IHXConnector.h"
#include "UserServiceInclude/library/IHXDwgTransaction.h"
#include "connectors/HXConnectorFeatDefProxy.h"
#include "connectors/HXConnectorFeatureProxy.h"
#include "connectors/SymbolAndConnectorUtilities.h"
#include "core/EventHandlerSuspension.h"
#include "core/HXCnst.h"
#include "core/ProxyUtilities.h"
#include "core/SymbolUtilities.h"
#include "foundation/automation/ErrorTrap.h"
#include "host/HostRoadSteps.h"
#include "host/ItemContract.h"

namespace {

// The list is flat, x then y, so the loop steps by two; an empty list gives an empty text and a
// lone last number is dropped. Drawn and served vertices are both written through here, which is
// what lets two pipes be compared as plain text.
std::string VertexText(const std::vector<double>& coordinates) {
    std::string text;
    for (size_t index = 0; index + 1 < coordinates.size(); index += 2)
        text += (text.empty() ? "" : " ") + PointText(coordinates[index], coordinates[index + 1]);
    return text;
}

// The engine hands out coordinates together with a status for the vertices; the statuses are
// dropped here because the comparison with the server is about positions alone.
std::vector<double> Vertices(const std::shared_ptr<IRuzObject>& connector) {
    std::vector<double> coordinates;
    std::vector<int32_t> statuses;
    RuzAs<IRuzConnector>(connector)->GetVertices(coordinates, statuses);
    return coordinates;
}

// The vertices of a served pipe: its start, its inner points, its end.
std::string ServedVertices(const std::string& item) {
    // A node or attribute that is absent reads as 0 in pugixml, so an item without a `Connector`
    // element still yields two vertices at the origin instead of an empty list.
    pugi::xml_document document;
    document.load_string(item.c_str());
    const pugi::xml_node connector = document.document_element().child("SubClass").child("Connector");
    std::vector<double> coordinates;
    const auto take = [&](pugi::xml_node point) {
        coordinates.insert(coordinates.end(), {point.attribute("x").as_double(), point.attribute("y").as_double()});
    };
    // The order of these three steps is the order of the vertices in the text: a start, two inner
    // points and an end give four pairs. Moving one of them would make a correctly drawn pipe
    // differ from its served copy.
    take(connector.child("ConnectorStart").first_child());
    for (const pugi::xml_node point : connector.child("IntermediatePoints").children()) take(point);
    take(connector.child("ConnectorEnd").first_child());
    return VertexText(coordinates);
}

}  // namespace

std::vector<std::string> HostRoad::CheckConnectors(const std::shared_ptr<IRuzDocument>& document) {
    const auto connectors = Connectors(*document->ActiveSheet());
    size_t good = 0;
    // A pipe that fails is reported and the loop goes on, so one run names all the bad ones. The
    // list returned at the end is made from the whole set of connectors, not from the good ones
    // alone.
    for (const auto& connector : connectors) {
        const auto item = ItemOf(connector);
        // The null test on `item` has to stay first, because the conditions after it call through
        // the pointer.
        const bool pipe = item && item->ProxyType() == ProxyTypes::Connector && KeepsItemContract(item) &&
                          IsMapped(item->ServerId(), connector) && OnCategoryLayer(connector);
        // The geometry is printed before it is compared, so the output shows where a pipe runs
        // even when the server has it elsewhere. A connector with no server id is named in the
        // failure by its path in the drawing instead.
        if (pipe) out_ << "pipe " << item->ServerId() << " runs " << ConnectorGeometry(connector) << '\n';
        if (pipe && MatchesServer(connector)) ++good;
        else Fail("pipe " + (item && !item->ServerId().empty() ? item->ServerId() : ProxyUtilities::RUZPath(connector)) +
                  " is not a drawn pipe of the server");
    }
    out_ << "pipes tagged as connectors of the server, mapped, on their category layers and as the server runs them: "
         << good << " of " << connectors.size() << '\n';
    return References(connectors);
}

// A connect point sits alone in a smart label glued to its definition, carries the definition's
// allowed angles and has a pipe ending on it.
void HostRoad::CheckConnectPoints(const std::shared_ptr<IRuzDocument>& document) {
    size_t points = 0, good = 0;
    // Plain points of the sheet that have no connect-point proxy are passed over before the count,
    // so they do not lower the result.
    for (const auto& object : Drawn(*document->ActiveSheet(), ruzPoint2d)) {
        const auto point = InterfaceCast<HXConnectorFeatureProxy>(application_->NewProxyFromObject(object));
        if (!point) continue;
        ++points;
        const auto label = SymbolUtilities::ParentSmartLabel(object);
        // Targets are numbered from 1, and the count is tested first so that a label glued to
        // nothing gives a null target.
        const auto target = label && label->TargetCount() >= 1 ? label->Target(1) : nullptr;
        const auto definition = InterfaceCast<HXConnectorFeatDefProxy>(application_->NewProxyFromObject(target));
        const auto angles = [](const std::shared_ptr<IRuzObject>& of) {
            const auto set = HXCnst::FindConnectAnglesSet(of);
            return set ? SymbolAndConnectorUtilities::AngleValues(*set) : std::vector<double>();
        };
        const auto pipe = QueryInterface<IHXAnnotationItem>(point->Connector());
        const std::vector<double> own = angles(object);
        // Angles are compared as exact doubles and in order. The test for an empty list is needed
        // because two objects without angles would otherwise compare equal and pass.
        const bool placed = definition && label->Contents()->Count() == 1 && !own.empty() && own == angles(target) && pipe;
        if (placed) {
            out_ << "connect point " << point->ServerId() << " alone in a label on " << ServerIdOf(target->Parent()) << " at "
                 << definition->name() << ", with its angles; pipe " << pipe->ServerId() << " ends on it\n";
            ++good;
        } else {
            Fail("connect point " + point->ServerId() + " is not glued to its definition with a pipe ending on it");
        }
    }
    out_ << "connect points glued to their definitions, with their angles and a pipe on each: " << good << " of "
         << points << '\n';
}

void HostRoad::EditConnectors(const std::shared_ptr<IRuzSheet>& sheet, const RoadItems& items) {
    // The drawn pipe stays on the sheet while the two served pipes are edited and is deleted last.
    // The deletion needs a server reference, so it is left out when drawing the pipe did not bring
    // one back.
    const auto drawn = DrawConnector(sheet);
    if (const auto pipe = Edited(items.BentPipe, "pipe")) MoveVertex(pipe);
    if (const auto pipe = Edited(items.BarePipe, "pipe")) SplitConnector(pipe);
    if (drawn && !ServerIdOf(drawn).empty()) DeleteItem(drawn, "pipe");
}

// The pipe tool builds the pipe with the library's event handling off, makes it a connector item
// and records it in the drawing's transaction, as the split command records its halves.
std::shared_ptr<IRuzObject> HostRoad::DrawConnector(const std::shared_ptr<IRuzSheet>& sheet) {
    out_ << "edit: draw a pipe\n";
    std::shared_ptr<IRuzObject> pipe;
    std::shared_ptr<IHXObject> item;
    {
        // The inner block bounds the suspension: handling is back on before the new item is
        // recorded. Both pointers are declared outside it because the recording and the checks
        // still need them.
        EventHandlerSuspension building(RequireObject(application_->EventManager()));
        pipe = RequireObject(InterfaceCast<EngineObject>(sheet)).Add(ruzConnector2d);
        // Three vertices take six coordinates and three statuses. The pipe runs from (60, -20) to
        // (70, -20) and then to (70, -30), so it has one bend and therefore one inner point to
        // compare with the server's copy.
        RuzAs<IRuzConnector>(pipe)->SetVertices(3, {60, -20, 70, -20, 70, -30}, {3, 2, 3});
        item = application_->InitialiseObjectAsType(pipe, ProxyTypes::Connector);
    }
    Record(pipe, [&](IHXDwgTransaction& drawing) { drawing.NewObject(item); });
    pugi::xml_document request;
    // The request is checked before the reply is let in. At this stage the pipe is named by its
    // client id, since its server reference comes with the reply; that is why the reference is
    // read after `DeliverAndIdle`.
    CheckRequest(request, "Construct", "ClientId", "pipe");
    DeliverAndIdle();
    const std::string reference = ServerIdOf(pipe);
    out_ << "new pipe has server reference " << (reference.empty() ? "(none)" : reference) << ", is "
         << (IsMapped(reference, pipe) ? "" : "not ") << "in the drawing's map and runs " << ConnectorGeometry(pipe) << '\n';
    // The reply has to show in three places: the reference on the pipe, the drawing's map under
    // that reference, and the same vertices in the server's copy.
    if (reference.empty() || !IsMapped(reference, pipe) || !MatchesServer(pipe)) Fail("the new pipe did not take the server's reply");
    return pipe;
}

// An edit of a pipe the server already knows: it is closed with `EndEdit` instead of being
// recorded by hand, and its request names the pipe by server reference.
void HostRoad::MoveVertex(const std::shared_ptr<IRuzObject>& connector) {
    std::vector<double> coordinates;
    std::vector<int32_t> statuses;
    RuzAs<IRuzConnector>(connector)->GetVertices(coordinates, statuses);
    if (coordinates.size() < 6) return;  // no inner vertex to move
    out_ << "edit: move an inner vertex of pipe " << ServerIdOf(connector) << '\n';
    // Index 2 is the x of the second vertex. A pipe through (0, 0), (10, 0) and (10, 10) would
    // then run through (12, 0), while both ends stay where they are.
    coordinates[2] += 2;
    RuzAs<IRuzConnector>(connector)->SetVertices(static_cast<int32_t>(statuses.size()), coordinates, statuses);
    EndEdit();
    pugi::xml_document request;
    CheckRequest(request, "Modify", "ServerReference", "pipe");
    DeliverAndIdle();
    out_ << "moved pipe runs " << ConnectorGeometry(connector) << '\n';
    // Two comparisons are needed: the first shows that the reply left the pipe where the user put
    // it, the second that the server keeps the same run. The first is exact, so a change in any
    // coordinate fails it.
    if (Vertices(connector) != coordinates || !MatchesServer(connector)) Fail("the moved pipe does not run where the reply puts it");
}

// The split command splits the pipe with the library's event handling off, then records the split
// in the drawing's transaction: the pipe gives way to two new pipes of the server.
std::vector<std::shared_ptr<IRuzObject>> HostRoad::SplitConnector(const std::shared_ptr<IRuzObject>& connector) {
    // The reference and the vertices are taken before the split, because the pipe gives way to its
    // halves and the last check still looks its old reference up in the map.
    const std::string reference = ServerIdOf(connector);
    const std::vector<double> vertices = Vertices(connector);
    // A pipe the library could not read may have no vertices to split between.
    if (vertices.size() < 4) {
        Fail("pipe " + reference + " has no two vertices to split between");
        return {};
    }
    // `at` indexes the x of the segment's first point. Four vertices are eight numbers, so it is
    // (4 - 2) / 2 * 2 = 2 and the segment runs from the second vertex to the third. Three vertices
    // give 0, the first segment. Fewer than two would wrap the unsigned subtraction, which the
    // test above rules out.
    out_ << "edit: split pipe " << reference << " in the middle\n";
    // The middle segment's points: of a bent pipe, one away from both its ends.
    const size_t at = (vertices.size() / 2 - 2) / 2 * 2;
    // Halves first: the sum of two far coordinates may overflow, the sum of their halves cannot.
    const auto [left, right] =
        SplitAt(connector, vertices[at] / 2 + vertices[at + 2] / 2, vertices[at + 1] / 2 + vertices[at + 3] / 2);
    if (!left || !right) {
        Fail("the library refused to split pipe " + reference + " in the middle");
        return {};
    }
    pugi::xml_document request;
    // One request covers the whole split and names the old pipe by the reference it already has;
    // the halves get theirs from the reply.
    CheckRequest(request, "ConstructConnectorBySplit", "ServerReference", "pipe");
    DeliverAndIdle();
    std::string halves;
    bool served = true;
    std::vector<std::shared_ptr<IRuzObject>> objects;
    for (const auto& half : {left, right}) {
        const auto object = RequireObject(QueryInterface<IHXAnnotationItem>(half)).RUZobject();
        objects.push_back(object);
        const std::string halfReference = ServerIdOf(object);
        halves += (halves.empty() ? "" : " and ") + (halfReference.empty() ? "(none)" : halfReference) + " running " +
                  ConnectorGeometry(object);
        // Once one half fails, `served` stays false, yet the loop still collects the text and
        // object of the other half for the output and the result.
        served = served && !halfReference.empty() && IsMapped(halfReference, object) && MatchesServer(object);
    }
    // A drawing without a map counts as having forgotten the pipe.
    const bool forgotten = !DrawingMap() || !DrawingMap()->Item(reference);
    out_ << "the halves are pipes " << halves << "; " << reference << " is " << (forgotten ? "no longer" : "still")
         << " in the drawing's map\n";
    if (!served || !forgotten) Fail("the split pipe did not give way to two pipes of the server");
    return objects;
}

std::pair<std::shared_ptr<IHXConnector>, std::shared_ptr<IHXConnector>> HostRoad::SplitAt(
    const std::shared_ptr<IRuzObject>& connector, double x, double y) {
    const auto pipe = QueryInterface<IHXConnector>(application_->NewProxyFromObject(connector));
    std::shared_ptr<IHXConnector> left, right;
    std::shared_ptr<IHXObject> split;
    {
        EventHandlerSuspension splitting(RequireObject(application_->EventManager()));
        // `DoSplit` hands the halves out through its last two arguments and returns the object
        // that the transaction later records as the one split.
        split = RequireObject(pipe).DoSplit(x, y, left, right);
    }
    // The library refused the split: the command records nothing.
    if (!left || !right) return {left, right};
    // The left half serves here just to find the drawing; the change itself records the split
    // object and both halves together.
    Record(RequireObject(QueryInterface<IHXAnnotationItem>(left)).RUZobject(),
           [&](IHXDwgTransaction& drawing) { drawing.NewObjectSplit(split, left, right); });
    return {left, right};
}

// The object leads to its document, whose proxy keeps the transaction. The change must run between
// begin and commit; if it throws, the commit is not reached.
void HostRoad::Record(const std::shared_ptr<IRuzObject>& object, const std::function<void(IHXDwgTransaction&)>& change) {
    const auto document = RuzAs<IRuzGraphic>(object)->Document();
    const auto drawing = QueryInterface<IHXDwgTransaction>(application_->NewProxyFromObject(document));
    RequireObject(drawing).BeginUpdate();
    change(*drawing);
    drawing->CommitUpdate();
}

// A pipe without a reference, or one the server's copy does not hold, counts as no match.
// `drawing_` is asked afresh on each call, so the answer depends on the replies already delivered.
bool HostRoad::MatchesServer(const std::shared_ptr<IRuzObject>& connector) {
    const std::string reference = ServerIdOf(connector);
    const auto served = reference.empty() ? std::nullopt : drawing_.Item(reference);
    return served && ConnectorGeometry(connector) == ServedVertices(*served);
}

std::string HostRoad::ConnectorGeometry(const std::shared_ptr<IRuzObject>& connector) {
    return VertexText(Vertices(connector));
}
