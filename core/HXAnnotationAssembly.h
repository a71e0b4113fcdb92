#pragma once
// An item and the annotations that hang on it. An annotation (a smart label, or an equipment symbol
// hosted in one) depends on the primitive it is glued to, so the walk visits the dependencies of the
// item itself and then of each of its members (only a symbol's members; a connector is walked
// through its line string alone), and hands out a proxy for each smart label it meets, once per
// label (by its path, letter case aside). A connector's walk meets, after its line's labels, those
// glued to the connector itself (a label the server hung on the pipe as a whole), so that whatever
// walks what hangs on a pipe meets both. A label without a proxy of its own stands for the
// equipment it hosts: its first drawing object's proxy is handed out. Started on an annotation's
// symbol, Parent answers the other way: the item it hangs on and which of its primitives.
//
//   HXAnnotationAssembly assembly;
//   assembly.Initialise(item);
//   while (auto part = assembly.NextItem()) ...

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "UserServiceInclude/engine/IRuzObject.h"
#include "UserServiceInclude/library/IHXAnnotationItem.h"
#include "UserServiceInclude/library/IHXDwgApp.h"
#include "UserServiceInclude/library/IHXObjectIterator.h"

class HXAnnotationAssembly : public IHXObjectIterator {
public:
    /// Starts on the object (a connector on its line string) and takes the application object its
    /// engine application publishes, then Reset. A failure is reported and leaves neither.
    void Initialise(const std::shared_ptr<IRuzObject>& object) override;
    /// NextItem.
    ObjectPtr NextObject() override;
    /// Back to the start object's first dependency, with no label handed out yet.
    void Reset() override;

    /// The next annotation's proxy; nothing at the end or without a start object.
    std::shared_ptr<IHXAnnotationItem> NextItem();
    /// The next dependency of the walk; nothing at the end. An engine failure reading dependencies
    /// ends that primitive's list.
    std::shared_ptr<IRuzObject> NextDependency();
    /// The primitive after the current one.
    std::shared_ptr<IRuzObject> NextPrimitive();
    /// Index 0 is the start object (a connector's line string); a symbol's members are 1 to their
    /// count, a connector's 1 is the connector itself; anything else is nothing. Failures are
    /// reported and give nothing.
    std::shared_ptr<IRuzObject> Primitive(int32_t index);

    /// The proxy of the item (a symbol, else a connector) owning the first object the smart label
    /// holding the start object watches. `primitiveIndex` becomes -1 and `partName` "" first; when
    /// the watched object is a member of the item (its name differs from the item's) they become
    /// its 1-based position among the item's drawing objects (-1 when not found) and its name.
    /// Nothing when there is no start object, it is not held by a smart label, the label watches
    /// nothing or no owner is found; failures are reported and give nothing.
    std::shared_ptr<IHXAnnotationItem> Parent(int32_t& primitiveIndex, std::string& partName);

    /// The item a smart label's target belongs to: the target itself when it is a symbol, else the
    /// nearest symbol above it, else the nearest connector above it (a connector is above its line
    /// string and, as a whole, is the target itself). Engine failures pass to the caller.
    static std::shared_ptr<IRuzObject> ItemOwning(const std::shared_ptr<IRuzObject>& target);

private:
    /// The 1-based position of the member of that name; -1 when none. Failures are reported.
    static int32_t FindPrimitiveInDrawingObject(const std::shared_ptr<IRuzObject>& owner, const std::string& name);
    bool IsPreviousPart(const std::string& path) const;
    void AddPreviousPart(const std::string& path);

    std::shared_ptr<IRuzObject> start_;
    std::shared_ptr<IRuzObject> connector_;  // when the walk started on one: walked after its line
    std::shared_ptr<IHXDwgApp> application_;
    int32_t primitiveIndex_ = 0;
    int32_t dependencyIndex_ = 0;
    // The current primitive's dependents, read once when the walk reaches it.
    int32_t listedPrimitive_ = -1;
    std::vector<std::shared_ptr<IRuzObject>> dependents_;
    std::unordered_set<std::string> visited_;  // folded paths
};
