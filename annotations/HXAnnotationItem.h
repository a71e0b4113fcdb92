#pragma once
// The proxy of a generic annotation item: a symbol (proxy type 1) or a flow arrow (9). It is always
// editable and never connectable, keeps the mark-up flag, and writes the annotations hanging on it.
// Its state: one "AnnotationElement" with the item's reference, category, mark-up flag, where it
// hangs (its attach record), its graphic and its `SubClass` (`Symbol`, `HoldCloud`, or an arrow's
// `Arrow` with its orientation); read back onto the engine object, an item that hangs on another
// being glued to it in a smart label, and the drawing's id map following it into the label (its
// client id changes). An incoming arrow is placed on its connector's line instead, turned along it.
// An arrow keeps its orientation in its "HXArrow" set.

#include <memory>
#include <optional>
#include <string>

#include "UserServiceInclude/library/IHXArrow.h"
#include "annotations/AttachData.h"
#include "annotations/HXItemProxy.h"
#include "core/HXCnst.h"
#include "xml/XmlDom.h"

class HXAnnotationItem : public HXMenuItemProxy, public IHXArrow {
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

    /// Identity (the drawing's id map follows), where it hangs (not on itself or one of its own parts:
    /// refused, not glued), in a modify also the graphic, an
    /// arrow's orientation, the glue to the item it hangs on, the category ("Default" when none) and
    /// the mark-up flag; then the elements of `Parts` by the context's state. True once the item
    /// itself was read, even when a part then failed (reported).
    bool ReadItem(const XmlNodeObject& element, const std::shared_ptr<HXContext>& context) override;

    /// The arrow's orientation; Positive, after a report, without the "HXArrow" set.
    int32_t Orientation() override;
    /// Stores Positive or Negative; any other value, or an object without the set, is reported and
    /// changes nothing. The symbol is not turned.
    void SetOrientation(int32_t orientation) override;

    /// Places an arrow on the connector its record names (reading does so for a record with an
    /// owner): projected onto the line (off a corner), turned along it, or half a turn more against
    /// it, and glued in a smart label that follows the line. False, reported, when the record cannot
    /// be completed or names no connector; the arrow then stays as it was.
    bool ProcessAttachArrow(const std::shared_ptr<HXContext>& context, AttachData& record);

protected:
    const char* KindSetName() const override { return HXCnst::kArrowSet; }
    /// An arrow lies on no pipe: its warning says so.
    std::string OwnerNotDrawnWarning(const std::string& pipe) override;
    bool WritesParts() const override { return true; }
    /// The mark-up flag, where the item hangs, its graphic and its `SubClass`.
    void WriteKindState(pugi::xml_node element) override;
    /// Where an arrow lies on its pipe, turned along it.
    struct ArrowPlace {
        double X = 0, Y = 0, Angle = 0;
    };
    /// Attaches the record where the reply will draw the arrow, and gives that place; nothing, the
    /// record as it was, when the arrow or its pipe cannot be bound (reported).
    std::optional<ArrowPlace> AttachWhereTheArrowLies(AttachData& record);
    /// Writes the arrow's transform at the place.
    static void PlaceArrowAt(pugi::xml_node element, const ArrowPlace& place);
    int32_t ContextMenuKind() const override { return 1; }
    std::string MenuContext(bool selected) const override {
        return selected ? "AnnotationItem::MenuItemSelected" : "HXAnnotationItem::GetContextMenu";
    }

private:
    void WriteSubClass(pugi::xml_node element);
    void WriteArrowSubClass(pugi::xml_node subClass);
    /// The orientation of the arrow's `SubClass`/`Arrow`; each missing part reported.
    void ReadArrow(pugi::xml_node element);
    void ReadArrowSubClass(pugi::xml_node arrow);
    /// Reports what is wrong with an arrow's element (9999); the reading goes on.
    void ReportArrowProblem(const char* what, const std::string& context) const;
    /// Glues the item to the owner its record found: an arrow onto its connector, anything else
    /// through the shared attach processing. False when it could not.
    bool Glue(const std::shared_ptr<HXContext>& context, AttachData& record);
    static bool IsConnector(const std::shared_ptr<IRuzObject>& owner);
    /// Takes a new arrow that could not be laid on its pipe off the drawing and out of the map; False.
    bool WithdrawArrow(HXContext& context);
    /// Glues the arrow at (x, y) of the line: a new label (with a default leader when the record has
    /// leaders) or the arrow's own label changed. False, reported, when the label could not be glued.
    bool GlueArrow(const std::shared_ptr<HXContext>& context, AttachData& record, double x, double y, double lineAngle);
    /// The "HXArrow" set; fails (9999) naming the object without it.
    std::shared_ptr<IRuzAttributeSet> ArrowSet();
};
