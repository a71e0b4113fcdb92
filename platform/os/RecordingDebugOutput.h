#pragma once
// A debugger output that keeps every text written, for tests that read what a developer would see.

#include <string>
#include <vector>

#include "UserServiceInclude/ports/IDebugOutput.h"

class RecordingDebugOutput : public IDebugOutput {
public:
    void OutputDebugString(const std::string& text) override { lines_.push_back(text); }
    /// Every text written, in order.
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
};
