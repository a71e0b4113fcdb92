#pragma once
// What every drawing object of the in-memory engine has: its placement M (a transform), its own
// linear style, its range, and the distance Locate measures. Geometry is kept in sheet coordinates,
// so the getters need no conversion; M records how the object was placed. Transform(T) sets
// M := T x M and moves the geometry, with everything the object holds and its parts, by the change
// that makes in sheet terms, inverse(M) x T x M. Each kind says what its own geometry is and how it
// moves; this class walks the members and parts.
//
// What hangs on an object follows it, as in the editor: a smart label whose first target the object
// is keeps its attach point where the object's move or change of shape takes it (by the point's
// parameter on the object's curve) and moves by that point's displacement. The object finds them
// among its dependents, so a move costs nothing more for an object that nothing hangs on. A part
// that is its owner's shape (a connector's line string) reshapes the owner too: what hangs on the
// connector as a whole follows its line string's change as what hangs on the line string does. A
// chain of hung items follows level by level through a work list (Following), never by recursion,
// so that a chain of any length moves without exhausting the stack.
// A connector whose end sits on a connect point that moves keeps that end on it, as the editor keeps
// a glued end; each follower is announced as changed, as the editor's command lists it.

#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

#include "UserServiceInclude/engine/IRuzApplication.h"
#include "platform/engine/EngineObject.h"
#include "platform/engine/EngineWeakList.h"
#include "platform/engine/geometry/Curve2d.h"

class EngineLinearStyle;
class EngineSmartLabel;

class EngineGraphic : public EngineObject, public virtual IRuzGraphic {
public:
    using EngineObject::EngineObject;

    std::shared_ptr<IRuzDocument> Document() override;
    int32_t Index() override;
    void Range(double& xmin, double& ymin, double& xmax, double& ymax) override;
    std::shared_ptr<IRuzTransform> GetTransform() override;
    void Transform(const std::shared_ptr<IRuzTransform>& transform) override;
    std::shared_ptr<IRuzLinearStyle> LinearStyle() override;
    void SetLinearStyle(const std::shared_ptr<IRuzLinearStyle>& style) override;
    /// Gives the object a draw order below every other sent to the back in its holder.
    void SendToBack() override;
    /// Gives the object a draw order above every other brought to the front in its holder.
    void BringToFront() override;
    std::vector<std::shared_ptr<IRuzObject>> Dependents() override;

    /// Records an object that came to depend on this one (not counted).
    void AddDependent(const std::shared_ptr<IRuzObject>& dependent) { dependents_.Add(dependent); }
    /// Forgets a dependent (not counted).
    void RemoveDependent(const std::shared_ptr<IRuzObject>& dependent) { dependents_.Remove(dependent); }
    /// Makes the object the shape of `owner`, a part of it (not counted).
    void BecomeShapeOf(const std::shared_ptr<EngineGraphic>& owner) { shapeOf_ = owner; }

    /// The box round the object, its parts and everything it holds (not counted).
    Box2 Bounds() const;
    /// Moves the object, its parts and everything it holds by a change in sheet terms, and records
    /// it in each one's placement; what hangs on any of them follows (not counted).
    virtual void MoveBy(const Transform2d& change);
    /// What one move leaves to do: the objects moved that something hangs on, each with its change,
    /// taken in turn, and the labels that followed already, which follow nothing more until the move
    /// is over (items hung in a ring).
    struct Following {
        std::vector<std::pair<std::shared_ptr<EngineGraphic>, Transform2d>> Moved;
        std::unordered_set<const EngineSmartLabel*> Followed;
    };
    /// Moves the object, its parts and everything it holds, as MoveBy does (not counted); the
    /// objects among them that something hangs on are left in `following` for the caller to take.
    void MoveTree(const Transform2d& change, Following& following);
    /// The object's placement (not counted).
    const Transform2d& Placement() const { return placement_; }
    /// Keeps the placement the identity from now on: the object's geometry stays in sheet
    /// coordinates and moves alone (not counted).
    void FixPlacement() { placementFixed_ = true; }
    /// Where the object keeps its own linear style; an object may keep it in another's (not
    /// counted).
    virtual std::shared_ptr<EngineLinearStyle>& StyleSlot() { return style_; }
    /// Where the object is drawn among its holder's objects: 0 as added, lower further back (not
    /// counted).
    int64_t DrawOrder() const { return drawOrder_; }

    /// How far (x, y) lies from the object, for Locate (not counted).
    virtual double DistanceTo(Point2 point) const { return Bounds().DistanceTo(point); }
    /// The objects the object owns without holding them (a connector's line string).
    virtual std::vector<std::shared_ptr<EngineGraphic>> Parts() const { return {}; }
    /// Takes over the placement, style and shape of an object of the same kind, as a copy of it
    /// does; each kind adds its own (not counted). Members and parts are copied apart.
    virtual void TakeShapeOf(EngineGraphic& original);
    /// Gives a primitive its curve, in sheet coordinates (not counted); fails (5) for a curve of
    /// another kind and for objects without one.
    virtual void SetCurve(const Curve2d&) { ThrowEngineArgumentError(NameText() + " has no curve"); }

protected:
    /// The box round the object's own geometry; empty for objects that have only members.
    virtual Box2 ShapeBounds() const { return {}; }
    /// Moves the object's own geometry.
    virtual void MoveShape(const Transform2d&) {}
    /// Text boxes have no line style.
    virtual bool HasLinearStyle() const { return true; }
    /// Takes the document's first style, and has parts and members do the same.
    void Joined() override;
    /// Whether anything depends on the object, which a change of its shape must then tell.
    bool HasDependents() { return dependents_.Count() > 0; }
    /// Whether anything follows a change of the object's curve: what hangs on it, or on the owner
    /// whose shape it is.
    bool HasFollowers();
    /// Has what hangs on the object follow it to where `moved` takes each attach point, and what
    /// hangs on those in turn.
    void MoveHungItems(const std::function<Point2(Point2)>& moved);
    /// Has what hangs on the object, and on the owner whose shape it is, follow its curve from
    /// `before` to `after`, each attach point kept at its parameter.
    void FollowReshape(const Curve2d& before, const Curve2d& after);
    void DetachTree() override;

private:
    void RequireLinearStyle() const;
    /// Has the labels that follow this object follow it; the objects they move wait in `following`.
    void LeadFollowers(const std::function<Point2(Point2)>& moved, Following& following);
    /// Takes the moved objects in `following` in turn, until no label is left to follow.
    static void FollowInTurn(Following& following);

    Transform2d placement_;
    bool placementFixed_ = false;
    std::shared_ptr<EngineLinearStyle> style_;
    int64_t drawOrder_ = 0;
    EngineWeakList<IRuzObject> dependents_;
    std::weak_ptr<EngineGraphic> shapeOf_;
};

/// Hands a point out through the two out-arguments the engine's getters take.
inline void PutPoint(Point2 point, double& x, double& y) {
    x = point.X;
    y = point.Y;
}
