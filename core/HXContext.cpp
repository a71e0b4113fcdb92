/*
 * Turns ids into engine objects, edits the drawing's id map and gathers errors for one operation.
 * A server reference goes through the document map to a client id, and from there through the
 * engine application to an object, which is dropped when it lies outside the current document. The
 * map is fetched on first need from the application object by way of the document's proxy, so both
 * the application object and the document must be set before the map is used. Lookups and map
 * edits trap their failures and return a fallback, while SetIHXApplication, HXCTGlobals and
 * FieldFormatter let them through to the caller.
 */
#include "core/HXContext.h"

#include "UserServiceInclude/library/IHXDocument.h"
#include "UserServiceInclude/library/IHXDwgProxyFactory.h"
#include "UserServiceInclude/ports/PlatformPorts.h"
#include "core/CHXRUZDocConstraints.h"
#include "core/LibraryServices.h"
#include "core/ProxyUtilities.h"
#include "core/StringUtilities.h"
#include "core/SymbolUtilities.h"
#include "core/WaitingHangs.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/trace/TraceLog.h"

namespace {

using ObjectResult = std::shared_ptr<IRuzObject>;

constexpr const char* kSource = "HXContext";

}  // namespace

// Both shared objects exist from the start because SetDocument and SymbolFiles dereference them
// without a check. In a copy, CopyFields replaces them with the source's.
HXContext::HXContext()
    : docConstraints_(std::make_shared<CHXRUZDocConstraints>()),
      symbolFiles_(std::make_shared<SymbolUtilities::FoundSymbolFiles>()) {}

void HXContext::Copy(const std::shared_ptr<HXContext>& source) {
    if (!source) return;
    TrapStep("HXContext::Copy", [&] { CopyFields(*source); });
}

// The new context is returned even when copying fails part way: the failure is reported under the
// same name as in Copy, and the fields not reached keep their initial values.
std::shared_ptr<HXContext> HXContext::CopyConstructor() const {
    auto copy = std::make_shared<HXContext>();
    TrapStep("HXContext::Copy", [&] { copy->CopyFields(*this); });
    return copy;
}

// Document goes to the field directly: the shared suspension must not be started afresh. The
// document map and the client-library object stay the copy's own.
void HXContext::CopyFields(const HXContext& source) {
    SetRUZApplication(source.ruzApplication_);
    SetIHXApplication(source.application_);
    document_ = source.document_;
    SetSheet(source.sheet_);
    SetPrimitive(source.primitive_);
    SetState(source.state_);
    SetIHXObject(source.object_);
    SetIsReply(source.isReply_);
    SetPartsDepth(source.partsDepth_);
    // From here on the pointers themselves are shared, so an error recorded or an item put to wait
    // through the copy shows in the source too. Replacing a pointer later, as SetWaitingForOwners
    // does, affects only the context it is called on.
    docConstraints_ = source.docConstraints_;
    symbolFiles_ = source.symbolFiles_;
    waitingHangs_ = source.waitingHangs_;
    errors_ = source.errors_;
}

std::shared_ptr<IHXDwgApp> HXContext::IHXApplication() const {
    return application_ ? application_->Application() : nullptr;
}

void HXContext::SetIHXApplication(const ObjectPtr& application) {
    // The cast goes to a local first, so a foreign object throws before the field is touched. A
    // null application gives a null cast without an error and clears the field.
    auto own = InterfaceCast<LibraryServices>(application);
    if (application && !own) throw AutomationError(AutomationErrors::TypeMismatch, kSource, "Type mismatch");
    application_ = std::move(own);
}

void HXContext::SetDocument(const std::shared_ptr<IRuzDocument>& document) {
    TrapStep("HXContext::Public Property Set Document", [&] {
        // A map fetched for another drawing would send this drawing's edits to that drawing's map.
        if (document != document_) documentMap_.reset();
        // Assigned only after the comparison above, which needs the previous document. Setting the
        // same document again keeps the map but still restarts the constraint suspension.
        document_ = document;
        docConstraints_->Initialise(document);
    });
}

std::shared_ptr<IRuzObject> HXContext::FindObjectByClientId(const std::string& clientId) {
    return TrapWith(
        ObjectResult(),
        [&] {
            if (clientId.empty()) return ObjectResult();
            // The path is resolved against the whole application, not one document, so it may lead
            // to an object in another drawing. The check below turns such a hit into nothing;
            // without a document in the context the hit is returned unchecked.
            auto found = ProxyUtilities::FindRUZObject(ruzApplication_, clientId);
            if (!found || !document_) return found;
            return RequireObject(ruzApplication_, kSource).IsObjectInDocument(found, document_) ? found : nullptr;
        },
        [&](const AutomationError& error) {
            ReportTrappedError(error, "HXContext::FindObjectByClientId", " - ClientId = " + clientId);
        });
}

std::shared_ptr<IRuzObject> HXContext::FindObjectByServerId(const Variant& serverReference) {
    constexpr const char* kContext = "HXContext::FindObjectByServerId";
    return TrapWith(
        ObjectResult(),
        [&] {
            const std::string reference = serverReference.ToText();
            if (reference.empty()) return ObjectResult();
            // Only a map that was found is kept. After a failed fetch the field stays null, and
            // the next call tries again.
            if (!documentMap_) documentMap_ = GetAnnotationMap();
            if (!documentMap_) {
                TraceLog::Instance().ReportError(kSource, "Find object called when no document defined in the context",
                                                 "", 0, 0, kContext);
                return ObjectResult();
            }
            if (documentMap_->Count() == 0) return ObjectResult();
            const auto entry = documentMap_->Item(reference);
            // A reference without an entry becomes "", which FindObjectByClientId answers with
            // nothing and no report. A recorded id still passes that method's document check.
            return FindObjectByClientId(entry ? entry->ClientId() : "");
        },
        [&](const AutomationError& error) {
            // The conversion to text may be the very thing that failed, so it is guarded here: a
            // second failure leaves the id blank in the report instead of escaping from the
            // handler.
            ReportTrappedError(error, kContext,
                               " - ServerId = " + TryOr(std::string(), [&] { return serverReference.ToText(); }));
        });
}

// The map wrappers below call this first, so it is also what fetches the map for them. A null
// result is not remembered.
bool HXContext::HasDocumentMap() {
    if (!documentMap_) documentMap_ = GetAnnotationMap();
    return documentMap_ != nullptr;
}

bool HXContext::AddItemToDocumentMap(const std::string& serverReference, const std::string& clientId) {
    const bool added = EditDocumentMap("HXContext::AddItemToDocumentMap", "add", serverReference, clientId,
                                       [&](HXAnnotationMap& map) { map.Add(serverReference, clientId); });
    // Without a waiting list the items the map keeps loose for this reference are not taken, so
    // they stay with the map for a later operation that can wait.
    if (!added || !waitingHangs_) return added;
    // What an earlier message or load left loose for the item waits in this one, and is read again
    // with what waits here: one lookup per item drawn.
    auto earlier = HasDocumentMap() ? documentMap_->TakeLooseFor(serverReference) : std::vector<WaitingHangs::Item>();
    for (WaitingHangs::Item& item : earlier) waitingHangs_->Wait(std::move(item));
    // Must follow the loop: the items taken from the map have to be in the waiting list before it
    // is told that their owner is drawn.
    waitingHangs_->Drawn(serverReference);
    return added;
}

// Unlike an add, a change does not tell the waiting items anything.
bool HXContext::ChangeItemOnDocumentMap(const std::string& serverReference, const std::string& clientId) {
    return EditDocumentMap("HXContext::ChangeItemOnDocumentMap", "change", serverReference, clientId,
                           [&](HXAnnotationMap& map) { map.Change(serverReference, clientId); });
}

void HXContext::NoteBeforeReply(const std::string& clientId, HXAnnotationMap::BeforeReply change) {
    if (HasDocumentMap()) documentMap_->NoteBeforeReply(clientId, change);
}

std::optional<HXAnnotationMap::BeforeReply> HXContext::TakeBeforeReply(const std::string& clientId) {
    if (!HasDocumentMap()) return std::nullopt;
    return documentMap_->TakeBeforeReply(clientId);
}

bool HXContext::NotedBeforeReply() { return HasDocumentMap() && documentMap_->NotedBeforeReply(); }

// A document that is no drawing of the server's awaits nothing: asked quietly.
AwaitedReplies* HXContext::Awaited() {
    // Does not go through GetAnnotationMap, which reports an error when the document's proxy is
    // not a drawing. The pointer returned points into the map, so it must not be kept past a
    // SetDocument that drops the map.
    if (!documentMap_ && document_)
        documentMap_ = TryOr(std::shared_ptr<HXAnnotationMap>(), [&] {
            const auto drawing = DrawingProxy();
            return drawing ? MapOf(*drawing) : nullptr;
        });
    return documentMap_ ? &documentMap_->Awaited() : nullptr;
}

bool HXContext::DeletionSent(const std::string& serverReference) {
    return HasDocumentMap() && documentMap_->DeletionSent(serverReference);
}

bool HXContext::TakeDeletedBeforeDrawn(const std::string& serverReference) {
    return HasDocumentMap() && documentMap_->TakeDeletedBeforeDrawn(serverReference);
}

bool HXContext::TakeDeletionSent(const std::string& serverReference) {
    return HasDocumentMap() && documentMap_->TakeDeletionSent(serverReference);
}

void HXContext::KeepLoose(WaitingHangs::Item item) {
    // The item is moved only when there is a map to take it; otherwise it ends with this call.
    if (HasDocumentMap()) documentMap_->KeepLoose(std::move(item));
}

void HXContext::ForgetLoose(const std::string& serverReference) {
    if (HasDocumentMap()) documentMap_->ForgetLoose(serverReference);
}

void HXContext::NoteUsersWord(const std::string& serverReference, HXAnnotationMap::UsersWord word) {
    if (HasDocumentMap()) documentMap_->NoteUsersWord(serverReference, word);
}

std::optional<HXAnnotationMap::UsersWord> HXContext::UsersWordOn(const std::string& serverReference) {
    if (!HasDocumentMap()) return std::nullopt;
    return documentMap_->UsersWordOn(serverReference);
}

bool HXContext::RemoveItemFromDocumentMap(const std::string& serverReference) {
    return TrapWith(
        false,
        [&] {
            // True means that Remove returned without an error, not that the reference was in the
            // map. A failure is reported once here, not twice as in EditDocumentMap.
            RequireDocumentMap().Remove(serverReference);
            return true;
        },
        [&](const AutomationError& error) {
            ReportTrappedError(error, "HXContext::RemoveItemFromDocumentMap", " - ServerId = " + serverReference);
        });
}

// A failed add or change is reported twice: the error itself, then which item it concerned.
bool HXContext::EditDocumentMap(const char* context, const std::string& verb, const std::string& serverReference,
                                const std::string& clientId, const std::function<void(HXAnnotationMap&)>& edit) {
    return TrapWith(
        false,
        [&] {
            // The map is required before the edit runs, so a missing map takes the same error path
            // as an edit that throws.
            edit(RequireDocumentMap());
            return true;
        },
        [&](const AutomationError& error) {
            ReportTrappedError(error, context);
            // The reference follows "ServerID" without a blank: adding reference 12 for client C7
            // gives "INFORMATION: Failed attempting to add ServerID12 for client object C7".
            // Number and help details are carried over from the first error.
            ReportTrappedError(AutomationError(error.Number(), "",
                                               "INFORMATION: Failed attempting to " + verb + " ServerID" +
                                                   serverReference + " for client object " + clientId,
                                               error.HelpFile(), error.HelpContext()),
                               context);
        });
}

// Throws when no map can be had, so callers need a trap around it. If the fetch itself failed,
// GetAnnotationMap has already reported the cause, and the error thrown here comes on top of that
// report.
HXAnnotationMap& HXContext::RequireDocumentMap() {
    if (!documentMap_) documentMap_ = GetAnnotationMap();
    return RequireObject(documentMap_, kSource);
}

std::shared_ptr<HXAnnotationMap> HXContext::GetAnnotationMap() {
    return Trap("HXContext::GetAnnotationMap", std::shared_ptr<HXAnnotationMap>(), [&] {
        // No document is an ordinary case and gives nothing silently, whereas a document whose
        // proxy is not a drawing fails on the next line and is reported.
        if (!document_) return std::shared_ptr<HXAnnotationMap>();
        return MapOf(RequireObject(DrawingProxy(), kSource));
    });
}

std::shared_ptr<IHXDocument> HXContext::DrawingProxy() {
    LibraryServices& application = RequireObject(application_, kSource);
    return QueryInterface<IHXDocument>(application.AsProxyFactory()->NewProxyFromObject(document_));
}

std::shared_ptr<HXAnnotationMap> HXContext::MapOf(IHXDocument& drawing) {
    const std::string diagramId = drawing.DiagramId();
    return RequireObject(application_, kSource).GetDocumentAnnotationMap(diagramId, drawing.Status());
}

void HXContext::ObjectModified(const std::shared_ptr<IRuzObject>& object) {
    TrapStep("HXContext::ObjectModified", [&] {
        // A null object fails here, inside the trap, before anything is queued.
        const int32_t type = RuzRequire(object).Type();
        RequireObject(application_, kSource).OnObjectModified(object, type, false);
    });
}

void HXContext::SendModifiedObjects() {
    TrapStep("HXContext::SendModifiedObjects", [&] { RequireObject(application_, kSource).ProcessEvents(); });
}

std::shared_ptr<CHXRUZDocConstraints> HXContext::DocConstraints() const {
    return Trap("HXContext::Property Get DocConstraints", std::shared_ptr<CHXRUZDocConstraints>(),
                [&] { return docConstraints_; });
}

void HXContext::RecordError(const std::string& description, int32_t number, const std::string& fullText,
                            const std::string& source, const std::string& procedure) {
    using StringUtilities::XmlEscape;
    // The fragment stands in an XML report, the description inside a double-quoted attribute.
    std::string shown = XmlEscape(description);
    // The fallbacks run in order: with an empty description and full text "Disk full" the
    // attribute reads "Disk full"; with both empty and number 13 it reads "unknown error 13".
    if (shown.empty()) shown = XmlEscape(fullText);
    if (shown.empty()) shown = "unknown error " + std::to_string(number);
    // The report's one-line template, to the character (the double blanks included).
    errors_->push_back("<Error Number = \"" + std::to_string(number) + "\" Description  = \"" + shown +
                       "\" >  <FullText> " + XmlEscape(fullText) + " </FullText>  <Source> " + XmlEscape(source) +
                       " </Source>  <Proc> " + XmlEscape(procedure) + " </Proc>  </Error>");
}

std::shared_ptr<IHXCTGlobals> HXContext::HXCTGlobals() {
    // The field is set only after creation succeeds, so a failed call leaves it null and the next
    // one tries again.
    if (!globals_) globals_ = ClientLibraryPort().CreateGlobals();
    return globals_;
}

std::shared_ptr<IHXFieldFormatter> HXContext::FieldFormatter() const {
    return RequireObject(application_, kSource).Application()->FieldFormatter();
}

int32_t HXContext::ErrorCount() const { return static_cast<int32_t>(errors_->size()); }

std::string HXContext::Errors() const {
    std::string text = "<Errors>\r\n";
    // Fragments were escaped when recorded and are joined as they are. With no errors the result
    // is "<Errors>", a line end and "</Errors>".
    for (const auto& fragment : *errors_) text += fragment + "\r\n";
    return text + "</Errors>";
}
