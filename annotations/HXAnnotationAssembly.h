#pragma once
// An item and the annotations that hang on it. An annotation (a smart label, or a symbol hosted in
// one) is glued to an item or to one of the item's primitives. Started on the annotation's engine
// object, the assembly answers with the item's proxy and, for a primitive, its position and name
// among the item's drawing objects (Parent; the XML writer of assembly references is its caller).
// Started on an item, it walks the annotations hanging on it (NextItem; the change queue and the
// item's state writer are its callers). It holds the start object and the application object (for
// the proxy factory) while it lives.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "UserServiceInclude/IHXAnnotationItem.h"
#include "UserServiceInclude/IHXDwgApp.h"
#include "UserServiceInclude/IRuzObject.h"

class HXAnnotationAssembly {
public:
    /// Starts on the object (a connector is started on its line string) and takes the application
    /// object its engine application publishes. A failure is reported and leaves no start object.
    void Initialise(const std::shared_ptr<IRuzObject>& object);

    /// The proxy of the item (a symbol, else a connector) owning the first target of the smart label
    /// that holds the start object. `primitiveIndex` becomes -1 and `partName` "" first; when the
    /// target is a primitive of the item rather than the item itself they become its 1-based position
    /// among the item's drawing objects (-1 when it is not found there) and its name. Nothing when
    /// there is no start object, it is not held by a smart label, the label has no target or no
    /// owner is found; failures are reported and give nothing.
    std::shared_ptr<IHXAnnotationItem> Parent(int32_t& primitiveIndex, std::string& partName);

    /// The next annotation hanging on the start object: the smart labels with a proxy that are glued
    /// to it or to one of its drawing objects, each once, in the order the engine lists them as
    /// dependents; nothing at the end. Failures are reported and give nothing.
    std::shared_ptr<IHXAnnotationItem> NextItem();

private:
    void CollectAnnotations();

    /// The 1-based position of the owner's drawing object of that name; -1 when none. Failures are
    /// reported and give -1.
    static int32_t FindPrimitiveInDrawingObject(const std::shared_ptr<IRuzObject>& owner, const std::string& name);

    std::shared_ptr<IRuzObject> item_;   // the object Initialise was given
    std::shared_ptr<IRuzObject> start_;  // a connector's line string in place of the connector
    std::shared_ptr<IHXDwgApp> application_;
    bool collected_ = false;
    std::vector<std::shared_ptr<IHXAnnotationItem>> annotations_;
    size_t next_ = 0;
};
