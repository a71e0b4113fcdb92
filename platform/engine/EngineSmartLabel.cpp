/*
 * Ties a label to the objects it watches and shifts it when the first of them moves. Adding or
 * replacing a target updates two sides, the label's weak list and the watched graphic's
 * dependents, through DependOn and StopDependingOn. FollowTarget later starts from the attach
 * point that SetAttachPoint stored in glue_ and carries the origin, the label's tree and the
 * leaders along by one shift. Members come in through Host, while leaders are merely listed.
 */
#include "platform/engine/EngineSmartLabel.h"

#include "foundation/automation/InterfaceCast.h"
#include "platform/engine/EngineSymbol.h"

std::shared_ptr<IRuzSheet> EngineSmartLabel::Sheet() {
    Enter("Sheet");
    auto holder = ParentObject();
    while (holder && holder->Kind() != ruzSheet) holder = holder->ParentObject();
    return InterfaceCast<IRuzSheet>(holder);
}

int32_t EngineSmartLabel::TargetCount() {
    Enter("TargetCount");
    return targets_.Count();
}

std::shared_ptr<IRuzObject> EngineSmartLabel::Target(int32_t position) {
    Enter("Target");
    return targets_.At(position);
}

void EngineSmartLabel::AddTarget(const std::shared_ptr<IRuzObject>& target) {
    Enter("AddTarget");
    if (!target) return;
    targets_.Add(target);
    DependOn(target);
}

// Positions close up when a target has no counterpart. If the original watches A and B and only B
// was copied, B's copy becomes target 1 of a label without targets, and so the one FollowTarget
// obeys.
void EngineSmartLabel::TieTargetsAs(
    EngineSmartLabel& original,
    const std::function<std::shared_ptr<EngineObject>(const std::shared_ptr<IRuzObject>&)>& counterpart) {
    for (const auto& target : original.targets_.Live()) {
        const auto copy = counterpart(target);
        if (!copy) continue;
        targets_.Add(copy);
        DependOn(copy);
    }
}

void EngineSmartLabel::SetTarget(int32_t position, const std::shared_ptr<IRuzObject>& target) {
    Enter("SetTarget");
    // Read before Replace overwrites the entry, since the old target must still be told to drop
    // this label. Setting the same target again skips that step.
    const auto old = targets_.At(position);
    targets_.Replace(position, target);
    if (old != target) StopDependingOn(old);
    if (target) DependOn(target);
}

// Only an EngineGraphic keeps dependents, so another kind of object can be listed as a target
// without driving the label. shared_from_this needs a label already owned by a shared_ptr, which
// rules out calls from its constructor.
void EngineSmartLabel::DependOn(const std::shared_ptr<IRuzObject>& target) {
    if (auto graphic = InterfaceCast<EngineGraphic>(target))
        graphic->AddDependent(std::static_pointer_cast<EngineSmartLabel>(shared_from_this()));
}

void EngineSmartLabel::StopDependingOn(const std::shared_ptr<IRuzObject>& target) {
    if (auto graphic = InterfaceCast<EngineGraphic>(target))
        graphic->RemoveDependent(std::static_pointer_cast<EngineSmartLabel>(shared_from_this()));
}

void EngineSmartLabel::SetLayer(const std::string& layer) {
    EngineContainer::SetLayer(layer);
    for (const auto& member : HeldObjects()) member.Value->PutOnLayer(layer);
}

void EngineSmartLabel::SetFloating(bool floating) { Write("SetFloating", glue_.Floating, floating); }
double EngineSmartLabel::Rotation() { return Read("Rotation", glue_.Rotation); }
void EngineSmartLabel::SetRotation(double angle) { Write("SetRotation", glue_.Rotation, angle); }
bool EngineSmartLabel::Reflected() { return Read("Reflected", glue_.Reflected); }
void EngineSmartLabel::SetReflected(bool reflected) { Write("SetReflected", glue_.Reflected, reflected); }
int32_t EngineSmartLabel::GlueKind() { return Read("GlueKind", glue_.GlueKind); }
void EngineSmartLabel::SetGlueKind(int32_t kind) { Write("SetGlueKind", glue_.GlueKind, kind); }
bool EngineSmartLabel::Member15() { return Read("Member15", glue_.Member15); }
void EngineSmartLabel::SetMember15(bool on) { Write("SetMember15", glue_.Member15, on); }
void EngineSmartLabel::SetGlued(bool glued) { Write("SetGlued", glue_.Glued, glued); }
void EngineSmartLabel::SetFrozen(bool frozen) { Write("SetFrozen", glue_.Frozen, frozen); }
void EngineSmartLabel::SetOrigin(double x, double y) { Write("SetOrigin", glue_.Origin, Point2{x, y}); }

void EngineSmartLabel::GetOrigin(double& x, double& y) {
    Enter("GetOrigin");
    PutPoint(glue_.Origin, x, y);
}

void EngineSmartLabel::SetAttachPoint(int32_t kind, const Variant& first, const Variant& second) {
    Enter("SetAttachPoint");
    // Empty and Null stand for 0 here.
    const auto number = [](const Variant& value) { return value.IsEmpty() || value.IsNull() ? Variant(0.0) : value; };
    glue_.AttachKind = kind;
    glue_.AttachFirst = number(first);
    glue_.AttachSecond = number(second);
}

namespace {

// Only Empty is tested: a label holds it before its first SetAttachPoint, and SetAttachPoint has
// already turned Null into 0.
double Coordinate(const Variant& value) { return value.IsEmpty() ? 0.0 : value.ToDouble(); }

}  // namespace

void EngineSmartLabel::GetAttachPoint(int32_t, double& x, double& y) {
    Enter("GetAttachPoint");
    x = Coordinate(glue_.AttachFirst);
    y = Coordinate(glue_.AttachSecond);
}

void EngineSmartLabel::FollowTarget(const EngineGraphic& target, const std::function<Point2(Point2)>& moved,
                                    Following& following) {
    if (targets_.Count() < 1 || InterfaceCast<EngineGraphic>(targets_.At(1)).get() != &target) return;
    // Marked before anything moves, and even when the attach point turns out unchanged, so a ring
    // that leads back here ends instead of shifting the label twice.
    if (!following.Followed.insert(this).second) return;
    const Point2 attach{Coordinate(glue_.AttachFirst), Coordinate(glue_.AttachSecond)};
    const Point2 kept = moved(attach);
    if (kept == attach) return;  // nothing changed, so the command does not list the label
    glue_.AttachFirst = kept.X;
    glue_.AttachSecond = kept.Y;
    // Only a translation is applied, so a turned target carries the label along without turning
    // it. When the attach point goes from (2, 3) to (5, 3) the shift is (3, 0), and an origin at
    // (1, 1) lands on (4, 1).
    const Transform2d shift = Transform2d::Translation(kept.X - attach.X, kept.Y - attach.Y);
    glue_.Origin = shift.Apply(glue_.Origin);
    MoveTree(shift, following);
    // AddLeader does not claim its line as a member, so the leaders are moved one by one here, by
    // the same shift.
    for (const auto& line : leaders_.Live())
        if (auto leader = InterfaceCast<EngineGraphic>(line)) leader->MoveTree(shift, following);
    AnnounceModified(false);
}

// The checks come before Claim, so a refused object is not claimed. The label itself is refused
// because it cannot be its own member.
std::shared_ptr<EngineObject> EngineSmartLabel::Host(const std::shared_ptr<IRuzObject>& object, const char* refusal) {
    auto own = InterfaceCast<EngineGraphic>(object);
    if (!own || own->IsDetached() || own.get() == this) ThrowEngineArgumentError(refusal);
    Claim(own);
    return own;
}

// A label shows one symbol: each label read places a fresh one, so the one it showed goes.
void EngineSmartLabel::SetSymbol(const std::shared_ptr<IRuzSymbol>& symbol) {
    Enter("SetSymbol");
    constexpr const char* kRefusal = "The label needs a symbol of this engine";
    if (!InterfaceCast<EngineSymbol>(symbol)) ThrowEngineArgumentError(kRefusal);
    const auto shown = Host(symbol, kRefusal);
    const auto old = symbol_.lock();
    symbol_ = shown;
    // The old symbol goes only while it is still a member of this label: one given again, or since
    // moved to another holder, stays.
    if (old && old != shown && !old->IsDetached() && old->ParentObject().get() == this) old->DeleteByUser();
}

// symbol_ is not set here, so a symbol added this way is not deleted by a later SetSymbol.
void EngineSmartLabel::AddDrawingObject(const std::shared_ptr<IRuzObject>& object) {
    Enter("AddDrawingObject");
    Host(object, "The label needs a drawing object of this engine");
}

std::shared_ptr<IRuzObjects> EngineSmartLabel::Contents() {
    Enter("Contents");
    return HeldObjectList();
}

void EngineSmartLabel::Update() { Write("Update", updates_, updates_ + 1); }

int32_t EngineSmartLabel::LeaderCount() {
    Enter("LeaderCount");
    return leaders_.Count();
}

std::shared_ptr<IRuzObject> EngineSmartLabel::Leader(int32_t position) {
    Enter("Leader");
    return leaders_.At(position);
}

void EngineSmartLabel::AddLeader(const std::shared_ptr<IRuzObject>& line) {
    Enter("AddLeader");
    if (!line) ThrowEngineArgumentError("A leader needs a line");
    leaders_.Add(line);
}

void EngineSmartLabel::RemoveLeader(int32_t position) {
    Enter("RemoveLeader");
    const auto line = leaders_.At(position);
    leaders_.Remove(line);
    if (auto own = InterfaceCast<EngineObject>(line)) own->DeleteByUser();
}

// Targets, leaders and the hosted symbol are not taken over, as they belong to the original;
// TieTargetsAs gives a copy its own targets.
void EngineSmartLabel::TakeShapeOf(EngineGraphic& original) {
    EngineContainer::TakeShapeOf(original);
    if (const auto* same = InterfaceCast<const EngineSmartLabel>(&original)) glue_ = same->glue_;
}

std::vector<std::shared_ptr<EngineObject>> EngineSmartLabel::DeletedAlong() {
    std::vector<std::shared_ptr<EngineObject>> along;
    for (const auto& line : leaders_.Live())
        if (auto own = InterfaceCast<EngineObject>(line)) along.push_back(own);
    return along;
}
