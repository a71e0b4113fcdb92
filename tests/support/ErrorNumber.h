#pragma once
// The automation error number a call fails with, or 0 when it does not fail.

#include <cstdint>
#include <functional>

#include "foundation/automation/AutomationError.h"

inline int32_t ErrorNumberOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const AutomationError& error) {
        return error.Number();
    }
    return 0;
}
