#pragma once
// The object that travels with one operation: one server message applied to a drawing, one drawing
// load, one local edit. It carries what proxies and XML readers need while they work (the engine
// application, the application object, the document and sheet worked on, the engine object and
// proxy being built or changed, the kind of operation, whether the message answers this client) and
// offers the services that need that knowledge: finding engine objects by client id or server
// reference, editing the drawing's id map, queueing a changed object for the server, and collecting
// errors into an XML report.
//
// The application object makes one per message or operation. A handler that fans out works on
// copies (CopyConstructor); a copy shares the errors list, the constraint suspension and the symbol
// files found of the context it was copied from, so errors recorded on any copy land in one list and
// a symbol file is looked for once a message. The document map and the client-library object are
// each context's own, made on first use. Every other field refers to an object owned elsewhere.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "UserServiceInclude/clienttools/IHXCTGlobals.h"
#include "UserServiceInclude/engine/IRuzApplication.h"
#include "UserServiceInclude/library/IHXDwgApp.h"
#include "UserServiceInclude/library/IHXObject.h"
#include "core/HXAnnotationMap.h"
#include "core/WaitingHangs.h"
#include "foundation/automation/AutomationObject.h"
#include "foundation/automation/Variant.h"

class LibraryServices;
class CHXRUZDocConstraints;
namespace SymbolUtilities {
class FoundSymbolFiles;
}

/// What a context's operation is: set by its makers and handlers, only stored here.
namespace ContextState {
constexpr int32_t None = 0;       ///< a fresh context
constexpr int32_t Construct = 1;  ///< a construct message
constexpr int32_t Modify = 2;     ///< a modify message, or a construct that answers this client
constexpr int32_t Delete = 3;     ///< a delete message, or a split request
}  // namespace ContextState

class HXContext : public virtual AutomationObject {
public:
    HXContext();

    /// Makes this context a copy of the source; nothing happens for no source. A failure is
    /// reported and leaves the fields taken so far.
    void Copy(const std::shared_ptr<HXContext>& source);
    /// A new context that is a copy of this one.
    std::shared_ptr<HXContext> CopyConstructor() const;

    std::shared_ptr<IRuzApplication> RUZApplication() const { return ruzApplication_; }
    void SetRUZApplication(const std::shared_ptr<IRuzApplication>& application) { ruzApplication_ = application; }
    /// The application object; nothing until set.
    std::shared_ptr<IHXDwgApp> IHXApplication() const;
    /// Takes only the library's own application object (or nothing); any other object fails with 13
    /// ("Type mismatch") and leaves the field as it was.
    void SetIHXApplication(const ObjectPtr& application);
    std::shared_ptr<IRuzDocument> Document() const { return document_; }
    /// Also starts the shared constraint suspension afresh on the document, and drops a document
    /// map fetched for another document. A failure is reported.
    void SetDocument(const std::shared_ptr<IRuzDocument>& document);
    std::shared_ptr<IRuzSheet> Sheet() const { return sheet_; }
    void SetSheet(const std::shared_ptr<IRuzSheet>& sheet) { sheet_ = sheet; }
    std::shared_ptr<IRuzObject> Primitive() const { return primitive_; }
    void SetPrimitive(const std::shared_ptr<IRuzObject>& primitive) { primitive_ = primitive; }
    /// A ContextState value.
    int32_t State() const { return state_; }
    void SetState(int32_t state) { state_ = state; }
    std::shared_ptr<::IHXObject> IHXObject() const { return object_; }
    void SetIHXObject(const std::shared_ptr<::IHXObject>& object) { object_ = object; }
    bool IsReply() const { return isReply_; }
    void SetIsReply(bool isReply) { isReply_ = isReply; }
    /// How many items' parts are being read around the element at hand: 0 for a message's own
    /// elements. A copy starts where its source stands.
    size_t PartsDepth() const { return partsDepth_; }
    void SetPartsDepth(size_t depth) { partsDepth_ = depth; }

    /// The engine object at the client id; when Document is set, only one inside it. Nothing for ""
    /// and for a path that does not resolve; failures are reported and give nothing.
    std::shared_ptr<IRuzObject> FindObjectByClientId(const std::string& clientId);
    /// The engine object the document map records for the server reference; nothing for "" and for
    /// a reference the map lacks (silently). Without a map for Document it reports and gives nothing.
    std::shared_ptr<IRuzObject> FindObjectByServerId(const Variant& serverReference);

    /// Whether Document has an id map (a drawing not on the server has none); only a failure to
    /// look is reported.
    bool HasDocumentMap();

    /// Edits of the document map. True when the edit was passed to the map; without a map the
    /// failure is reported and the result is False. An item added is drawn for whatever waits on it,
    /// in this message or load (WaitingForOwners) and, kept by the map, since an earlier one.
    bool AddItemToDocumentMap(const std::string& serverReference, const std::string& clientId);
    bool RemoveItemFromDocumentMap(const std::string& serverReference);
    bool ChangeItemOnDocumentMap(const std::string& serverReference, const std::string& clientId);
    /// HXAnnotationMap::NoteBeforeReply and TakeBeforeReply on the document map; without a map (a
    /// drawing not on the server) nothing is noted, nothing taken and nothing reported.
    void NoteBeforeReply(const std::string& clientId, HXAnnotationMap::BeforeReply change);
    std::optional<HXAnnotationMap::BeforeReply> TakeBeforeReply(const std::string& clientId);
    /// HXAnnotationMap::NotedBeforeReply; False without a map.
    bool NotedBeforeReply();
    /// What awaits the server's reply on the document map (HXAnnotationMap::Awaited); nothing without
    /// a map, nothing reported.
    AwaitedReplies* Awaited();
    /// HXAnnotationMap::DeletionSent and TakeDeletionSent on the document map; False without one,
    /// nothing reported.
    bool DeletionSent(const std::string& serverReference);
    bool TakeDeletionSent(const std::string& serverReference);
    /// HXAnnotationMap::TakeDeletedBeforeDrawn on the document map; False without one, nothing reported.
    bool TakeDeletedBeforeDrawn(const std::string& serverReference);
    /// HXAnnotationMap::KeepLoose and ForgetLoose on the document map; without a map nothing is
    /// kept or forgotten, nothing reported.
    void KeepLoose(WaitingHangs::Item item);
    void ForgetLoose(const std::string& serverReference);
    /// HXAnnotationMap::NoteUsersWord and UsersWordOn on the document map, asked for as
    /// HasDocumentMap asks; without a map nothing is noted and nothing found.
    void NoteUsersWord(const std::string& serverReference, HXAnnotationMap::UsersWord word);
    std::optional<HXAnnotationMap::UsersWord> UsersWordOn(const std::string& serverReference);

    /// Queues the engine object as modified (not new) for the server. A failure is reported.
    void ObjectModified(const std::shared_ptr<IRuzObject>& object);
    /// Sends the queued engine changes now. A failure is reported.
    void SendModifiedObjects();
    /// The constraint suspension of Document, shared with every copy.
    std::shared_ptr<CHXRUZDocConstraints> DocConstraints() const;
    /// The symbol definition files found while this message is applied, shared with every copy.
    SymbolUtilities::FoundSymbolFiles& SymbolFiles() const { return *symbolFiles_; }
    /// The items that wait for the item they hang on, shared with every copy; nothing when the
    /// operation cannot wait (an element applied on its own): an item then stays loose at once.
    WaitingHangs* WaitingForOwners() const { return waitingHangs_.get(); }
    /// Set by whoever applies a whole load or message, and reads the waiting items again.
    void SetWaitingForOwners(const std::shared_ptr<WaitingHangs>& waiting) { waitingHangs_ = waiting; }

    /// Appends one error fragment to the shared list. An empty description falls back to the full
    /// text, then to "unknown error " and the number. Never fails.
    void RecordError(const std::string& description, int32_t number, const std::string& fullText,
                     const std::string& source, const std::string& procedure);
    /// The client library's global object, made on first use and kept. Fails when there is no
    /// client library.
    std::shared_ptr<IHXCTGlobals> HXCTGlobals();
    /// The application's number formatter. Fails without an application object.
    std::shared_ptr<IHXFieldFormatter> FieldFormatter() const;
    int32_t ErrorCount() const;
    /// "<Errors>", then each fragment in the order recorded, each line ended by CR LF, then
    /// "</Errors>".
    std::string Errors() const;

private:
    void CopyFields(const HXContext& source);
    std::shared_ptr<HXAnnotationMap> GetAnnotationMap();
    HXAnnotationMap& RequireDocumentMap();
    /// The document's proxy as a drawing; nothing when it is none. Failures pass to the caller.
    std::shared_ptr<IHXDocument> DrawingProxy();
    /// The id map of the drawing; nothing when it has none. Failures pass to the caller.
    std::shared_ptr<HXAnnotationMap> MapOf(IHXDocument& drawing);
    bool EditDocumentMap(const char* context, const std::string& verb, const std::string& serverReference,
                         const std::string& clientId, const std::function<void(HXAnnotationMap&)>& edit);

    std::shared_ptr<std::vector<std::string>> errors_ = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<IRuzApplication> ruzApplication_;
    std::shared_ptr<LibraryServices> application_;
    std::shared_ptr<IRuzDocument> document_;
    std::shared_ptr<IRuzSheet> sheet_;
    std::shared_ptr<IRuzObject> primitive_;
    int32_t state_ = ContextState::None;
    std::shared_ptr<::IHXObject> object_;
    bool isReply_ = false;
    size_t partsDepth_ = 0;
    std::shared_ptr<HXAnnotationMap> documentMap_;
    std::shared_ptr<CHXRUZDocConstraints> docConstraints_;
    std::shared_ptr<SymbolUtilities::FoundSymbolFiles> symbolFiles_;
    std::shared_ptr<WaitingHangs> waitingHangs_;
    std::shared_ptr<IHXCTGlobals> globals_;
};
