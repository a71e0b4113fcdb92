#pragma once
// The proxy of a smart label (proxy type 5): valid on its "HXLabel" set, placed on its category
// layer by its editability, with the label's context menu. Its fields and state come later.

#include "annotations/HXItemProxy.h"

class HXLabelProxy : public HXMenuItemProxy {
public:
    const char* ClassName() const override { return "HXLabelProxy"; }
    bool IsValid() override { return HasKindSet(); }
    bool CategoryLayerEditable() override { return IsRepresentedObjEditable(); }
    /// Shows "In IHXAnnotationItem_ReadState (label)"; False.
    bool AnnotationItemReadState(const Variant& persistState, const Variant& context) override;

protected:
    const char* KindSetName() const override { return "HXLabel"; }
    std::string ChangeServerIdContext() const override { return "HXLabel::ChangeServerId"; }
    int32_t ContextMenuKind() const override { return 5; }
    std::string MenuContext(bool selected) const override {
        return selected ? "Label::MenuItemSelected" : "Label::GetContextMenu";
    }
};
