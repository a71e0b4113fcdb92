#pragma once
// A host sink that records every published event as "code:argument[:argument...]" and may act on
// an event (to test a subscriber that calls back into its source).

#include <functional>
#include <string>
#include <vector>

#include "UserServiceInclude/library/IHXEventSink.h"

struct EventLog : IHXEventSink {
    void OnEvent(int32_t& code, EventArguments& args) override {
        std::string line = std::to_string(code);
        for (const Variant& arg : args) line += ":" + arg.ToText();
        lines.push_back(line);
        if (onEvent) onEvent();
    }
    std::vector<std::string> lines;
    std::function<void()> onEvent;
};
