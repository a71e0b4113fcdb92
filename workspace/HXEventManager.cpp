#include "workspace/HXEventManager.h"

#include <limits>
#include <string>
#include <vector>

#include "foundation/automation/AutomationError.h"
#include "foundation/automation/ErrorTrap.h"

namespace {

constexpr char kSource[] = "HXEventManager";

std::string KeyOf(int32_t cookie) { return std::to_string(cookie); }

}  // namespace

int32_t HXEventManager::Subscribe(const std::shared_ptr<IHXEventSink>& sink) {
    return Trap("HXEventManager::Subscribe", int32_t{-1}, [&] {
        // A missing sink would fail every later publication before the sinks behind it.
        if (!sink) throw AutomationError(AutomationErrors::ObjectRequired, kSource, "Object required");
        if (nextCookie_ == std::numeric_limits<int32_t>::max())
            throw AutomationError(AutomationErrors::Overflow, kSource, "Overflow");
        const int32_t cookie = nextCookie_++;
        subscribers_.Add(sink, KeyOf(cookie));
        return cookie;
    });
}

void HXEventManager::UnSubscribe(int32_t cookie) {
    TrapStep("HXEventManager::UnSubscribe", [&] { subscribers_.Remove(KeyOf(cookie)); });
}

void HXEventManager::Raise_Event(int32_t& code, EventArguments& args) {
    // The subscribers as they stand now: a sink may subscribe or unsubscribe from inside OnEvent,
    // and neither may make the walk skip a sink that is still subscribed.
    const std::vector<KeyedCollection<std::shared_ptr<IHXEventSink>>::Entry> subscribers = subscribers_.Entries();
    TrapStep("HXEventManager::Raise_Event", [&] {
        for (const auto& subscriber : subscribers) {
            if (!subscribers_.Exists(*subscriber.Key)) continue;
            subscriber.Value->OnEvent(code, args);
        }
    });
}
