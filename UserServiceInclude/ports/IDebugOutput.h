#pragma once
// The operating system's debugger output: lines written for a developer watching the process, not
// for the user or the trace log. The library writes the stockpile's requests and replies here.

#include <string>

#include "foundation/automation/AutomationObject.h"

class IDebugOutput : public virtual AutomationObject {
public:
    /// Writes one text to whoever listens; never fails.
    virtual void OutputDebugString(const std::string& text) = 0;
};
