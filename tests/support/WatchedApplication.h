#pragma once
// The application object (MakeWatchedApplication) with a workspace and symbol library of the test's
// choosing, never started, so that a test needs no server session. It makes a TestItemProxy for each
// proxy type the test names (and the real proxy for no other), and, when the test sets
// `openDrawing`, calls that in place of opening drawings from the server. It keeps every
// UnhighlightItem request, in order, and gives the layer services the default non-editable style.
// It leaves the engine's drawing events alone unless a test sets `documentEvents`
// (GatedDocumentEvents.h). Each is a collaborator put in place of the application's, answering from
// and noting in a watch.

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "UserServiceInclude/library/IHXSymbolLibrary.h"
#include "app/CHXDwgApp.h"
#include "tests/support/GatedDocumentEvents.h"
#include "tests/support/TestItemProxy.h"

/// A symbol library that is a folder of the test's choosing.
class FolderLibrary : public IHXSymbolLibrary {
public:
    std::string Path() override { return path; }
    std::optional<FileSystemItem> Folder() override { return FileSystemItem{"Symbols", path}; }
    void SetPath(const std::string&) override {}
    std::string path;
};

/// What the test gives the application object and what it keeps of its calls.
struct ApplicationWatch {
    std::shared_ptr<IHXWorkspace> workspace;
    std::shared_ptr<IHXSymbolLibrary> symbolLibrary;  // else the workspace's
    std::vector<std::pair<int32_t, int32_t>> unhighlightRequests;
    std::vector<int32_t> itemProxyTypes;
    std::function<std::shared_ptr<IHXDocument>(const Variant&)> openDrawing;
    bool documentEvents = false;
};

/// The watch's workspace and symbol library, and the default non-editable style.
class GivenWorkspaceInterfaces : public WorkspaceInterfaces {
public:
    GivenWorkspaceInterfaces(CHXDwgApp& application, std::shared_ptr<ApplicationWatch> watch)
        : WorkspaceInterfaces(application), watch_(std::move(watch)) {}
    std::shared_ptr<IHXWorkspace> WorkSpace() override { return watch_->workspace; }
    std::shared_ptr<IHXSymbolLibrary> SymbolLibrary() override {
        return watch_->symbolLibrary ? watch_->symbolLibrary : WorkspaceInterfaces::SymbolLibrary();
    }
    CLinearStyleDef NonEditableStyle() override { return CLinearStyleDef(); }

private:
    std::shared_ptr<ApplicationWatch> watch_;
};

/// The highlighter, noting each UnhighlightItem request before it acts on it.
class NotingHighlighter : public DrawingHighlighter {
public:
    NotingHighlighter(CHXDwgApp& application, std::shared_ptr<ApplicationWatch> watch)
        : DrawingHighlighter(application, application, application), watch_(std::move(watch)) {}
    void UnhighlightItem(int32_t documentId, int32_t itemId) override {
        watch_->unhighlightRequests.emplace_back(documentId, itemId);
        DrawingHighlighter::UnhighlightItem(documentId, itemId);
    }

private:
    std::shared_ptr<ApplicationWatch> watch_;
};

/// The watch's `openDrawing` when it is set, else the server's drawings.
class GivenDrawingOpener : public ServerDrawingOpener {
public:
    GivenDrawingOpener(CHXDwgApp& application, std::shared_ptr<ApplicationWatch> watch)
        : ServerDrawingOpener(application, application, application, application), watch_(std::move(watch)) {}
    std::shared_ptr<IHXDocument> Open(const Variant& reference) override {
        return watch_->openDrawing ? watch_->openDrawing(reference) : ServerDrawingOpener::Open(reference);
    }

private:
    std::shared_ptr<ApplicationWatch> watch_;
};

/// A bare application object (never started: no workspace of its own) answering from `watch`.
inline std::shared_ptr<CHXDwgApp> MakeWatchedApplication(const std::shared_ptr<ApplicationWatch>& watch) {
    auto application = std::make_shared<CHXDwgApp>();
    application->SetDocumentHandler(std::make_unique<GatedDocumentEvents>(*application, watch->documentEvents));
    application->SetWorkspaceInterfaces(std::make_unique<GivenWorkspaceInterfaces>(*application, watch));
    application->SetHighlighter(std::make_unique<NotingHighlighter>(*application, watch));
    application->SetDrawingOpener(std::make_unique<GivenDrawingOpener>(*application, watch));
    application->SetProxyMaker([watch](int32_t type) -> ObjectPtr {
        if (std::find(watch->itemProxyTypes.begin(), watch->itemProxyTypes.end(), type) != watch->itemProxyTypes.end())
            return std::make_shared<TestItemProxy>();
        return nullptr;
    });
    return application;
}
