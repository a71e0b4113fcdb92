// What hangs on or ends at an item the user deletes. The server keeps each relation by reference, so
// nothing may be left naming the deleted item: in the deletion's own transaction, each pipe ending on
// one of its connect points is sent with that end free where it lies, and each note, label or
// equipment item hung on it is sent loose where it stands. What cannot stand alone goes with it: its
// connect points (parts of the item) and a pipe's flow arrows, which lie on nothing without it.

#include <memory>
#include <vector>

#include "UserServiceInclude/engine/IRuzGraphics.h"
#include "UserServiceInclude/library/IHXAnnotationItem.h"
#include "UserServiceInclude/library/IHXDwgProxyFactory.h"
#include "app/EngineChangeQueue.h"
#include "connectors/ConnectorUtils.h"
#include "core/HXAnnotationAssembly.h"
#include "core/ProxyKinds.h"
#include "core/ProxyUtilities.h"
#include "core/SymbolUtilities.h"
#include "foundation/automation/ErrorTrap.h"

void EngineChangeQueue::LoosenWhatHangsOn(DeletionDocuments& documents, const std::shared_ptr<IRuzObject>& item) {
    TrapStep("CHXDwgApp::LoosenWhatHangsOn", [&] {
        const auto proxy = QueryInterface<IHXAnnotationItem>(proxies_.NewProxyFromObject(item));
        if (!proxy) return;
        if (KindOf(proxy->ProxyType()).ConnectPoint) return FreePipesEndingOn(item);
        // The walk reads the labels glued to the item: taken whole before any of them changes.
        std::vector<std::shared_ptr<IHXAnnotationItem>> hung;
        HXAnnotationAssembly assembly;
        assembly.Initialise(item);
        while (const auto next = assembly.NextItem()) hung.push_back(next);
        for (const auto& each : hung) {
            const auto object = each->RUZobject();
            const ProxyKind& kind = KindOf(each->ProxyType());
            if (kind.ConnectPoint) FreePipesEndingOn(object);
            if (kind.GoesWithOwner) {
                SendDelete(documents, object);
                deleteQueue_.push_back(ProxyUtilities::RUZPath(object));
                continue;
            }
            LeaveLoose(object);
        }
    });
}

// The pipe keeps its end vertex where it is; its next write gives that end as a point.
void EngineChangeQueue::FreePipesEndingOn(const std::shared_ptr<IRuzObject>& connectPoint) {
    for (const auto& pipe : ConnectorUtils::EndingOn(connectPoint)) {
        ConnectorUtils::FreeEndsOn(*pipe, connectPoint);
        QueueModified(pipe, ruzConnector2d, false);
    }
}

// A hung symbol sits in a smart label glued to the owner; a label item is that label itself.
void EngineChangeQueue::LeaveLoose(const std::shared_ptr<IRuzObject>& hung) {
    if (const auto label = SymbolUtilities::HangingLabel(hung)) SymbolUtilities::RemoveExistingTargets(label);
    QueueModified(hung, hung->Type(), false);
}
