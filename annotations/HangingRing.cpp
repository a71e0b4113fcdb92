#include "annotations/HangingRing.h"

#include "UserServiceInclude/engine/IRuzApplication.h"
#include "core/ProxyUtilities.h"

HangingRing::HangingRing(std::shared_ptr<IRuzObject> item, std::shared_ptr<IRuzObject> target)
    : item_(std::move(item)), target_(target), up_(std::move(target)) {
    down_.push_back(item_);
}

bool HangingRing::Closes() {
    if (GluedThereAlready()) return false;
    for (;;) {
        const Step up = Up();
        if (up != Step::More) return up == Step::Ring;
        const Step down = Down();
        if (down != Step::More) return down == Step::Ring;
    }
}

// A glue the drawing holds closed no ring, or it would have been refused: gluing the item where it
// hangs already (a reply echoing the user's move of a chain) costs one climb, not a walk of the chain.
bool HangingRing::GluedThereAlready() const {
    for (auto at = item_; at; at = at->Parent()) {
        const int32_t type = ProxyUtilities::TypeOf(at);
        if (type == ruzSheet) return false;
        if (type != ruzSmartLabel2d) continue;
        const auto label = RuzAs<IRuzSmartLabel>(at);
        return label->TargetCount() > 0 && label->Target(1) == target_;
    }
    return false;
}

// The climb from an object to its sheet passes the item when the object lies within it.
HangingRing::Step HangingRing::Up() {
    std::shared_ptr<IRuzObject> label;
    for (auto at = up_; at; at = at->Parent()) {
        if (at == item_) return Step::Ring;
        const int32_t type = ProxyUtilities::TypeOf(at);
        if (type == ruzSheet) break;
        if (!label && type == ruzSmartLabel2d) label = at;
    }
    if (!label || !labelsUp_.insert(label.get()).second) return Step::End;
    if (labelsDown_.contains(label.get())) return Step::Ring;
    const auto held = RuzAs<IRuzSmartLabel>(label);
    up_ = held->TargetCount() > 0 ? held->Target(1) : nullptr;
    return up_ ? Step::More : Step::End;
}

// A label hangs on the object when the object is its first target, as the walk up reads it.
HangingRing::Step HangingRing::Down() {
    if (down_.empty()) return Step::End;
    const auto object = std::move(down_.front());
    down_.pop_front();
    if (ProxyUtilities::TypeOf(object) != ruzSheet) {
        for (const auto& dependent : RuzAs<IRuzGraphic>(object)->Dependents()) {
            if (!dependent || ProxyUtilities::TypeOf(dependent) != ruzSmartLabel2d) continue;
            const auto label = RuzAs<IRuzSmartLabel>(dependent);
            if (label->TargetCount() < 1 || label->Target(1) != object) continue;
            if (!labelsDown_.insert(dependent.get()).second) continue;
            if (labelsUp_.contains(dependent.get())) return Step::Ring;
            down_.push_back(dependent);
        }
    }
    QueueHeld(object);
    return Step::More;
}

void HangingRing::QueueHeld(const std::shared_ptr<IRuzObject>& object) {
    const int32_t type = ProxyUtilities::TypeOf(object);
    if (type == ruzConnector2d) {
        if (const auto line = RuzAs<IRuzConnector>(object)->LineString()) down_.push_back(line);
        return;
    }
    if (type != ruzSymbol2d && type != ruzSmartLabel2d) return;
    const auto members = RuzAs<IRuzContainer>(object)->DrawingObjects();
    const int32_t count = members->Count();
    for (int32_t position = 1; position <= count; ++position) {
        auto member = members->Item(position);
        if (member && ProxyUtilities::TypeOf(member) != ruzSmartLabel2d) down_.push_back(std::move(member));
    }
}
