// The list is walked over a copy of its keys, since an engine call may reach back into it.

#include <string>
#include <vector>

#include "UserServiceInclude/library/IHXDocument.h"
#include "UserServiceInclude/library/IHXDwgApp.h"
#include "UserServiceInclude/library/IHXDwgProxyFactory.h"
#include "UserServiceInclude/library/IHXPipeBrowser.h"
#include "UserServiceInclude/ports/PlatformPorts.h"
#include "app/BringToFrontList.h"
#include "app/CollaboratorServices.h"
#include "app/DrawingHighlighter.h"
#include "core/LibraryServices.h"
#include "foundation/automation/ErrorTrap.h"
#include "layers/CLayerSvcs.h"

namespace {

// Source name given to RequireObject, so that a missing object is reported as the application's.
constexpr char kClass[] = "CHXDwgApp";

// The engine's main window states, and the window system's order values and position flags.
constexpr int32_t kMinimised = 1;
constexpr int32_t kMaximised = 3;
constexpr int64_t kTopmost = -1;
constexpr int64_t kNotTopmost = -2;
// The window system's no-size flag (1) and no-move flag (2) together: SetWindowPos then changes
// only the stacking order.
constexpr int32_t kNeitherMovedNorResized = 3;

// Keys come out in the map's sorted text order, not in the order the objects were added.
std::vector<std::string> KeysOf(const std::map<std::string, std::shared_ptr<IHXObject>>& entries) {
    std::vector<std::string> keys;
    keys.reserve(entries.size());
    for (const auto& entry : entries) keys.push_back(entry.first);
    return keys;
}

}  // namespace

// Made topmost and at once not topmost again: the window comes above the others without staying
// above them.
void BringToFrontList::BringToFront() {
    TrapStep("CHXDwgApp::IHXDwgApp_BringToFront", [&] {
        IRuzApplication& engine = RequireObject(application_.RUZApplication(), kClass);
        // Only a minimised window changes state, and it comes back maximised; a window in another
        // state keeps its size.
        if (engine.WindowState() == kMinimised) engine.SetWindowState(kMaximised);
        const int64_t window = engine.hwnd();
        IUserInterface& windows = UserInterfacePort();
        windows.SetWindowPos(window, kTopmost, kNeitherMovedNorResized);
        windows.SetWindowPos(window, kNotTopmost, kNeitherMovedNorResized);
        windows.SetActiveWindow(window);
    });
}

void BringToFrontList::AddSelectedObjectToFront(const std::shared_ptr<IHXObject>& item) {
    TrapStep("CHXDwgApp::IHXDwgApp_AddSelectedObjectToFront", [&] {
        const auto document = RequireObject(application_.RUZApplication(), kClass).ActiveDocument();
        const auto proxy = QueryInterface<IHXDocument>(proxies_.NewProxyFromObject(document));
        // The diagram id leads so that one document's entries share a prefix: diagram 12 and item
        // A7 give "12|A7". ClearSelectedObjectsToFront relies on this form.
        const std::string key = RequireObject(proxy, kClass).DiagramId() + "|" + RequireObject(item, kClass).ServerId();
        // An item added twice keeps its first entry; the later pointer is dropped.
        objectsToFront_.try_emplace(key, item);
    });
}

void BringToFrontList::BringSelectedObjectsToFront() {
    TrapStep("CHXDwgApp::IHXDwgApp_BringSelectedObjectsToFront", [&] {
        // Leaving early means an empty list needs no engine and reports nothing.
        if (objectsToFront_.empty()) return;
        IRuzApplication& engine = RequireObject(application_.RUZApplication(), kClass);
        const auto document = engine.ActiveDocument();
        for (const auto& key : KeysOf(objectsToFront_)) {
            const auto entry = objectsToFront_.find(key);
            // An earlier BringToFront in this loop may have led to this entry's removal, so a
            // copied key that is gone is skipped.
            if (entry == objectsToFront_.end()) continue;
            const auto object = RequireObject(entry->second, kClass).RUZobject();
            // Objects of other documents are passed over but stay listed. This method removes
            // nothing; entries go through ClearSelectedObjectsToFront.
            if (!engine.IsObjectInDocument(object, document)) continue;
            RuzAs<IRuzGraphic>(object)->BringToFront();
        }
    });
}

void BringToFrontList::ClearSelectedObjectsToFront(int32_t documentId) {
    TrapStep("CHXDwgApp::IHXDwgApp_ClearSelectedObjectsToFront(", [&] {
        // The separator belongs to the prefix: document 1 gives "1|", which matches "1|A7" but not
        // "12|A7".
        const std::string prefix = std::to_string(documentId) + "|";
        for (const auto& key : KeysOf(objectsToFront_)) {
            if (key.starts_with(prefix)) objectsToFront_.erase(key);
        }
    });
}

void BringToFrontList::ClearPendingObjects() {
    TrapStep("CHXDwgApp::IHXDwgApp_ClearPendingObjects", [&] {
        const auto document = RequireObject(application_.RUZApplication(), kClass).ActiveDocument();
        // Without an active document there is nothing to clear, and that is not a failure. The
        // highlighter receives the member function to run on the layers of the active sheet.
        if (document) services_.Highlighter().QuietlyOnActiveSheetLayers(document, &CLayerSvcs::ClearPendingAll);
    });
}

void BringToFrontList::CompactPipe(int32_t pipeId) {
    TrapStep("CHXDwgApp::IHXDwgApp_CompactPipe", [&] {
        // Waiting events are handled before the look-up, so no pipe pointer is held while they
        // run.
        library_.ProcessEvents();
        const auto pipe = services_.Highlighter().FindPipe(pipeId, false);
        // A pipe id that is not found ends the call without a report.
        if (pipe) pipe->Compact(library_.Application());
    });
}
