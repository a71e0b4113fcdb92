#pragma once
// The application object with a workspace of the test's choosing, until the application object
// keeps its own, and a factory that also makes TestItemProxy for the item proxy types a test names,
// until the real item proxies arrive.

#include <algorithm>
#include <memory>
#include <vector>

#include "app/CHXDwgApp.h"
#include "tests/support/TestItemProxy.h"

class AppWithWorkspace : public CHXDwgApp {
public:
    std::shared_ptr<IHXWorkspace> WorkSpace() override { return workspace; }
    ObjectPtr NewProxyByType(int32_t type) override {
        if (std::find(itemProxyTypes.begin(), itemProxyTypes.end(), type) != itemProxyTypes.end())
            return std::make_shared<TestItemProxy>();
        return CHXDwgApp::NewProxyByType(type);
    }

    std::shared_ptr<IHXWorkspace> workspace;
    std::vector<int32_t> itemProxyTypes;
};
