#pragma once
// The select set of a document of the in-memory engine: drawing objects of that document in the
// order they were selected, each once. Objects are held weakly; a deleted one drops out.

#include <memory>
#include <vector>

#include "UserServiceInclude/engine/IRuzViews.h"
#include "platform/engine/EngineCalls.h"
#include "platform/engine/EngineWeakList.h"

class EngineObject;

class EngineSelectSet : public IRuzSelectSet, public EngineElement {
public:
    EngineSelectSet(std::shared_ptr<EngineCalls> calls, std::weak_ptr<EngineObject> document)
        : EngineElement(std::move(calls)), document_(std::move(document)) {}

    int32_t Count() override;
    std::shared_ptr<IRuzObject> Item(int32_t position) override;
    void Add(const std::shared_ptr<IRuzObject>& object) override;
    void Remove(int32_t position) override;
    void RemoveAll() override;
    /// Keeps the collection, for tests to read.
    void Member14(const std::vector<std::shared_ptr<IRuzObject>>& objects) override;

    /// The collection last handed to Member14 (not counted).
    const std::vector<std::shared_ptr<IRuzObject>>& HandedOver() const { return handedOver_; }

    /// The selected objects still in the tree, in order (not counted).
    std::vector<std::shared_ptr<EngineObject>> Selected();

private:
    std::weak_ptr<EngineObject> document_;
    EngineWeakList<EngineObject> selected_;
    std::vector<std::shared_ptr<IRuzObject>> handedOver_;
};
