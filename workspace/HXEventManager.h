#pragma once
// The publish-and-subscribe object behind every event source of the library. The workspace, the
// stockpile levels and the pipe browser each own one, forward IHXEventSource to it and publish
// through Raise_Event. It holds the host's sinks, as a connection point does, until they are
// unsubscribed, each under a cookie counted from 0 and never handed out again, so that a stale
// cookie can never remove a later subscriber.
//
//   const int32_t cookie = manager.Subscribe(sink);   // 0 for the first
//   int32_t code = HXEventCode::SessionOpened;  EventArguments args{"Opened"};
//   manager.Raise_Event(code, args);

#include <cstdint>
#include <memory>

#include "UserServiceInclude/library/IHXEventSink.h"
#include "UserServiceInclude/library/IHXEventSource.h"
#include "foundation/automation/KeyedCollection.h"

class HXEventManager : public IHXEventSource {
public:
    /// Adds the sink after the others and gives its cookie: 0, 1, 2 and so on, never reused. A
    /// missing sink is reported and gives -1, which names no subscriber.
    int32_t Subscribe(const std::shared_ptr<IHXEventSink>& sink) override;
    /// Removes the sink with that cookie. An unknown cookie is reported and changes nothing.
    void UnSubscribe(int32_t cookie) override;
    /// Calls OnEvent of each subscriber in subscription order with the same code and arguments.
    /// The first failing sink is reported and ends this publication; the next starts again at the
    /// first subscriber. A sink unsubscribed during the publication is not called after that; one
    /// subscribed during it first hears the next one. Nothing fails to the caller.
    void Raise_Event(int32_t& code, EventArguments& args);

private:
    KeyedCollection<std::shared_ptr<IHXEventSink>> subscribers_;  // keyed by the cookie's decimal text
    int32_t nextCookie_ = 0;
};
