/*
 * Carries leader lines as 2D line strings in one list, filled from a label or from XML, then
 * written, fetched by index or transformed in place. Both ways of filling append, so Clear has to
 * come between two transfers that must not mix. Initialize has to come before reading XML, as
 * ReadLeader makes its geometries with the services kept there.
 */
#include "annotations/LeaderData.h"

#include "annotations/CLeaderManager.h"
#include "foundation/automation/ErrorTrap.h"
#include "xml/Kelvantor_XML_DTD.h"
#include "xml/XML_IO.h"
#include "xml/XmlGeometryReaders.h"

void LeaderData::Initialize(const std::shared_ptr<IRuzApplication>& engine) {
    // Clearing stands outside the trap, so the list is emptied even when the services cannot be
    // had.
    Clear();
    TrapStep("LeaderData::Initialize", [&] { services_ = RuzRequire(engine).GeometryServices(); });
}

void LeaderData::Terminate() {
    Clear();
    services_.reset();
}

void LeaderData::Clear() {
    HasLeaders = false;
    leaders_.clear();
}

void LeaderData::GetLeaderData(const std::shared_ptr<IRuzSmartLabel>& label) {
    HasLeaders = false;
    TrapStep("LeaderData::GetLeaderData", [&] {
        if (!label || label->LeaderCount() < 1) return;
        HasLeaders = true;
        CLeaderManager manager;
        manager.Initialise(label);
        manager.ResetIterator();
        // The copy keeps a later transform of the list from moving the leader in the drawing.
        while (const auto line = manager.NextLeader())
            leaders_.push_back(RuzAs<IRuzLineStringGeometry>(RuzAs<IRuzPrimitive>(line)->GetGeometry()->Copy()));
    });
}

bool LeaderData::ReadXML(pugi::xml_node node) {
    return Trap("LeaderData::ReadXML", false, [&] {
        for (pugi::xml_node leader = node.child(XML_DTD.sLeader); leader; leader = leader.next_sibling(XML_DTD.sLeader)) {
            HasLeaders = true;
            leaders_.push_back(ReadLeader(leader));
        }
        return true;
    });
}

// Elements other than `Point2d`, text and comments inside a leader are passed over.
std::shared_ptr<IRuzLineStringGeometry> LeaderData::ReadLeader(pugi::xml_node leader) {
    VariantArray<double> coordinates;
    // Coordinates lie in pairs from index 1: point n has its x at 2n-1 and its y at 2n, so three
    // points fill 1 to 6.
    coordinates.LowerBound = 1;
    for (pugi::xml_node point = leader.child(XML_DTD.sPoint2d); point; point = point.next_sibling(XML_DTD.sPoint2d)) {
        double x = 0, y = 0;
        XML_IO::ReadPoint2d(point, x, y);
        coordinates.Values.push_back(x);
        coordinates.Values.push_back(y);
    }
    auto geometry = RequireObject(services_, "LeaderData").CreateLineStringGeometry2d();
    const auto points = static_cast<int32_t>(coordinates.Values.size() / 2);
    // One point gives two values and a count of 1, so the geometry is returned without vertices
    // and still holds its place in the list.
    if (points >= 2) geometry->SetVertices(points, coordinates);
    return geometry;
}

bool LeaderData::WriteXML(pugi::xml_node node) {
    return Trap("LeaderData::WriteXML", false, [&] {
        for (const auto& geometry : leaders_) {
            pugi::xml_node leader = XML_IO::AddElement(node, XML_DTD.sLeader);
            const int32_t vertices = geometry->VertexCount();
            for (int32_t vertex = 1; vertex <= vertices; ++vertex) {
                double x = 0, y = 0;
                geometry->GetVertex(vertex, x, y);
                XML_IO::WritePoint(XML_IO::AddElement(leader, XML_DTD.sPoint2d), XML_DTD.sX, x, XML_DTD.sY, y);
            }
        }
        return true;
    });
}

std::shared_ptr<IRuzLineStringGeometry> LeaderData::LeaderGeom(int32_t index) {
    return Trap("LeaderData::LeaderGeom", std::shared_ptr<IRuzLineStringGeometry>(), [&] {
        // With an empty list every index fails here, and the trap turns the throw into a null
        // result.
        if (index < 1 || index > Count())
            throw AutomationError(AutomationErrors::SubscriptOutOfRange, "LeaderData", "Subscript out of range");
        return leaders_[static_cast<size_t>(index - 1)];
    });
}

void LeaderData::TransformLeadersGeometry(const std::shared_ptr<IRuzTransform>& transform) {
    TrapStep("LeaderData::TransformLeaderGeom", [&] {
        for (const auto& geometry : leaders_)
            if (geometry->VertexCount() >= 2) geometry->Transform(transform);
    });
}
