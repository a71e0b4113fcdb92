#pragma once
// The host's side of the library's event sources: an object the host implements and hands to
// IHXEventSource::Subscribe. Every source of the library (the workspace, the stockpile levels, the
// pipe browser) publishes through it, on the host thread.

#include <cstdint>
#include <vector>

#include "foundation/automation/AutomationObject.h"
#include "foundation/automation/Variant.h"

/// The arguments of one event, a variant array counted from 0.
using EventArguments = std::vector<Variant>;

/// Event codes the library publishes. Host sinks switch on these numbers: do not change them.
namespace HXEventCode {
constexpr int32_t RequestCompleted = 1;  ///< a server request of a stockpile or pipe-browser object ended; args: a view's name or ""
constexpr int32_t SessionClosed = 2;     ///< the session status became closed; args: "Closed"
constexpr int32_t SessionOpened = 3;     ///< the session opened and its configuration is loaded; args: "Opened"
}  // namespace HXEventCode

class IHXEventSink : public virtual AutomationObject {
public:
    /// One published event. Both are passed by reference: a change the sink makes is what the
    /// sinks after it receive. A failure ends the publication for the sinks after this one.
    virtual void OnEvent(int32_t& code, EventArguments& args) = 0;
};
