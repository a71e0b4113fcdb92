#pragma once
// The engine's collections of things that are not held in the object tree (styles, patterns,
// layers, windows, symbol parameters, located objects): items in the engine's order, by 1-based
// position or by name without regard to letter case, failing as the engine's collections do. The
// owner fills the items through Items(); only the interface members are counted.

#include <memory>
#include <string>

#include "UserServiceInclude/engine/IRuzCollection.h"
#include "foundation/automation/KeyedCollection.h"
#include "platform/engine/EngineCalls.h"

template <class Concrete, class ItemInterface, class Interface = IRuzCollection<ItemInterface>>
class EngineCollection : public Interface, public EngineElement {
public:
    explicit EngineCollection(std::shared_ptr<EngineCalls> calls) : EngineElement(std::move(calls)) {}

    int32_t Count() override {
        Enter("Collection.Count");
        return items_.Count();
    }
    std::shared_ptr<ItemInterface> Item(int32_t position) override {
        Enter("Collection.Item");
        return items_.Item(position);
    }
    std::shared_ptr<ItemInterface> Item(const std::string& name) override {
        Enter("Collection.Item");
        return items_.Item(name);
    }

    /// The items, for the owner to fill (not counted).
    KeyedCollection<std::shared_ptr<Concrete>>& Items() { return items_; }
    const KeyedCollection<std::shared_ptr<Concrete>>& Items() const { return items_; }

private:
    KeyedCollection<std::shared_ptr<Concrete>> items_;
};
