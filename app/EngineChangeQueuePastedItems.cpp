// The change queue's handling of pasted items. A paste brings items that
// already have proxies (event code 4); before the pass sends anything it cleans them up: connectors
// lose their gaps and their ties to sheet connectors, items of another workspace, sheet connectors
// and connect points without a connector leave the drawing, and the parts of a pasted assembly
// drop their own events because they travel with their owner. A pasted item is then sent as new:
// "CopyConstructor" elements that ask the server to copy the represented objects, then "Construct".

#include <unordered_set>

#include "UserServiceInclude/library/HXNames.h"
#include "UserServiceInclude/library/IHXAnnotationItem.h"
#include "UserServiceInclude/library/IHXDwgApp.h"
#include "UserServiceInclude/library/IHXDwgProxyFactory.h"
#include "UserServiceInclude/library/IHXDwgTransaction.h"
#include "UserServiceInclude/library/IHXPasteContext.h"
#include "UserServiceInclude/ports/PlatformPorts.h"
#include "app/CollaboratorServices.h"
#include "app/EngineChangeQueue.h"
#include "connectors/GappingRoutines.h"
#include "connectors/HXConnectorFeatureProxy.h"
#include "core/HXAnnotationAssembly.h"
#include "core/ProxyKinds.h"
#include "core/ProxyUtilities.h"
#include "core/SymbolUtilities.h"
#include "documents/paste/PastedItemCopies.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/automation/TextCase.h"

namespace {

bool IsPasted(const EWEventObject& event) { return event.EventType() == EventCodes::Pasted && event.RUZobject(); }

std::shared_ptr<IHXAnnotationItem> ItemOf(const std::shared_ptr<IHXObject>& proxy) {
    return QueryInterface<IHXAnnotationItem>(proxy);
}

// Cancels the event queued for the object; an object without an event is passed over.
void DisableEventQueueItem(EWEventObjects& sorted, const std::shared_ptr<IRuzObject>& object) {
    TrapStep("CHXDwgApp::DisableEventQueueItem", [&] {
        const std::string path = ProxyUtilities::RUZPath(object);
        if (const auto event = sorted.Find(path)) event->SetEventType(EventCodes::Cancelled);
    });
}

// Cancels the events of everything hanging on the item, depth first; `walked` keeps an annotation
// that is reached twice from being walked again.
void RemoveDuplicateChildrenFromEvents(EWEventObjects& sorted, IHXObject& proxy,
                                       std::unordered_set<const IRuzObject*>& walked) {
    TrapStep("CHXDwgApp::RemoveDuplicateChildredFromEvents", [&] {
        HXAnnotationAssembly assembly;
        assembly.Initialise(proxy.RUZobject());
        while (const auto item = assembly.NextItem()) {
            const auto object = item->RUZobject();
            if (!walked.insert(object.get()).second) continue;
            DisableEventQueueItem(sorted, object);
            if (const auto child = QueryInterface<IHXObject>(item)) RemoveDuplicateChildrenFromEvents(sorted, *child, walked);
        }
    });
}

// A connect point that no connector reaches goes, with the object that carries it.
void DeleteConnectorFeatureIfUnlinked(const std::shared_ptr<IHXObject>& proxy) {
    TrapStep("CHXDwgApp::DeleteConnectorFeatureIfUnlinked", [&] {
        auto& feature = RequireObject(InterfaceCast<HXConnectorFeatureProxy>(proxy), "CHXDwgApp");
        if (feature.Connector()) return;
        // The point goes first: deleting its carrier first would take the point with it.
        const auto object = feature.RUZobject();
        const auto carrier = RuzRequire(object).Parent();
        object->Delete();
        RuzRequire(carrier).Delete();
    });
}

void DeleteUnlinkedConnectorFeatures(HXAnnotationAssembly& assembly) {
    TrapStep("CHXDwgApp::DeleteUnlinkedConnectorFeatures", [&] {
        while (const auto item = assembly.NextItem()) {
            const auto proxy = QueryInterface<IHXObject>(item);
            if (proxy && KindOf(proxy->ProxyType()).ConnectPoint) DeleteConnectorFeatureIfUnlinked(proxy);
        }
    });
}

// The workspace test of a pasted item: its represented object must be of the user's workspace, or
// of none.
bool IsCopiableItem(IHXAnnotationItem& item, const std::string& workspace) {
    return TryOr(false, [&] {
        const auto represented = item.Represents();
        if (!represented) return true;
        const std::string location = represented->ServerLocation();
        return location.empty() || EqualsIgnoringCase(location, workspace);
    });
}

}  // namespace

PastedItemCopies::LonePasted EngineChangeQueue::ProcessQueuedEvents(EWEventObjects& sorted) {
    PreProcessCopiedConnectors(sorted);
    DeleteUnCopiableItems(sorted);
    RemoveDuplicateCopyEvents(sorted);
    return DeleteLoneAnnotations(sorted);
}

std::shared_ptr<IHXObject> EngineChangeQueue::SheetConnectorProxyFromSymbol(const std::shared_ptr<IRuzObject>& object) {
    return Trap("CHXDwgApp::SheetConnectorProxyFromSymbol", std::shared_ptr<IHXObject>(), [&] {
        const auto proxy = object ? proxies_.NewProxyFromObject(object) : nullptr;
        return proxy && KindOf(proxy->ProxyType()).StaysOnItsSheet ? proxy : nullptr;
    });
}

void EngineChangeQueue::PreProcessCopiedConnectors(EWEventObjects& sorted) {
    TrapStep("CHXDwgApp::PreProcessCopiedConnectors", [&] {
        for (const auto& entry : sorted) {
            const EWEventObject& event = *entry.Value;
            if (!IsPasted(event) || event.RUZobject()->Type() != ruzConnector2d) continue;
            const auto connector = RuzAs<IRuzConnector>(event.RUZobject());
            for (int32_t end = 0; end <= 1; ++end) {
                std::shared_ptr<IRuzObject> connectPoint;
                std::shared_ptr<IRuzObject> carrier;
                int32_t number = 0;
                connector->GetEnd(end, connectPoint, number, carrier);
                if (SheetConnectorProxyFromSymbol(carrier)) connector->SetEnd(end, nullptr, 0, nullptr);
            }
            GappingRoutines::RemoveAllGaps(connector);
        }
    });
}

void EngineChangeQueue::DeleteUnCopiableItems(EWEventObjects& sorted) {
    TrapStep("CHXDwgApp::DeleteUnCopiableItems", [&] {
        const std::string workspace = RequireObject(application_.WorkSpace(), "CHXDwgApp").Workspace();
        for (const auto& entry : sorted) {
            EWEventObject& event = *entry.Value;
            if (!IsPasted(event)) continue;
            const auto proxy = proxies_.NewProxyFromObject(event.RUZobject());
            const auto item = ItemOf(proxy);
            if (!item) continue;
            const auto deleteItem = [&] {
                event.RUZobject()->Delete();
                event.SetEventType(EventCodes::Cancelled);
            };
            if (!IsCopiableItem(*item, workspace)) {
                deleteItem();
                continue;
            }
            const ProxyKind& kind = KindOf(proxy->ProxyType());
            if (kind.StaysOnItsSheet) {
                deleteItem();
            } else if (kind.ConnectPoint) {
                DeleteConnectorFeatureIfUnlinked(proxy);
                event.SetEventType(EventCodes::Cancelled);
            } else if (kind.CarriesConnectPoints) {
                HXAnnotationAssembly assembly;
                assembly.Initialise(event.RUZobject());
                DeleteUnlinkedConnectorFeatures(assembly);
            }
        }
    });
}

void EngineChangeQueue::RemoveDuplicateCopyEvents(EWEventObjects& sorted) {
    TrapStep("CHXDwgApp::RemoveDuplicateCopyEvents", [&] {
        for (const auto& entry : sorted) {
            const EWEventObject& event = *entry.Value;
            if (!IsPasted(event)) continue;
            const auto proxy = proxies_.NewProxyFromObject(event.RUZobject());
            if (!proxy) continue;
            std::unordered_set<const IRuzObject*> walked{event.RUZobject().get()};
            RemoveDuplicateChildrenFromEvents(sorted, *proxy, walked);
        }
    });
}

// What is part of another item (a label, an arrow) travels only among that item's parts; pasted
// without it, the copy could be sent under no identity of its own and would speak for the original,
// so it leaves the paste, with the glue that holds it. A note stands on its own and is sent as new;
// one whose glue hangs on nothing was pasted without its item, which the user is told.
PastedItemCopies::LonePasted EngineChangeQueue::DeleteLoneAnnotations(EWEventObjects& sorted) {
    PastedItemCopies::LonePasted lone;
    TrapStep("CHXDwgApp::DeleteLoneAnnotations", [&] {
        for (const auto& entry : sorted) {
            EWEventObject& event = *entry.Value;
            if (!IsPasted(event)) continue;
            const auto object = event.RUZobject();
            const bool label = object->Type() == ruzSmartLabel2d;
            const ProxyKind& kind = KindOf(ProxyTypeOfObject(object));
            const auto glue = label ? nullptr : SymbolUtilities::ParentSmartLabel(object);
            if (!label && !kind.PartOfAnother) {
                if (kind.Plain && glue && glue->TargetCount() == 0) ++lone.NotesAlone;
                continue;
            }
            object->Delete();
            if (glue) glue->Delete();
            event.SetEventType(EventCodes::Cancelled);
            ++lone.LeftOut;
        }
    });
    return lone;
}

void EngineChangeQueue::TellLoneAnnotationsLeftOut(const PastedItemCopies::LonePasted& lone) {
    TrapStep("CHXDwgApp::DeleteLoneAnnotations", [&] { PastedItemCopies::TellUser(lone, services_.TitleText()); });
}

void EngineChangeQueue::SendPasteEvent(const std::shared_ptr<IHXDwgTransaction>& transaction, EWEventObject& event) {
    const auto object = event.RUZobject();
    TrapStep("CHXDwgApp::SendPasteEvent", [&] {
        const auto proxy = proxies_.NewProxyFromObject(object);
        const int32_t proxyType = proxy ? proxy->ProxyType() : ProxyTypes::Untagged;
        switch (PastedItemCopies::KindOfPasted(RuzRequire(object).Type(), proxyType)) {
        case PastedItemCopies::PastedKind::Primitive:
            SendPastedPrimitive(transaction, object);
            break;
        case PastedItemCopies::PastedKind::Item:
        case PastedItemCopies::PastedKind::Connector:
            SendPastedObject(transaction, proxy, PasteTypes::Copy);
            break;
        case PastedItemCopies::PastedKind::IdentityOnly:
            RequireObject(ItemOf(proxy), "CHXDwgApp").OnPaste();
            break;
        case PastedItemCopies::PastedKind::UntaggedConnector:
            object->Delete();
            break;
        default:
            break;
        }
    });
    // A deleted item has no layer to go to; that is no failure.
    TryOr(false, [&] {
        RuzRequire(object).SetLayer(HXNames::PendingLayer);
        return true;
    });
}

void EngineChangeQueue::SendPastedPrimitive(const std::shared_ptr<IHXDwgTransaction>& transaction,
                                    const std::shared_ptr<IRuzObject>& object) {
    TrapStep("CHXDwgApp::SendPastedPrimitive", [&] {
        auto proxy = proxies_.InitialiseObjectAsType(object, ProxyTypes::AnnotationItem);
        if (!proxy) proxy = proxies_.NewProxyFromObject(object);
        RequireObject(ItemOf(proxy), "CHXDwgApp").OnPaste();
        RequireObject(transaction, "CHXDwgApp").NewObject(proxy);
    });
}

void EngineChangeQueue::SendPastedObject(const std::shared_ptr<IHXDwgTransaction>& transaction,
                                 const std::shared_ptr<IHXObject>& proxy, int32_t pasteType) {
    TrapStep("CHXDwgApp::SendPastedObject", [&] {
        constexpr int32_t kPasteFailure = 999;
        if (pasteType == PasteTypes::Clone) throw AutomationError(kPasteFailure, "", "ePasteClone not supported");
        if (pasteType == PasteTypes::Link) throw AutomationError(kPasteFailure, "", "ePasteLink not supported");
        if (pasteType != PasteTypes::Copy) return;
        CopyChildObjects(transaction, proxy);
        RequireObject(transaction, "CHXDwgApp").NewObject(proxy);
    });
}

void EngineChangeQueue::CopyChildObjects(const std::shared_ptr<IHXDwgTransaction>& transaction,
                                 const std::shared_ptr<IHXObject>& proxy) {
    TrapStep("CHXDwgApp::CopyChildObjects", [&] {
        PastedItemCopies::RenewRepresentedObjects(RequireObject(transaction, "CHXDwgApp"), proxy, PasteTypes::Copy);
    });
}
