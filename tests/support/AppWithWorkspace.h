#pragma once
// The application object with a workspace of the test's choosing, until the application object
// keeps its own; and, when the test sets `openDrawing`, with that in place of opening drawings from
// the server.

#include <functional>
#include <memory>

#include "app/CHXDwgApp.h"

class AppWithWorkspace : public CHXDwgApp {
public:
    std::shared_ptr<IHXWorkspace> WorkSpace() override { return workspace; }
    std::shared_ptr<IHXDocument> OpenDrawing(const Variant& reference) override {
        return openDrawing ? openDrawing(reference) : CHXDwgApp::OpenDrawing(reference);
    }

    std::shared_ptr<IHXWorkspace> workspace;
    std::function<std::shared_ptr<IHXDocument>(const Variant&)> openDrawing;
};
