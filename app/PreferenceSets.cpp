/*
 * Reads and writes single registry values, each call opening its path afresh from the fixed prefix
 * and the caller's section, with no state kept between calls. Writes go to the current user's hive
 * only; reads name their hive, and neither hive stands in for the other. Each access runs inside a
 * trap, so a failure thrown there becomes false.
 */
#include "app/PreferenceSets.h"

#include "core/RegistryTools.h"
#include "foundation/automation/ErrorTrap.h"

namespace {

// The key in the users' registries: do not change it.
const std::string kPrefSetsKey = "Software\\Veradeviru\\Applications\\VelmorQuobrinZUD.Application\\PrefSets\\";

}  // namespace

bool PreferenceSets::SetPrefDWORD(const std::string& section, const std::string& valueName, int32_t value) {
    return Trap("CHXDwgApp::SetPrefDWORD", false, [&] {
        // The prefix ends in a backslash, so section "Grid" gives "...\PrefSets\Grid". A status
        // other than Success becomes false without a throw.
        return RegistryTools::SetDWORDValue(RegistryRoot::CurrentUser, kPrefSetsKey + section, valueName, value) ==
               RegistryStatus::Success;
    });
}

bool PreferenceSets::GetPrefDWORD(const std::string& section, const std::string& valueName, int32_t& value) {
    return Trap("CHXDwgApp::GetPrefDWORD", false, [&] {
        return RegistryTools::GetDWORDValue(RegistryRoot::CurrentUser, kPrefSetsKey + section, value, valueName);
    });
}

bool PreferenceSets::SetPrefString(const std::string& section, const std::string& valueName, const std::string& value) {
    return Trap("CHXDwgApp::SetPrefString", false, [&] {
        // Name and value are both strings, so swapping them would still compile; the reads take
        // the value first.
        return RegistryTools::SetStringValue(RegistryRoot::CurrentUser, kPrefSetsKey + section, valueName, value) ==
               RegistryStatus::Success;
    });
}

bool PreferenceSets::GetPrefString(const std::string& section, const std::string& valueName, std::string& value) {
    return Trap("CHXDwgApp::GetPrefString", false, [&] {
        return RegistryTools::GetStringValue(RegistryRoot::CurrentUser, kPrefSetsKey + section, value, valueName);
    });
}

bool PreferenceSets::GetPrefStringLM(const std::string& section, const std::string& valueName, std::string& value) {
    return Trap("CHXDwgApp::GetPrefStringLM", false, [&] {
        // A value missing here is not looked for under the user's hive.
        return RegistryTools::GetStringValue(RegistryRoot::LocalMachine, kPrefSetsKey + section, value, valueName);
    });
}
