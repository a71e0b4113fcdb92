#pragma once
// The proxy of a generic annotation item: a symbol (proxy type 1) or an arrow (9). It is always
// editable and never connectable, keeps the mark-up flag, and writes the annotations hanging on it.
// Its state: one "AnnotationElement" with the item's reference, category, mark-up flag, where it
// hangs, its graphic and its `SubClass`; read back onto the engine object. An arrow's own
// sub-element and gluing an item to its owner come later.

#include <memory>
#include <string>

#include "annotations/HXItemProxy.h"
#include "xml/XmlDom.h"

class HXAnnotationItem : public HXMenuItemProxy {
public:
    const char* ClassName() const override { return "HXAnnotationItem"; }
    bool IsRepresentedObjEditable() override { return true; }
    bool IsRepresentedObjConnectable() override { return false; }
    bool CategoryLayerEditable() override { return IsRepresentedObjEditable(); }
    /// Each read leaves a trace line; False without the set.
    bool MarkUp() override;
    void SetMarkUp(bool markUp) override;
    /// Shows "In IHXAnnotationItem_ReadState"; False.
    bool AnnotationItemReadState(const Variant& persistState, const Variant& context) override;
    /// Shows "In IHXAnnotationItem_WriteState for HXAnnotationItem", then writes the state.
    bool AnnotationItemWriteState(Variant& persistState, bool recurse) override;

    /// Identity (the drawing's id map follows), in a modify also the graphic, the category
    /// ("Default" when none) and the mark-up flag; then the elements of `Parts` by the context's
    /// state. True once the item itself was read, even when a part then failed (reported).
    bool ReadItem(const XmlNodeObject& element, const std::shared_ptr<HXContext>& context) override;

protected:
    bool WritesParts() const override { return true; }
    /// The mark-up flag, where the item hangs, its graphic and its `SubClass`.
    void WriteKindState(pugi::xml_node element) override;
    int32_t ContextMenuKind() const override { return 1; }
    std::string MenuContext(bool selected) const override {
        return selected ? "AnnotationItem::MenuItemSelected" : "HXAnnotationItem::GetContextMenu";
    }

private:
    void WriteSubClass(pugi::xml_node element);
};
