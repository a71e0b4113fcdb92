#include "platform/engine/EngineObject.h"

#include <charconv>

#include "platform/engine/EngineApplication.h"

namespace {

// Drawing-object kinds and the names the engine gives new objects of each (base name + number).
struct DrawingKind {
    int32_t Type;
    const char* BaseName;
};

constexpr DrawingKind kDrawingKinds[] = {
    {ruzSymbol2d, "Symbol"},     {ruzSmartLabel2d, "SmartLabel"},       {ruzConnector2d, "Connector"},
    {ruzTextBox, "TextBox"},     {ruzPoint2d, "Point"},                 {ruzLine2d, "Line"},
    {ruzArc2d, "Arc"},           {ruzCircle2d, "Circle"},               {ruzEllipse2d, "Ellipse"},
    {ruzEllipticalArc2d, "EllipticalArc"}, {ruzLineString2d, "LineString"}, {ruzRectangle2d, "Rectangle"},
};

const DrawingKind* FindDrawingKind(int32_t type) {
    for (const auto& kind : kDrawingKinds)
        if (kind.Type == type) return &kind;
    return nullptr;
}

// The `Type` of a class identifier: its first 32 bits, "{XXXXXXXX-..." with or without the brace.
int32_t TypeOfClassId(const std::string& classId) {
    const size_t start = (!classId.empty() && classId.front() == '{') ? 1 : 0;
    if (classId.size() < start + 9 || classId[start + 8] != '-') ThrowEngineArgumentError();
    uint32_t bits = 0;
    const char* first = classId.data() + start;
    const auto parsed = std::from_chars(first, first + 8, bits, 16);
    if (parsed.ec != std::errc() || parsed.ptr != first + 8) ThrowEngineArgumentError();
    return RuzTypeCode(bits);
}

// A collection view over the objects an engine object holds.
class EngineObjectList : public IRuzObjects, public EngineElement {
public:
    EngineObjectList(std::shared_ptr<EngineCalls> calls, std::shared_ptr<EngineObject> owner)
        : EngineElement(std::move(calls)), owner_(std::move(owner)) {}

    int32_t Count() override {
        Enter("Collection.Count");
        return owner_->HeldObjects().Count();
    }
    std::shared_ptr<IRuzObject> Item(int32_t position) override {
        Enter("Collection.Item");
        return owner_->HeldObjects().Item(position);
    }
    std::shared_ptr<IRuzObject> Item(const std::string& name) override {
        Enter("Collection.Item");
        return owner_->HeldObjects().Item(name);
    }

private:
    std::shared_ptr<EngineObject> owner_;
};

}  // namespace

EngineObject::EngineObject(std::shared_ptr<EngineCalls> calls, std::weak_ptr<EngineApplication> application,
                           int32_t type)
    : EngineElement(calls),
      type_(type),
      application_(std::move(application)),
      sets_(std::make_shared<EngineAttributeSets>(calls)) {}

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
    return layer_;
}

void EngineObject::SetLayer(const std::string& layer) {
    Enter("Layer");
    layer_ = layer;
}

void EngineObject::Delete() {
    Enter("Delete");
    if (!CanBeDeleted()) ThrowRuzMemberNotFound();
    if (auto parent = parent_.lock()) parent->Remove(*this);
}

bool EngineObject::IsAttributeSetPresent(const std::string& name) {
    Enter("IsAttributeSetPresent");
    return sets_->Contains(name);
}

std::shared_ptr<IRuzAttributeSets> EngineObject::AttributeSets() {
    Enter("AttributeSets");
    return sets_;
}

std::vector<std::string> EngineObject::AttributeSetNames() const { return sets_->Names(); }

void EngineObject::Adopt(const std::shared_ptr<EngineObject>& child, const std::string& name,
                         const std::string& baseName) {
    const std::string chosen = name.empty() ? FreshChildName(baseName) : name;
    children_.Add(child, chosen);
    child->name_ = chosen;
    child->parent_ = weak_from_this();
}

void EngineObject::Remove(EngineObject& child) {
    auto keep = child.shared_from_this();  // the child outlives its removal from the collection
    children_.Remove(child.name_);
    child.parent_.reset();
    child.DetachTree();
    ChildRemoved(child);
}

std::shared_ptr<IRuzObjects> EngineObject::HeldObjectList() {
    return std::make_shared<EngineObjectList>(Counter(), shared_from_this());
}

std::string EngineObject::FreshChildName(const std::string& baseName) {
    int32_t& next = nextNumber_.try_emplace(baseName, 1).first->second;
    while (children_.Exists(baseName + std::to_string(next))) ++next;
    return baseName + std::to_string(next++);
}

void EngineObject::DetachTree() {
    MarkDetached();
    for (const auto& entry : children_) entry.Value->DetachTree();
}

std::shared_ptr<IRuzObjects> EngineContainer::DrawingObjects() {
    Enter("DrawingObjects");
    return HeldObjectList();
}

std::shared_ptr<EngineObject> EngineContainer::Add(int32_t type, const std::string& name) {
    auto object = MakeDrawingObject(type, Counter(), OwningApplication());
    Adopt(object, name, FindDrawingKind(type)->BaseName);
    return object;
}

EngineSheet::EngineSheet(std::shared_ptr<EngineCalls> calls, std::weak_ptr<EngineApplication> application)
    : EngineContainer(std::move(calls), std::move(application), ruzSheet) {}

std::shared_ptr<IRuzObject> EngineSheet::AddObjectByClassId(const std::string& classId) {
    Enter("AddObjectByClassId");
    const int32_t type = TypeOfClassId(classId);
    if (!FindDrawingKind(type)) ThrowEngineArgumentError();
    return Add(type);
}

std::shared_ptr<EngineObject> MakeDrawingObject(int32_t type, std::shared_ptr<EngineCalls> calls,
                                                std::weak_ptr<EngineApplication> application) {
    if (!FindDrawingKind(type)) ThrowEngineArgumentError();
    if (type == ruzSymbol2d) return std::make_shared<EngineSymbol>(std::move(calls), std::move(application), type);
    if (type == ruzSmartLabel2d)
        return std::make_shared<EngineSmartLabel>(std::move(calls), std::move(application), type);
    return std::make_shared<EngineObject>(std::move(calls), std::move(application), type);
}
