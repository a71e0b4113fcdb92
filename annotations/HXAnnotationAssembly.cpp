/*
 * Resolves the glue between annotations and the items they hang on, in both directions, from the
 * one object given to Initialise. Going up, Parent climbs from the start object through its smart
 * label and the label's first target to the owning symbol or connector. Going down, NextItem
 * gathers the smart labels depending on the item or its parts once, then hands them out one per
 * call. Initialise has to come first, since both directions need the start object and application
 * it stores.
 */
#include "annotations/HXAnnotationAssembly.h"

#include <unordered_set>

#include "UserServiceInclude/IHXDwgProxyFactory.h"
#include "UserServiceInclude/IRuzApplication.h"
#include "core/ProxyUtilities.h"
#include "platform/automation/ErrorTrap.h"

namespace {

// The item a glued-to object belongs to: the object itself when it is a symbol, else the nearest
// symbol above it, else the nearest connector above it.
std::shared_ptr<IRuzObject> OwnerOf(const std::shared_ptr<IRuzObject>& target) {
    if (target->Type() == ruzSymbol2d) return target;
    // A symbol higher up wins over a connector that is nearer, because connectors are looked for
    // only when no symbol is found.
    if (auto symbol = ProxyUtilities::FindParentOfType(target, ruzSymbol2d)) return symbol;
    return ProxyUtilities::FindParentOfType(target, ruzConnector2d);
}

}  // namespace

void HXAnnotationAssembly::Initialise(const std::shared_ptr<IRuzObject>& object) {
    item_ = object;
    start_ = object;
    application_.reset();
    collected_ = false;
    // Dropping the old list and position lets the same instance be started again on another
    // object.
    annotations_.clear();
    next_ = 0;
    TrapWith(
        false,
        [&] {
            if (start_ && start_->Type() == ruzConnector2d) start_ = RuzAs<IRuzConnector>(start_)->LineString();
            if (start_) application_ = QueryInterface<IHXDwgApp>(RuzRequire(start_->Application()).dbserver());
            return true;
        },
        [&](const AutomationError& error) {
            ReportTrappedError(error, "HXAnnotationAssembly::Initialize");
            start_.reset();
            application_.reset();
        });
}

std::shared_ptr<IHXAnnotationItem> HXAnnotationAssembly::Parent(int32_t& primitiveIndex, std::string& partName) {
    primitiveIndex = -1;
    partName.clear();
    return Trap("HXAnnotationAssembly::Parent", std::shared_ptr<IHXAnnotationItem>(),
                [&]() -> std::shared_ptr<IHXAnnotationItem> {
                    if (!start_) return nullptr;
                    const auto holder = start_->Parent();
                    if (!holder || holder->Type() != ruzSmartLabel2d) return nullptr;
                    const auto label = RuzAs<IRuzSmartLabel>(holder);
                    if (label->TargetCount() < 1) return nullptr;
                    const auto target = label->Target(1);
                    const auto owner = target ? OwnerOf(target) : nullptr;
                    if (!owner) return nullptr;
                    auto proxy = QueryInterface<IHXAnnotationItem>(
                        RequireObject(application_, "HXAnnotationAssembly").ProxyFactory()->NewProxyFromObject(owner));
                    // An owner other than the target means the glue is to a part. If that part is
                    // the third drawing object of a symbol, the index becomes 3; when the target
                    // is the symbol itself, -1 and the empty name stay.
                    if (owner != target) {
                        partName = target->name();
                        primitiveIndex = FindPrimitiveInDrawingObject(owner, partName);
                    }
                    return proxy;
                });
}

int32_t HXAnnotationAssembly::FindPrimitiveInDrawingObject(const std::shared_ptr<IRuzObject>& owner,
                                                           const std::string& name) {
    // Trapped separately from Parent, so a failed lookup costs only the index and Parent still
    // returns the proxy and the name.
    return Trap("HXAnnotationAssembly::FindPrimitiveInDrawingObject", -1, [&] {
        const auto members = RuzAs<IRuzContainer>(owner)->DrawingObjects();
        const int32_t count = members->Count();
        // The first match wins when several drawing objects share the name.
        for (int32_t position = 1; position <= count; ++position)
            if (members->Item(position)->name() == name) return position;
        return -1;
    });
}

std::shared_ptr<IHXAnnotationItem> HXAnnotationAssembly::NextItem() {
    return Trap("HXAnnotationAssembly::NextItem", std::shared_ptr<IHXAnnotationItem>(),
                [&]() -> std::shared_ptr<IHXAnnotationItem> {
                    if (!collected_) CollectAnnotations();
                    if (next_ >= annotations_.size()) return nullptr;
                    return annotations_[next_++];
                });
}

// Collected at once, so the walk does not change when an annotation moves while it runs.
void HXAnnotationAssembly::CollectAnnotations() {
    // Set before the work starts, so a collection that fails is not tried again and later calls
    // walk whatever was gathered until then.
    collected_ = true;
    if (!start_) return;
    std::vector<std::shared_ptr<IRuzObject>> gluedTo{item_};
    // A connector and its line string are both asked, as a label may depend on either.
    if (start_ != item_) gluedTo.push_back(start_);
    if (const auto container = std::dynamic_pointer_cast<IRuzContainer>(item_)) {
        const auto members = container->DrawingObjects();
        for (int32_t position = 1; position <= members->Count(); ++position) gluedTo.push_back(members->Item(position));
    }
    std::unordered_set<const IRuzObject*> seen;
    IHXDwgProxyFactory& factory = RequireObject(RequireObject(application_, "HXAnnotationAssembly").ProxyFactory());
    for (const auto& object : gluedTo) {
        const auto graphic = std::dynamic_pointer_cast<IRuzGraphic>(object);
        if (!graphic) continue;
        for (const auto& dependent : graphic->Dependents()) {
            // The type test runs first, so only labels enter the set. A label glued to both the
            // item and one of its parts turns up twice but is kept once.
            if (dependent->Type() != ruzSmartLabel2d || !seen.insert(dependent.get()).second) continue;
            if (auto proxy = QueryInterface<IHXAnnotationItem>(factory.NewProxyFromObject(dependent)))
                annotations_.push_back(std::move(proxy));
        }
    }
}
