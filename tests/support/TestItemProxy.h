#pragma once
// A drawing-item proxy for tests of the library's callers of item proxies: the item proxy contract
// keeping every flag of its set (mark-up and undo too, which each real class keeps or not), with
// helpers that attach it and tag an engine object as an item.

#include <memory>
#include <string>

#include "annotations/HXItemProxy.h"
#include "core/HXCnst.h"

class TestItemProxy : public HXItemProxy {
public:
    const char* ClassName() const override { return "TestItemProxy"; }
    bool MarkUp() override { return ReadFlag("MarkUp", false); }
    void SetMarkUp(bool markUp) override { Write("MarkUp", Variant(markUp)); }
    bool UndoModify() override { return ReadFlag("UndoModify", false); }
    void SetUndoModify(bool undo) override { Write("UndoModify", Variant(undo)); }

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
};
