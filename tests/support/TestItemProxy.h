#pragma once
// A drawing-item proxy for tests of the library's callers of item proxies, until the real item
// proxies arrive: it stands for its engine object, reads its server reference from the object's
// "HXAnnotationItem" set ("" without it) and its proxy type from the same set, and stores its kind
// and auxiliary texts there. State operations fail, as a member not built would.

#include <memory>
#include <string>

#include "UserServiceInclude/IHXAnnotationItem.h"
#include "UserServiceInclude/IHXDwgProxyFactory.h"
#include "UserServiceInclude/IHXObject.h"
#include "core/HXCnst.h"

class TestItemProxy : public IHXObject, public IHXAnnotationItem {
public:
    /// A proxy already attached to the object.
    static std::shared_ptr<TestItemProxy> On(const std::shared_ptr<IRuzObject>& object) {
        auto proxy = std::make_shared<TestItemProxy>();
        proxy->Attach(object);
        return proxy;
    }

    /// Tags the object as an item of that proxy type with that server reference, as the factory
    /// and the item proxies would.
    static void Tag(const std::shared_ptr<IRuzObject>& object, int32_t type, const std::string& serverId = "") {
        HXCnst::CreateAnnotationItemAttributeSet(object);
        const auto set = HXCnst::GetAttributeSet(object, HXCnst::kAnnotationItemSet);
        set->Item("ProxyType")->SetValue(type);
        set->Item("ServerId")->SetValue(serverId);
    }

    std::string ServerId() override { return Read("ServerId").ToText(); }
    int32_t ProxyType() override {
        const Variant type = Read("ProxyType");
        return type.IsEmpty() ? ProxyTypes::Untagged : type.ToInt32();
    }
    std::shared_ptr<IRuzObject> RUZobject() override { return object_; }
    void SetType(const std::string& type) override { Write("Type", type); }
    void SetAuxData(const std::string& auxData) override { Write("AuxData", auxData); }
    bool Attach(const std::shared_ptr<IRuzObject>& object) override {
        object_ = object;
        return object && object->IsAttributeSetPresent(HXCnst::kAnnotationItemSet);
    }
    bool Detach() override {
        object_.reset();
        return true;
    }
    bool ReadState(const Variant&, const Variant&) override { throw NotBuilt(); }
    bool WriteState(Variant&, bool) override { throw NotBuilt(); }
    bool IsValid() override { return true; }
    bool Exists() override { return !ServerId().empty(); }

private:
    bool HasSet() { return object_ && object_->IsAttributeSetPresent(HXCnst::kAnnotationItemSet); }
    Variant Read(const char* attribute) {
        if (!HasSet()) return Variant();
        return object_->AttributeSets()->Item(HXCnst::kAnnotationItemSet)->Item(attribute)->Value();
    }
    void Write(const char* attribute, const std::string& text) {
        if (HasSet()) object_->AttributeSets()->Item(HXCnst::kAnnotationItemSet)->Item(attribute)->SetValue(text);
    }
    static AutomationError NotBuilt() {
        return AutomationError(AutomationErrors::LibraryError, "TestItemProxy", "Function not implemented");
    }

    std::shared_ptr<IRuzObject> object_;
};
