#include "connectors/HXConnectorProxy.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "UserServiceInclude/engine/RuzTypes.h"
#include "UserServiceInclude/library/HXNames.h"
#include "UserServiceInclude/library/IHXDwgProxyFactory.h"
#include "UserServiceInclude/library/IHXDwgTransaction.h"
#include "UserServiceInclude/ports/PlatformPorts.h"
#include "annotations/AttachData.h"
#include "connectors/GappingRoutines.h"
#include "connectors/HXConnectorFeatureProxy.h"
#include "core/HXAnnotationAssembly.h"
#include "core/HXCnst.h"
#include "core/HXContext.h"
#include "core/ProxyUtilities.h"
#include "core/StoredKinds.h"
#include "core/SymbolUtilities.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/automation/ScopeGuard.h"
#include "foundation/trace/TraceLog.h"
#include "workspace/stockpile/HXPresentedObjectProxy.h"

namespace {

constexpr const char* kFlowDirection = "FlowDirection";
constexpr const char* kConnectionID = "ConnectionID";

}  // namespace

HXConnectorProxy::HXConnectorProxy() {
    end1_->SetSide(0);
    end2_->SetSide(1);
}

std::shared_ptr<IHXConnectorFeature> HXConnectorProxy::End(const std::shared_ptr<HXConnectorEnd>& end) {
    if (!end->HasOwner()) end->SetOwner(std::static_pointer_cast<IHXAnnotationItem>(shared_from_this()));
    return end;
}

void HXConnectorProxy::SetCategory(const std::string& category) {
    OperationScope scope(*this);
    std::string step = "Updating AttributSet";
    TrapWith(
        false,
        [&] {
            Write("Category", Variant(category));
            step = "Setting layer";
            MoveToCategoryLayer(category);
            return true;
        },
        [&](const AutomationError& error) { ReportTrappedError(error, "HXConnectorProxy::PutCategory - " + step); });
}

bool HXConnectorProxy::MenuItemSelected(int32_t id) {
    if (id != kFlowDirectionCommand) return HXMenuItemProxy::MenuItemSelected(id);
    return Trap(MenuContext(true), false, [&] {
        Editor().RunMacro(kFlowDirectionMacro);
        return true;
    });
}

int32_t HXConnectorProxy::FlowDirection() {
    const auto stored = ConnectorAttribute(kFlowDirection);
    return stored ? stored->Value().ToInt32() : FlowDirections::Unspecified;
}

void HXConnectorProxy::SetFlowDirection(int32_t direction) {
    WriteConnectorAttribute(kFlowDirection, VariantType::Int32, Variant(direction));
}

std::string HXConnectorProxy::ConnectionID() {
    const auto stored = ConnectorAttribute(kConnectionID);
    return stored ? stored->Value().ToText() : "";
}

void HXConnectorProxy::SetConnectionID(const std::string& id) {
    WriteConnectorAttribute(kConnectionID, VariantType::String, Variant(id));
}

// The set grows an attribute at a time, as each is first written.
std::shared_ptr<IRuzAttribute> HXConnectorProxy::ConnectorAttribute(const char* name) {
    OperationScope scope(*this);
    const auto set = KindSet();
    return set ? HXCnst::FindAttribute(set, name) : nullptr;
}

// A set this write adds goes again when the write fails: left behind empty or without its value, it
// would make the connector valid with nothing written.
void HXConnectorProxy::WriteConnectorAttribute(const char* name, VariantType type, const Variant& value) {
    OperationScope scope(*this);
    auto set = KindSet();
    const bool adding = !set;
    if (adding) set = AddKindSet();
    ScopeGuard removeAdded([&] {
        if (adding) HXCnst::RemoveConnectorAttributeSet(RUZobject());
    });
    HXCnst::AttributeAddedWhenMissing(set, name, type)->SetValue(value);
    removeAdded.Dismiss();
}

bool HXConnectorProxy::OnSplit() {
    TrapStep("IHXConnector_OnSplit", [&] { ChangeServerId("", *ContextOfDrawing()); });
    return false;
}

std::shared_ptr<IHXObject> HXConnectorProxy::DoSplit(double x, double y, std::shared_ptr<IHXConnector>& left,
                                                     std::shared_ptr<IHXConnector>& right) {
    OperationScope scope(*this);
    std::shared_ptr<IHXObject> record;
    std::string step;
    TrapWith(
        false,
        [&] {
            const auto connector = RuzAs<IRuzConnector>(RUZobject());
            step = "Check the halves";
            if (!LeavesTwoHalves(x, y)) return false;
            const auto context = ContextOfDrawing();
            step = "Read what the halves keep";
            const std::string category = Category();
            const int32_t flow = FlowDirection();
            const auto gaps = GappingRoutines::GetGapEnds(RUZobject());
            const auto hung = HungLabels();
            step = "Calling onDelete";
            record = OnDelete(*context);
            step = "Clear proxies serverid";
            ChangeServerId("", *context);
            // The halves are new objects: the ends they keep still name what this one could not reach.
            const std::string looseStart = LooseEnd(0), looseEnd = LooseEnd(1);
            step = "Split the connector";
            std::shared_ptr<IRuzConnector> first, second;
            connector->Split(x, y, first, second);
            if (!HasVertices(first)) TraceLog::Instance().Trace("Connector.Split LConnector invalid ");
            if (!HasVertices(second)) TraceLog::Instance().Trace("Connector.Split RConnector invalid");
            step = "Initialise new connectors";
            const auto factory = RequireObject(QueryInterface<IHXDwgApp>(context->IHXApplication()), ClassName()).ProxyFactory();
            left = QueryInterface<IHXConnector>(RequireObject(factory, ClassName()).InitialiseObjectAsType(first, ProxyTypes::Connector));
            right = QueryInterface<IHXConnector>(factory->InitialiseObjectAsType(second, ProxyTypes::Connector));
            step = "Post split on Left proxy";
            RequireObject(InterfaceCast<HXConnectorProxy>(left), ClassName()).PostSplit();
            step = "Post split on right proxy";
            RequireObject(InterfaceCast<HXConnectorProxy>(right), ClassName()).PostSplit();
            InterfaceCast<HXConnectorProxy>(left)->KeepLooseEnd(0, looseStart);
            InterfaceCast<HXConnectorProxy>(right)->KeepLooseEnd(1, looseEnd);
            step = "Halves keep the line's kind and flow";
            for (const auto& half : {left, right}) {
                HXConnectorProxy& proxy = RequireObject(InterfaceCast<HXConnectorProxy>(half), ClassName());
                proxy.SetCategory(category);
                proxy.SetFlowDirection(flow);
                GappingRoutines::KeepGapsLyingOn(context->Document(), proxy.RUZobject(), gaps, x, y);
            }
            step = "Hang what hung on the line on its halves";
            RehangOnHalves(hung, first, second);
            return true;
        },
        [&](const AutomationError& error) { ReportTrappedError(error, "IHXConnector_DoSplit(" + step + ")"); });
    return record;
}

// A half shorter than an attach point may stray could hold nothing and would be read back as a
// point: the user is told, and the pipe stays whole.
bool HXConnectorProxy::LeavesTwoHalves(double x, double y) {
    const auto line = RuzAs<IRuzPrimitive>(RuzRequire(RuzAs<IRuzConnector>(RUZobject())).LineString())->GetGeometry();
    double splitX = 0, splitY = 0, startX = 0, startY = 0, endX = 0, endY = 0;
    line->GetPointFromParameter(line->GetParameterFromPoint(x, y), splitX, splitY);
    line->GetEndPoints(startX, startY, endX, endY);
    const double shorter = std::min(std::hypot(splitX - startX, splitY - startY), std::hypot(endX - splitX, endY - splitY));
    if (std::isfinite(shorter) && shorter >= AttachData::kTolerance) return true;
    UserInterfacePort().MsgBox("The pipe cannot be split there: one of its halves would have no length", MessageBox::Exclamation,
                               HXNames::ApplicationName);
    return false;
}

std::vector<std::shared_ptr<IRuzSmartLabel>> HXConnectorProxy::HungLabels() {
    std::vector<std::shared_ptr<IRuzSmartLabel>> labels;
    HXAnnotationAssembly assembly;
    assembly.Initialise(RUZobject());
    while (const auto item = assembly.NextItem()) {
        if (const auto label = SymbolUtilities::HangingLabel(item->RUZobject())) labels.push_back(label);
    }
    return labels;
}

// Each label keeps its attach point, now on the line of the half it lies on (one glued to the pipe
// as a whole too: its point is where it stood on the pipe); the halves' constructs carry them in
// their parts, so the split's one transaction tells the server.
void HXConnectorProxy::RehangOnHalves(const std::vector<std::shared_ptr<IRuzSmartLabel>>& labels,
                                      const std::shared_ptr<IRuzConnector>& first, const std::shared_ptr<IRuzConnector>& second) {
    const auto firstLine = RuzAs<IRuzPrimitive>(RuzRequire(first).LineString());
    const auto secondLine = RuzAs<IRuzPrimitive>(RuzRequire(second).LineString());
    for (const auto& label : labels) {
        double x = 0, y = 0, parameter = 0;
        label->GetAttachPoint(0, x, y);
        const bool onFirst = firstLine->GetGeometry()->MinDistanceFromPoint(x, y, parameter) <=
                             secondLine->GetGeometry()->MinDistanceFromPoint(x, y, parameter);
        const auto half = onFirst ? firstLine : secondLine;
        // A label left off the pipe (its owner reshaped under it) is glued where it is nearest: a
        // point off its line would be refused when the half is written.
        const auto line = half->GetGeometry();
        line->GetPointFromParameter(line->GetParameterFromPoint(x, y), x, y);
        // The line split is gone, and with it, perhaps, the label's target.
        SymbolUtilities::RemoveExistingTargets(label);
        label->AddTarget(half);
        label->SetAttachPoint(StoredKinds::kAttachAtPoint, Variant(x), Variant(y));
    }
}

void HXConnectorProxy::PostSplit() {
    TrapStep("PostSplit", [&] {
        HXPresentedObjectProxy& represented = OwnedRepresented();
        represented.SetServerIdOnly("");
        represented.SetObjectName("");
        represented.SetClientId(HXPresentedObjectProxy::NewClientIdFor(RUZobject()));
    });
}

bool HXConnectorProxy::HasVertices(const std::shared_ptr<IRuzConnector>& connector) {
    return TryOr(false, [&] {
        std::vector<double> coordinates;
        std::vector<int32_t> statuses;
        RuzRequire(connector).GetVertices(coordinates, statuses);
        return !coordinates.empty();
    });
}

std::shared_ptr<IRuzObject> HXConnectorProxy::FindRangeObject(const std::shared_ptr<IRuzObject>& target) {
    return Trap("HXConnectorProxy::FindRangeObject", std::shared_ptr<IRuzObject>(), [&]() -> std::shared_ptr<IRuzObject> {
        auto candidate = target;
        if (const auto label = SymbolUtilities::ParentSmartLabel(target)) {
            candidate = label->TargetCount() >= 1 ? label->Target(1) : nullptr;
            if (!candidate) {
                TraceLog::Instance().ReportError("HXConnectorProxy", "Cannot identify watched object", "", 0, 0, "FindRangeObject", 48);
                return nullptr;
            }
        }
        auto range = RuzRequire(candidate).Type() == ruzSymbol2d ? candidate : ProxyUtilities::FindParentOfType(candidate, ruzSymbol2d);
        return range ? range : target;
    });
}

// The window is on the angles as they are: no wrap-around at a full turn.
std::shared_ptr<IRuzObject> HXConnectorProxy::ClosestFeatureWithAngle(double x, double y, double angle, double& outX,
                                                                      double& outY, int32_t& angleIndex,
                                                                      const std::shared_ptr<IRuzObject>& rangeObject,
                                                                      IRuzApplication& engine) {
    constexpr double kWindow = 0.01;
    std::shared_ptr<IRuzObject> result;
    double best = 99999.0;
    outX = x;
    outY = y;
    bool first = true;
    const auto points = RuzAs<IRuzContainer>(rangeObject)->DrawingObjects();
    const int32_t count = points->Count();
    for (int32_t position = 1; position <= count; ++position) {
        const auto point = points->Item(position);
        // A member without allowed angles is no connect point: it would match any angle, and the
        // end would be fixed to the symbol's body.
        if (!HXCnst::FindConnectAnglesSet(point)) continue;
        double snapped = 0;
        int32_t number = 0;
        NearestConnectAngle(point, angle, snapped, number, rangeObject, engine);
        const double difference = angle - snapped;
        if (!(-kWindow < difference && difference < kWindow)) continue;
        const auto geometry = RuzAs<IRuzPrimitive>(point)->GetGeometry();
        double parameter = 0;
        const double distance = geometry->MinDistanceFromPoint(x, y, parameter);
        if (!(distance < best || first)) continue;
        first = false;
        best = distance;
        result = point;
        angleIndex = number;
        if (const auto at = QueryInterface<IRuzPointGeometry>(geometry)) {
            outX = at->X();
            outY = at->Y();
        } else {
            geometry->GetPointFromParameter(parameter, outX, outY);
        }
    }
    return result;
}

std::shared_ptr<IRuzObject> HXConnectorProxy::FeatureNamed(const std::string& name, double angle, double& outX, double& outY,
                                                            int32_t& angleIndex, const std::shared_ptr<IRuzObject>& rangeObject,
                                                            IRuzApplication& engine) {
    if (name.empty()) return nullptr;
    const auto points = RuzAs<IRuzContainer>(rangeObject)->DrawingObjects();
    const int32_t count = points->Count();
    for (int32_t position = 1; position <= count; ++position) {
        const auto point = points->Item(position);
        if (point->name() != name || !HXCnst::FindConnectAnglesSet(point)) continue;
        double snapped = 0;
        NearestConnectAngle(point, angle, snapped, angleIndex, rangeObject, engine);
        const auto at = QueryInterface<IRuzPointGeometry>(RuzAs<IRuzPrimitive>(point)->GetGeometry());
        if (!at) continue;
        outX = at->X();
        outY = at->Y();
        return point;
    }
    return nullptr;
}

namespace {

// The end codes of the connector's connection records.
constexpr int32_t kStartCode = 1;
constexpr int32_t kFinishCode = 2;
constexpr const char* kDynamicEndPoint = "Dynamic-End-Point";

// The point of the connection record of that end code; the record's position, or the record count
// when there is none (the point then stays (0, 0)).
int32_t EndRecord(IRuzConnector& connector, int32_t endCode, double& x, double& y) {
    x = 0;
    y = 0;
    const int32_t records = connector.ConnectionRecordCount();
    for (int32_t position = 0; position < records; ++position) {
        double recordX = 0, recordY = 0, a = 0;
        int32_t code = 0, k = 0;
        connector.GetConnectionRecord(position, recordX, recordY, a, code, k);
        if (code != endCode) continue;
        x = recordX;
        y = recordY;
        return position;
    }
    return records;
}

}  // namespace

// The drawing's transaction, once begun, is committed however the call ends: left open, it would
// collect every later change of the drawing and send none. The target has left the map by then,
// so sending its delete keeps the server and the drawing in step.
void HXConnectorProxy::Reconnect(const ObjectPtr& targetObject, const std::string& side, double angle) {
    ReconnectOnto(targetObject, side, angle, nullptr);
}

// The new point is made whole before the target is given up, so that a failure until then leaves the
// end where it was; once the target has left the map, the end moves and the target goes however the
// rest ends.
bool HXConnectorProxy::ReconnectOnto(const ObjectPtr& targetObject, const std::string& side, double angle,
                                     std::shared_ptr<IRuzObject> range) {
    if (side != "Start" && side != "End") return false;
    OperationScope scope(*this);
    std::shared_ptr<IHXDwgTransaction> transaction;
    ScopeGuard commit([&] {
        if (transaction) IgnoringFailure([&] { transaction->CommitUpdate(); });
    });
    bool givenUp = false;
    TrapStep("Reconnect", [&] {
        const auto target = QueryInterface<IRuzObject>(targetObject);
        if (!range) range = FindRangeObject(target);
        const auto connector = RuzAs<IRuzConnector>(RUZobject());
        double endX = 0, endY = 0;
        int32_t index = EndRecord(*connector, side == "Start" ? kStartCode : kFinishCode, endX, endY);
        const auto document = RuzAs<IRuzGraphic>(target)->Document();
        const auto drawingApplication = RuzRequire(document).Application();
        const auto engine = RuzRequire(drawingApplication).RUZApplication();
        const auto application = QueryInterface<IHXDwgApp>(drawingApplication->dbserver());
        double x = endX, y = endY;
        const auto factory = RequireObject(application, ClassName()).ProxyFactory();
        // The end stays on the part of the same name (an inlet on the inlet); by angle only when the
        // range has no such part.
        const auto old = InterfaceCast<HXConnectorFeatureProxy>(RequireObject(factory, ClassName()).NewProxyFromObject(target));
        auto feature = FeatureNamed(old ? old->DefinitionName() : "", angle, x, y, index, range, RuzRequire(engine));
        if (!feature) feature = ClosestFeatureWithAngle(endX, endY, angle, x, y, index, range, RuzRequire(engine));
        const auto targetProxy = QueryInterface<IHXAnnotationItem>(RequireObject(factory, ClassName()).NewProxyFromObject(target));
        const auto point = ConnectorUtils::CreateWholeConnectPoint(*engine, *application, feature, x, y, 0, false);
        ScopeGuard unmake([&] { IgnoringFailure([&] { FreeConnectPoint(point); }); });
        const auto pointProxy = QueryInterface<IHXAnnotationItem>(factory->NewProxyFromObject(point));
        IHXPresentedObject& represented = RequireObject(RequireObject(pointProxy, ClassName()).Represents(), ClassName());
        represented.SetObjectName("");
        represented.SetClientId(HXPresentedObjectProxy::NewClientIdFor(point));
        represented.SetObjectType(kDynamicEndPoint);
        const auto drawing = QueryInterface<IHXDwgTransaction>(factory->NewProxyFromObject(document));
        RequireObject(drawing, ClassName());
        const auto deleted = RequireObject(targetProxy, ClassName()).OnDelete();
        RequireObject(deleted, ClassName());  // no record: the target is still in the map, and stays
        unmake.Dismiss();
        givenUp = true;
        const int32_t end = side == "Start" ? 0 : 1;
        // Attached or not, the line goes to the server as it now is. The server deletes the point the
        // end left; kept, it would stay drawn under a reference that no map names any more.
        ScopeGuard settle([&] {
            IgnoringFailure([&] { connector->SetEnd(end, point, index, range); });
            const bool freed = TryOr(false, [&] {
                FreeConnectPoint(target);
                return true;
            });
            // Kept after all, the target at least stops being an item the map would have to name.
            if (!freed) IgnoringFailure([&] { HXCnst::RemoveAnnotationItemAttributeSet(target); });
            if (transaction) IgnoringFailure([&] { transaction->ModifyObject(factory->NewProxyFromObject(RUZobject())); });
        });
        drawing->BeginUpdate();
        transaction = drawing;
        transaction->DeleteObject(deleted);
        transaction->NewObject(pointProxy);
        connector->SetRangeClearance(0.002);
        connector->SetMinimumSegmentLength(0.001);
        connector->SetHorizontalVertical(end, true);
        connector->SetEnd(end, nullptr, 1, nullptr);
    });
    return givenUp;
}
