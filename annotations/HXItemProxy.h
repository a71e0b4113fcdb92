#pragma once
// What every drawing-item proxy is: a light object bound to one engine object, keeping the item's
// identity, category and flags in the object's "HXAnnotationItem" set and owning the one presented
// object the item represents. The six item classes (annotation items, labels, equipment,
// connectors, connect points and their definitions) derive from it; each overrides only the
// policies where its class differs (which set decides validity, which flag places it on its
// category layer, which of mark-up and undo it keeps, its own opening of the state exchange) and
// adds its kind's members.
//
// The state exchange has one envelope for all: WriteState writes "AnnotationElement" with the
// item's reference and category, the kind's own content (WriteKindState), and, when asked, the
// annotations hanging on it in `Parts`; ReadState takes the element and the operation context and
// runs the class's ReadItem under one trap. The Variant members are thin shims over the typed ones.
//
// A proxy finds its sets and attributes once per operation (OperationScope) and holds none between
// calls, so a set removed and made again is never used stale.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "UserServiceInclude/engine/IRuzApplication.h"
#include "UserServiceInclude/engine/IRuzAttributeSets.h"
#include "UserServiceInclude/library/IHXAnnotationItem.h"
#include "UserServiceInclude/library/IHXDwgApp.h"
#include "UserServiceInclude/library/IHXObject.h"
#include "UserServiceInclude/library/IHXObjectUI.h"
#include "core/HXAnnotationMap.h"
#include "core/OperationLookups.h"
#include "core/WaitingHangs.h"
#include "foundation/automation/Variant.h"
#include "xml/XmlDom.h"

class AttachData;
class HXContext;
class HXPresentedObjectProxy;

class HXItemProxy : public IHXObject, public IHXAnnotationItem, public std::enable_shared_from_this<HXItemProxy> {
public:
    HXItemProxy();
    ~HXItemProxy() override;  // leaves the represented object bound

    std::string ServerId() override;
    /// The type stored on the object; -1 (untagged) without the set.
    int32_t ProxyType() override;
    std::shared_ptr<IRuzObject> RUZobject() override { return object_; }
    /// The owned represented object; nothing while it is not bound to the item's object (an object
    /// without a presented-object set represents nothing).
    std::shared_ptr<IHXPresentedObject> Represents() override;
    void SetRepresents(const std::shared_ptr<IHXPresentedObject>& other) override;
    /// Binds the proxy and its represented object to the engine object; true when the set that
    /// decides the class's validity is there (IsValid).
    bool Attach(const std::shared_ptr<IRuzObject>& object) override;
    bool Detach() override;
    /// Applies an "AnnotationElement" (a node, or a text holding one) with the operation context.
    bool ReadState(const Variant& persistState, const Variant& context) override;
    /// Writes the item's "AnnotationElement" into the target (XML_IO::XMLDomNodeFromVariant) and
    /// hands back the element's parent, so a node target keeps naming the caller's node. False after
    /// a reported failure, with what was written before it left in place.
    bool WriteState(Variant& persistState, bool recurse) override;
    bool AnnotationItemReadState(const Variant&, const Variant&) override { return false; }
    bool AnnotationItemWriteState(Variant&, bool) override { return false; }
    /// The item set is there.
    bool IsValid() override;
    bool Exists() override { return !ServerId().empty(); }
    void OnPaste() override { SetServerId(""); }
    /// Takes the item off the id map of its own drawing, through a context made for it.
    std::shared_ptr<IHXObject> OnDelete() override;
    /// The same through the context of the message being applied.
    std::shared_ptr<IHXObject> OnDelete(HXContext& context);
    /// The user changed the item while its construct awaits the server's reply (it has no server id
    /// and its drawing's map awaits the reply for it, AwaitedReplies): the map notes it, so that the
    /// reply keeps the change. A deletion is noted by OnDelete. Never fails.
    void NoteEditedBeforeReply();
    /// The user deleted the item: an edit of it that waited for a reply (AwaitedReplies) goes no
    /// more. Never fails.
    void ForgetEditBeforeReply();
    /// Puts the item back on its drawing's id map after OnDelete, when the engine kept the object:
    /// still drawn, it must stay within reach of the server's messages. A failure is reported.
    void UndoOnDelete();
    std::string Category() override;
    /// The layer services are those of the object's document (LibraryServices::LayerServicesOf); the
    /// editability the object is placed with is CategoryLayerEditable. Runs whether or not the set is
    /// there; failures pass to the caller.
    void SetCategory(const std::string& category) override;
    bool IgnoreModify() override;
    void SetIgnoreModify(bool ignore) override;
    bool MarkUp() override { return false; }
    void SetMarkUp(bool) override {}
    /// True without the set.
    bool IsRepresentedObjEditable() override;
    bool IsRepresentedObjConnectable() override;
    std::string Type() override;
    void SetType(const std::string& type) override;
    std::string AuxData() override;
    void SetAuxData(const std::string& auxData) override;
    bool UndoModify() override { return false; }
    void SetUndoModify(bool) override {}

    /// Writes the server reference and nothing else.
    void SetServerId(const std::string& serverId);
    /// Gives the item its server reference and moves the drawing's id map entry with it; nothing
    /// for the same reference. With `removeNewWhenOldEmpty`, an item without one first takes the
    /// new reference off the map (equipment whose symbol was replaced). A refused map entry is
    /// reported (9999) and the new reference is kept.
    void ChangeServerId(const std::string& newId, HXContext& context, bool removeNewWhenOldEmpty = false);

    /// The application object the item's engine application publishes; nothing while detached.
    std::shared_ptr<IHXDwgApp> GetApplication();

    /// The server is about to delete `owner`, the item this one hangs on: the wait that keeps the
    /// item for an item drawn again under that reference, with its element written now, hung on it,
    /// and the warning naming both should none come (OwnerNotDrawnWarning). A failed write leaves
    /// the element empty (the write reports why). Never fails.
    WaitingHangs::Item LosingOwner(const std::string& owner);
    /// Within the context's load or message the item waits; otherwise, or when it has no reference
    /// or no element to be read again, the user gets its warning now.
    static void Await(WaitingHangs::Item item, HXContext& context);
    /// Whether the item still keeps, loose, the reference of `awaited` it could not follow (its
    /// `AssemblyReference`; a pipe's end on a connect point): False once hung, glued by the user, or
    /// read by the server without it.
    virtual bool KeepsLooseReferenceTo(const std::string& awaited);
    /// The item, left loose by the server's delete of `awaited`, keeps the reference to it that
    /// `element` (written while it still hung, LosingOwner) names, as one read loose does: its edits
    /// send it, and an item drawn again under it takes the item back. Nothing when the element names
    /// no such reference.
    virtual void KeepLooseReference(pugi::xml_node element, const std::string& awaited);

    /// The typed state exchange the Variant members wrap. ReadItem runs under the class's trap;
    /// the default is the steps four classes share (StandardReadSteps).
    virtual bool ReadItem(const XmlNodeObject& element, const std::shared_ptr<HXContext>& context);

    /// The error source: the class's name.
    virtual const char* ClassName() const = 0;
    /// The editability the Category setter places the item with: its connectability, unless the
    /// item's class places by editability (labels and annotation items).
    virtual bool CategoryLayerEditable() { return IsRepresentedObjConnectable(); }

protected:
    /// Notes the change in the context's drawing's map when the map awaits the reply for the item
    /// (by its client id). Failures pass to the caller.
    void NoteIfAwaitingReply(HXContext& context, HXAnnotationMap::BeforeReply change);
    /// The class's own set; nothing for classes without one.
    virtual const char* KindSetName() const { return nullptr; }
    /// Whether the represented object is bound only to an object that has the item set (connect
    /// points and their definitions).
    virtual bool RepresentsOnlyWithItemSet() const { return false; }
    /// Whether Category let moves the item to a layer (all but connect-point definitions).
    virtual bool MovesToCategoryLayer() const { return true; }
    /// Whether WriteState writes the annotations hanging on the item in `Parts`.
    virtual bool WritesParts() const { return false; }
    /// What the kind writes after the category: its attributes, then its children up to `SubClass`.
    virtual void WriteKindState(pugi::xml_node /*element*/) {}
    /// The step the kind reads between the reference and the category: attach record, geometry and
    /// its `SubClass` content.
    virtual void ReadKindState(const XmlNodeObject& /*element*/, const std::shared_ptr<HXContext>& /*context*/) {}
    /// The contexts of the state exchange's trap reports; a write names the step it failed at.
    virtual std::string ReadStateContext() const;
    virtual std::string WriteStateContext() const;
    virtual std::string ChangeServerIdContext() const;
    virtual std::string OnDeleteContext() const { return std::string(ClassName()) + "::IHXAnnotationItem_OnDelete"; }

    /// Reference, kind state, category ("Default" when none), then the parts by the context's
    /// state; True.
    bool StandardReadSteps(const XmlNodeObject& element, const std::shared_ptr<HXContext>& context);
    /// `Category` of the element, or "Default" when it has none, through SetCategory. A category
    /// naming a system layer is refused with a warning, the item keeping its category and layer;
    /// the mark-up layer's is taken for an element that marks up.
    void ReadCategory(pugi::xml_node element);
    /// Whether the element's `MarkUp` is set: anything but blank or "false".
    static bool MarksUp(pugi::xml_node element);
    /// The drawing's map names the item by its path again: moving the object into a label changed
    /// it, and the server's next message about the item would find nothing. Nothing without a
    /// server reference.
    void FollowInDocumentMap(HXContext& context);
    /// `IsRepresentedObjEditable`, then `IsRepresentedObjConnectable`, each "TRUE" when missing or
    /// empty; a text that is no Boolean fails with the conversion's error, the first flag kept.
    /// `editableLeniently` reads the first as the settings do ("yes" and "1" are True too).
    void ReadRepresentedObjFlags(pugi::xml_node element, bool editableLeniently = false);
    /// The elements of `Parts` to the message handler of the context's state, in document order.
    /// Parts nested beyond the limit are refused whole.
    /// `step`, when given, follows the walk ("Get first child element", "Select case", "Parts
    /// Construct", "Parts Modify", "Parts Delete"); `modified` hears of each part a modify found.
    void ReadParts(const XmlNodeObject& element, const std::shared_ptr<HXContext>& context, std::string* step = nullptr,
                   const std::function<void(const std::shared_ptr<IHXObject>&, pugi::xml_node)>& modified = {});
    /// For a kind that holds no parts (labels, connect points): each element of `Parts` is warned of
    /// as not applied (XML_IO::WarnNotApplied) under the handler the context's state would have
    /// given it to, so that what the server nested there is not dropped without a word.
    void WarnPartsNotApplied(const XmlNodeObject& element, const HXContext& context);
    /// Whether the completed record hangs the item on itself or on one of its own parts
    /// (AttachData::HangsOn). Such a record is reported (9999, source the class, "The item " +
    /// ServerId + " cannot hang on itself or on one of its own parts", under ReadStateContext) and
    /// loses its owner and target, so that the item is not glued and stays as drawn. A walk the
    /// engine fails refuses nothing.
    bool RefusesToHangOnItself(AttachData& record);
    /// Whether the completed record names an owner that is not drawn, or one the message changes
    /// further on (WaitingHangs::StillComing, the record then losing it): the item is then read
    /// loose. An owner this client deleted since (HXContext::DeletionSent) leaves it loose too, not
    /// waiting. Within a load or message (HXContext::WaitingForOwners) it waits for the owner and is
    /// read again once that is drawn or changed; otherwise, or when either has no reference, the
    /// user is warned now (OwnerNotDrawnWarning). False for a record with an owner it hangs on now
    /// or one refused. A record without a reference fails the read ("Assembly reference has no
    /// parent"), so that the element is not applied.
    bool WaitsForOwner(AttachData& record, const XmlNodeObject& element, HXContext& context);
    /// The one rule for whatever an item reads by reference: within a load or message it waits for
    /// the item of `awaited` and is read again once that is drawn; otherwise, or without a reference
    /// of its own, the user gets `warning` (naming both) now.
    void WaitFor(const std::string& awaited, const XmlNodeObject& element, HXContext& context, const std::string& warning);
    /// A loose item keeps the element's `AssemblyReference` as the server sent it, so that what it
    /// sends still names the owner this client could not draw; read hung, loose by the server's own
    /// word, or naming an owner this client deleted (HXContext::DeletionSent), it keeps none.
    void KeepLooseOwner(pugi::xml_node element, bool loose, HXContext& context);
    /// The item keeps no loose owner.
    void ClearLooseOwner();
    /// Writes the kept `AssemblyReference` into the element when the item is not hung; hung after
    /// all (the user glued it), the item keeps it no longer.
    void WriteLooseOwner(pugi::xml_node element, bool hung);
    /// The warning of an item left loose because the item it hangs on is not drawn, naming both.
    virtual std::string OwnerNotDrawnWarning(const std::string& owner);

    /// The item set, found once per operation; nothing without it or while detached.
    std::shared_ptr<IRuzAttributeSet> ItemSet();
    /// The kind set (found once per operation too); nothing without it.
    std::shared_ptr<IRuzAttributeSet> KindSet();
    bool HasKindSet() { return KindSet() != nullptr; }
    /// Adds the (missing) kind set to the object and gives it back. Failures pass.
    std::shared_ptr<IRuzAttributeSet> AddKindSet();
    /// An attribute of the item set; Empty without it.
    Variant Read(const char* attribute);
    /// Writes an attribute when the item set is there.
    void Write(const char* attribute, const Variant& value);
    /// Writes an attribute of the item set; without the set it fails as a call on nothing does.
    void WriteRequired(const char* attribute, const Variant& value);
    /// Places the object on the category's layer (LibraryServices::LayerServicesOf) with the class's
    /// editability; nothing for an object already there or on a highlight layer. Failures pass.
    void MoveToCategoryLayer(const std::string& category);
    /// A Boolean attribute; `absent` without the set.
    bool ReadFlag(const char* attribute, bool absent);
    /// Store the flags the server sends; without the item set they fail as a call on nothing does.
    void SetIsRepresentedObjEditable(bool editable);
    void SetIsRepresentedObjConnectable(bool connectable);

    /// A new operation context for the item's own drawing: its document, the engine application and
    /// the library's application object. Fails as a call on nothing while detached.
    std::shared_ptr<HXContext> ContextOfDrawing();
    /// The owned represented object, bound or not.
    HXPresentedObjectProxy& OwnedRepresented() { return *represented_; }
    /// Names the step a trapped failure is reported with.
    void Step(std::string text) { step_ = std::move(text); }
    const std::string& CurrentStep() const { return step_; }

    /// One operation of the proxy: what it finds on the engine (OperationLookups) is kept until the
    /// outermost operation ends.
    class OperationScope {
    public:
        explicit OperationScope(HXItemProxy&) {}
        OperationScope(const OperationScope&) = delete;
        OperationScope& operator=(const OperationScope&) = delete;

    private:
        OperationLookups::Scope lookups_;
    };

private:
    std::shared_ptr<IHXObject> OnDelete(const std::function<HXContext&()>& contextOfDrawing);
    void WriteParts(const XmlNodeObject& element, bool recurse);

    std::shared_ptr<IRuzObject> object_;
    std::shared_ptr<HXPresentedObjectProxy> represented_;
    std::string step_;
};

/// An item proxy with a context menu: annotation items, labels, equipment and connectors.
class HXMenuItemProxy : public HXItemProxy, public IHXObjectUI {
public:
    /// Asks a new "VA380PopUpMenu.PopUp" for the class's kind of menu; False when it gave none.
    bool GetContextMenu(ObjectPtr& menu) override;
    /// Runs the command in the editor; True.
    bool MenuItemSelected(int32_t id) override;

protected:
    /// The engine application the item's object lives in; fails as a call on nothing without one.
    IRuzApplication& Editor();
    /// The kind of menu the component is asked for (1 annotation item, 2 equipment, 3 connector,
    /// 5 label).
    virtual int32_t ContextMenuKind() const = 0;
    /// The contexts the two members report a trapped failure with.
    virtual std::string MenuContext(bool selected) const = 0;
};
