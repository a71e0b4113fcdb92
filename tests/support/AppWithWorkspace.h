#pragma once
// The application object with a workspace of the test's choosing, until the application object
// keeps its own; a factory that also makes TestItemProxy for the item proxy types a test names,
// until the real item proxies arrive; and, when the test sets `openDrawing`, that in place of
// opening drawings from the server. It also keeps every UnhighlightItem request, in order, and
// gives the layer services the default non-editable style that its missing workspace cannot. It
// leaves the engine's drawing events alone unless a test sets `documentEvents` (DocumentEventsGate.h).

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "UserServiceInclude/library/IHXSymbolLibrary.h"
#include "app/CHXDwgApp.h"
#include "tests/support/DocumentEventsGate.h"
#include "tests/support/TestItemProxy.h"

/// A symbol library that is a folder of the test's choosing.
class FolderLibrary : public IHXSymbolLibrary {
public:
    std::string Path() override { return path; }
    std::optional<FileSystemItem> Folder() override { return FileSystemItem{"Symbols", path}; }
    void SetPath(const std::string&) override {}
    std::string path;
};

class AppWithWorkspace : public DocumentEventsGate<> {
public:
    std::shared_ptr<IHXWorkspace> WorkSpace() override { return workspace; }
    /// The library a test gave, else the workspace's.
    std::shared_ptr<IHXSymbolLibrary> SymbolLibrary() override {
        return symbolLibrary ? symbolLibrary : DocumentEventsGate::SymbolLibrary();
    }
    std::shared_ptr<IHXDocument> OpenDrawing(const Variant& reference) override {
        return openDrawing ? openDrawing(reference) : DocumentEventsGate::OpenDrawing(reference);
    }

    ObjectPtr NewProxyByType(int32_t type) override {
        if (std::find(itemProxyTypes.begin(), itemProxyTypes.end(), type) != itemProxyTypes.end())
            return std::make_shared<TestItemProxy>();
        return DocumentEventsGate::NewProxyByType(type);
    }

    CLinearStyleDef NonEditableStyle() override { return CLinearStyleDef(); }
    void UnhighlightItem(int32_t documentId, int32_t itemId) override {
        unhighlightRequests.emplace_back(documentId, itemId);
        DocumentEventsGate::UnhighlightItem(documentId, itemId);
    }

    std::shared_ptr<IHXWorkspace> workspace;
    std::shared_ptr<IHXSymbolLibrary> symbolLibrary;
    std::vector<std::pair<int32_t, int32_t>> unhighlightRequests;
    std::vector<int32_t> itemProxyTypes;
    std::function<std::shared_ptr<IHXDocument>(const Variant&)> openDrawing;
};
