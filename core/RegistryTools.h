#pragma once
// The only code that calls the registry: opens, creates, reads, writes and closes keys for the user
// settings, the application's options and the configuration loader. Handles are 32-bit; -1 means no
// key was opened. Results follow the operating system's status codes (0 success).

#include <cstdint>
#include <string>

#include "UserServiceInclude/ports/IRegistry.h"

namespace RegistryTools {

constexpr int32_t NoKey = -1;

/// Opens a key; NoKey when it does not open.
int32_t OpenKey(int32_t root, const std::string& subKey, uint32_t options, uint32_t access);
void CloseKey(int32_t key);

/// True only when the value was read and is a number (REG_DWORD); False at once for NoKey.
bool QueryDWORDValue(int32_t key, const std::string& valueName, int32_t& number);
bool GetDWORDValue(int32_t root, const std::string& subKey, int32_t& number, const std::string& valueName);
/// Reads a value of any type as text (up to its NUL) into a 255-byte buffer. When the key opens but
/// the value cannot be read, `text` holds 255 blanks and the result is False; when the key does not
/// open, `text` is left as it was.
bool GetStringValue(int32_t root, const std::string& subKey, std::string& text, const std::string& valueName);

/// Writes a number, creating the key; a present value longer than 4 bytes is left alone and the
/// query's status (234) comes back.
int32_t SetDWORDValue(int32_t root, const std::string& subKey, const std::string& valueName, int32_t number);
/// Writes a text with its NUL, creating the key and overwriting any present value.
int32_t SetStringValue(int32_t root, const std::string& subKey, const std::string& valueName, const std::string& text);

}  // namespace RegistryTools
