#pragma once
// The proxy of a generic annotation item: a symbol (proxy type 1) or an arrow (9). Identity, tags
// and category are those of every item proxy (HXItemProxy); this class adds its state exchange with
// the server: one "AnnotationElement" with the item's reference, category, mark-up flag, where it
// hangs, its graphic and, when asked, the annotations hanging on it; and the reading of that element
// back onto the engine object. An arrow's own sub-element and gluing an item to its owner come later.

#include <memory>
#include <string>

#include "annotations/HXItemProxy.h"
#include "xml/XmlDom.h"

class HXContext;

class HXAnnotationItem : public HXItemProxy, public std::enable_shared_from_this<HXAnnotationItem> {
public:
    /// Annotation items are always editable and never connectable.
    bool IsRepresentedObjEditable() override { return true; }
    bool IsRepresentedObjConnectable() override { return false; }
    bool CategoryLayerEditable() override { return true; }
    bool UndoModify() override { return false; }
    bool IsValid() override { return HasSet(); }
    /// Each read leaves a trace line; False without the set.
    bool MarkUp();
    void SetMarkUp(bool markUp) override;

    /// Rewrites the engine object from its "AnnotationElement": identity (the drawing's id map
    /// follows), in a modify also the graphic, the category ("Default" when none) and the mark-up flag;
    /// then the elements of `Parts` by the context's state. Failures are reported; False when one
    /// came before the item itself was read.
    bool ReadState(const Variant& persistState, const Variant& context) override;
    /// Writes the item's "AnnotationElement" into the target (XML_IO::XMLDomNodeFromVariant). False
    /// after a reported failure, with what was written before it left in place.
    bool WriteState(Variant& persistState, bool recurse) override;

    /// Gives the item its server reference and moves the drawing's id map entry with it. Nothing for
    /// the same reference; a refused map entry is reported (9999) and the new reference is kept.
    void ChangeServerId(const std::string& newId, HXContext& context);

private:
    void ReadParts(const XmlNodeObject& element, const std::shared_ptr<HXContext>& context);
    void WriteSubClass(pugi::xml_node element);
    void WriteParts(const XmlNodeObject& element, bool recurse);
};
