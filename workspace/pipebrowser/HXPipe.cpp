/*
 * Keeps a pipe's connections, fittings, terminators and sub-pipes in one collection per kind,
 * filled from the server on demand. Load sends a request without waiting and remembers it;
 * OnComplete later accepts only that request's reply, rebuilds the collections and raises
 * RequestCompleted, after which Count and Item show the new contents. A sub-pipe is a pipe of its
 * own and is filled by its own Load. Locate and Compact work from the pipe's name and reference
 * and leave the collections alone.
 */
#include "workspace/pipebrowser/HXPipe.h"

#include "UserServiceInclude/library/IHXDocument.h"
#include "UserServiceInclude/library/IHXEventSink.h"
#include "UserServiceInclude/ports/PlatformPorts.h"
#include "foundation/automation/ErrorTrap.h"
#include "workspace/ServerCallBuilder.h"
#include "workspace/pipebrowser/HXConnection.h"
#include "workspace/pipebrowser/HXFitting.h"
#include "workspace/pipebrowser/HXTerminator.h"
#include "workspace/pipebrowser/PipeBrowserProtocol.h"

namespace {

constexpr char kClass[] = "HXPipe";
// The diagram hook's operation that compacts a pipe: the hook's own name for it.
constexpr char kCompactOperation[] = "Compact";

// The kind an element of a load reply names; 0 for an element that names no item.
int32_t KindOfElement(const std::string& element) {
    // The element table must stand in the order of the kinds, as kind k is found at index k - 1:
    // Connection, 1, at index 0 and Subpipe, 4, at index 3.
    for (int32_t kind = PipeItemKind::Connection; kind <= PipeItemKind::Subpipe; ++kind)
        if (element == PipeBrowserProtocol::kItemElements[kind - 1]) return kind;
    return 0;
}

template <class T>
std::shared_ptr<T> NewItem(const std::string& name, const std::string& reference,
                           const std::weak_ptr<CHXDwgWorkspace>& workspace) {
    auto item = std::make_shared<T>();
    item->SetName(name);
    item->SetServerReference(reference);
    item->SetOwnerWorkspace(workspace);
    return item;
}

// A new item of a kind (1 to 4); sub-pipes are pipes.
ObjectPtr NewItemOfKind(int32_t kind, const std::string& name, const std::string& reference,
                        const std::weak_ptr<CHXDwgWorkspace>& workspace) {
    if (kind == PipeItemKind::Connection) return NewItem<HXConnection>(name, reference, workspace);
    if (kind == PipeItemKind::Fitting) return NewItem<HXFitting>(name, reference, workspace);
    if (kind == PipeItemKind::Terminator) return NewItem<HXTerminator>(name, reference, workspace);
    // Whatever is not one of the first three kinds becomes a pipe, so the range has to be checked
    // before the call.
    return NewItem<HXPipe>(name, reference, workspace);
}

}  // namespace

std::shared_ptr<HXPipe> HXPipe::Create(const std::string& name, const std::string& reference,
                                       const std::weak_ptr<CHXDwgWorkspace>& workspace) {
    return NewItem<HXPipe>(name, reference, workspace);
}

void HXPipe::Locate(const std::shared_ptr<IHXDwgApp>& app) {
    // For reference "12" and name "P1" the text is "PipeBrowser 12 P1".
    PipeBrowserProtocol::Locate(app, "PipeBrowser " + reference_ + " " + name_);
}

void HXPipe::Load(const std::shared_ptr<IHXDwgApp>&) {
    TrapStep("HXPipe::RequestLoad", [&] {
        auto call = PipeBrowserProtocol::NewCall(workspace_, PipeBrowserProtocol::kLoadPipe);
        if (!call) return;
        // Remembered before the call is sent, because OnComplete drops a reply whose request is
        // not this one, even if it arrives while Execute is still running. A second Load
        // overwrites it, which makes the earlier reply stale.
        loadRequest_ = call;
        // The weak pointer is empty unless a shared_ptr owns the pipe, so pipes are made through
        // Create or NewItem.
        call->AddObserver(weak_from_this());
        PipeBrowserProtocol::WriteObjectRequest(*call, Variant(reference_));
        ServerCallBuilder::Execute(*call, ServerCallBuilder::Execution::NotWaited);
    });
}

std::shared_ptr<HXPipe::Items>* HXPipe::ItemsOf(int32_t kind) {
    if (kind < PipeItemKind::Connection || kind > PipeItemKind::Subpipe) return nullptr;
    return &items_[static_cast<size_t>(kind - 1)];
}

// A kind outside 1 to 4 counts as having no items: Count(5) is 0 and Item gives null for it.
int32_t HXPipe::Count(int32_t kind) {
    auto* items = ItemsOf(kind);
    if (!items) return 0;
    return RequireObject(*items, kClass).Count();
}

ObjectPtr HXPipe::Item(int32_t kind, const Variant& index) {
    auto* items = ItemsOf(kind);
    if (!items) return nullptr;
    return ItemByIndex(RequireObject(*items, kClass), index);
}

// Compared as doubles, so a fractional or very large reference is not first narrowed to 32 bits as
// it is in oID.
bool HXPipe::IsIDMatch(int32_t id) { return Variant(reference_).ToDouble() == id; }

int32_t HXPipe::oID() { return Variant(reference_).ToInt32(); }

// Runs on the active document's diagram and case. No trap surrounds it, so a failure passes to the
// caller, unlike one in Load.
void HXPipe::Compact(const std::shared_ptr<IHXDwgApp>& app) {
    IHXDwgApp& application = RequireObject(app, kClass);
    const auto engine = application.RUZApplication();
    const auto document = RuzRequire(engine).ActiveDocument();
    const auto proxy =
        QueryInterface<IHXDocument>(RequireObject(application.ProxyFactory(), kClass).NewProxyFromObject(document));
    IHXDocument& drawing = RequireObject(proxy, kClass);

    const auto hook = ComponentsPort().CreateDiagramHookHost();
    hook->SetDiagramId(Variant(drawing.DiagramId()).ToInt32());
    hook->SetCase(drawing.Case());
    Variant result;
    hook->RunHook(kCompactOperation, oID(), application.WorkSpace(), engine->hwnd(), true, result);
}

void HXPipe::OnComplete(const std::shared_ptr<IHXDataServiceCall>& request) {
    if (!request || request != loadRequest_) return;  // the reply of a load since replaced
    TrapStep("HXPipe::m_oLoadRequest_OnComplete", [&] {
        // All four collections are replaced before the reply is read, so no item of the previous
        // load remains. An exception leaving the walk skips the event.
        for (auto& items : items_) items = std::make_shared<Items>();
        PipeBrowserProtocol::ForEachEntry(request->ResponseText(), [&](const PipeBrowserProtocol::ReplyEntry& entry) {
            const int32_t kind = KindOfElement(entry.Element);
            if (kind != 0) AddItem(kind, entry.Name, entry.ServerReference);
        });
        // Raised once the items are in place, so that a sink can read them from inside OnEvent.
        int32_t code = HXEventCode::RequestCompleted;
        EventArguments args{Variant("")};
        events_.Raise_Event(code, args);
    });
    // A subscriber may have loaded again while hearing the event; that newer call stays.
    if (loadRequest_ == request) loadRequest_.reset();
}

void HXPipe::AddItem(int32_t kind, const std::string& name, const std::string& reference) {
    // ItemsOf gives null for an unknown kind and is dereferenced directly, so the kind must be one
    // that KindOfElement recognised. The name also serves as the item's key.
    RequireObject(*ItemsOf(kind), kClass).Add(NewItemOfKind(kind, name, reference, workspace_), name);
}
