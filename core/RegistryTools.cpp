/*
 * Reads and writes single registry values through the registry port, turning its status codes and
 * raw bytes into numbers, texts and flags. The two setters encode their data and share one write
 * path, which creates the key, probes the present value and then writes. The getters open a key,
 * query it and close it again before they return, while a caller of OpenKey owns the handle and
 * ends with CloseKey. No state is kept between calls.
 */
#include "core/RegistryTools.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "UserServiceInclude/ports/PlatformPorts.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/automation/ScopeGuard.h"

namespace RegistryTools {

namespace {

constexpr uint32_t kStringBufferSize = 255;
constexpr uint32_t kDWordSize = 4;

// Opens or creates a key for writing, asks whether the value may be written (its query status is
// one of `writable`), and writes it. The status of the first step that stops is returned.
template <class... Writable>
int32_t WriteValue(int32_t root, const std::string& subKey, const std::string& valueName, uint32_t type,
                   const std::vector<uint8_t>& data, Writable... writable) {
    IRegistry& registry = RegistryPort();
    int32_t key = NoKey;
    registry.CreateKey(root, subKey, 0, RegistryAccess::AllAccess, key);
    // Closes the key on each return below and also when a port call raises; NoKey is skipped
    // because there is no handle to close.
    ScopeGuard close([&] {
        if (key != NoKey) registry.CloseKey(key);
    });
    uint32_t existingType = 0;
    // The probe offers 4 bytes, so a longer present value answers MoreData. SetStringValue lists
    // that status as writable and SetDWORDValue does not, which is why a present 10-byte text
    // stops a number but not another text.
    uint32_t size = kDWordSize;
    std::vector<uint8_t> probe;
    const int32_t query = registry.QueryValue(key, valueName, existingType, probe, size);
    // True when the status matches none of the accepted ones.
    if (((query != writable) && ...)) return query;
    return registry.SetValue(key, valueName, type, data);
}

}  // namespace

int32_t OpenKey(int32_t root, const std::string& subKey, uint32_t options, uint32_t access) {
    int32_t key = NoKey;
    const int32_t status = RegistryPort().OpenKey(root, subKey, options, access, key);
    return status == RegistryStatus::Success ? key : NoKey;
}

void CloseKey(int32_t key) { RegistryPort().CloseKey(key); }

bool QueryDWORDValue(int32_t key, const std::string& valueName, int32_t& number) {
    if (key == NoKey) return false;
    uint32_t type = 0;
    uint32_t size = kDWordSize;
    std::vector<uint8_t> data;
    const int32_t status = RegistryPort().QueryValue(key, valueName, type, data, size);
    if (status != RegistryStatus::Success || type != RegistryValueType::DWord || data.size() != kDWordSize)
        return false;
    std::memcpy(&number, data.data(), kDWordSize);
    return true;
}

bool GetDWORDValue(int32_t root, const std::string& subKey, int32_t& number, const std::string& valueName) {
    const int32_t key = OpenKey(root, subKey, 0, RegistryAccess::QueryValue);
    if (key == NoKey) return false;
    const bool read = QueryDWORDValue(key, valueName, number);
    CloseKey(key);
    return read;
}

bool GetStringValue(int32_t root, const std::string& subKey, std::string& text, const std::string& valueName) {
    return TryOr(false, [&] {
        const int32_t key = OpenKey(root, subKey, 0, RegistryAccess::QueryValue);
        if (key == NoKey) return false;
        ScopeGuard close([&] { CloseKey(key); });
        text.assign(kStringBufferSize, ' ');
        uint32_t type = 0;
        uint32_t size = kStringBufferSize;
        std::vector<uint8_t> data;
        const int32_t status = RegistryPort().QueryValue(key, valueName, type, data, size);
        if (status != RegistryStatus::Success || data.empty()) return false;
        // Without a NUL, find gives the end and the whole data becomes the text.
        const auto nul = std::find(data.begin(), data.end(), uint8_t{0});
        text.assign(data.begin(), nul);
        return true;
    });
}

int32_t SetDWORDValue(int32_t root, const std::string& subKey, const std::string& valueName, int32_t number) {
    std::vector<uint8_t> data(kDWordSize);
    std::memcpy(data.data(), &number, kDWordSize);
    return WriteValue(root, subKey, valueName, RegistryValueType::DWord, data, RegistryStatus::Success,
                      RegistryStatus::NotFound);
}

int32_t SetStringValue(int32_t root, const std::string& subKey, const std::string& valueName,
                       const std::string& text) {
    std::vector<uint8_t> data(text.begin(), text.end());
    // The NUL gives even an empty text one byte, so GetStringValue, which refuses empty data,
    // reads it back as an empty text and True.
    data.push_back(0);
    return WriteValue(root, subKey, valueName, RegistryValueType::String, data, RegistryStatus::Success,
                      RegistryStatus::NotFound, RegistryStatus::MoreData);
}

}  // namespace RegistryTools
