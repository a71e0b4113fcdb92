#pragma once
// The knowledge-base dialog the server double hands out with a dialog request: it shows nothing and
// remembers each run, for tests.

#include <cstdint>
#include <memory>
#include <vector>

#include "UserServiceInclude/clienttools/IHXKBDialog.h"

class KBDialog : public IHXKBDialog {
public:
    struct Run {
        std::shared_ptr<IHXWorkspace> Workspace;
        int64_t OwnerWindow = 0;
    };
    void RunDialog(const std::shared_ptr<IHXWorkspace>& workspace, int64_t ownerWindow) override {
        runs_.push_back(Run{workspace, ownerWindow});
    }
    const std::vector<Run>& Runs() const { return runs_; }

private:
    std::vector<Run> runs_;
};
