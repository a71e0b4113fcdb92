#include "annotations/LabelUtilities.h"

#include "UserServiceInclude/IHXDwgApp.h"
#include "platform/automation/ErrorTrap.h"
#include "platform/automation/ScopeGuard.h"

namespace LabelUtilities {

void GetOptions(IHXDwgApp& application, LabelDisplay& options, const std::string& suffix) {
    for (size_t position = 0; position < options.size(); ++position)
        options[position] = application.Options(kDisplayOptionNames[position] + suffix).ToBoolean();
}

std::vector<RefreshRequest>& RefreshRequests() {
    static std::vector<RefreshRequest> requests;
    return requests;
}

void RefreshLabels(IHXDwgApp& application, const std::shared_ptr<IRuzDocument>& document, const LabelDisplay& display) {
    TrapStep("LabelUtilities::RefreshLabels", [&] {
        IRuzApplication& engine = RuzRequire(application.RUZApplication());
        engine.SetScreenUpdating(false);
        ScopeGuard screenBack([&] { IgnoringFailure([&] { engine.SetScreenUpdating(true); }); });
        RefreshRequests().push_back({document, display});
    });
}

}  // namespace LabelUtilities
