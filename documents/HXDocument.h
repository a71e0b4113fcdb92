#pragma once
// The proxy of one engine drawing document (proxy type 0): ties the document to its server diagram.
// The proxy factory makes and attaches it. It owns nothing lasting: the drawing's identity, rights
// and flags live in the "HXDocument" attribute set on the engine document, so they travel with the
// drawing file; the proxy keeps references to the document and that set, and the drawing's id map
// once it looked an item up (the application object owns the map). As the drawing's edit
// transaction it also holds, for as long as it lives, the request being built and the undo record
// waiting to be pushed (HXDocumentTransaction.cpp).
//
// Positions 1 to 5 of the set are the same in every drawing and are addressed by position; the
// later attributes were appended in different orders over the years and are addressed by name.
//
// How a drawing as a whole travels to and from the server, its "Document" element, is written and
// loaded in HXDocumentXml.cpp: loaded under one trap and one constraint excursion; a drawing that
// comes in batches reads each later batch as a change to it, yet every item listed there is new and
// is built, with what hangs on it, in the construct state.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <pugixml.hpp>

#include "UserServiceInclude/clienttools/IHXDataServiceCall.h"
#include "UserServiceInclude/engine/IRuzAttributeSets.h"
#include "UserServiceInclude/library/IHXDocument.h"
#include "UserServiceInclude/library/IHXDwgTransaction.h"
#include "UserServiceInclude/library/IHXObject.h"
#include "UserServiceInclude/ports/IFileSystem.h"
#include "core/HXAnnotationMap.h"
#include "documents/HXUndoStore.h"
#include "xml/XmlDom.h"

class CLayerSvcs;
class HXContext;
class IHXDwgApp;
class IRuzApplication;
class IRuzDocument;
class LibraryServices;

class HXDocument : public IHXDocument, public IHXObject, public IHXDwgTransaction {
public:
    // IHXDocument
    std::string SchematicId() override;
    std::string DocumentSetId() override;
    std::string DiagramId() override;
    std::string DiagramName() override;
    std::shared_ptr<IRuzObject> RUZobject() override;
    std::string DiagramType() override;
    void SetDiagramType(const std::string& type) override;
    /// Keeps the engine document and looks up its "HXDocument" set; a document without one is
    /// attached all the same and every accessor then answers its default.
    bool Attach(const std::shared_ptr<IRuzObject>& object) override;
    /// Lets go of the document, its set and an open transaction's call; the id map, the transaction's
    /// depth and request stay.
    bool Detach() override;
    bool IsValid() override;
    bool Exists() override;
    bool Represents(const std::string& schematicId, const std::string& documentSetId, int32_t diagramId,
                    const std::string& diagramName, const std::string& diagramType) override;
    /// Takes the id map from the application object on first use and keeps it.
    std::shared_ptr<IRuzObject> FindDrawingObject(const std::string& serverReference) override;
    ObjectPtr CanConnect(const ObjectPtr& connectorFeatureDefinition) override;
    bool ReadState(const Variant& persistState) override;
    std::string Status() override;
    bool ReadOnly() override;
    void SetReadOnly(bool readOnly) override;
    int32_t Case() override;
    void SetCase(int32_t processCase) override;
    void DefaultVisibleCategories(std::vector<std::string>& names) override;
    bool IgnoreBeforeSave() override;
    void SetIgnoreBeforeSave(bool ignore) override;
    std::vector<std::shared_ptr<IHXCategory>> Categories() override;
    bool HasPrivilege(const std::string& privilege) override;
    std::string ComparedDiagramId() override;
    void ToggleCompare() override;
    void ReleaseBringToFrontReferences() override;
    // Handing the drawing out (HXDocumentPublish.cpp).
    void Export(const std::string& path) override;
    std::string Publish(const std::string& path) override;
    std::string PublishEx(const std::string& path, bool emphasise) override;
    void PrintOut(const Variant& a1, const Variant& a2, const Variant& a3, const Variant& a4, const Variant& a5,
                  const Variant& a6) override;

    // IHXObject (RUZobject, Attach, Detach, IsValid and Exists are shared with IHXDocument)
    /// The drawing's server reference, DiagramId.
    std::string ServerId() override;
    /// Always ProxyTypes::Document.
    int32_t ProxyType() override;
    /// Loads a "Document" element (`context` is the message's HXContext): the drawing's identity,
    /// rights, sheet size and style resources, a comparison's layers, then every item listed
    /// inside. True when applied, and for no element; a failure stops the load at that step, is
    /// reported once and gives False, keeping what was applied before it.
    bool ReadState(const Variant& persistState, const Variant& context) override;
    /// Writes the drawing's "Document" element where the persist state says (XmlProxyState.h); no
    /// children. Not trapped: a drawing with more than one sheet is XML error 3, and engine
    /// failures reach the caller too.
    bool WriteState(Variant& persistState, bool recurse) override;

    // The class's own members
    /// Stores nothing; the get gives "". Both report when no set is attached.
    std::string Revision();
    void SetRevision(const std::string& revision);
    /// Takes the drawing's id map from the application object, once: kept, it is not asked again.
    /// Failures are reported.
    void InitialiseAnnotationMap(const std::shared_ptr<IHXDwgApp>& application);
    /// Whether the engine document was ever saved to (or opened from) a file.
    bool DocHasBeenSaved();

    // Friend operations for the library's own classes
    /// New layer services for the document's active sheet, with the workspace's non-editable style
    /// and editable = not ReadOnly; a new object on every call. Failures pass to the caller.
    std::shared_ptr<CLayerSvcs> LayerServices();
    /// The same with the style of the library services the caller holds.
    std::shared_ptr<CLayerSvcs> LayerServices(LibraryServices& host);
    /// Position 2, 4 and DocumentStatus; nothing without the set.
    void SetDiagramName(const std::string& name);
    void SetDocumentSetId(const std::string& id);
    void SetStatus(const std::string& status);
    /// DiagramId, for the client data of the drawing's server calls.
    std::string ServerDocumentId();
    /// The document's own step in client ids; "00000000" without the set.
    std::string ClientId();
    void SetClientId(const std::string& clientId);
    /// Re-keys the drawing's id map in the application object for a new identity, carrying its
    /// entries over, then stores the identity. Failures are reported and end the operation.
    void ChangeServerId(const std::string& serverId, const std::string& status, HXContext& context);
    /// Privileges := the bit mask; nothing without the set.
    void SetPrivileges(int32_t privileges);
    /// Recomputes the editor's command states through the document-activated handler when the
    /// document is the engine's active one. Failures are reported.
    void UpdateMenus(const std::shared_ptr<IRuzObject>& document);
    /// The application object published on the document's engine; nothing without a document.
    std::shared_ptr<IHXDwgApp> HostApplication();
    /// The library services of an engine document's application object; nothing for anything else.
    /// Failures (no object, none published) are reported and give nothing.
    std::shared_ptr<LibraryServices> GetHXAppProxy(const std::shared_ptr<IRuzObject>& document);
    /// The engine application behind an engine document's application; nothing for anything else.
    /// Failures are reported and give nothing.
    std::shared_ptr<IRuzApplication> EngineApplicationOf(const std::shared_ptr<IRuzObject>& document);

    // Handing the drawing out (HXDocumentPublish.cpp).
    /// Removes the library's attribute sets from the object and what it holds, then its
    /// "HXAnnotationItem"; every failure is ignored.
    static void StripAttributeSets(const std::shared_ptr<IRuzObject>& object);
    /// The text from the last "." of the whole path on; "" without one.
    static std::string FileExtensionOf(const std::string& path);
    /// Appends "PublishedDwg" to `dom` with one entry per equipment item and connector of the
    /// copy's first sheet. Failures are reported.
    void GetPublishedIds(pugi::xml_document& dom, const std::shared_ptr<IRuzDocument>& copy);
    /// An "IDwgRepresentation" for an equipment item or connector, naming what it represents and
    /// its graphic; an item that fails is reported and left out.
    static void AppendPublishedId(pugi::xml_node parent, const std::shared_ptr<IRuzObject>& object, IHXDwgApp& host);

private:
    /// An attribute of the attached set by name or position; fails (9) when it is missing.
    std::shared_ptr<IRuzAttribute> Attribute(const std::string& name);
    std::shared_ptr<IRuzAttribute> Attribute(int32_t position);
    /// Reports the missing set the way Case, ReadOnly and Revision do; true when it is missing.
    bool ReportUndefinedSet(bool isLet, std::string_view property);
    /// Opens a saved own-kind copy with own drawing files allowed, lets `work` change it, closes it
    /// saving, and disallows own drawing files again.
    template <class Work>
    void ReworkCopy(LibraryServices& host, const std::string& path, Work&& work);

    std::shared_ptr<IRuzObject> document_;
    std::shared_ptr<IRuzAttributeSet> attributes_;
    std::shared_ptr<HXAnnotationMap> map_;  // fetched by FindDrawingObject, kept once found

    // The edit transaction and the undo store (HXDocumentTransaction.cpp).
public:
    void BeginUpdate() override;
    bool IsActive() override;
    void CommitUpdate() override;
    std::shared_ptr<IHXDataServiceCall> CommitUpdateAwaited() override;
    void AbortUpdate() override;
    ObjectPtr DetachDataService() override;
    bool NewObject(const ObjectPtr& object) override;
    bool NewObjectCopy(const ObjectPtr& source, const ObjectPtr& copy) override;
    bool NewObjectClone(const ObjectPtr& source, const ObjectPtr& clone) override;
    bool NewObjectSplit(const ObjectPtr& connector, const ObjectPtr& first, const ObjectPtr& second) override;
    bool ModifyObject(const ObjectPtr& object) override;
    bool ModifyObjectNoRecurse(const ObjectPtr& object) override;
    bool DeleteObject(const ObjectPtr& object) override;
    bool CanUndo() override;
    std::string GetUndo() override;
    void AddUndo(int32_t object, int32_t operation, double value, double originX, double originY) override;
    int32_t GetUndoOperation(double& value, double& originX, double& originY, std::string& data) override;
    void AddUndoData(int32_t operation, const std::string& data) override;
    /// Notes in the drawing's id map that the item of that reference, not drawn yet, goes with one
    /// the user deleted (HXAnnotationMap::NoteDeletedBeforeDrawn). Never fails.
    void NoteDeletedBeforeDrawn(const std::string& serverReference);

private:
    struct ChangedObject {
        const ObjectPtr& Object;
        bool Recurse;
    };
    /// HostApplication, failing (91) without one.
    IHXDwgApp& Application();
    /// Notes in the drawing's id map that the item the record names is deleted by this client, so
    /// that the server's confirmation is not taken for a stale reference. Never fails.
    void NoteDeletionSent(const ObjectPtr& record);
    /// Notes in the drawing's id map that this client sent a change of the item (NoteUsersWord), so
    /// that an element of it kept for what it waits for does not undo the change. Never fails.
    void NoteChangeSent(const ObjectPtr& item);
    /// Notes in the drawing's id map that a new item was sent under its client id: what was noted of
    /// an earlier object the editor gave that path ends. Never fails.
    void NoteSentAsNew(const ObjectPtr& item);
    void OpenTransaction();
    /// Sends the request as the call of the open transaction and closes it; gives the call.
    std::shared_ptr<IHXDataServiceCall> SendTransaction(bool waited);
    bool RecordChange(std::string_view context, const char* element, std::initializer_list<ChangedObject> objects);
    /// Notes the items the change makes as awaiting the reply (AwaitedReplies), then whether it names
    /// by client id alone an item an earlier request made whose reply has not come: such a change is
    /// kept from the request, a change of an item waiting for that reply (noted as edited before the
    /// reply), a deletion answered by the reply (HXItemProxy::OnDelete noted it). Never fails.
    bool WaitsForReply(pugi::xml_node change, std::initializer_list<ChangedObject> objects);
    /// Once one change of the open request waits for a reply, the request's other changes of items
    /// wait for it too, so that the edit reaches the server whole, or, refused, not at all. Never fails.
    void HoldChangesOfThisEdit();
    void SetTransactionHeader(pugi::xml_node root, const std::string& requestor, const std::string& documentId,
                              const std::string& status);
    HXUndoStore UndoStore() { return HXUndoStore(attributes_, pendingUndo_); }

    int32_t transactionDepth_ = 0;
    XmlDocumentPtr transactionDocument_;  // the request being built; with its root and call, kept
    pugi::xml_node transactionRoot_;      // from the outermost BeginUpdate to its commit
    std::shared_ptr<IHXDataServiceCall> transactionCall_;
    std::unordered_set<std::string> madeHere_;  // client ids of the items the open request makes
    // The open request's changes of items, and the first earlier new item one of them named by client
    // id: then the whole edit waits for that reply (HoldChangesOfThisEdit).
    std::vector<std::pair<pugi::xml_node, ObjectPtr>> changedHere_;
    std::string awaitedHere_;
    HXUndoRecord pendingUndo_;

    // The "Document" element and what loading it brings along (HXDocumentXml.cpp).
public:
    /// Position 2 := name; a drawing on the server is then saved as that name (made a valid file
    /// name) into the temporary sub-folder named by its ClientId, with IgnoreBeforeSave True during
    /// the save and False after it, the failing save included. Nothing without the set. A ClientId
    /// that cannot name one folder saves nothing. Failures are reported under "ChangeDiagramName".
    void ChangeDiagramName(const std::string& name);
    /// The folder "StyleResource" of the symbol library; nothing, reported, when it does not exist;
    /// nothing, silently, when the workspace has no symbol library.
    std::optional<FileSystemItem> StyleResourceFolder();
    /// Adds the style resource files directly in the folder, in the file system's order; nothing
    /// for no folder. Failures are reported.
    void AddStyleResourcesFromFolder(const std::optional<FileSystemItem>& folder);
    /// Whether the file's extension is ".qbn" or ".rsc", letter case aside.
    static bool IsStyleResourceFile(const FileSystemItem& file);
    /// Adds the file to the drawing's style resources. Failures are reported.
    void AddStyleResource(const FileSystemItem& file);
    /// Keeps the compared drawing's reference, then readies the active sheet of the context's
    /// document for the comparison's items: the objects of an earlier comparison are deleted, or
    /// else the three compare layers are made with their override entries, the active layer kept.
    /// Failures pass to the caller.
    void PrepareCompareLayers(HXContext& context, const std::string& comparedDiagramId);

private:
    /// Steps of loading, in the order ReadState runs them; failures pass to ReadState.
    void ReadIdentity(pugi::xml_node element, HXContext& context);
    void ReadSheetSize(pugi::xml_node element);
    /// The window and status bar of a drawing built from scratch; every failure is ignored.
    void ShowNewDrawing(pugi::xml_node element, const std::string& name);
    /// Builds every item listed; with a name, shows the progress under it on the status bar.
    void LoadItems(const std::shared_ptr<XmlNodeObject>& element, const std::shared_ptr<HXContext>& context,
                   IHXDwgApp& application, bool comparing, const std::optional<std::string>& progressName);
};
