#include "annotations/HXAnnotationAssembly.h"

#include "UserServiceInclude/IRuzApplication.h"
#include "core/ProxyUtilities.h"
#include "platform/automation/ErrorTrap.h"

namespace {

// The item a glued-to object belongs to: the object itself when it is a symbol, else the nearest
// symbol above it, else the nearest connector above it.
std::shared_ptr<IRuzObject> OwnerOf(const std::shared_ptr<IRuzObject>& target) {
    if (target->Type() == ruzSymbol2d) return target;
    if (auto symbol = ProxyUtilities::FindParentOfType(target, ruzSymbol2d)) return symbol;
    return ProxyUtilities::FindParentOfType(target, ruzConnector2d);
}

}  // namespace

void HXAnnotationAssembly::Initialise(const std::shared_ptr<IRuzObject>& object) {
    start_ = object;
    application_.reset();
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
                    if (owner != target) {
                        partName = target->name();
                        primitiveIndex = FindPrimitiveInDrawingObject(owner, partName);
                    }
                    return proxy;
                });
}

int32_t HXAnnotationAssembly::FindPrimitiveInDrawingObject(const std::shared_ptr<IRuzObject>& owner,
                                                           const std::string& name) {
    return Trap("HXAnnotationAssembly::FindPrimitiveInDrawingObject", -1, [&] {
        const auto members = RuzAs<IRuzContainer>(owner)->DrawingObjects();
        const int32_t count = members->Count();
        for (int32_t position = 1; position <= count; ++position)
            if (members->Item(position)->name() == name) return position;
        return -1;
    });
}
