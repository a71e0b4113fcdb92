// The application object's list of items to bring to the front of the drawing order, the return of
// pending items to their category layers, and the compaction of a pipe. Items are listed per drawing
// as they are read from the server and brought forward once the drawing is complete; the list is
// walked over a copy of its keys, since an engine call may reach back into it.

#include <string>
#include <vector>

#include "UserServiceInclude/IHXDocument.h"
#include "UserServiceInclude/IHXPipeBrowser.h"
#include "app/CHXDwgApp.h"
#include "core/EventHandlerSuspension.h"
#include "documents/CDocConstraintExcursion.h"
#include "documents/CHXRUZDocConstraints.h"
#include "documents/CLayerSvcs.h"
#include "UserServiceInclude/PlatformPorts.h"
#include "platform/automation/ErrorTrap.h"

namespace {

constexpr char kClass[] = "CHXDwgApp";

// The engine's main window states, and the window system's order values and position flags.
constexpr int32_t kMinimised = 1;
constexpr int32_t kMaximised = 3;
constexpr int64_t kTopmost = -1;
constexpr int64_t kNotTopmost = -2;
constexpr int32_t kNeitherMovedNorResized = 3;

std::vector<std::string> KeysOf(const std::map<std::string, std::shared_ptr<IHXObject>>& entries) {
    std::vector<std::string> keys;
    keys.reserve(entries.size());
    for (const auto& entry : entries) keys.push_back(entry.first);
    return keys;
}

}  // namespace

// Made topmost and at once not topmost again: the window comes above the others without staying
// above them.
void CHXDwgApp::BringToFront() {
    TrapStep("CHXDwgApp::IHXDwgApp_BringToFront", [&] {
        IRuzApplication& engine = RequireObject(engine_, kClass);
        if (engine.WindowState() == kMinimised) engine.SetWindowState(kMaximised);
        const int64_t window = engine.hwnd();
        IUserInterface& windows = UserInterfacePort();
        windows.SetWindowPos(window, kTopmost, kNeitherMovedNorResized);
        windows.SetWindowPos(window, kNotTopmost, kNeitherMovedNorResized);
        windows.SetActiveWindow(window);
    });
}

void CHXDwgApp::AddSelectedObjectToFront(const std::shared_ptr<IHXObject>& item) {
    TrapStep("CHXDwgApp::IHXDwgApp_AddSelectedObjectToFront", [&] {
        const auto document = RequireObject(engine_, kClass).ActiveDocument();
        const auto proxy = QueryInterface<IHXDocument>(NewProxyFromObject(document));
        const std::string key = RequireObject(proxy, kClass).DiagramId() + "|" + RequireObject(item, kClass).ServerId();
        objectsToFront_.try_emplace(key, item);
    });
}

void CHXDwgApp::BringSelectedObjectsToFront() {
    TrapStep("CHXDwgApp::IHXDwgApp_BringSelectedObjectsToFront", [&] {
        if (objectsToFront_.empty()) return;
        IRuzApplication& engine = RequireObject(engine_, kClass);
        const auto document = engine.ActiveDocument();
        for (const auto& key : KeysOf(objectsToFront_)) {
            const auto entry = objectsToFront_.find(key);
            if (entry == objectsToFront_.end()) continue;
            const auto object = RequireObject(entry->second, kClass).RUZobject();
            if (!engine.IsObjectInDocument(object, document)) continue;
            RuzAs<IRuzGraphic>(object)->BringToFront();
        }
    });
}

void CHXDwgApp::ClearSelectedObjectsToFront(int32_t documentId) {
    TrapStep("CHXDwgApp::IHXDwgApp_ClearSelectedObjectsToFront(", [&] {
        const std::string prefix = std::to_string(documentId) + "|";
        for (const auto& key : KeysOf(objectsToFront_)) {
            if (key.starts_with(prefix)) objectsToFront_.erase(key);
        }
    });
}

void CHXDwgApp::ClearPendingObjects() {
    TrapStep("CHXDwgApp::IHXDwgApp_ClearPendingObjects", [&] {
        const auto document = RequireObject(engine_, kClass).ActiveDocument();
        if (document) QuietlyOnActiveSheetLayers(document, &CLayerSvcs::ClearPendingAll);
    });
}

void CHXDwgApp::QuietlyOnActiveSheetLayers(const std::shared_ptr<IRuzDocument>& document,
                                           void (CLayerSvcs::*change)()) {
    const auto services = LayerServicesOf(document->ActiveSheet());
    CLayerSvcs& layers = RequireObject(services, kClass);
    {
        const EventHandlerSuspension quiet(*this);
        const auto constraints = std::make_shared<CHXRUZDocConstraints>();
        constraints->Initialise(document);
        CDocConstraintExcursion excursion;
        excursion.StartDisable(constraints);
        (layers.*change)();
    }
    layers.InitialiseLayerGroups();
}

void CHXDwgApp::CompactPipe(int32_t pipeId) {
    TrapStep("CHXDwgApp::IHXDwgApp_CompactPipe", [&] {
        ProcessEvents();
        const auto pipe = FindPipe(pipeId, false);
        if (pipe) pipe->Compact(shared_from_this());
    });
}
