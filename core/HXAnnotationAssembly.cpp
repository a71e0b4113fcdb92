/*
 * Walks from a drawing object to the smart labels that depend on it or its parts, handing out a
 * proxy for each, and in Parent goes the other way, from an object inside a label to the item
 * labelled. Initialise must come first: it sets the start and the application that supplies the
 * proxy factory. NextItem draws on NextDependency, which moves through the primitives with
 * NextPrimitive. They share one position and one set of visited labels, so a call to any of them
 * moves the walk for the others until Reset.
 */
#include "core/HXAnnotationAssembly.h"

#include "UserServiceInclude/engine/IRuzApplication.h"
#include "UserServiceInclude/library/IHXDwgProxyFactory.h"
#include "core/ProxyUtilities.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/automation/TextCase.h"

namespace {

constexpr const char* kClass = "HXAnnotationAssembly";

}  // namespace

// The order decides: a symbol around the target wins even when the target is itself a connector,
// so a line drawn inside a symbol belongs to that symbol. The target must not be null.
std::shared_ptr<IRuzObject> HXAnnotationAssembly::ItemOwning(const std::shared_ptr<IRuzObject>& target) {
    if (target->Type() == ruzSymbol2d) return target;
    if (auto symbol = ProxyUtilities::FindParentOfType(target, ruzSymbol2d)) return symbol;
    if (target->Type() == ruzConnector2d) return target;
    return ProxyUtilities::FindParentOfType(target, ruzConnector2d);
}

void HXAnnotationAssembly::Initialise(const std::shared_ptr<IRuzObject>& object) {
    start_ = object;
    connector_.reset();
    application_.reset();
    TrapWith(
        false,
        [&] {
            if (start_ && start_->Type() == ruzConnector2d) {
                connector_ = start_;
                // A connector's walk starts at its line string, with the connector itself kept as
                // primitive 1, so labels depending on either are found.
                start_ = RuzAs<IRuzConnector>(start_)->LineString();
            }
            if (start_) application_ = ProxyUtilities::DwgAppOf(start_);
            return true;
        },
        [&](const AutomationError& error) {
            ReportTrappedError(error, "HXAnnotationAssembly::Initialize");
            // After a failure the start may still be set, but without an application no proxy can
            // be made.
            connector_.reset();
            application_.reset();
        });
    Reset();
}

void HXAnnotationAssembly::Reset() {
    primitiveIndex_ = 0;
    dependencyIndex_ = 0;
    // -1 because 0 is a real primitive, the start itself; any other mark could pass for a list
    // already read.
    listedPrimitive_ = -1;
    dependents_.clear();
    visited_.clear();
}

// The same walk as NextItem, with the same position, under the general object type.
ObjectPtr HXAnnotationAssembly::NextObject() { return NextItem(); }

// Numbers the places a label can depend on: 0 is the start, and above it come the connector or a
// symbol's direct members. A symbol with three members answers 0 to 3 and gives null at 4, which
// ends the walk. Other kinds of object have only 0.
std::shared_ptr<IRuzObject> HXAnnotationAssembly::Primitive(int32_t index) {
    return Trap("HXAnnotationAssembly::Primitive", std::shared_ptr<IRuzObject>(), [&]() -> std::shared_ptr<IRuzObject> {
        if (index == 0) return start_;
        if (connector_) return index == 1 ? connector_ : nullptr;
        if (!start_ || start_->Type() != ruzSymbol2d || index < 0) return nullptr;
        const auto members = RuzAs<IRuzContainer>(start_)->DrawingObjects();
        return index <= members->Count() ? members->Item(index) : nullptr;
    });
}

std::shared_ptr<IRuzObject> HXAnnotationAssembly::NextPrimitive() {
    return Trap("HXAnnotationAssembly::NextPrimitive", std::shared_ptr<IRuzObject>(), [&] {
        // Moves on before reading, since primitive 0 is read by NextDependency directly.
        ++primitiveIndex_;
        return Primitive(primitiveIndex_);
    });
}

// Resumes where the last call stopped. If primitive 0 has two dependents, two calls return them;
// the third finds index 3 past the end, moves to primitive 1, sets the index back to 0 and reads
// that primitive's list. Once the primitives run out, the position stays past the end and further
// calls give null.
std::shared_ptr<IRuzObject> HXAnnotationAssembly::NextDependency() {
    return Trap("HXAnnotationAssembly::NextDependency", std::shared_ptr<IRuzObject>(),
                [&]() -> std::shared_ptr<IRuzObject> {
                    auto current = Primitive(primitiveIndex_);
                    while (current) {
                        // The list is read once for each primitive and kept between calls, so the
                        // index keeps pointing into the same list.
                        if (listedPrimitive_ != primitiveIndex_) {
                            listedPrimitive_ = primitiveIndex_;
                            // A primitive whose dependents cannot be read counts as having none,
                            // and the walk goes on to the next.
                            dependents_ = TryOr(std::vector<std::shared_ptr<IRuzObject>>(),
                                                [&] { return RuzAs<IRuzGraphic>(current)->Dependents(); });
                        }
                        ++dependencyIndex_;
                        if (dependencyIndex_ <= static_cast<int32_t>(dependents_.size()))
                            if (auto candidate = dependents_[static_cast<size_t>(dependencyIndex_ - 1)]) return candidate;
                        current = NextPrimitive();
                        dependencyIndex_ = 0;
                    }
                    return nullptr;
                });
}

// A label is marked before its proxy is asked for, so a label without any proxy is not tried again.
std::shared_ptr<IHXAnnotationItem> HXAnnotationAssembly::NextItem() {
    return Trap("HXAnnotationAssembly::NextItem", std::shared_ptr<IHXAnnotationItem>(),
                [&]() -> std::shared_ptr<IHXAnnotationItem> {
                    if (!start_) return nullptr;
                    while (const auto dependency = NextDependency()) {
                        if (dependency->Type() != ruzSmartLabel2d) continue;
                        const std::string path = ProxyUtilities::RUZPath(dependency);
                        // One label can depend on several primitives of the same item and would
                        // otherwise be handed out once for each.
                        if (IsPreviousPart(path)) continue;
                        AddPreviousPart(path);
                        // Asked for only once a label is found. A missing application fails here,
                        // and the trap turns that into null, so null can mean a reported failure
                        // as well as the end of the walk.
                        IHXDwgProxyFactory& factory = RequireObject(RequireObject(application_, kClass).ProxyFactory());
                        auto proxy = QueryInterface<IHXAnnotationItem>(factory.NewProxyFromObject(dependency));
                        if (!proxy) {
                            // When the label gives no proxy of its own, the first object it hosts
                            // is tried in its place.
                            const auto hosted = RuzAs<IRuzSmartLabel>(dependency)->Contents();
                            if (hosted->Count() > 0)
                                proxy = QueryInterface<IHXAnnotationItem>(factory.NewProxyFromObject(hosted->Item(1)));
                        }
                        if (proxy) return proxy;
                    }
                    return nullptr;
                });
}

// Paths are lowered both here and when added; the two must stay alike or visited labels would come
// round again.
bool HXAnnotationAssembly::IsPreviousPart(const std::string& path) const { return visited_.contains(ToLowerAscii(path)); }

void HXAnnotationAssembly::AddPreviousPart(const std::string& path) { visited_.insert(ToLowerAscii(path)); }

std::shared_ptr<IHXAnnotationItem> HXAnnotationAssembly::Parent(int32_t& primitiveIndex, std::string& partName) {
    // Cleared before any step can fail, so every early return leaves -1 and no part name.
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
                    // The label may point at a part inside a symbol; the proxy is made for the
                    // symbol or connector that owns it.
                    const auto owner = target ? ItemOwning(target) : nullptr;
                    if (!owner) return nullptr;
                    auto proxy = QueryInterface<IHXAnnotationItem>(
                        RequireObject(application_, kClass).ProxyFactory()->NewProxyFromObject(owner));
                    // Equal names mean the label points at the item itself, and the outputs stay
                    // cleared. For a label on a symbol's third member "Pin", the name becomes
                    // "Pin" and the index 3, the same number Primitive uses for that member.
                    if (target->name() != owner->name()) {
                        partName = target->name();
                        primitiveIndex = FindPrimitiveInDrawingObject(owner, partName);
                    }
                    return proxy;
                });
}

// Looks at direct members only and takes the first with that exact name. A part nested deeper
// gives -1, although Parent still passes on its name.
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
