// The application object's side of the change queue: the engine's change notifications and the
// ends of edits go to its EngineChangeQueue; mark-up mode and repainting are the application's, as
// the command states and the server messages use them too.

#include "UserServiceInclude/library/IHXAnnotationItem.h"
#include "app/CHXDwgApp.h"
#include "app/EngineChangeQueue.h"
#include "foundation/automation/ErrorTrap.h"

void CHXDwgApp::OnNotifyModify(const std::vector<RuzModifiedElement>& elements) {
    changeQueue_->OnNotifyModify(elements);
}

void CHXDwgApp::OnObjectModified(const std::shared_ptr<IRuzObject>& object, int32_t type, bool isNew) {
    changeQueue_->QueueModified(object, type, isNew);
}

void CHXDwgApp::OnNotifyDelete(const std::vector<std::shared_ptr<IRuzObject>>& items) {
    changeQueue_->OnNotifyDelete(items);
}

void CHXDwgApp::OnSelectToolModifiedElements() { changeQueue_->OnSelectToolModifiedElements(); }

void CHXDwgApp::OnCommandAborted() { changeQueue_->OnCommandAborted(); }

void CHXDwgApp::ProcessEvents() { changeQueue_->Send(); }

bool CHXDwgApp::IsMarkUp() {
    return Trap("CHXDwgApp::IsMarkUp", false, [&] { return Options("Edit_MarkUp").ToBoolean(); });
}

void CHXDwgApp::SetMarkUp(const std::shared_ptr<IRuzObject>& object, const std::shared_ptr<IHXAnnotationItem>& item) {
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
