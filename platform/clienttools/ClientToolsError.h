#pragma once
// The source text of every error the client-library stand-in raises: refused connections, calls on a
// closed session, misuse of a request, and the server failures RaiseError passes on.

#include <cstdint>
#include <string>

#include "foundation/automation/AutomationError.h"

inline constexpr char ClientToolsSource[] = "HXClientTools";

[[noreturn]] inline void ThrowClientToolsError(int32_t number, const std::string& text) {
    throw AutomationError(number, ClientToolsSource, text);
}
