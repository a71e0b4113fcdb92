#pragma once
// What every pipe and pipe item is given by its maker and keeps for its life: its name and server
// reference (from the reply that listed it), the workspace (held without owning it) and its own
// event manager, behind the IHXEventSource it offers the host.

#include <cstdint>
#include <memory>
#include <string>

#include "UserServiceInclude/library/IHXEventSource.h"
#include "workspace/HXEventManager.h"

class CHXDwgWorkspace;

class PipeBrowserEntry : public IHXEventSource {
public:
    int32_t Subscribe(const std::shared_ptr<IHXEventSink>& sink) override { return events_.Subscribe(sink); }
    void UnSubscribe(int32_t cookie) override { events_.UnSubscribe(cookie); }

    // Set by the maker, right after making the object.
    void SetName(const std::string& name) { name_ = name; }
    const std::string& ServerReference() const { return reference_; }
    void SetServerReference(const std::string& reference) { reference_ = reference; }
    std::shared_ptr<CHXDwgWorkspace> OwnerWorkspace() const { return workspace_.lock(); }
    void SetOwnerWorkspace(std::weak_ptr<CHXDwgWorkspace> workspace) { workspace_ = std::move(workspace); }

protected:
    std::string name_;
    std::string reference_;
    std::weak_ptr<CHXDwgWorkspace> workspace_;
    HXEventManager events_;
};
