/*
 * Moves attach records and leader lines between stored form and the drawing. ProcessAttach
 * completes a record, finds or makes the smart label around the item, glues it to the target
 * primitive and adds a default leader if the record had any. UpdateLeaders then can replace a
 * label's leaders with the stored lines. IndexOfPrimitive and PartName describe a target primitive
 * by position and by name. Callers prepare a record with NewAttachData, which needs the
 * application object that XML_IO holds.
 */
#include "annotations/MHXAttachData.h"

#include "UserServiceInclude/library/IHXDwgProxyFactory.h"
#include "annotations/CLeaderManager.h"
#include "connectors/HXConnectorFeatDefProxy.h"
#include "core/HXContext.h"
#include "core/OperationLookups.h"
#include "core/SymbolUtilities.h"
#include "foundation/automation/ErrorTrap.h"
#include "xml/XML_IO.h"
#include "xml/XmlAttachTargets.h"

namespace MHXAttachData {

namespace {

constexpr const char* kSource = "MHXAttachData";

// Fetched anew on each call through the XML module's application, since the helpers that use it
// are given only a label.
std::shared_ptr<IRuzGeometryServices> GeometryServices() {
    return RuzRequire(RequireObject(XML_IO::Application(), kSource).RUZApplication()).GeometryServices();
}

}  // namespace

void NewAttachData(AttachData& record) {
    record = AttachData();
    ClearAttachData(record);
    record.Initialise(XML_IO::Application());
}

void ClearAttachData(AttachData& record) {
    IgnoringFailure([&] { record.Clear(); });
}

// In this wrapper and the similar ones below, False can mean either the record's own answer or a
// trapped failure; only the latter is reported here.
bool ReadAttach(pugi::xml_node node, AttachData& record) {
    return Trap("ReadAttach", false, [&] { return record.ReadXML(node); });
}

bool WriteAssemblyRefEx(pugi::xml_node node, AttachData& record) {
    return Trap("WriteAssemblyRefEx", false, [&] { return record.WriteXML(node); });
}

bool GetAssemblyRef(const std::shared_ptr<IRuzObject>& object, AttachData& record) {
    return Trap("GetAssemblyRef", false, [&] { return record.GetAssemblyRef(object); });
}

void CheckAssemblyRef(AttachData& record) {
    TrapStep("CheckAssemblyRef", [&] { record.Check(); });
}

bool CompleteAttachData(const std::shared_ptr<HXContext>& context, AttachData& record, bool allowPosition) {
    return Trap("CompleteAttachData", false, [&] { return record.Complete(context, allowPosition); });
}

// Only the owner's rotation and reflection carry over to the label; its shift and scale are the
// symbol's own.
bool ProcessAttach(IHXObject& item, const std::shared_ptr<HXContext>& context, AttachData& record) {
    return Trap("MHXAttachData::ProcessAttach", false, [&] {
        // Stops before a label is made or re-targeted. A failure trapped inside CompleteAttachData
        // also comes back as False, so it is reported there first and then ends here as well.
        if (!CompleteAttachData(context, record, false))
            throw AutomationError(AutomationErrors::LibraryError, kSource,
                                  "Insufficient attach information available to complete the attach operation");
        const auto object = item.RUZobject();
        RuzRequire(object);
        const double x = record.X.ToDouble(), y = record.Y.ToDouble();
        double originX = 0, originY = 0;
        XML_IO::GetOrigin(object, originX, originY);
        double shiftX = 0, shiftY = 0, rotation = 0, scale = 1;
        bool reflected = false;
        // Without a transform the defaults stand, and the label is glued with rotation 0 and no
        // reflection.
        if (record.Transform)
            SymbolUtilities::PropertiesFromTransform(record.Transform, shiftX, shiftY, rotation, scale, reflected,
                                                     RuzRequire(RequireObject(context, kSource).RUZApplication()).GeometryServices());
        // Three cases: the item's object is itself a label, it is a symbol held by one, or it is
        // loose and no label is found. Only the loose symbol gets a new label; making one for a
        // hosted symbol would wrap it twice.
        auto label = object->Type() == ruzSmartLabel2d ? RuzAs<IRuzSmartLabel>(object) : SymbolUtilities::ParentSmartLabel(object);
        if (!label)
            label = SymbolUtilities::ConstructLabelFromSymbol(context->Sheet(), record.TargetPrimitive, x, y,
                                                              RuzAs<IRuzSymbol>(object), originX, originY, rotation, reflected);
        else
            SymbolUtilities::RetargetLabel(label, record.TargetPrimitive, x, y, originX, originY, rotation, reflected);
        // Only the flag counts here, not the stored lines, which UpdateLeaders draws. The result
        // is not looked at, so a leader that fails is reported but the item still counts as glued.
        if (record.Leaders.HasLeaders) AddDefaultLeader(label);
        return true;
    });
}

bool AddDefaultLeader(const std::shared_ptr<IRuzSmartLabel>& label) {
    return Trap("AddDefaultLeader", false, [&] {
        // A label that has a leader keeps it unchanged, so repeated calls do not pile up leaders.
        if (RuzRequire(label).LeaderCount() <= 0) {
            CLeaderManager leaders;
            leaders.Initialise(label);
            leaders.CreateLeaderByGeometry(DefaultLeaderGeometry(label), 0);
        }
        return true;
    });
}

std::shared_ptr<IRuzLineStringGeometry> DefaultLeaderGeometry(const std::shared_ptr<IRuzSmartLabel>& label) {
    return Trap("DefaultLeaderGeometry", std::shared_ptr<IRuzLineStringGeometry>(), [&] {
        VariantArray<double> points;
        // Two vertices as x, y pairs: an origin of (2, 3) and an attach point of (10, 3) give 2,
        // 3, 10, 3.
        points.Values.assign(4, 0.0);
        RuzRequire(label).GetOrigin(points.Values[0], points.Values[1]);
        label->GetAttachPoint(0, points.Values[2], points.Values[3]);
        auto line = GeometryServices()->CreateLineStringGeometry2d();
        line->SetVertices(2, points);
        return line;
    });
}

void UpdateLeaders(const std::shared_ptr<IRuzSmartLabel>& label, LeaderData& leaders, double width) {
    TrapStep("UpdateLeaders", [&] {
        CLeaderManager manager;
        manager.Initialise(label);
        // The stored geometries themselves move, so a second call with the same data would shift
        // them twice: with the origin at (100, 50), a vertex at (1, 1) goes to (101, 51), then to
        // (201, 101).
        leaders.TransformLeadersGeometry(GetShiftTransform(label));
        manager.DeleteAllLeaders();
        for (int32_t index = 1; index <= leaders.Count(); ++index) {
            const auto stored = leaders.LeaderGeom(index);
            std::shared_ptr<IRuzGeometry> geometry = stored;
            // The default line is built from the label's own points, already in sheet coordinates,
            // so it needs no shift and may be made after the transform.
            if (RequireObject(stored, kSource).VertexCount() < 2) geometry = DefaultLeaderGeometry(label);
            manager.CreateLeaderByGeometry(geometry, width);
        }
    });
}

std::shared_ptr<IRuzTransform> GetShiftTransform(const std::shared_ptr<IRuzSmartLabel>& label) {
    return Trap("GetShiftTransform", std::shared_ptr<IRuzTransform>(), [&] {
        auto shift = GeometryServices()->CreateTransform();
        shift->SetTranslation(0, 0);
        double x = 0, y = 0;
        RuzRequire(label).GetOrigin(x, y);
        shift->SetTranslation(x, y);
        return shift;
    });
}

namespace {

// Every connect point of a symbol looks for its definition among the same members: what one has read,
// the next does not read again.
Variant PositionAmong(OperationLookups::SymbolMembers& known, const std::shared_ptr<IRuzObject>& symbol,
                      const std::shared_ptr<IRuzObject>& primitive) {
    // Names holds the names of the leading members in order, so Names[i] belongs to member i + 1.
    // This holds only while the symbol's members stay the same for as long as the record is in
    // use.
    if (!known.Members) known.Members = RuzAs<IRuzContainer>(symbol)->DrawingObjects();
    const std::string name = RuzRequire(primitive).name();
    for (size_t index = 0; index < known.Names.size(); ++index)
        if (known.Names[index] == name) return Variant(static_cast<int32_t>(index + 1));
    // A negative Count means the members have not been counted yet.
    if (known.Count < 0) known.Count = known.Members->Count();
    // Reading resumes after the last known name. With three names known, a primitive at position 5
    // costs two reads, and a later search for position 2 costs none. A name that is absent reads
    // all the rest once, after which further misses search only the known names.
    for (auto position = static_cast<int32_t>(known.Names.size()) + 1; position <= known.Count; ++position) {
        known.Names.push_back(known.Members->Item(position)->name());
        if (known.Names.back() == name) return Variant(position);
    }
    return Variant::Null();
}

}  // namespace

// Identity is by name: two members of one name give the lower position.
// A connector holds no drawing objects: its line string is its one primitive.
Variant IndexOfPrimitive(const std::shared_ptr<IRuzObject>& owner, const std::shared_ptr<IRuzObject>& primitive) {
    return Trap("IndexOfPrimitive", Variant::Null(), [&] {
        if (!owner || owner == primitive) return Variant::Null();
        const int32_t type = owner->Type();
        // The line string is matched by identity, not by name, so another primitive of the same
        // name gives Null.
        if (type == ruzConnector2d)
            return RuzAs<IRuzConnector>(owner)->LineString() == primitive ? Variant(1) : Variant::Null();
        // Without a record of known members for this symbol, the search falls through to the plain
        // walk below, which follows the same rule of first match by name.
        if (type == ruzSymbol2d)
            if (auto* known = OperationLookups::MembersOf(owner)) return PositionAmong(*known, owner, primitive);
        const auto members = RuzAs<IRuzContainer>(owner)->DrawingObjects();
        const std::string name = RuzRequire(primitive).name();
        const int32_t count = members->Count();
        for (int32_t position = 1; position <= count; ++position)
            if (members->Item(position)->name() == name) return Variant(position);
        return Variant::Null();
    });
}

Variant PartName(const std::shared_ptr<IRuzObject>& primitive) {
    return Trap("PartName", Variant::Null(), [&] {
        const auto factory = RequireObject(XML_IO::Application(), kSource).ProxyFactory();
        // The cast gives nothing when the proxy made for the primitive is of another kind, and
        // that becomes Null without a report.
        const auto definition = QueryInterface<HXConnectorFeatDefProxy>(RequireObject(factory, kSource).NewProxyFromObject(primitive));
        return definition ? Variant(definition->name()) : Variant::Null();
    });
}

}  // namespace MHXAttachData
