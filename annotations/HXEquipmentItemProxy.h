#pragma once
// The proxy of an equipment item (proxy type 2), a hold cloud (8), a sheet connector (10) and the
// twelfth kind (11): placed on its category layer by its connectability, keeping the undo flag,
// writing the annotations hanging on it, with the equipment's context menu. Its state comes later.

#include "annotations/HXItemProxy.h"

class HXEquipmentItemProxy : public HXMenuItemProxy {
public:
    const char* ClassName() const override { return "HXEquipmentItemProxy"; }
    /// False without the set.
    bool UndoModify() override { return ReadFlag("UndoModify", false); }
    void SetUndoModify(bool undo) override { Write("UndoModify", Variant(undo)); }
    /// Leaves a trace line first.
    void SetCategory(const std::string& category) override;
    /// Shows "In IHXAnnotationItem_ReadState"; False.
    bool AnnotationItemReadState(const Variant& persistState, const Variant& context) override;
    /// Writes the state.
    bool AnnotationItemWriteState(Variant& persistState, bool recurse) override { return WriteState(persistState, recurse); }

protected:
    bool WritesParts() const override { return true; }
    int32_t ContextMenuKind() const override { return 2; }
    std::string MenuContext(bool selected) const override {
        return std::string("HXEquipmentItemProxy::") + (selected ? "IHXObjectUI_MenuItemSelected" : "IHXObjectUI_GetContextMenu");
    }
};
