#pragma once
// Whether gluing an item to a target would close a ring of hung items: the target is the item, lies
// within it, or hangs on it through the labels holding them, however long the chain. Two walks take
// turns, one step each. The walk up goes from the target through the label nearest above each object
// to what that label is glued to; it finds the ring when it meets the item above an object on its
// way. The walk down goes from the item through the labels glued to it, or to anything it or such a
// label holds, to what they hold. Either finds the ring on meeting a label the other has met; either
// running out ends the search without one. Taking turns keeps the search as short as the shorter
// walk: a new item has nothing hung on it, and an item read before its owner hangs on one still
// loose, so a chain read in either order costs a few steps per item; an item glued to the target
// already closes no ring and is not walked. A walk that comes back to a label it met (a ring
// elsewhere) runs out.
//
// Used once per record and thrown away; engine failures pass to the caller.

#include <deque>
#include <memory>
#include <unordered_set>

#include "UserServiceInclude/engine/IRuzObject.h"

class HangingRing {
public:
    /// The item to be glued, and the object it would be glued to (its target primitive or owner).
    HangingRing(std::shared_ptr<IRuzObject> item, std::shared_ptr<IRuzObject> target);
    /// Whether the glue would close a ring.
    bool Closes();

private:
    enum class Step { Ring, More, End };
    /// Whether the label nearest above the item is glued to the target already.
    bool GluedThereAlready() const;
    /// One hop up: from the current object to what its nearest label is glued to.
    Step Up();
    /// One object down: the labels glued to it, and what it holds.
    Step Down();
    /// Queues what the object holds for the walk down; a label held inside it is its own.
    void QueueHeld(const std::shared_ptr<IRuzObject>& object);

    std::shared_ptr<IRuzObject> item_;
    std::shared_ptr<IRuzObject> target_;
    std::shared_ptr<IRuzObject> up_;                     // where the walk up stands
    std::deque<std::shared_ptr<IRuzObject>> down_;       // what the walk down has yet to look at
    std::unordered_set<const IRuzObject*> labelsUp_;    // the labels each walk met
    std::unordered_set<const IRuzObject*> labelsDown_;
};
