#pragma once
// One descriptor per proxy type: which class serves it, which engine objects may become items of it,
// the sets a new item of it gets besides "HXAnnotationItem" and "HXPresentedObject", and how a pasted
// symbol of it is sent. The proxy factory and the paste read types here and nowhere else.
//
//   const ProxyKind* kind = FindProxyKind(type);   // nothing for a type without a class
//   if (kind && kind->TakesEngineKind(object->Type())) kind->CreateKindSets(object);

#include <cstdint>
#include <memory>

#include "UserServiceInclude/engine/IRuzObject.h"
#include "foundation/automation/AutomationObject.h"

struct ProxyKind {
    int32_t Type;
    /// A new proxy of the serving class, not attached.
    ObjectPtr (*MakeProxy)();
    /// Whether an engine object of that `Type` may become an item of this type.
    bool (*TakesEngineKind)(int32_t engineType);
    /// Gives a new item of this type the sets of its own (after the two every item has).
    void (*CreateKindSets)(const std::shared_ptr<IRuzObject>& object);
    /// Whether a pasted symbol of this type is sent as an item (equipment, hold clouds) rather than
    /// by its identity alone.
    bool PastesAsItem;
};

/// The descriptor of a proxy type; nothing for a type no class serves.
const ProxyKind* FindProxyKind(int32_t type);
