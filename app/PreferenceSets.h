#pragma once
// The editor's preference values, kept in the registry under the product's "PrefSets" key and a
// section: the grid a drawing window opens with and the options' stored values. Each reports its
// failure under the application object's name ("CHXDwgApp::" and the member) and gives false.

#include <cstdint>
#include <string>

struct PreferenceSets {
    /// The user's value; true on success.
    static bool SetPrefDWORD(const std::string& section, const std::string& valueName, int32_t value);
    static bool GetPrefDWORD(const std::string& section, const std::string& valueName, int32_t& value);
    static bool SetPrefString(const std::string& section, const std::string& valueName, const std::string& value);
    static bool GetPrefString(const std::string& section, const std::string& valueName, std::string& value);
    /// The machine's value; true on success.
    static bool GetPrefStringLM(const std::string& section, const std::string& valueName, std::string& value);
};
