/*
 * Formats GUIDs as plain hex text and passes debug text to an optional port; CreateGUID falls back
 * to a fixed short text both when the source declines and when it raises.
 */
#include "core/SystemFunctions.h"

#include <cstdio>

#include "UserServiceInclude/ports/PlatformPorts.h"
#include "foundation/automation/ErrorTrap.h"

namespace SystemFunctions {

namespace {
const std::string kNoGuid = "00000000";
}

std::string GuidText(const Guid& guid) {
    // Room for 32 digits and the terminator.
    char text[33];
    std::snprintf(text, sizeof text, "%08X%04X%04X", guid.Data1, guid.Data2, guid.Data3);
    // Each pair's terminator is overwritten by the next pair; the last pair starts at 30 and ends
    // the text at 32.
    for (int i = 0; i < 8; ++i) std::snprintf(text + 16 + 2 * i, 3, "%02X", guid.Data4[i]);
    return text;
}

std::string CreateGUID() {
    return TrapWith(
        kNoGuid,
        [] {
            Guid guid;
            return GuidPort().NewGuid(guid) ? GuidText(guid) : kNoGuid;
        },
        [](const AutomationError& error) {
            // Showing the message may fail as well, so it has its own trap.
            TrapStep("CreateGUID", [&] {
                UserInterfacePort().MsgBox("Error " + std::to_string(error.Number()) + ": " + error.Description(),
                                           MessageBox::OkOnly, "");
            });
        });
}

void OutputDebugString(const std::string& text) {
    if (Ports().DebugOutput) Ports().DebugOutput->OutputDebugString(text);
}

}  // namespace SystemFunctions
