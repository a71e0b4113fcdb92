// The equipment's state in the server's XML: its represented object, where it hangs (its leaders
// relative to its label), its styled symbol instance and its kind. Reading swaps the symbol when the
// server names another file, places it (glued in a label when it hangs on another item), styles it
// and brings in what hangs on it in `Parts`; connect points of a swapped symbol take their pipes
// along.

#include <string>

#include "UserServiceInclude/engine/IRuzViews.h"
#include "UserServiceInclude/engine/RuzTypes.h"
#include "UserServiceInclude/library/HXNames.h"
#include "UserServiceInclude/library/IHXConnectorFeature.h"
#include "UserServiceInclude/library/IHXDwgProxyFactory.h"
#include "UserServiceInclude/ports/PlatformPorts.h"
#include "annotations/HXEquipmentItemProxy.h"
#include "annotations/MHXAttachData.h"
#include "connectors/HXConnectorProxy.h"
#include "core/FileSystemUtilities.h"
#include "core/HXCnst.h"
#include "core/HXContext.h"
#include "core/ProxyKinds.h"
#include "core/ProxyUtilities.h"
#include "core/StoredKinds.h"
#include "core/SymbolUtilities.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/automation/ScopeGuard.h"
#include "foundation/trace/TraceLog.h"
#include "messages/XmlOperationHandlers.h"
#include "workspace/stockpile/HXPresentedObjectProxy.h"
#include "xml/XML_IO.h"
#include "xml/XmlGlue.h"
#include "xml/XmlPrimitiveWriters.h"
#include "xml/XmlReaders.h"
#include "xml/XmlSymbolWriters.h"
#include "xml/XmlTransforms.h"

namespace {

constexpr const char* kPlaceholder = "\\DummyNode.sym";
constexpr const char* kAsDrawn = "As Drawn";
constexpr const char* kContinuous = "Continuous";
constexpr const char* kControlValve = "ControlValve";
constexpr const char* kStockpilePane = "Stockpile";

std::string Undoubled(std::string path) {
    for (size_t at = path.find("\\\\"); at != std::string::npos; at = path.find("\\\\", at + 1)) path.erase(at, 1);
    return path;
}

// The `SubClass` child that names the kind: equipment and equipment annotations share one.
const char* KindElement(int32_t proxyType) {
    if (proxyType == ProxyTypes::HoldCloud) return XML_DTD.sHoldCloud;
    if (proxyType == ProxyTypes::SheetConnector) return XML_DTD.sSheetConnector;
    return XML_DTD.sEquipmentAnnotation;
}

bool IsPlaceholder(const std::string& path) { return path.find(kPlaceholder) != std::string::npos; }

// The connect points among the parts the message lists: the pipes they carry are to follow a swapped
// symbol.
int32_t ConnectPointParts(pugi::xml_node node) {
    int32_t count = 0;
    const pugi::xml_node parts = node.child(XML_DTD.sParts);
    for (pugi::xml_node part = parts ? XML_IO::FirstChildElement(parts) : pugi::xml_node(); part;
         part = XML_IO::NextSiblingElement(part))
        if (part.child(XML_DTD.sSubClass).child(XML_DTD.sConnectorFeature)) ++count;
    return count;
}

// The stockpile shows the item a reply brought; an editor without the pane only hears of it in the
// trace, and the rest of the reply is read all the same.
void TellStockpile(IRuzApplication& engine, const std::string& mapReference, const std::string& serverId) {
    const auto pane = TryOr(std::shared_ptr<IRuzPane>(), [&] { return RuzRequire(engine.Panes()).Item(kStockpilePane); });
    if (!pane) {
        TraceLog::Instance().Trace("No Stockpile pane to show object map reference " + mapReference);
        return;
    }
    RuzAs<IStockpilePaneControl>(pane->Control())->SetObjectMapReference(mapReference, serverId);
}

// Whether the label holds a connect point, which the parts of a message hang and reconnect.
bool HoldsConnectPoint(IRuzSmartLabel& label) {
    const auto held = label.Contents();
    return RuzRequire(held).Count() > 0 && KindOf(ProxyTypeOfObject(held->Item(1))).ConnectPoint;
}

// The label glued to `old` is glued to its counterpart, its attach point kept at its parameter
// there (where it was when either is no curve); the label, its members, its origin and its leaders
// move as far as the point did.
void Rehang(IRuzSmartLabel& label, const std::shared_ptr<IRuzObject>& old, const std::shared_ptr<IRuzObject>& counterpart,
            IRuzGeometryServices& geometry) {
    double x = 0, y = 0;
    label.GetAttachPoint(0, x, y);
    double keptX = x, keptY = y;
    const auto from = SymbolUtilities::GeometryOf(old), to = SymbolUtilities::GeometryOf(counterpart);
    if (from && to) to->GetPointFromParameter(from->GetParameterFromPoint(x, y), keptX, keptY);
    label.SetTarget(1, counterpart);
    label.SetAttachPoint(StoredKinds::kAttachMoved, Variant(keptX), Variant(keptY));
    if (keptX == x && keptY == y) return;
    const auto shift = geometry.CreateTransform();
    shift->SetTranslation(keptX - x, keptY - y);
    label.Transform(shift);
    for (int32_t position = 1; position <= label.LeaderCount(); ++position)
        RuzAs<IRuzGraphic>(label.Leader(position))->Transform(shift);
    double originX = 0, originY = 0;
    label.GetOrigin(originX, originY);
    label.SetOrigin(originX + keptX - x, originY + keptY - y);
}

}  // namespace

void HXEquipmentItemProxy::WriteKindState(pugi::xml_node element) {
    Variant represented{ObjectPtr(std::make_shared<XmlNodeObject>(nullptr, element))};
    OwnedRepresented().WriteState(represented, false);
    AttachData record;
    MHXAttachData::NewAttachData(record);
    const bool hung = MHXAttachData::GetAssemblyRef(RUZobject(), record);
    if (hung) {
        const auto label = SymbolUtilities::ParentSmartLabel(RUZobject());
        record.Leaders.TransformLeadersGeometry(RequireObject(MHXAttachData::GetShiftTransform(label), ClassName()).Inverse());
        MHXAttachData::WriteAssemblyRefEx(element, record);
    }
    WriteLooseOwner(element, hung);
    XML_IO::WritePrimitive(element, shared_from_this(), record.Transform);
    MHXAttachData::ClearAttachData(record);
    XML_IO::AddElement(XML_IO::AddElement(element, XML_DTD.sSubClass), KindElement(ProxyType()));
}

// A failure ends the read, reported with the step it was in; what was applied before it stays.
bool HXEquipmentItemProxy::ReadItem(const XmlNodeObject& element, const std::shared_ptr<HXContext>& context) {
    std::string step = "Initialisation";
    return TrapWith(
        false, [&] { return ReadEquipment(element, context, step); },
        [&](const AutomationError& error) { ReportTrappedError(error, QualifiedName("IHXObject_ReadState", step)); });
}

bool HXEquipmentItemProxy::ReadEquipment(const XmlNodeObject& element, const std::shared_ptr<HXContext>& context,
                                         std::string& step) {
    HXContext& ctx = *context;
    const pugi::xml_node node = element.Node;
    const std::string serverId = XML_IO::getAttributeAsString(node, XML_DTD.sServerId);
    ChangeServerId(serverId, ctx);
    ReadRepresentedObjFlags(node);
    const pugi::xml_node primitive = node.child(XML_DTD.sPrimitive);
    const pugi::xml_node instance = primitive.child(XML_DTD.sSymbolInstance);
    ReplacedSymbol replaced;
    // Once the read is over, the swap is too: the user's edits of the new symbol are sent again.
    IgnoredModifies swapping(*this);
    if (instance && !SwapSymbolFor(instance, node, ctx, replaced, swapping)) return false;
    // However the read ends, what it left hanging on the replaced symbol keeps it.
    ScopeGuard retire([&] { Retire(replaced); });
    BringControlValveForward();

    AttachData record;
    MHXAttachData::NewAttachData(record);
    std::shared_ptr<IRuzSmartLabel> label;
    bool loose = false;
    if (MHXAttachData::ReadAttach(node, record)) {
        MHXAttachData::CompleteAttachData(context, record, true);
        // Refused, or its owner not drawn, the record hangs on nothing: the item is read as a loose
        // one, placed once.
        loose = !RefusesToHangOnItself(record) && WaitsForOwner(record, element, ctx);
        label = SymbolUtilities::ParentSmartLabel(RUZobject());
    }
    KeepLooseOwner(node, loose, *context);
    ReadRepresentedObject(node, ctx);
    if (const pugi::xml_node style = primitive.child(XML_DTD.sStyle)) {
        std::string name = kAsDrawn, pattern;
        int32_t colour = 0;
        double width = -1.0;
        ReadStyleEx(style, name, colour, width, pattern);
        ChangeSymbolStyle(name, colour, width, pattern);
    }
    std::shared_ptr<IRuzTransform> transform;
    if (instance) {
        XML_IO::ReadSymbolParameters(instance, RuzAs<IRuzSymbol>(RUZobject()));
        if (const pugi::xml_node written = instance.child(XML_DTD.sTransform)) {
            transform = XML_IO::ReadTransform(written);
            if (record.Transform) transform = XML_IO::AbsoluteTransform(transform, record.Transform);
        }
    }
    if (record.Owner) {
        Hang(ctx, record, label, transform);
        // Glued in a new label, the symbol has a new path: the drawing's map must follow it, or the
        // server's next change of the item finds nothing.
        FollowInDocumentMap(ctx);
        // From the leaders on, a failure no longer stops the read.
        IgnoringFailure([&] {
            const double width = RequireObject(GetApplication(), ClassName()).Options("LeaderLine_Width").ToDouble();
            MHXAttachData::UpdateLeaders(SymbolUtilities::ParentSmartLabel(RUZobject()), record.Leaders, width);
        });
        IgnoringFailure([&] { ReadCategoryStep(element, step); });
        IgnoringFailure([&] { ReadPartsStep(element, context, step, replaced); });
        return true;
    }
    if (transform) XML_IO::ChangeTransformEx(RUZobject(), transform);
    ReadCategoryStep(element, step);
    ReadPartsStep(element, context, step, replaced);
    return true;
}

void HXEquipmentItemProxy::ReadCategoryStep(const XmlNodeObject& element, std::string& step) {
    step = "Setting category";
    ReadCategory(element.Node);
}

void HXEquipmentItemProxy::ReadPartsStep(const XmlNodeObject& element, const std::shared_ptr<HXContext>& context,
                                         std::string& step, ReplacedSymbol& replaced) {
    step = "Processing Parts";
    ReadParts(element, context, &step, [&](const std::shared_ptr<IHXObject>& part, pugi::xml_node child) {
        if (!replaced.ConnectPointsFollow || !KindOf(part->ProxyType()).ConnectPoint) return;
        if (ReconnectConnectPoint(*context, part, child)) --replaced.ConnectPointsLeft;
    });
}

// The server names the symbol's file; another file than the one drawn replaces the symbol in place.
// False when the file is found nowhere (the user has been told).
bool HXEquipmentItemProxy::SwapSymbolFor(pugi::xml_node instance, pugi::xml_node node, HXContext& ctx,
                                         ReplacedSymbol& replaced, IgnoredModifies& swapping) {
    const auto symbol = RuzAs<IRuzSymbol>(RUZobject());
    const std::string current = symbol->SourceDoc();
    std::string wanted = Undoubled(instance.attribute(XML_DTD.sSymbolReference).value());
    // The message's own: the proxy is detached below, and the engine need not be asked for it.
    const auto application = ctx.IHXApplication();
    const auto folder = RequireObject(RequireObject(application, ClassName()).SymbolLibrary(), ClassName()).Folder();
    if (!ctx.SymbolFiles().FixupSymbolPath(wanted, folder)) return false;
    if (FileSystemUtilities::SamePath(wanted, current)) return true;
    bool connectPointsFollow = false;
    if (IsPlaceholder(current)) {
        // In a reply the client id names this very symbol, which goes below once its origin is read.
        const auto named = ctx.FindObjectByClientId(XML_IO::getAttributeAsString(node, XML_DTD.sClientId));
        if (named && named != symbol) named->Delete();
    } else if (!IsPlaceholder(wanted)) {
        connectPointsFollow = true;
    }
    double x = 0, y = 0;
    symbol->GetOrigin(x, y);
    const auto replacement = RuzRequire(ctx.Sheet()).AddSymbol(StoredKinds::kPlaceSymbol, wanted, x, y);
    // Until the new symbol holds the item, a failure takes it away again: the item stays on the old one
    // and the map keeps naming it there.
    ScopeGuard abandon([&] {
        if (replacement) IgnoringFailure([&] { replacement->Delete(); });
        IgnoringFailure([&] { Attach(symbol); });
    });
    // The item's own data lives in the old symbol's sets: it goes over to the new one.
    const std::string type = Type(), auxData = AuxData();
    const bool undo = UndoModify();
    const auto represented = OwnedRepresented().OnDelete();
    Detach();
    // The factory gives the new symbol the item's sets, tagged as equipment whatever the kind was.
    RequireObject(application->ProxyFactory(), ClassName()).InitialiseObjectAsType(replacement, ProxyTypes::EquipmentItem);
    Attach(replacement);
    swapping.Begin();
    ReadRepresentedObjFlags(node);
    SetType(type);
    SetAuxData(auxData);
    SetUndoModify(undo);
    SetRepresents(represented);
    // Hidden, the old symbol stays while the pipes of its connect points are moved (Retire).
    symbol->SetLayer(HXNames::PendingLayer);
    ChangeServerId(XML_IO::getAttributeAsString(node, XML_DTD.sServerId), ctx, true);
    abandon.Dismiss();
    const bool changing = ctx.State() == ContextState::Modify;
    replaced = {symbol, connectPointsFollow, connectPointsFollow && changing ? ConnectPointParts(node) : 0};
    RehangFrom(symbol, ctx);
    return true;
}

// Each member of the replaced symbol has its counterpart at the same position in the new one (the
// new symbol itself when it has fewer); the new symbol has the item's placement still to take,
// which its hung items then follow.
void HXEquipmentItemProxy::RehangFrom(const std::shared_ptr<IRuzObject>& replaced, HXContext& ctx) {
    // The swap is done: nothing may escape from here, not even the failure to name the step.
    const auto context = [] { return QualifiedName("RehangFrom"); };
    TrapStep(context, [&] {
        const auto symbol = RUZobject();
        const auto geometry = RuzRequire(ctx.RUZApplication()).GeometryServices();
        const auto oldMembers = RuzAs<IRuzContainer>(replaced)->DrawingObjects();
        const auto newMembers = RuzAs<IRuzContainer>(symbol)->DrawingObjects();
        const int32_t count = oldMembers->Count(), newCount = newMembers->Count();
        for (int32_t position = 0; position <= count; ++position) {
            const auto old = position == 0 ? replaced : oldMembers->Item(position);
            const auto counterpart = position == 0 || position > newCount ? symbol : newMembers->Item(position);
            for (const auto& dependent : RuzAs<IRuzGraphic>(old)->Dependents()) {
                if (dependent->Type() != ruzSmartLabel2d) continue;
                const auto label = RuzAs<IRuzSmartLabel>(dependent);
                if (label->TargetCount() >= 1 && label->Target(1) == old && !HoldsConnectPoint(*label))
                    Rehang(*label, old, counterpart, RuzRequire(geometry));
            }
        }
    });
}

// The connect points a failure left on the replaced symbol keep it drawn, hidden, with their pipes; the
// new symbol is the item now, so the old one gives up the item's set.
void HXEquipmentItemProxy::Retire(const ReplacedSymbol& replaced) {
    if (!replaced.Symbol) return;
    const bool deleted = replaced.ConnectPointsLeft <= 0 && TryOr(false, [&] {
        replaced.Symbol->Delete();
        return true;
    });
    if (!deleted) IgnoringFailure([&] { HXCnst::RemoveAnnotationItemAttributeSet(replaced.Symbol); });
}

// A control valve the behaviour does not keep in place comes to the front.
void HXEquipmentItemProxy::BringControlValveForward() {
    if (Type() != kControlValve) return;
    const auto behaviour = SymbolUtilities::LoadSymbolBehaviour(RUZobject(), ClassName());
    if (!behaviour->YesNo())
        RequireObject(GetApplication(), ClassName()).AddSelectedObjectToFront(QueryInterface<IHXObject>(shared_from_this()));
}

void HXEquipmentItemProxy::ReadRepresentedObject(pugi::xml_node node, HXContext& ctx) {
    if (const pugi::xml_node reference = node.child(XML_DTD.sPresentedObjectReference))
        OwnedRepresented().ReadState(Variant(ObjectPtr(std::make_shared<XmlNodeObject>(nullptr, reference))));
    HXPresentedObjectProxy& represented = OwnedRepresented();
    if (!ctx.IsReply()) return;
    const std::string mapReference = represented.ObjectMapReference();
    if (!mapReference.empty()) TellStockpile(RuzRequire(ctx.RUZApplication()), mapReference, represented.ServerId());
}

// Glued in a label on the record's target: a label that holds something already is moved and
// re-glued, a new one (made when the symbol has none) is set up and takes the symbol.
void HXEquipmentItemProxy::Hang(HXContext& ctx, AttachData& record, std::shared_ptr<IRuzSmartLabel> label,
                                const std::shared_ptr<IRuzTransform>& transform) {
    double shiftX = 0, shiftY = 0, rotation = 0, scale = 0;
    bool reflected = false;
    SymbolUtilities::PropertiesFromTransform(transform, shiftX, shiftY, rotation, scale, reflected,
                                             RuzRequire(ctx.RUZApplication()).GeometryServices());
    if (!label) label = RuzAs<IRuzSmartLabel>(RuzRequire(ctx.Sheet()).AddObjectByClassId(ruzSmartLabelClassId));
    if (RuzRequire(label->DrawingObjects()).Count() > 0) {
        XML_IO::ChangeTransformEx(label, transform);
        XML_IO::ModifyGlue(label, record.TargetPrimitive, record.X, record.Y, shiftX, shiftY, rotation, reflected);
    } else {
        XML_IO::InitialiseGlue(label, record.TargetPrimitive, record.X, record.Y, StoredKinds::kGlueToPrimitive,
                               StoredKinds::kAttachAtPoint, shiftX, shiftY, rotation, reflected);
        label->AddDrawingObject(RUZobject());
    }
    XML_IO::ChangeTransformEx(RUZobject(), transform);
}

void HXEquipmentItemProxy::ReadStyleEx(pugi::xml_node style, std::string& name, int32_t& colour, double& width,
                                       std::string& pattern) {
    std::string step;
    TrapWith(
        false,
        [&] {
            step = "Processing Base Style";
            if (const auto base = style.attribute(XML_DTD.sBaseStyle)) name = base.value();
            step = "Reading color";
            if (const pugi::xml_node colourNode = style.child(XML_DTD.sColour))
                colour = Variant(XML_IO::getAttributeAsString(colourNode, XML_DTD.sValue)).ToInt32();
            step = "Reading line width";
            if (const auto value = style.child(XML_DTD.sWidth).attribute(XML_DTD.sValue)) width = XML_IO::XMLReadDbl(value.value());
            step = "Reading pattern";
            if (const auto patternName = style.child(XML_DTD.sLineStyle).attribute(XML_DTD.sName)) pattern = patternName.value();
            return true;
        },
        [&](const AutomationError& error) { ReportTrappedError(error, QualifiedName("ReadStyleEx", step)); });
}

void HXEquipmentItemProxy::ChangeSymbolStyle(const std::string& name, int32_t colour, double width, const std::string& pattern) {
    std::string step;
    TrapWith(
        false,
        [&] {
            const auto symbol = RuzAs<IRuzSymbol>(RUZobject());
            step = "Setting linear style = " + name;
            symbol->SetLinearStyleName(name);
            if (name == kAsDrawn) return true;
            step = "setting linear color";
            symbol->SetLinearColor(colour);
            step = "setting width";
            if (width >= 0) symbol->SetLinearWidth(width);
            step = pattern == kContinuous ? "setting pattern continuous" : "setting pattern = " + pattern;
            symbol->SetLinearPattern(pattern == kContinuous ? "" : pattern);
            return true;
        },
        [&](const AutomationError& error) { ReportTrappedError(error, QualifiedName("ChangeSymbolStyle", step)); });
}

// The connect points of a replaced symbol are new objects: the pipe that ended on the old one moves
// to the new one, leaving by the angle the message gives.
bool HXEquipmentItemProxy::ReconnectConnectPoint(HXContext& ctx, const std::shared_ptr<IHXObject>& part, pugi::xml_node element) {
    bool followed = false;
    TrapStep(QualifiedName("ReconnectConnectPoint"), [&] {
        const std::string pointId = RequireObject(QueryInterface<IHXAnnotationItem>(part), ClassName()).ServerId();
        ctx.ChangeItemOnDocumentMap(pointId, ProxyUtilities::RUZPath(part->RUZobject()));
        const auto point = ctx.FindObjectByServerId(Variant(pointId));
        if (!point) return;
        IHXDwgProxyFactory& factory = RequireObject(RequireObject(GetApplication(), ClassName()).ProxyFactory(), ClassName());
        const auto feature = QueryInterface<IHXConnectorFeature>(factory.NewProxyFromObject(point));
        const auto connector = ctx.FindObjectByServerId(Variant(std::to_string(RequireObject(feature, ClassName()).ConnectorReference())));
        if (!connector) return;
        const auto angle = element.child(XML_DTD.sAssemblyReference).child(XML_DTD.sAttach).attribute(XML_DTD.sConnectAngle);
        // Onto this symbol, whatever the point's label still watches: a part read that failed leaves
        // it on the old one.
        const auto pipe = InterfaceCast<HXConnectorProxy>(factory.NewProxyFromObject(connector));
        followed = RequireObject(pipe, ClassName())
                       .ReconnectOnto(point, feature->ConnectorSide(), angle ? XML_IO::XMLReadDbl(angle.value()) : 0.0,
                                      RUZobject());
    });
    return followed;
}
