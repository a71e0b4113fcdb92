#pragma once
// An object of the library that publishes events to host sinks: the workspace, the stockpile levels
// and the pipe browser offer it. The host subscribes a sink, keeps the cookie it is given and hands
// the cookie back to unsubscribe.

#include <cstdint>
#include <memory>

#include "UserServiceInclude/library/IHXEventSink.h"
#include "foundation/automation/AutomationObject.h"

class IHXEventSource : public virtual AutomationObject {
public:
    /// Adds the sink after the ones already subscribed and gives its cookie, unique within the
    /// source for its whole life.
    virtual int32_t Subscribe(const std::shared_ptr<IHXEventSink>& sink) = 0;
    /// Removes the sink with that cookie; an unknown cookie is reported and changes nothing.
    virtual void UnSubscribe(int32_t cookie) = 0;
};
