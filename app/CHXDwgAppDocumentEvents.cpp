// The application object's keeping of the drawing windows in step with their drawings.

#include <string>

#include "UserServiceInclude/IHXDocument.h"
#include "app/CHXDwgApp.h"
#include "core/DocumentUtilities.h"
#include "platform/automation/TextCase.h"
#include "platform/automation/Variant.h"

void CHXDwgApp::RefreshWindowCaptions(const std::shared_ptr<IRuzDocument>& document) {
    if (!document) return;
    const auto proxy = QueryInterface<IHXDocument>(NewProxyFromObject(document));
    if (!proxy || TrimBlanks(proxy->Status()).empty() || TrimBlanks(proxy->DiagramId()).empty())
        return;
    const auto windows = document->Windows();
    const int32_t count = windows->Count();
    for (int32_t n = 1; n <= count; ++n) {
        // Read afresh per window: the drawing may change while the captions are set.
        const int32_t status = Variant(proxy->Status()).ToInt32();
        const std::string shown = status == 1 && proxy->ReadOnly() ? "ReadOnly" : DocumentUtilities::RevisionStatusName(status);
        windows->Item(n)->SetCaption("(" + shown + ") :" + std::to_string(n));
    }
}
