#pragma once
// The application object's message pump. Server messages are applied on the engine's idle event
// only, a 250 ms time slice at a time, so that the editor stays responsive and no message lands
// inside an engine operation; an idle event raised inside another is refused. Each message is
// applied by its root element: "ModifyDoc" runs operations on an open drawing (the server's
// selection, highlight, compare, abort and use-existing operations through ServerOperations),
// "Document" builds a drawing or reads one more batch into it, "UseExisting" names items to use.
// While a message is applied the engine's change notifications are ignored. It owns the idle state
// and the count of drawing loads under way; the rest it asks of the application object through the
// interfaces it is handed.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "documents/CTimeSlice.h"
#include "foundation/automation/Variant.h"

class CHXDwgResponse;
class CollaboratorServices;
class HXContext;
class IHXDataServiceCall;
class IHXDwgApp;
class IHXDwgProxyFactory;
class IRuzApplication;
class IRuzDocument;
class LibraryServices;
class WaitingHangs;
class XmlNodeObject;

class ServerMessagePump {
public:
    /// The pump of `application`, which outlives it.
    ServerMessagePump(IHXDwgApp& application, IHXDwgProxyFactory& proxies, LibraryServices& library,
                      CollaboratorServices& services)
        : application_(application), proxies_(proxies), library_(library), services_(services) {}
    ServerMessagePump(const ServerMessagePump&) = delete;
    ServerMessagePump& operator=(const ServerMessagePump&) = delete;

    /// The engine's idle event: gives the engine its caption on the first idle, then, unless idle
    /// processing is locked, applies queued server messages for one time slice and updates the
    /// command states; then sleeps 1 ms. An idle event raised inside another is refused (9999,
    /// reported) and applies nothing.
    void OnInIdle();
    /// Applies queued responses until the 250 ms slice has expired; at least one when one is queued.
    void MessagePump();
    /// Applies one server message by its root element. A failed call becomes the last transaction
    /// abort and runs command 12078; any other failure is reported. Engine notifications are ignored
    /// meanwhile and the queued local edits are sent first.
    void DispatchResponse(const std::shared_ptr<CHXDwgResponse>& response);
    /// Applies the reply of a completed call at once, as DispatchResponse does.
    void DispatchDSCallResponse(const std::shared_ptr<IHXDataServiceCall>& call);
    /// The context a server message runs in: the engine, the application object, the reply flag
    /// (requestor is this session, letter case aside) and, when the drawing is open, its document
    /// and active sheet.
    std::shared_ptr<HXContext> NewContext(const Variant& documentId, const Variant& status,
                                          const Variant& requestorClientId);
    /// Locks or unlocks the applying of server messages on idle; gives the previous state.
    bool LockOnIdle(bool lock);
    /// True while a server message is applied to the drawings: the engine's change notifications
    /// are ignored meanwhile.
    bool InServerMessage() const { return inServerMessage_; }
    void SetInServerMessage(bool inServerMessage) { inServerMessage_ = inServerMessage; }

    /// The drawing of that reference and status closes: a load of it still under way ends there,
    /// whatever waits in it is left loose, each warned of, and screen updating comes back as it was
    /// before the loads under way once none is left. Its later batches, and the messages for it until
    /// its last batch or a new load of it, are dropped, each with a warning naming the drawing.
    void DrawingClosing(const std::string& reference, const std::string& status);

    /// A load of that drawing in batches is asked for: its batches are read again, even when an
    /// earlier load of it was closed before its last batch.
    void LoadRequested(const std::string& reference, const std::string& status) {
        closedLoads_.erase(reference + " " + status);
    }

private:
    /// Runs each operation element of a "ModifyDoc" message, then shows "Done.".
    void OnModifyDocResponse(const std::shared_ptr<HXContext>& context, const std::shared_ptr<XmlNodeObject>& root);
    /// Runs one operation element on a copy of the context; an unknown element is shown to the user.
    void OnOperation(const std::shared_ptr<HXContext>& context, const std::shared_ptr<XmlNodeObject>& element);
    /// Builds a drawing from a "Document" message, or reads one more batch into the open drawing.
    void OnOpenDocResponse(const std::shared_ptr<HXContext>& context, const std::shared_ptr<XmlNodeObject>& root);
    void LoadDrawing(const std::shared_ptr<HXContext>& context, const std::shared_ptr<XmlNodeObject>& root);
    void LoadNewDrawing(const std::shared_ptr<HXContext>& context, const std::shared_ptr<XmlNodeObject>& root);
    void LoadNextBatch(const std::shared_ptr<HXContext>& context, const std::shared_ptr<XmlNodeObject>& root,
                       const std::shared_ptr<IRuzDocument>& drawing);

    IHXDwgApp& application_;
    IHXDwgProxyFactory& proxies_;
    LibraryServices& library_;
    CollaboratorServices& services_;
    bool captionPending_ = true;  // the engine gets the title on the first idle
    bool lockOnIdle_ = false;
    bool inServerMessage_ = false;
    CTimeSlice timeSlice_;
    int32_t idleEntries_ = 0;
    int32_t drawingLoads_ = 0;  // loads under way, nested ones included
    /// True, with a warning, for a message of a drawing closed before its load ended; the last batch
    /// of that load ends the dropping.
    bool DropsForClosedLoad(const std::string& loadKey, bool endsLoad);

    // A drawing loading in batches: what waits for an item a later batch may bring, and whether its
    // batches keep the screen still.
    struct BatchedLoad {
        std::shared_ptr<WaitingHangs> Waiting;
        bool HoldsScreen = false;
    };
    /// The load ends (its last batch, its drawing closed or opened anew): it lets the screen go.
    void EndLoad(const std::string& loadKey);
    /// Screen updating stays off while a load or a drawing's contents hold it; once the last lets go
    /// it comes back as it was before the first took it, whatever the order they end in.
    void HoldScreen(IRuzApplication& engine);
    void LetScreenGo();
    /// The load of that key holds the screen, once however many of its batches ask.
    void HoldScreenFor(const std::string& loadKey, IRuzApplication& engine);
    void LetScreenGo(const std::string& loadKey);

    // By the drawing's reference and status; dropped with the last batch.
    std::unordered_map<std::string, BatchedLoad> batchedLoads_;
    int32_t screenHolds_ = 0;
    bool screenBeforeHolds_ = true;
    // The drawings closed while they loaded, by the same key, until their last batch comes.
    std::unordered_set<std::string> closedLoads_;
};
