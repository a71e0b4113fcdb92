#pragma once
// The proxy of a smart label (proxy type 5): a label placed from a label symbol, whose text boxes
// show values of the item the label watches. Valid on its "HXLabel" set (name, frame, process case,
// whether the server still needs the definition); the check number lives in the symbol behaviour
// the editor keeps with the label; the item set adds `ThisDocumentOnly`. Placed on its category
// layer by its editability, with the label's context menu.
//
// Its state (HXLabelProxyState.cpp): where it hangs, its symbol file and placement, and its `Label`
// element with the fields when asked; reading places the label from its symbol file on its item.
// Its fields (HXLabelFields.cpp) are the text boxes a field component accepts: two lookup tables,
// value fields and units fields by trimmed name without regard to case, built on the first lookup
// after an Attach. A field is handed out as a flyweight whose state is the label's element with that
// one field, so that one changed value goes to the server without the rest of the label.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "UserServiceInclude/components/IHXLabelFields.h"
#include "UserServiceInclude/library/IHXLabel.h"
#include "annotations/HXItemProxy.h"
#include "core/HXCnst.h"
#include "foundation/automation/KeyedCollection.h"

class AttachData;
class HXContext;
class HXLabelDefinition;
class IRuzSmartLabel;

class HXLabelProxy : public HXMenuItemProxy, public IHXLabel {
public:
    HXLabelProxy();
    ~HXLabelProxy() override;

    const char* ClassName() const override { return "HXLabelProxy"; }
    /// Forgets the field tables of the label it was bound to.
    bool Attach(const std::shared_ptr<IRuzObject>& object) override;
    bool IsValid() override { return HasKindSet(); }
    bool CategoryLayerEditable() override { return IsRepresentedObjEditable(); }
    /// Forgets the server reference and the frame and belongs to this drawing only, unless the
    /// option "Label_CreateThisDocumentOnly" says otherwise. A failure is reported; what was done
    /// before it stays.
    void OnPaste() override;
    /// Shows "In IHXAnnotationItem_ReadState (label)"; False.
    bool AnnotationItemReadState(const Variant& persistState, const Variant& context) override;

    std::shared_ptr<IHXLabelDefinition> Definition() override;
    std::string Name() override { return LabelText("Name"); }
    void SetName(const std::string& name) override { SetLabelText("Name", name); }
    std::string Checksum() override;
    void SetChecksum(const std::string& checksum) override;
    std::string Frame() override { return LabelText("Frame"); }
    void SetFrame(const std::string& frame) override { SetLabelText("Frame", frame); }
    std::string ProcessCase() override { return LabelText("ProcessCase"); }
    void SetProcessCase(const std::string& processCase) override { SetLabelText("ProcessCase", processCase); }
    bool ServerRequiresDefinition() override;
    void SetServerRequiresDefinition(bool required) override;
    /// The proxy of the symbol or connector owning the first object the label watches. Failures are
    /// reported and give nothing.
    std::shared_ptr<IHXObject> ReportedObject() override;
    /// Without the item set: reported, False.
    bool ThisDocumentOnly() override;
    void SetThisDocumentOnly(bool only) override;
    void SetIncludeFieldsInWriteState(bool include) override { includeFields_ = include; }
    bool IncludeFieldsInWriteState() override { return includeFields_; }
    std::shared_ptr<IHXObject> GetValueField(const std::string& name) override;
    std::shared_ptr<IHXObject> GetUnitsField(const std::string& name) override;

    /// The label's element without its fields, with one `Field` (or `UnitsField`) for the field
    /// under it, into the document the variant holds; `written` tells whether it got there. The
    /// fields flag is as it was afterwards, on every way out. A failure is reported; False.
    bool WriteFieldState(Variant& document, const std::shared_ptr<IHXLabelValueField>& field, bool& written);
    bool WriteUnitsFieldState(Variant& document, const std::shared_ptr<IHXLabelUnitsField>& field, bool& written);

protected:
    const char* KindSetName() const override { return HXCnst::kLabelSet; }
    /// Where it hangs (leaders relative to the label), `Primitive`/`SmartLabel` with the symbol
    /// file and the placement (relative to the item it hangs on), `SubClass`/`Label`. A label
    /// without a symbol file fails (XML error 5).
    void WriteKindState(pugi::xml_node element) override;
    std::string ReadStateContext() const override;
    std::string ChangeServerIdContext() const override { return "HXLabel::ChangeServerId"; }
    std::string WriteStateContext() const override { return "HXLabel::WriteState"; }
    int32_t ContextMenuKind() const override { return 5; }
    std::string MenuContext(bool selected) const override {
        return selected ? "Label::MenuItemSelected" : "Label::GetContextMenu";
    }

public:
    /// Reads the element: reference, flags, where it hangs; frame, case and symbol file (a missing
    /// `Primitive`, `SubClass`, `SmartLabel` or `Label` is reported and ends the read, False);
    /// placement and glue with constraint calculation off to the end (a label hung on an item that
    /// cannot be found keeps the glue it had); the symbol file placed in the label (False when it is
    /// found nowhere); then, failures passed over, check number, leaders, fields, category and the
    /// label's update. Always no longer this drawing's only. A label hung on itself or on one of its
    /// own parts is refused (HXItemProxy::RefusesToHangOnItself) and keeps the glue it had; what
    /// `Parts` holds is warned of as not applied.
    bool ReadItem(const XmlNodeObject& element, const std::shared_ptr<HXContext>& context) override;

private:
    using ValueFields = KeyedCollection<std::shared_ptr<IHXLabelValueField>>;
    using UnitsFields = KeyedCollection<std::shared_ptr<IHXLabelUnitsField>>;

    /// An attribute of the "HXLabel" set; "" without the set, whose absence the setter passes over.
    std::string LabelText(const char* attribute);
    void SetLabelText(const char* attribute, const std::string& value);
    /// The application object the label's engine application publishes; nothing, after a report,
    /// when it cannot be reached.
    std::shared_ptr<IHXDwgApp> HXApplication();

    /// Both tables from the label's text boxes, in drawing-object order. A second field of one name
    /// is reported and left out; the first keeps the name.
    void ConstructFieldLookUpTables();
    /// The field under the trimmed name, the tables built first when needed; nothing, after a
    /// report, when there is none.
    std::shared_ptr<IHXLabelValueField> FindField(const std::string& name);
    std::shared_ptr<IHXLabelUnitsField> FindUnitsField(const std::string& name);
    std::shared_ptr<IHXObject> GetValueFieldFlyWeight(const std::string& name);
    std::shared_ptr<IHXObject> GetUnitsFieldFlyWeight(const std::string& name);
    /// The label's element with fields left out, whatever the flag says, and its `Label` element.
    pugi::xml_node WriteWithoutFields(Variant& document);
    /// The symbol file below the symbol library folder, else as stored; XML error 5 without one.
    std::string SymbolReference();
    /// `Label` with its attributes and, when included, its fields.
    void WriteLabelElement(pugi::xml_node subClass, const std::string& reference);
    /// Glues a label with content again at its place, a new one afresh, to the record's target.
    void Glue(IRuzSmartLabel& label, AttachData& record, const std::shared_ptr<IRuzTransform>& transform);
    void ReadAfterSymbol(pugi::xml_node element, pugi::xml_node labelElement, const std::shared_ptr<HXContext>& context,
                         AttachData& record);
    /// Places the symbol file (found as the library finds files) with the transform and makes it the
    /// label's symbol, the label taking over its behaviour whole or keeping none. A label that shows
    /// that file already keeps its symbol, and so what its fields hold. A file found
    /// nowhere is reported ("LoadLabelFromSymbolFile": 9999 "Failed to find symbol " + path); False.
    bool LoadLabelFromSymbolFile(HXContext& context, const std::shared_ptr<IRuzSmartLabel>& label,
                                 const std::string& symbolPath, const std::shared_ptr<IRuzTransform>& transform);
    /// A `Label` element with every field of the label as it stands, hold included.
    XmlDocumentPtr FieldsAsTheyStand();
    /// Reads the fields written from the symbol the label showed into the new symbol's fields of
    /// the same id, before the message's own fields are read; the others are dropped from `fields`.
    void CarryOverFields(pugi::xml_node fields, HXContext& context);
    /// Applies each `Field` and `UnitsField` to the field of its `Id` (one not found is reported and
    /// passed over). A failure is reported and ends it.
    void ReadFields(pugi::xml_node labelElement, HXContext& context);
    void ReadValueField(IHXLabelValueField& field, pugi::xml_node element, const std::string& values,
                        const LabelDisplayOptions& options, HXContext& context);
    /// The value as a field of the type (a data type code) takes it: none for empty text of a type
    /// read through the formatter; fails with 13 for a Real or Integer type given a text the
    /// formatter cannot read as a number.
    Variant ReadValue(const Variant& value, int32_t type, const std::string& dataType, HXContext& context, bool traced);
    void ReadUnitsField(IHXLabelUnitsField& field, pugi::xml_node element, const std::string& values);
    /// A `Field` for each value box, resp. a `UnitsField` for each units box, in drawing-object
    /// order; a field's hold only `withHold` (a `Modify` request). Failures are reported.
    void WriteValueFields(pugi::xml_node label, bool withHold);
    void WriteUnitsFields(pugi::xml_node label);
    /// Calls back with each text box of the engine label, in drawing-object order.
    void ForEachTextBox(const std::function<void(const std::shared_ptr<IRuzObject>&)>& visit);
    /// One `Field`: id, data type, value, format, texts and flags; `Hold` and `HoldId` in a modify.
    void WriteValueField(IHXLabelValueField& field, pugi::xml_node label, bool isModify);
    /// One `UnitsField`: id and value.
    void WriteUnitsField(IHXLabelUnitsField& field, pugi::xml_node label);

    std::shared_ptr<HXLabelDefinition> definition_;
    bool includeFields_ = false;
    std::optional<ValueFields> valueFields_;  // nothing until the first lookup after an Attach
    std::optional<UnitsFields> unitsFields_;
};
