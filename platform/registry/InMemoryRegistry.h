#pragma once
// The registry in memory: the current-user and local-machine hives, keys and value names compared
// without regard to letter case, values kept as typed bytes. Handles are numbered from 1; access
// rights given at open are checked when a value is read or written.

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "UserServiceInclude/ports/IRegistry.h"

class InMemoryRegistry : public IRegistry {
public:
    InMemoryRegistry();

    int32_t OpenKey(int32_t root, const std::string& subKey, uint32_t options, uint32_t access,
                    int32_t& handle) override;
    int32_t CreateKey(int32_t root, const std::string& subKey, uint32_t options, uint32_t access,
                      int32_t& handle) override;
    int32_t QueryValue(int32_t handle, const std::string& name, uint32_t& type, std::vector<uint8_t>& data,
                       uint32_t& size) override;
    int32_t SetValue(int32_t handle, const std::string& name, uint32_t type,
                     const std::vector<uint8_t>& data) override;
    int32_t CloseKey(int32_t handle) override;

    /// Test conveniences: store a text (with its NUL) or a number directly under a root.
    void PutString(int32_t root, const std::string& subKey, const std::string& name, const std::string& text);
    void PutDWord(int32_t root, const std::string& subKey, const std::string& name, uint32_t number);
    /// How many handles are open (every open must be closed).
    size_t OpenHandles() const { return handles_.size(); }

private:
    struct Value {
        uint32_t Type = 0;
        std::vector<uint8_t> Data;
    };
    struct Key {
        std::map<std::string, std::unique_ptr<Key>> SubKeys;  // folded name -> key
        std::map<std::string, Value> Values;                  // folded name -> value
    };
    struct OpenKeyRecord {
        Key* Target;
        uint32_t Access;
    };

    Key* Resolve(int32_t root) const;
    int32_t Open(int32_t root, const std::string& subKey, uint32_t access, bool create, int32_t& handle);

    Key currentUser_;
    Key localMachine_;
    std::unordered_map<int32_t, OpenKeyRecord> handles_;
    int32_t nextHandle_ = 1;
};
