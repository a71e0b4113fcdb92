// The message pump's applying of one server message: its root element says what it is ("ModifyDoc"
// runs operations on an open drawing, "Document" loads a drawing's contents, "UseExisting" names
// items to use), and the context made for it says which drawing it works on and whether it answers
// this client.

#include <charconv>

#include "UserServiceInclude/library/IHXDwgApp.h"
#include "UserServiceInclude/library/IHXDwgDrawings.h"
#include "UserServiceInclude/library/IHXDwgProxyFactory.h"
#include "UserServiceInclude/ports/IUserInterface.h"
#include "UserServiceInclude/ports/PlatformPorts.h"
#include "app/ApplicationOptions.h"
#include "app/CollaboratorServices.h"
#include "app/QualifiedName.h"
#include "app/ServerMessagePump.h"
#include "app/ServerOperations.h"
#include "core/DocumentUtilities.h"
#include "core/HXAnnotationMaps.h"
#include "core/HXContext.h"
#include "core/LibraryServices.h"
#include "core/OperationLookups.h"
#include "core/ProxyUtilities.h"
#include "core/WaitingHangs.h"
#include "forms/frmHXContextErrors.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/automation/ScopeGuard.h"
#include "foundation/automation/TextCase.h"
#include "foundation/trace/TraceLog.h"
#include "messages/XmlOperationHandlers.h"
#include "workspace/CHXDwgResponse.h"
#include "workspace/SvrAbort.h"
#include "xml/Kelvantor_XML_DTD.h"
#include "xml/XmlReaders.h"

namespace {

constexpr char kUseExisting[] = "UseExisting";
constexpr char kContentsDoc[] = "ContentsDoc";
constexpr char kIncremental[] = "Incremental";
constexpr char kLast[] = "Last";
constexpr char kImported[] = "Imported";

[[noreturn]] void RaiseDispatchError(const std::string& description) {
    throw AutomationError(AutomationErrors::LibraryError, "CHXDwgApp", description);
}

// An attribute as the context takes it: its text, Null when the element lacks it.
Variant AttributeOrNull(pugi::xml_node element, const char* name) {
    const pugi::xml_attribute attribute = element.attribute(name);
    return attribute ? Variant(std::string(attribute.value())) : Variant::Null();
}

// The leading whole number of a text, 0 when it starts with none.
int32_t LeadingNumber(const std::string& text) {
    const size_t start = text.find_first_not_of(" \t");
    int32_t number = 0;
    if (start != std::string::npos) std::from_chars(text.data() + start, text.data() + text.size(), number);
    return number;
}

// The drawing a "ModifyDoc" works on: its DocumentId and status.
std::string BatchedLoadKey(pugi::xml_node root, const char* reference) {
    return XML_IO::getAttributeAsString(root, reference) + " " + XML_IO::getAttributeAsString(root, XML_DTD.sStatus);
}

// The status a drawing's contents are opened under: a comparison copy of a drawing past "Current" is
// kept as a current drawing.
std::string OpenedStatus(pugi::xml_node root) {
    const std::string status = XML_IO::getAttributeAsString(root, XML_DTD.sStatus);
    const bool comparison = !XML_IO::getAttributeAsString(root, kContentsDoc).empty();
    return comparison && LeadingNumber(status) > 1 ? "1" : status;
}

// The drawing a "Document" message fills: its reference and the status it is opened under, so that
// a comparison copy never touches the load of the drawing it was made from.
std::string DocumentLoadKey(pugi::xml_node root) {
    return XML_IO::getAttributeAsString(root, XML_DTD.sServerId) + " " + OpenedStatus(root);
}

// Whether the message ends its load: a whole drawing, or the last batch of one.
bool EndsLoad(pugi::xml_node root) {
    const std::string incremental = XML_IO::getAttributeAsString(root, kIncremental);
    const std::string contents = XML_IO::getAttributeAsString(root, kContentsDoc);
    if (incremental.empty() || !contents.empty()) return true;
    const std::string last = XML_IO::getAttributeAsString(root, kLast);
    return last == "1" || last.empty();
}

// What still waits when the message or load it waits in ends is left loose with its warning, even
// when handling the message failed: a failure must not keep the user from hearing of it.
auto LooseAtEnd(const std::shared_ptr<HXContext>& context) {
    return ScopeGuard([context] { IgnoringFailure([&] { XML_IO::LeaveWaitingItemsLoose(context); }); });
}

// The item a construct or modify of a "ModifyDoc" changes; "" for any other operation.
std::string ChangedItem(pugi::xml_node operation) {
    const std::string_view name = operation.name();
    if (name != XML_DTD.sConstruct && name != XML_DTD.sModify) return "";
    return XML_IO::getAttributeAsString(XML_IO::FirstChildElement(operation), XML_DTD.sServerId);
}

std::shared_ptr<XmlNodeObject> Sibling(const std::shared_ptr<XmlNodeObject>& of, pugi::xml_node node) {
    return std::make_shared<XmlNodeObject>(of->Owner, node);
}

std::shared_ptr<XmlNodeObject> FirstChild(const std::shared_ptr<XmlNodeObject>& element) {
    return Sibling(element, XML_IO::FirstChildElement(element->Node));
}

// Past the last element there is none: a split short of its halves is refused by its handler.
std::shared_ptr<XmlNodeObject> NextSibling(const std::shared_ptr<XmlNodeObject>& element) {
    return Sibling(element, element->Node ? XML_IO::NextSiblingElement(element->Node) : pugi::xml_node());
}

// The operations the server's selection, highlight, compare, abort and use-existing requests run,
// in the order the element names are tested.
using ServerOperation = void (ServerOperations::*)(const std::shared_ptr<HXContext>&,
                                                   const std::shared_ptr<XmlNodeObject>&);
struct ServerOperationEntry {
    const char* Element;
    ServerOperation Handler;
};
const ServerOperationEntry kServerOperations[] = {
    {XML_DTD.sSelect, &ServerOperations::OnSelectAnnotation},
    {XML_DTD.sDeSelect, &ServerOperations::OnDeSelectAnnotation},
    {XML_DTD.sHighlight, &ServerOperations::OnHighlightAnnotation},
    {XML_DTD.sUnHighlight, &ServerOperations::OnUnHighlightAnnotation},
    {XML_DTD.sAbortError, &ServerOperations::OnAbortError},
    {kUseExisting, &ServerOperations::OnUseExisting},
    {"CompareDoc", &ServerOperations::OnCompareDoc},
    {"ComparedObjects", &ServerOperations::OnComparedObjects},
    {"HighlightDeleted", &ServerOperations::OnHighlightDeleted},
};

ServerOperation ServerOperationFor(const std::string& element) {
    for (const ServerOperationEntry& entry : kServerOperations)
        if (element == entry.Element) return entry.Handler;
    return nullptr;
}

}  // namespace

// The flag is put back to what it was rather than cleared: a drawing opened with one call inside a
// "ModifyDoc" dispatches its reply from within the outer message, whose later changes must still not
// go back to the server as the user's edits.
void ServerMessagePump::DispatchResponse(const std::shared_ptr<CHXDwgResponse>& response) {
    const bool wasInServerMessage = inServerMessage_;
    ScopeGuard restore([&] { inServerMessage_ = wasInServerMessage; });
    const bool aborted = TrapWith(
        true,
        [&] {
            RequireObject(response, "CHXDwgApp").RaiseError();
            return false;
        },
        [&](const AutomationError& error) {
            if (!response) return ReportTrappedError(error, QualifiedName("DispatchResponse"));
            // The server's transaction-abort command reads the abort back and tells the user.
            services_.SetLastTransactionAbort(response->ClientData(), error.Description());
            const std::string drawing = TryOr(std::string(), [&] { return response->ClientData().ToText(); });
            TraceLog::Instance().LogWarning(QualifiedName("DispatchResponse") +
                                            ": the server aborted the transaction of " + drawing + ": " +
                                            error.Description());
            TryOr(false, [&] {
                RequireObject(application_.RUZApplication(), "CHXDwgApp").RunCommand(SvrAbort::kCommand);
                return true;
            });
        });
    if (aborted) return;
    TrapStep(QualifiedName("DispatchResponse"), [&] {
        inServerMessage_ = true;
        library_.ProcessEvents();
        // Nothing but this message changes the drawings until it is applied: what one element finds
        // holds for the next.
        const OperationLookups::Scope lookups;
        const XmlDocumentPtr document = response->XMLDocument();
        if (!document) RaiseDispatchError("Invalid XML");
        const auto root = std::make_shared<XmlNodeObject>(document, document->document_element());
        const std::string tag = root->Node.name();
        const auto contextOf = [&] {
            return NewContext(AttributeOrNull(root->Node, XML_DTD.sDocumentId),
                              AttributeOrNull(root->Node, XML_DTD.sStatus),
                              AttributeOrNull(root->Node, XML_DTD.sRequestorClientId));
        };
        std::shared_ptr<HXContext> context;
        if (tag == XML_DTD.sModifyDoc) {
            context = contextOf();
            const std::string loadKey = BatchedLoadKey(root->Node, XML_DTD.sDocumentId);
            if (!context->Document() && DropsForClosedLoad(loadKey, false)) return;
            if (!context->Document()) RaiseDispatchError("No document for ModifyDoc operation");
            // Between the batches of a load, what waits in the load waits on over the message.
            const auto load = batchedLoads_.find(loadKey);
            const bool inLoad = load != batchedLoads_.end();
            context->SetWaitingForOwners(inLoad ? load->second.Waiting : std::make_shared<WaitingHangs>());
            auto loose = LooseAtEnd(context);
            if (inLoad) loose.Dismiss();
            OnModifyDocResponse(context, root);
        } else if (tag == XML_DTD.sDocument) {
            const bool batch = !XML_IO::getAttributeAsString(root->Node, kIncremental).empty();
            if (batch && DropsForClosedLoad(DocumentLoadKey(root->Node), EndsLoad(root->Node))) return;
            if (!batch) closedLoads_.erase(DocumentLoadKey(root->Node));
            context = NewContext(Variant::Null(), Variant::Null(), Variant::Null());
            context->SetState(ContextState::Construct);
            LoadDrawing(context, root);
        } else if (tag == kUseExisting) {
            context = contextOf();
            services_.Operations().OnUseExisting(context, FirstChild(root));
        } else {
            RaiseDispatchError("Unrecognised header element " + tag + " in XML");
        }
        if (context->Document()) DocumentUtilities::RepaintDocument(context->Document());
    });
}

// The drawing's batches keep the screen still until the last, which will not be read now.
void ServerMessagePump::DrawingClosing(const std::string& reference, const std::string& status) {
    const std::string loadKey = reference + " " + status;
    const auto load = batchedLoads_.find(loadKey);
    if (load == batchedLoads_.end()) return;
    const auto waiting = load->second.Waiting;
    EndLoad(loadKey);
    closedLoads_.insert(loadKey);
    const auto context = NewContext(Variant(reference), Variant(status), Variant::Null());
    context->SetWaitingForOwners(waiting);
    const auto loose = LooseAtEnd(context);
}

void ServerMessagePump::EndLoad(const std::string& loadKey) {
    LetScreenGo(loadKey);
    batchedLoads_.erase(loadKey);
}

// Each load records nothing of its own: one that began while another held the screen would take
// "off" for the state to come back to.
void ServerMessagePump::HoldScreen(IRuzApplication& engine) {
    if (screenHolds_ == 0) screenBeforeHolds_ = engine.ScreenUpdating();
    engine.SetScreenUpdating(false);
    ++screenHolds_;
}

void ServerMessagePump::LetScreenGo() {
    if (screenHolds_ == 0 || --screenHolds_ > 0) return;
    IgnoringFailure([&] { RequireObject(application_.RUZApplication(), "CHXDwgApp").SetScreenUpdating(screenBeforeHolds_); });
}

void ServerMessagePump::HoldScreenFor(const std::string& loadKey, IRuzApplication& engine) {
    if (!batchedLoads_[loadKey].HoldsScreen) {
        HoldScreen(engine);
        batchedLoads_[loadKey].HoldsScreen = true;
    }
    engine.SetScreenUpdating(false);
}

void ServerMessagePump::LetScreenGo(const std::string& loadKey) {
    const auto load = batchedLoads_.find(loadKey);
    if (load == batchedLoads_.end() || !load->second.HoldsScreen) return;
    load->second.HoldsScreen = false;
    LetScreenGo();
}

// A batch read after the close would open the drawing again with that batch's items alone, and the
// messages after it would change a drawing the server was told is closed.
bool ServerMessagePump::DropsForClosedLoad(const std::string& loadKey, bool endsLoad) {
    if (!closedLoads_.contains(loadKey)) return false;
    if (endsLoad) closedLoads_.erase(loadKey);
    TraceLog::Instance().LogWarning(QualifiedName("DispatchResponse") + ": the drawing " + loadKey +
                                    " was closed before its load ended: its message is dropped");
    return true;
}

// The editor checks the language of what it loads unless told not to; every load, failed ones too,
// tells it again once the outermost load has ended.
void ServerMessagePump::LoadDrawing(const std::shared_ptr<HXContext>& context,
                                    const std::shared_ptr<XmlNodeObject>& root) {
    if (drawingLoads_++ == 0) services_.AppOptions().SetNoLangIDValidate("1");
    ScopeGuard done([this] {
        if (--drawingLoads_ == 0)
            TryOr(false, [this] {
                services_.AppOptions().SetNoLangIDValidate("0");
                return true;
            });
    });
    OnOpenDocResponse(context, root);
}

std::shared_ptr<HXContext> ServerMessagePump::NewContext(const Variant& documentId, const Variant& status,
                                                 const Variant& requestorClientId) {
    auto context = std::make_shared<HXContext>();
    context->SetRUZApplication(application_.RUZApplication());
    context->SetIHXApplication(library_.Application());
    context->SetIsReply(false);
    if (!requestorClientId.IsNull() &&
        EqualsIgnoringCase(requestorClientId.ToText(),
                           RequireObject(application_.WorkSpace(), "CHXDwgApp").SessionID()))
        context->SetIsReply(true);
    if (documentId.IsNull()) return context;
    const auto map = library_.GetDocumentAnnotationMap(documentId.ToText(), status.IsNull() ? "" : status.ToText());
    if (!map) return context;
    const auto document =
        InterfaceCast<IRuzDocument>(ProxyUtilities::FindRUZObject(application_.RUZApplication(), map->ClientId()));
    context->SetDocument(document);
    TryOr(false, [&] {
        context->SetSheet(RuzRequire(document).ActiveSheet());
        return true;
    });
    return context;
}

// An item the message changes further on is not yet as the message leaves it: what hangs on it
// waits for that change (WaitingHangs::Coming), so that the order of the message's elements does not
// change where they end.
void ServerMessagePump::OnModifyDocResponse(const std::shared_ptr<HXContext>& context,
                                    const std::shared_ptr<XmlNodeObject>& root) {
    WaitingHangs* waiting = context->WaitingForOwners();
    if (waiting)
        for (pugi::xml_node child = root->Node.first_child(); child; child = child.next_sibling())
            waiting->Coming(ChangedItem(child));
    for (pugi::xml_node child = root->Node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        if (waiting) waiting->Came(ChangedItem(child));
        OnOperation(context, Sibling(root, child));
        XML_IO::HangItemsWhoseOwnersCame(context);
        OperationLookups::BetweenElements();
    }
    if (context->IsReply()) XML_IO::SendChangesThatAwaitedReplies(context);
    RequireObject(application_.RUZApplication(), "CHXDwgApp").SetStatusBar("Done.");
}

// Each operation works on its own copy of the context, so one operation's state and object never
// leak into the next; a failure is reported with the step it was in and the next operation runs.
void ServerMessagePump::OnOperation(const std::shared_ptr<HXContext>& context,
                                    const std::shared_ptr<XmlNodeObject>& element) {
    std::string step;
    TrapWith(
        false,
        [&] {
            const auto operation = RequireObject(context, "CHXDwgApp").CopyConstructor();
            const std::string name = RequireObject(element, "CHXDwgApp").Node.name();
            const int32_t constructState = operation->IsReply() ? ContextState::Modify : ContextState::Construct;
            if (name == XML_DTD.sConstruct) {
                step = operation->IsReply() ? "Message is a reply - treat as a modify" : "Dealing with construct message";
                operation->SetState(constructState);
                XML_IO::OnConstructOrModify(operation, FirstChild(element));
            } else if (name == XML_DTD.sModify) {
                step = "Deal with modify request";
                operation->SetState(ContextState::Modify);
                XML_IO::OnModify(operation, FirstChild(element));
            } else if (name == XML_DTD.sDelete) {
                step = "Deal with delete request";
                operation->SetState(ContextState::Delete);
                XML_IO::OnDelete(operation, FirstChild(element));
            } else if (name == XML_DTD.sConstructConnectorBySplit) {
                step = "Deal with split request";
                const auto split = FirstChild(element);
                const auto first = NextSibling(split);
                XML_IO::OnSplit(operation, split, first, NextSibling(first));
            } else if (const ServerOperation handler = ServerOperationFor(name)) {
                (services_.Operations().*handler)(operation, element);
            } else {
                UserInterfacePort().MsgBox("OnOperation: Unexpected request " + name, MessageBox::OkOnly,
                                           services_.TitleText());
            }
            return true;
        },
        [&](const AutomationError& error) {
            ReportTrappedError(
                error, step.empty() ? QualifiedName("OnOperation") : QualifiedName("OnOperation") + "(" + step + ")");
        });
}

void ServerMessagePump::OnOpenDocResponse(const std::shared_ptr<HXContext>& context,
                                          const std::shared_ptr<XmlNodeObject>& root) {
    const auto drawing = InterfaceCast<IRuzDocument>(application_.Drawings()->Find(Variant(DocumentLoadKey(root->Node))));
    if (drawing)
        LoadNextBatch(context, root, drawing);
    else
        LoadNewDrawing(context, root);
}

void ServerMessagePump::LoadNewDrawing(const std::shared_ptr<HXContext>& context,
                                       const std::shared_ptr<XmlNodeObject>& root) {
    // Whatever an earlier, unfinished load of the drawing left waiting went with its drawing. The
    // first batch of a load begins what waits until its last.
    const std::string loadKey = DocumentLoadKey(root->Node);
    EndLoad(loadKey);
    const auto waiting = std::make_shared<WaitingHangs>();
    context->SetWaitingForOwners(waiting);
    bool built = false;
    {
        auto loose = LooseAtEnd(context);
        built = XML_IO::OnConstruct(context, root) != nullptr;
        // A drawing that could not be built has no later batch to wait for.
        if (built && !EndsLoad(root->Node)) {
            batchedLoads_[loadKey] = BatchedLoad{waiting};
            loose.Dismiss();
        }
    }
    if (!built) return;
    // A single error was already reported where it happened; more deserve the report.
    if (context->ErrorCount() > 1) {
        frmHXContextErrors report;
        report.SetCaption("Open Drawing");
        report.SetErrorReport(context->Errors());
        report.SetMessageFragment(root);
        report.ShowModal();
    }
    context->SendModifiedObjects();
}

// A drawing loaded in batches keeps the screen still from its first batch to its last; a batch that
// fails lets its load's hold go, since no later batch may come to do it. A comparison's contents are
// read at once and touch no load. The drawing was set up by its first message, so a later batch is
// read as a change to it, not as a new drawing: setting it up again would add its styles twice and
// resize and save it on every batch.
void ServerMessagePump::LoadNextBatch(const std::shared_ptr<HXContext>& context,
                                      const std::shared_ptr<XmlNodeObject>& root,
                                      const std::shared_ptr<IRuzDocument>& drawing) {
    drawing->Member44();
    const std::string incremental = XML_IO::getAttributeAsString(root->Node, kIncremental);
    const std::string contents = XML_IO::getAttributeAsString(root->Node, kContentsDoc);
    if (incremental.empty() && contents.empty()) return;
    const bool batch = !incremental.empty();
    const bool last = EndsLoad(root->Node);
    const auto proxy = proxies_.NewProxyFromObject(drawing);
    if (!proxy) return;
    context->SetDocument(drawing);
    context->SetSheet(drawing->ActiveSheet());
    context->SetState(ContextState::Modify);
    // An item may hang on one a later batch brings: what waits is kept from batch to batch.
    const std::string loadKey = DocumentLoadKey(root->Node);
    auto waiting = std::make_shared<WaitingHangs>();
    if (batch) {
        auto& kept = batchedLoads_[loadKey].Waiting;
        if (!kept) kept = waiting;
        waiting = kept;
    }
    context->SetWaitingForOwners(waiting);
    const auto engineApplication = application_.RUZApplication();
    IRuzApplication& engine = RequireObject(engineApplication, "CHXDwgApp");
    if (batch)
        HoldScreenFor(loadKey, engine);
    else
        HoldScreen(engine);
    {
        ScopeGuard letGo([&] {
            if (!batch)
                LetScreenGo();
            else if (last)
                EndLoad(loadKey);
            else
                LetScreenGo(loadKey);
        });
        auto loose = LooseAtEnd(context);
        if (!last) loose.Dismiss();
        proxy->ReadState(Variant(ObjectPtr(root)), Variant(ObjectPtr(context)));
        if (last) {
            if (drawing->StatusText() == kImported) drawing->SetStatusText("");
        } else {
            letGo.Dismiss();
        }
    }
    context->SendModifiedObjects();
}
