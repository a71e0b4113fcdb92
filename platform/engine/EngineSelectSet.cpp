/*
 * Answers the select set's calls from one weak list, which takes in only drawing objects of the
 * set's own document. What Member14 receives is stored apart and never changes the selection.
 */
#include "platform/engine/EngineSelectSet.h"

#include "platform/engine/EngineGraphic.h"

std::vector<std::shared_ptr<EngineObject>> EngineSelectSet::Selected() { return selected_.Live(); }

int32_t EngineSelectSet::Count() {
    Enter("SelectSet.Count");
    return selected_.Count();
}

std::shared_ptr<IRuzObject> EngineSelectSet::Item(int32_t position) {
    Enter("SelectSet.Item");
    return selected_.At(position);
}

void EngineSelectSet::Add(const std::shared_ptr<IRuzObject>& object) {
    Enter("SelectSet.Add");
    auto graphic = InterfaceCast<EngineGraphic>(object);
    const auto document = document_.lock();
    // The document needs its own null test: an object out of the tree has no owning document, so
    // with the document gone two nulls would compare equal and the object would pass.
    if (!graphic || !document || graphic->OwningDocument() != document)
        ThrowEngineArgumentError("Only drawing objects of the document can be selected");
    selected_.Add(graphic);
}

void EngineSelectSet::Member14(const std::vector<std::shared_ptr<IRuzObject>>& objects) {
    Enter("SelectSet.Member14");
    // Replaces the previous collection and holds its objects strongly, unlike the selected ones.
    handedOver_ = objects;
}

void EngineSelectSet::Remove(int32_t position) {
    Enter("SelectSet.Remove");
    selected_.Remove(selected_.At(position));
}

void EngineSelectSet::RemoveAll() {
    Enter("SelectSet.RemoveAll");
    selected_.Clear();
}
