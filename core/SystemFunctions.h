#pragma once
// GUID texts (the names of new documents' client ids and of temporary folders) and the debugger
// output.

#include <string>

#include "UserServiceInclude/ports/IGuidSource.h"

namespace SystemFunctions {

/// A new GUID as 32 upper-case hex digits (Data1, Data2, Data3, then the eight bytes of Data4), or
/// "00000000" when none can be made. Never fails.
std::string CreateGUID();

/// The text form CreateGUID gives a GUID.
std::string GuidText(const Guid& guid);

/// Writes the text to the debugger output; dropped when no debugger output is installed, as it is
/// when no debugger listens. Never fails.
void OutputDebugString(const std::string& text);

}  // namespace SystemFunctions
