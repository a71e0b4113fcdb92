#pragma once
// The proxy of an equipment item (proxy type 2), a hold cloud (8), a sheet connector (10) and the
// twelfth kind (11, served as equipment): an engine symbol placed on its category layer by its
// connectability, keeping the undo flag, writing the annotations hanging on it, with the
// equipment's context menu. It hands out its symbol and a walk over the annotations hanging on it.
// Its trapped members report under "HXEquipmentItemProxy::<member>(<step>)".

#include <memory>
#include <string>

#include "UserServiceInclude/IHXEquipmentAnnotation.h"
#include "UserServiceInclude/IHXObjectAssembly.h"
#include "annotations/HXItemProxy.h"

class HXEquipmentItemProxy : public HXMenuItemProxy, public IHXEquipmentAnnotation, public IHXObjectAssembly {
public:
    const char* ClassName() const override { return "HXEquipmentItemProxy"; }
    /// False without the set.
    bool UndoModify() override { return ReadFlag("UndoModify", false); }
    void SetUndoModify(bool undo) override { Write("UndoModify", Variant(undo)); }
    /// Leaves a trace line first.
    void SetCategory(const std::string& category) override;
    /// Forgets the server reference; a failure is reported.
    void OnPaste() override;
    /// Shows "In IHXAnnotationItem_ReadState"; False.
    bool AnnotationItemReadState(const Variant& persistState, const Variant& context) override;
    /// Writes the state.
    bool AnnotationItemWriteState(Variant& persistState, bool recurse) override { return WriteState(persistState, recurse); }

    std::shared_ptr<IRuzObject> RUZSymbol() override { return RUZobject(); }
    /// A walk over the annotations hanging on the symbol; it hands out nothing while detached.
    std::shared_ptr<IHXObjectIterator> Parts() override;

protected:
    bool WritesParts() const override { return true; }
    int32_t ContextMenuKind() const override { return 2; }
    std::string MenuContext(bool selected) const override {
        return QualifiedName(selected ? "IHXObjectUI_MenuItemSelected" : "IHXObjectUI_GetContextMenu");
    }
    std::string ChangeServerIdContext() const override { return QualifiedName("ChangeServerId"); }
    std::string WriteStateContext() const override { return QualifiedName("IHXObject_WriteState"); }

private:
    /// "HXEquipmentItemProxy::" + procedure + "(" + step + ")".
    static std::string QualifiedName(const std::string& procedure, const std::string& step = "");
};
