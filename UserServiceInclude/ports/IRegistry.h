#pragma once
// The registry as the library calls it: the handful of key and value functions of the operating
// system, with their status codes. Roots are predefined handles; a handle from OpenKey or CreateKey
// can itself serve as the root of a further open. Only core/RegistryTools calls this port.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/automation/AutomationObject.h"

namespace RegistryRoot {
/// Predefined root handles, as the operating system numbers them (negative as 32-bit values).
constexpr int32_t CurrentUser = static_cast<int32_t>(0x80000001u);
constexpr int32_t LocalMachine = static_cast<int32_t>(0x80000002u);
}  // namespace RegistryRoot

namespace RegistryStatus {
constexpr int32_t Success = 0;
constexpr int32_t NotFound = 2;
constexpr int32_t AccessDenied = 5;
constexpr int32_t InvalidHandle = 6;
constexpr int32_t MoreData = 234;  ///< the value is longer than the buffer offered
}  // namespace RegistryStatus

namespace RegistryValueType {
constexpr uint32_t String = 1;  ///< REG_SZ: text with its terminating NUL
constexpr uint32_t DWord = 4;   ///< REG_DWORD: 4 bytes, little-endian
}  // namespace RegistryValueType

namespace RegistryAccess {
constexpr uint32_t QueryValue = 0x0001;
constexpr uint32_t SetValue = 0x0002;
constexpr uint32_t Read = 0x20019;
constexpr uint32_t AllAccess = 0x003F;
}  // namespace RegistryAccess

class IRegistry : public virtual AutomationObject {
public:
    /// Opens an existing key below a root or open handle; NotFound when it is not there.
    virtual int32_t OpenKey(int32_t root, const std::string& subKey, uint32_t options, uint32_t access,
                            int32_t& handle) = 0;
    /// Opens a key, creating it and the keys above it when missing.
    virtual int32_t CreateKey(int32_t root, const std::string& subKey, uint32_t options, uint32_t access,
                              int32_t& handle) = 0;
    /// Reads a value into a buffer of `size` bytes. On return `size` holds the value's length;
    /// MoreData (nothing copied) when the buffer is too small, NotFound when the value is absent.
    virtual int32_t QueryValue(int32_t handle, const std::string& name, uint32_t& type, std::vector<uint8_t>& data,
                               uint32_t& size) = 0;
    virtual int32_t SetValue(int32_t handle, const std::string& name, uint32_t type,
                             const std::vector<uint8_t>& data) = 0;
    virtual int32_t CloseKey(int32_t handle) = 0;
};
