#pragma once
// What the three kinds of pipe item (HXConnection, HXFitting, HXTerminator) have in common; they
// differ only in the interface they offer the host, given here as `Interface`. A pipe makes one item
// per item element of its load reply, sets its name, server reference and workspace at once and
// keeps it in the collection of its kind until the next load reply. Items publish no events.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/automation/Variant.h"
#include "workspace/pipebrowser/PipeBrowserEntry.h"
#include "workspace/pipebrowser/PipeBrowserProtocol.h"

template <class Interface>
class HXPipeItem : public Interface, public PipeBrowserEntry {
public:
    std::string Name() override { return name_; }
    void Locate(const std::shared_ptr<IHXDwgApp>& app) override {
        PipeBrowserProtocol::Locate(app, "Stockpile " + reference_ + " " + name_);
    }
    int32_t oID() override { return Variant(reference_).ToInt32(); }
};
