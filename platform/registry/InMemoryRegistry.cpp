/*
 * Keeps a registry as a tree of keys in memory, with status codes in place of exceptions. Opening
 * or creating a key walks the tree from a root and records the key and the granted access under a
 * new handle; reading and writing values then go through that handle and check its access. Key and
 * value names are stored in lower case, so lookups ignore ASCII letter case. PutString and
 * PutDWord fill the tree by the same calls.
 */
#include "platform/registry/InMemoryRegistry.h"

#include <cstring>

#include "foundation/automation/TextCase.h"

namespace {
// Empty parts are dropped: "\Soft\\App\" gives "soft" and "app". An empty path gives no parts, so
// Open returns a handle to the root itself.
std::vector<std::string> SplitKeyPath(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (c != '\\') {
            part += c;
            continue;
        }
        if (!part.empty()) parts.push_back(ToLowerAscii(part));
        part.clear();
    }
    if (!part.empty()) parts.push_back(ToLowerAscii(part));
    return parts;
}
}  // namespace

InMemoryRegistry::InMemoryRegistry() = default;

InMemoryRegistry::Key* InMemoryRegistry::Resolve(int32_t root) const {
    if (root == RegistryRoot::CurrentUser) return const_cast<Key*>(&currentUser_);
    if (root == RegistryRoot::LocalMachine) return const_cast<Key*>(&localMachine_);
    // A root may also be an open handle, which makes the sub key relative to that key.
    auto open = handles_.find(root);
    return open == handles_.end() ? nullptr : open->second.Target;
}

int32_t InMemoryRegistry::Open(int32_t root, const std::string& subKey, uint32_t access, bool create,
                               int32_t& handle) {
    Key* key = Resolve(root);
    if (!key) return RegistryStatus::InvalidHandle;
    for (const auto& part : SplitKeyPath(subKey)) {
        // Indexing inserts an empty slot for a missing name. A plain open must erase it again, or
        // a failed lookup would leave an entry behind; a create fills it, along with missing
        // parents on the way.
        auto& child = key->SubKeys[part];
        if (!child) {
            if (!create) {
                key->SubKeys.erase(part);
                return RegistryStatus::NotFound;
            }
            child = std::make_unique<Key>();
        }
        key = child.get();
    }
    // Opening the same key twice gives two handles, each with its own access.
    handle = nextHandle_++;
    handles_[handle] = OpenKeyRecord{key, access};
    return RegistryStatus::Success;
}

int32_t InMemoryRegistry::OpenKey(int32_t root, const std::string& subKey, uint32_t, uint32_t access,
                                  int32_t& handle) {
    return Open(root, subKey, access, false, handle);
}

int32_t InMemoryRegistry::CreateKey(int32_t root, const std::string& subKey, uint32_t, uint32_t access,
                                    int32_t& handle) {
    return Open(root, subKey, access, true, handle);
}

int32_t InMemoryRegistry::QueryValue(int32_t handle, const std::string& name, uint32_t& type,
                                     std::vector<uint8_t>& data, uint32_t& size) {
    auto open = handles_.find(handle);
    if (open == handles_.end()) return RegistryStatus::InvalidHandle;
    if (!(open->second.Access & RegistryAccess::QueryValue)) return RegistryStatus::AccessDenied;
    const auto& values = open->second.Target->Values;
    auto value = values.find(ToLowerAscii(name));
    if (value == values.end()) return RegistryStatus::NotFound;
    const uint32_t length = static_cast<uint32_t>(value->second.Data.size());
    // On entry size is the room the caller offers, on return the value's length. For a 10-byte
    // value and an offer of 4, the result is MoreData with size 10 and data untouched, so the
    // caller can ask again with enough room.
    const uint32_t offered = size;
    type = value->second.Type;
    size = length;
    if (length > offered) return RegistryStatus::MoreData;
    data.assign(value->second.Data.begin(), value->second.Data.end());
    return RegistryStatus::Success;
}

int32_t InMemoryRegistry::SetValue(int32_t handle, const std::string& name, uint32_t type,
                                   const std::vector<uint8_t>& data) {
    auto open = handles_.find(handle);
    if (open == handles_.end()) return RegistryStatus::InvalidHandle;
    if (!(open->second.Access & RegistryAccess::SetValue)) return RegistryStatus::AccessDenied;
    // Replaces an existing value together with its type.
    open->second.Target->Values[ToLowerAscii(name)] = Value{type, data};
    return RegistryStatus::Success;
}

int32_t InMemoryRegistry::CloseKey(int32_t handle) {
    // Forgets the handle, not the key: the tree keeps its values. A second close finds nothing and
    // reports an invalid handle.
    return handles_.erase(handle) ? RegistryStatus::Success : RegistryStatus::InvalidHandle;
}

void InMemoryRegistry::PutString(int32_t root, const std::string& subKey, const std::string& name,
                                 const std::string& text) {
    int32_t handle = 0;
    CreateKey(root, subKey, 0, RegistryAccess::AllAccess, handle);
    std::vector<uint8_t> bytes(text.begin(), text.end());
    // The closing zero is part of the stored data, so "ab" has a length of 3.
    bytes.push_back(0);
    SetValue(handle, name, RegistryValueType::String, bytes);
    CloseKey(handle);
}

void InMemoryRegistry::PutDWord(int32_t root, const std::string& subKey, const std::string& name, uint32_t number) {
    int32_t handle = 0;
    CreateKey(root, subKey, 0, RegistryAccess::AllAccess, handle);
    std::vector<uint8_t> bytes(4);
    // The number is stored in the machine's own byte order.
    std::memcpy(bytes.data(), &number, 4);
    SetValue(handle, name, RegistryValueType::DWord, bytes);
    CloseKey(handle);
}
