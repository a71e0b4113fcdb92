/*
 * Gives drawing objects their bounds, placement, draw order and line style, and makes the items
 * hung on an object follow it. A move has two stages: MoveTree changes the object, its parts and
 * its graphic members and notes those with dependents in a Following list, then FollowInTurn works
 * through the list and leads labels and connectors along. A reshaped curve reaches the same second
 * stage through MoveHungItems, with a function from old to new points in place of a transform.
 */
#include "platform/engine/EngineGraphic.h"

#include "foundation/automation/InterfaceCast.h"
#include "platform/engine/EngineCollection.h"
#include "platform/engine/EngineConnector.h"
#include "platform/engine/EngineDocument.h"
#include "platform/engine/EngineSmartLabel.h"
#include "platform/engine/EngineStyles.h"
#include "platform/engine/EngineTransform.h"
#include "platform/engine/RecyclingAllocator.h"

std::shared_ptr<IRuzDocument> EngineGraphic::Document() {
    Enter("Document");
    return InterfaceCast<IRuzDocument>(OwningDocument());
}

int32_t EngineGraphic::Index() {
    Enter("Index");
    const auto holder = ParentObject();
    // The position is looked up by name in the holder, so it can change as the holder's content
    // does; 0 means there is no holder.
    return holder ? holder->HeldObjects().PositionOfKey(NameText()) : 0;
}

void EngineGraphic::Range(double& xmin, double& ymin, double& xmax, double& ymax) {
    Enter("Range");
    Box2 box = Bounds();
    if (box.Empty) box.Include(placement_.Shift());  // nothing drawn yet: the placement's origin
    xmin = box.XMin;
    ymin = box.YMin;
    xmax = box.XMax;
    ymax = box.YMax;
}

std::shared_ptr<IRuzTransform> EngineGraphic::GetTransform() {
    Enter("GetTransform");
    return MakeRecycled<EngineTransform>(Counter(), placement_);
}

void EngineGraphic::Transform(const std::shared_ptr<IRuzTransform>& transform) {
    Enter("Transform");
    const Transform2d& wanted = TransformValue(transform);
    // A placement that flattens the plane could never be undone: refuse it, so M keeps an inverse.
    if ((wanted * placement_).Determinant() == 0) ThrowEngineArgumentError("The transform would flatten the object");
    // MoveTree multiplies the change onto the right of the placement M, but the wanted transform W
    // belongs on its left. With this change the result is M * (M^-1 * W * M) = W * M, and shapes,
    // parts, members and hung items get the same change.
    MoveBy(placement_.Inverse() * wanted * placement_);
    AnnounceModified(false);
}

std::shared_ptr<IRuzLinearStyle> EngineGraphic::LinearStyle() {
    Enter("LinearStyle");
    RequireLinearStyle();
    if (!StyleSlot()) return nullptr;
    return MakeRecycled<EngineObjectStyle>(Counter(), std::static_pointer_cast<EngineGraphic>(shared_from_this()));
}

void EngineGraphic::SetLinearStyle(const std::shared_ptr<IRuzLinearStyle>& style) {
    Enter("LinearStyle");
    RequireLinearStyle();
    EngineLinearStyle::Give(StyleSlot(), style ? LinearStyleOf(style) : nullptr);
}

void EngineGraphic::SendToBack() {
    Enter("SendToBack");
    const auto holder = ParentObject();
    // The holder hands out the order number, so an object without one keeps its draw order.
    if (holder) drawOrder_ = holder->NextBackOrder();
}

void EngineGraphic::BringToFront() {
    Enter("BringToFront");
    const auto holder = ParentObject();
    if (holder) drawOrder_ = holder->NextFrontOrder();
}

std::vector<std::shared_ptr<IRuzObject>> EngineGraphic::Dependents() {
    Enter("Dependents");
    return dependents_.Live();
}

Box2 EngineGraphic::Bounds() const {
    Box2 box = ShapeBounds();
    // Parts and held members are separate lists and both count; held objects that are not graphics
    // are passed over.
    for (const auto& part : Parts()) box.Include(part->Bounds());
    for (const auto& entry : HeldObjects())
        if (auto member = InterfaceCast<EngineGraphic>(entry.Value)) box.Include(member->Bounds());
    return box;
}

void EngineGraphic::MoveBy(const Transform2d& change) {
    // The whole tree moves before anything hung on it follows, so followers meet targets already
    // in their new place.
    Following following;
    MoveTree(change, following);
    FollowInTurn(following);
}

void EngineGraphic::MoveTree(const Transform2d& change, Following& following) {
    // A fixed placement stays as it is while the shape below still moves.
    if (!placementFixed_) placement_ = placement_ * change;
    MoveShape(change);
    for (const auto& part : Parts()) part->MoveTree(change, following);
    for (const auto& entry : HeldObjects())
        if (auto member = InterfaceCast<EngineGraphic>(entry.Value)) member->MoveTree(change, following);
    // Only objects with dependents are noted, which keeps the list empty for a plain move. The
    // shared pointer keeps the object alive until its turn.
    if (HasDependents())
        following.Moved.emplace_back(std::static_pointer_cast<EngineGraphic>(shared_from_this()), change);
}

void EngineGraphic::MoveHungItems(const std::function<Point2(Point2)>& moved) {
    Following following;
    LeadFollowers(moved, following);
    FollowInTurn(following);
}

void EngineGraphic::LeadFollowers(const std::function<Point2(Point2)>& moved, Following& following) {
    for (const auto& dependent : dependents_.Live())
        if (auto label = InterfaceCast<EngineSmartLabel>(dependent)) label->FollowTarget(*this, moved, following);
        else if (auto connector = InterfaceCast<EngineConnector>(dependent)) connector->FollowConnectPoint(*this, moved);
}

// Each level of a chain of hung items is one more turn of the loop, not one more call deep.
void EngineGraphic::FollowInTurn(Following& following) {
    for (size_t next = 0; next < following.Moved.size(); ++next) {
        // Object and change are copied out, not referenced, because LeadFollowers can append to
        // the list and a growing vector moves its elements. The loop reads the size anew for the
        // same reason.
        const auto object = following.Moved[next].first;
        const Transform2d change = following.Moved[next].second;
        object->LeadFollowers([&change](Point2 point) { return change.Apply(point); }, following);
    }
}

bool EngineGraphic::HasFollowers() {
    if (HasDependents()) return true;
    // When this object serves as the shape of another, items hung on that owner count as well. An
    // owner that is gone counts as none.
    const auto owner = shapeOf_.lock();
    return owner && owner->HasDependents();
}

void EngineGraphic::FollowReshape(const Curve2d& before, const Curve2d& after) {
    // The point moves as far as its parameter's point does: on a segment so long that the parameter
    // cannot tell the point from the segment's start, the point still stays where the segment does.
    const auto follow = [&](Point2 point) {
        const double parameter = ParameterOf(before, point);
        // An offset from the curve is kept: when the segment (0, 0) to (10, 0) becomes (0, 3) to
        // (10, 3), a point at (5, 1) goes to (5, 4).
        return point + (PointAt(after, parameter) - PointAt(before, parameter));
    };
    MoveHungItems(follow);
    if (const auto owner = shapeOf_.lock()) owner->MoveHungItems(follow);
}

void EngineGraphic::TakeShapeOf(EngineGraphic& original) {
    placement_ = original.placement_;
    placementFixed_ = original.placementFixed_;
    drawOrder_ = original.drawOrder_;
    const auto& style = original.StyleSlot();
    // The style is passed on only if this object can have one; the rest is copied regardless.
    if (HasLinearStyle()) EngineLinearStyle::Give(StyleSlot(), style);
}

void EngineGraphic::Joined() {
    auto document = InterfaceCast<EngineDocument>(OwningDocument());
    // Only an empty slot is filled, with the document's first style, so a style already given
    // survives repeated calls. Without a document or any style in it the slot stays empty.
    if (HasLinearStyle() && !StyleSlot() && document) {
        const auto& styles = document->Styles().Items();
        if (styles.Count() > 0) EngineLinearStyle::Give(StyleSlot(), styles.Item(1));
    }
    // Members and parts built before this object had its place take their style now.
    for (const auto& part : Parts()) part->Joined();
    for (const auto& entry : HeldObjects())
        if (auto member = InterfaceCast<EngineGraphic>(entry.Value)) member->Joined();
}

void EngineGraphic::DetachTree() {
    EngineObject::DetachTree();
    // The base class knows nothing of the parts listed here, so they are detached in their own
    // loop.
    for (const auto& part : Parts()) part->DetachTree();
}

void EngineGraphic::RequireLinearStyle() const {
    // An object of a kind without a line style fails as if the member did not exist, which differs
    // from a null style: that means the slot is empty.
    if (!HasLinearStyle()) ThrowRuzMemberNotFound();
}
