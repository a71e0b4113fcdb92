// The change queue's sending: one pass turns the queued engine changes
// into document transactions, one per drawing, committed together at the end, so that one edit of
// the user becomes one server request per drawing. The new items then wait on the pending layer
// until the server's answer rebuilds them.

#include <cmath>
#include <unordered_set>
#include <vector>

#include "UserServiceInclude/library/HXNames.h"
#include "UserServiceInclude/library/IHXAnnotationItem.h"
#include "UserServiceInclude/library/IHXDwgApp.h"
#include "UserServiceInclude/library/IHXDwgEventMgmt.h"
#include "UserServiceInclude/library/IHXDwgProxyFactory.h"
#include "UserServiceInclude/library/IHXDwgTransaction.h"
#include "app/CollaboratorServices.h"
#include "app/EngineChangeQueue.h"
#include "core/CHXRUZDocConstraints.h"
#include "core/DocumentUtilities.h"
#include "core/EventHandlerSuspension.h"
#include "core/HXAnnotationAssembly.h"
#include "core/OperationLookups.h"
#include "core/ProxyKinds.h"
#include "documents/CDocumentTransactionPool.h"
#include "documents/paste/PastedItemCopies.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/automation/ScopeGuard.h"
#include "foundation/trace/TraceLog.h"
#include "workspace/SvrAbort.h"

namespace {

// The pass and its per-event loop report under one name.
constexpr const char* kPassContext = "CHXDwgApp::ProcessOutstandingEvents";
constexpr const char* kSendSource = "VA380ZUD_Class";

void ReportSendProblem(const std::string& source, const std::string& text) {
    TraceLog::Instance().ReportError(source, text, "", 0, 0, kPassContext);
}

// The created objects in the order they are met, each once.
class CreatedObjects {
public:
    /// True when the object was not collected yet.
    bool Add(const std::shared_ptr<IRuzObject>& object) {
        if (!object || !seen_.insert(object.get()).second) return false;
        objects_.push_back(object);
        return true;
    }
    const std::vector<std::shared_ptr<IRuzObject>>& Objects() const { return objects_; }

private:
    std::unordered_set<const IRuzObject*> seen_;
    std::vector<std::shared_ptr<IRuzObject>> objects_;
};

// The annotations hanging on an item, with the label that holds each and, in turn, their own; an
// annotation met before is not walked again.
void AddChildrenToCollection(CreatedObjects& created, IHXObject& proxy) {
    TrapStep("CHXDwgApp::AddChildredToCollection", [&] {
        HXAnnotationAssembly assembly;
        assembly.Initialise(proxy.RUZobject());
        while (const auto item = assembly.NextItem()) {
            const auto object = item->RUZobject();
            if (!created.Add(object)) continue;
            const auto parent = object->Parent();
            if (parent && parent->Type() == ruzSmartLabel2d) created.Add(parent);
            if (const auto child = QueryInterface<IHXObject>(item)) AddChildrenToCollection(created, *child);
        }
    });
}

}  // namespace

void EngineChangeQueue::Send() { SendAwaiting(""); }

std::shared_ptr<IHXDataServiceCall> EngineChangeQueue::SendAwaiting(const std::string& drawing) {
    if (events_.Count() == 0) return nullptr;
    PastedItemCopies::LonePasted lone;
    std::shared_ptr<IHXDataServiceCall> awaited;
    {
        const EventHandlerSuspension quiet(*application_.EventManager());
        const OperationLookups::Scope lookups;  // the user's edit is one operation, sent as one
        const ScopeGuard emptyQueue([&] {
            events_.Clear();
            gluesWalked_.clear();
        });
        TrapStep(kPassContext, [&] {
            CDocumentTransactionPool pool;
            pool.Initialise();
            events_.ResolveReferences(application_.RUZApplication());
            EWEventObjects sorted = events_.Sort();
            if (RefusesUnwritableEdit(sorted)) return;
            lone = ProcessQueuedEvents(sorted);
            ProcessOutstandingEvents(pool, sorted);
            awaited = pool.CommitAllTransactions(drawing);
            pool.Terminate();
            DisableCreatedObjects(sorted);
        });
    }
    // A modal box lets the host go idle and apply a server message: by then the pass is over.
    TellLoneAnnotationsLeftOut(lone);
    return awaited;
}

bool EngineChangeQueue::RefusesUnwritableEdit(EWEventObjects& sorted) {
    for (const auto& entry : sorted) {
        const EWEventObject& event = *entry.Value;
        if (event.EventType() == EventCodes::Deleted || event.EventType() == EventCodes::Cancelled) continue;
        const auto graphic = InterfaceCast<IRuzGraphic>(event.RUZobject());
        if (!graphic) continue;
        double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
        graphic->Range(xMin, yMin, xMax, yMax);
        if (std::isfinite(xMin) && std::isfinite(yMin) && std::isfinite(xMax) && std::isfinite(yMax)) continue;
        const auto drawing = QueryInterface<IHXDocument>(proxies_.NewProxyFromObject(graphic->Document()));
        if (!drawing) continue;
        services_.SetLastTransactionAbort(Variant(drawing->DiagramId() + " " + drawing->Status()),
                                          "The edit left " + event.RUZReference() +
                                              " where no coordinate can say: nothing of it was sent");
        RequireObject(application_.RUZApplication(), "CHXDwgApp").RunCommand(SvrAbort::kCommand);
        return true;
    }
    return false;
}

void EngineChangeQueue::MoveToPendingLayer(const std::shared_ptr<IRuzObject>& object) {
    TrapStep("CHXDwgApp::MoveToPendingLayer", [&] { RuzRequire(object).SetLayer(HXNames::PendingLayer); });
}

void EngineChangeQueue::ProcessOutstandingEvents(CDocumentTransactionPool& pool, EWEventObjects& sorted) {
    // The pass empties the queue whatever happens, so an event that fails to go is reported, unless
    // its object went meanwhile (the pass itself deletes what it tidies away).
    for (const auto& entry : sorted) {
        EWEventObject& event = *entry.Value;
        TrapWith(
            false,
            [&] {
                SendEvent(pool, event);
                return true;
            },
            [&](const AutomationError& error) {
                const bool gone = !event.DeletedItem() && !TryOr(false, [&] {
                    RuzRequire(event.RUZobject()).Type();
                    return true;
                });
                if (!gone) ReportTrappedError(error, "CHXDwgApp::ProcessOutstandingEvents", " " + event.RUZReference());
            });
    }
}

// A drawing's transaction is begun only for a change that goes into it, so a drawing whose events
// send nothing gets no empty request.
void EngineChangeQueue::SendEvent(CDocumentTransactionPool& pool, EWEventObject& event) {
    const bool deletion = event.DeletedItem() != nullptr;
    const auto object = deletion ? nullptr : event.RUZobject();  // a deletion's empty path names no item
    if (!deletion && !object) return;
    auto document = deletion ? QueryInterface<IHXDocument>(event.DeletedItemDoc()) : nullptr;
    if (!document)
        document = QueryInterface<IHXDocument>(proxies_.NewProxyFromObject(RuzAs<IRuzGraphic>(object)->Document()));
    if (!document || !document->Exists()) return;
    if (object) RuzRequire(RuzAs<IRuzGraphic>(object)->Document()).SetConstraintCalculation(true);

    const auto transaction = [&]() -> IHXDwgTransaction& {
        return RequireObject(pool.DocumentTransaction(document, true), "CHXDwgApp");
    };
    const std::string& path = event.RUZReference();
    switch (event.EventType()) {
    case EventCodes::Cancelled:
        return;
    case EventCodes::New: {
        const auto proxy = proxies_.InitialiseObjectAsType(object, ProxyTypes::AnnotationItem);
        if (!proxy) return ReportSendProblem(kSendSource, "Failed to Initialise Object " + path);
        if (IsMarkUp()) SetMarkUp(object, QueryInterface<IHXAnnotationItem>(proxy));
        transaction().NewObject(proxy);
        return;
    }
    case EventCodes::Modified:
    case EventCodes::ModifiedWithUndo: {
        const auto proxy = proxies_.NewProxyFromObject(object);
        if (!proxy) return ReportSendProblem(kSendSource, "Modified Object has no proxy" + path);
        if (event.EventType() == EventCodes::Modified)
            transaction().ModifyObjectNoRecurse(proxy);
        else
            transaction().ModifyObject(proxy);
        return;
    }
    case EventCodes::Deleted:
        transaction().DeleteObject(event.DeletedItem());
        return;
    case EventCodes::Pasted: {
        // A pasted label or a connector without its proxy writes nothing into the drawing's request.
        const int32_t proxyType = ProxyTypeOfObject(object);
        const auto kind = PastedItemCopies::KindOfPasted(RuzRequire(object).Type(), proxyType);
        using PastedItemCopies::PastedKind;
        const bool sends = kind == PastedKind::Primitive || kind == PastedKind::Item || kind == PastedKind::Connector;
        SendPasteEvent(sends ? pool.DocumentTransaction(document, true) : nullptr, event);
        return;
    }
    default:
        ReportSendProblem("ProcessOutstandingEvents", "Case Else");
    }
}

// Uses the active drawing: the pass follows an edit of the drawing the user works in.
void EngineChangeQueue::DisableCreatedObjects(EWEventObjects& sorted) {
    TrapStep("CHXDwgApp::DisableCreatedObjects", [&] {
        CreatedObjects created;
        for (const auto& entry : sorted) {
            const EWEventObject& event = *entry.Value;
            if (event.EventType() != EventCodes::New && event.EventType() != EventCodes::Pasted) continue;
            const auto proxy = event.RUZobject() ? proxies_.NewProxyFromObject(event.RUZobject()) : nullptr;
            if (!proxy) continue;
            created.Add(event.RUZobject());
            AddChildrenToCollection(created, *proxy);
        }

        const auto document = RequireObject(application_.RUZApplication()).ActiveDocument();
        CHXRUZDocConstraints constraints;  // lifts its suspension however this ends
        constraints.Initialise(document);
        constraints.Disable();
        for (const auto& object : created.Objects()) MoveToPendingLayer(object);
        if (!created.Objects().empty()) RuzRequire(RuzRequire(document).SelectSet()).Member14(created.Objects());
        constraints.Enable();
        DocumentUtilities::RepaintDocument(document);
    });
}

bool EngineChangeQueue::IsMarkUp() {
    return Trap("CHXDwgApp::IsMarkUp", false, [&] { return application_.Options("Edit_MarkUp").ToBoolean(); });
}

void EngineChangeQueue::SetMarkUp(const std::shared_ptr<IRuzObject>& object,
                                  const std::shared_ptr<IHXAnnotationItem>& item) {
    TrapStep("CHXDwgApp::SetMarkUp", [&] {
        IHXAnnotationItem& markUp = RequireObject(item, "CHXDwgApp");
        markUp.SetMarkUp(true);
        markUp.SetCategory("_Markup");
        constexpr int32_t kMarkUpColour = 0xFF0000;
        if (RuzRequire(object).Type() == ruzTextBox) {
            const auto format = RuzAs<IRuzTextBox>(object)->TextFormat();
            RuzRequire(format).ApplyFormatting(0, 0, 5);
            format->SetColor(kMarkUpColour);
            return;
        }
        RuzRequire(RuzAs<IRuzGraphic>(object)->LinearStyle()).SetColor(kMarkUpColour);
    });
}
