// The application object's clearing of the pending layer: items the server announced while a
// drawing was being expanded wait there until the expansion ends. Bringing listed items to the front
// belongs here too; nothing lists them yet.

#include <vector>

#include "UserServiceInclude/HXNames.h"
#include "app/CHXDwgApp.h"
#include "app/EventHandlerSuspension.h"
#include "platform/automation/ErrorTrap.h"
#include "platform/automation/ScopeGuard.h"

void CHXDwgApp::ClearPendingObjects() {
    TrapStep("CHXDwgApp::IHXDwgApp_ClearPendingObjects", [&] {
        const auto document = RequireObject(engine_, "CHXDwgApp").ActiveDocument();
        if (!document) return;
        const EventHandlerSuspension quiet(*this);
        const bool calculating = document->ConstraintCalculation();
        document->SetConstraintCalculation(false);
        const ScopeGuard restoreCalculation([&] {
            TryOr(false, [&] {
                document->SetConstraintCalculation(calculating);
                return true;
            });
        });

        // Collected first: deleting shifts the positions of the objects after it.
        const auto objects = RuzRequire(document->ActiveSheet()).DrawingObjects();
        const int32_t count = RuzRequire(objects).Count();
        std::vector<std::shared_ptr<IRuzObject>> pending;
        for (int32_t position = 1; position <= count; ++position) {
            auto object = objects->Item(position);
            if (object->Layer() == HXNames::PendingLayer) pending.push_back(std::move(object));
        }
        for (const auto& object : pending) object->Delete();
    });
}

void CHXDwgApp::BringSelectedObjectsToFront() {}
