#include "platform/engine/EngineObject.h"

#include <algorithm>

#include "platform/engine/EngineApplication.h"
#include "platform/engine/EngineDrawingKinds.h"
#include "platform/engine/RecyclingAllocator.h"

EngineObject::EngineObject(std::shared_ptr<EngineCalls> calls, std::weak_ptr<EngineApplication> application,
                           int32_t type)
    : EngineElement(calls),
      type_(type),
      layer_(&SharedEngineName(kDefaultLayer)),
      application_(std::move(application)) {}

int32_t EngineObject::Type() {
    Enter("Type");
    return type_;
}

std::string EngineObject::name() {
    Enter("name");
    return name_;
}

std::shared_ptr<IRuzObject> EngineObject::Parent() {
    Enter("Parent");
    return parent_.lock();
}

std::shared_ptr<IRuzApplication> EngineObject::Application() {
    Enter("Application");
    return application_.lock();
}

std::string EngineObject::Layer() {
    Enter("Layer");
    return *layer_;
}

void EngineObject::SetLayer(const std::string& layer) {
    Enter("Layer");
    layer_ = &SharedEngineName(layer);
    AnnounceModified(false);
}

// The subscribers hear of the deletion while the object is still in the tree, as the editor's
// notification comes before the object goes.
void EngineObject::Delete() {
    Enter("Delete");
    DeleteByUser();
}

namespace {

void AppendTree(const std::shared_ptr<EngineObject>& object, std::vector<std::shared_ptr<IRuzObject>>& into) {
    into.push_back(object);
    for (const auto& held : object->HeldObjects()) AppendTree(held.Value, into);
}

}  // namespace

// The editor announces what a deletion takes with it, the objects a symbol or a label holds at any
// depth, in one notification after the object itself.
void EngineObject::DeleteByUser() {
    if (!CanBeDeleted()) ThrowRuzMemberNotFound();
    auto keep = shared_from_this();
    const auto along = DeletedAlong();
    if (auto application = AnnouncingApplication()) {
        std::vector<std::shared_ptr<IRuzObject>> deleted;
        AppendTree(keep, deleted);
        application->Raise([&](IRuzApplicationEvents& events) { events.NotifyDelete(deleted); });
    }
    if (auto parent = parent_.lock()) parent->Remove(*this);
    for (const auto& other : along)
        if (!other->IsDetached()) other->DeleteByUser();
}

// Only drawing objects of an open document are announced: documents being read from a file, and
// the documents and sheets themselves, are not.
std::shared_ptr<EngineApplication> EngineObject::AnnouncingApplication() const {
    if (IsRuzDocumentType(type_) || type_ == ruzSheet) return nullptr;
    const auto document = OwningDocument();
    if (!document || !document->IsInTree()) return nullptr;
    return application_.lock();
}

void EngineObject::AnnounceModified(bool isNew) {
    if (auto application = AnnouncingApplication()) application->RaiseModified(shared_from_this(), isNew);
}

bool EngineObject::IsAttributeSetPresent(const std::string& name) {
    Enter("IsAttributeSetPresent");
    return sets_ && sets_->Contains(name);
}

std::shared_ptr<IRuzAttributeSets> EngineObject::AttributeSets() {
    Enter("AttributeSets");
    return std::shared_ptr<IRuzAttributeSets>(shared_from_this(), &Sets());
}

EngineAttributeSets& EngineObject::Sets() {
    if (!sets_) sets_ = std::make_unique<EngineAttributeSets>(Counter());
    return *sets_;
}

std::vector<std::string> EngineObject::AttributeSetNames() const {
    return sets_ ? sets_->Names() : std::vector<std::string>{};
}

namespace {

// A holder of many objects (a sheet) makes room a quarter at a time rather than doubling, so that a
// large drawing keeps little room it never fills, for the price of moving its list a few more times.
void MakeRoom(EngineObject::Children& objects) {
    constexpr int32_t kMany = 256;
    if (objects.Full() && objects.Count() >= kMany) objects.ReserveMore(static_cast<size_t>(objects.Count()) / 4);
}

}  // namespace

void EngineObject::Adopt(const std::shared_ptr<EngineObject>& child, const std::string& name,
                         const std::string& baseName, bool announce) {
    const std::string chosen = name.empty() ? FreshChildName(baseName) : name;
    MakeRoom(Held().Objects);
    Held().Objects.Add(child, chosen);
    child->name_ = chosen;
    child->parent_ = weak_from_this();
    child->Joined();
    if (announce) child->AnnounceModified(true);
}

// From another holder, the child takes its new place before it leaves the old one: a move the heap
// cannot finish leaves it where it was, as any failed call leaves the drawing.
void EngineObject::Claim(const std::shared_ptr<EngineObject>& child) {
    const auto holder = child->parent_.lock();
    if (holder.get() == this) {  // to the end of its own holder
        Held().Objects.Remove(child->name_);
        ChildRemoved(*child);
        Adopt(child, child->name_, "", false);
        return;
    }
    const std::string oldName = child->name_;
    const bool nameFree = !HeldObjects().Exists(child->name_);
    Adopt(child, nameFree ? child->name_ : "", DrawingObjectBaseName(child->type_), false);
    if (holder) {
        holder->Held().Objects.Remove(oldName);
        holder->ChildRemoved(*child);
    }
}

void EngineObject::AttachPart(EngineObject& part, const std::string& name) {
    part.name_ = name;
    part.parent_ = weak_from_this();
}

std::shared_ptr<EngineObject> EngineObject::OwningDocument() const {
    for (auto step = parent_.lock(); step; step = step->parent_.lock())
        if (IsRuzDocumentType(step->type_)) return step;
    return nullptr;
}

std::shared_ptr<EngineObject> EngineObject::Add(int32_t type, const std::string& name) {
    if (!HoldsDrawingObjects()) ThrowEngineArgumentError(name_ + " holds no drawing objects");
    auto object = MakeDrawingObject(type, Counter(), OwningApplication());
    Adopt(object, name, DrawingObjectBaseName(type));
    return object;
}

void EngineObject::Remove(EngineObject& child) {
    auto keep = child.shared_from_this();  // the child outlives its removal from the collection
    Held().Objects.Remove(child.name_);
    child.parent_.reset();
    child.DetachTree();
    ChildRemoved(child);
}

std::shared_ptr<IRuzObjects> EngineObject::HeldObjectList() {
    return MakeRecycled<EngineObjectList<>>(Counter(), shared_from_this());
}

const EngineObject::Children& EngineObject::HeldObjects() const {
    static const Children none;
    return holdings_ ? holdings_->Objects : none;
}

EngineObject::Holdings& EngineObject::Held() {
    if (!holdings_) holdings_ = std::make_unique<Holdings>();
    return *holdings_;
}

std::string EngineObject::FreshChildName(const std::string& baseName) {
    Holdings& held = Held();
    auto known = std::find_if(held.NextNumber.begin(), held.NextNumber.end(),
                              [&](const auto& entry) { return entry.first == baseName; });
    if (known == held.NextNumber.end()) known = held.NextNumber.insert(known, {baseName, 1});
    int32_t& next = known->second;
    std::string name;
    do name = baseName + std::to_string(next++);
    while (held.Objects.Exists(name));
    return name;
}

void EngineObject::DetachTree() {
    MarkDetached();
    if (sets_) sets_->Detach();
    for (const auto& entry : HeldObjects()) entry.Value->DetachTree();
}

std::string EngineObject::Key() {
    Enter("Key");
    std::string key = name_;
    for (auto holder = ParentObject(); holder && !IsRuzDocumentType(holder->Kind());
         holder = holder->ParentObject())
        key = holder->NameText() + "/" + key;
    return key;
}
