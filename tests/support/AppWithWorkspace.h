#pragma once
// The application object with a workspace of the test's choosing, until the application object
// keeps its own.

#include <memory>

#include "app/CHXDwgApp.h"

class AppWithWorkspace : public CHXDwgApp {
public:
    std::shared_ptr<IHXWorkspace> WorkSpace() override { return workspace; }
    std::shared_ptr<IHXWorkspace> workspace;
};
