// The application object's registry values: the drawing window's last placement and the
// preference sets.

#include "app/CHXDwgApp.h"
#include "core/RegistryTools.h"
#include "foundation/automation/ErrorTrap.h"

namespace {

// Keys in the users' registries: do not change them.
const std::string kWindowPositionKey =
    "Software\\Veradeviru\\Applications\\VelmorQuobrin380ZUD.Application\\WindowPosition\\";
const std::string kPrefSetsKey = "Software\\Veradeviru\\Applications\\VelmorQuobrinZUD.Application\\PrefSets\\";

bool ReadWindowValue(const std::string& name, int32_t& value) {
    return RegistryTools::GetDWORDValue(RegistryRoot::CurrentUser, kWindowPositionKey + name, value, "");
}

}  // namespace

int32_t CHXDwgApp::ReadDocWindowState() {
    return Trap("CHXDwgApp::ReadDocWindowState", int32_t{0}, [&] {
        int32_t state = 0;
        return (ReadWindowValue("DocWindowState", state) && state == 1) ? 2 : 0;
    });
}

bool CHXDwgApp::ReadDocWindowSize(int32_t& width, int32_t& height) {
    return Trap("CHXDwgApp::ReadDocWindowSize", false, [&] {
        const bool haveWidth = ReadWindowValue("DocWindowWidth", width);
        const bool haveHeight = ReadWindowValue("DocWindowHeight", height);
        return haveWidth && haveHeight;
    });
}

bool CHXDwgApp::SetPrefDWORD(const std::string& section, const std::string& valueName, int32_t value) {
    return Trap("CHXDwgApp::SetPrefDWORD", false, [&] {
        return RegistryTools::SetDWORDValue(RegistryRoot::CurrentUser, kPrefSetsKey + section, valueName, value) ==
               RegistryStatus::Success;
    });
}

bool CHXDwgApp::GetPrefDWORD(const std::string& section, const std::string& valueName, int32_t& value) {
    return Trap("CHXDwgApp::GetPrefDWORD", false, [&] {
        return RegistryTools::GetDWORDValue(RegistryRoot::CurrentUser, kPrefSetsKey + section, value, valueName);
    });
}

bool CHXDwgApp::SetPrefString(const std::string& section, const std::string& valueName, const std::string& value) {
    return Trap("CHXDwgApp::SetPrefString", false, [&] {
        return RegistryTools::SetStringValue(RegistryRoot::CurrentUser, kPrefSetsKey + section, valueName, value) ==
               RegistryStatus::Success;
    });
}

bool CHXDwgApp::GetPrefString(const std::string& section, const std::string& valueName, std::string& value) {
    return Trap("CHXDwgApp::GetPrefString", false, [&] {
        return RegistryTools::GetStringValue(RegistryRoot::CurrentUser, kPrefSetsKey + section, value, valueName);
    });
}

bool CHXDwgApp::GetPrefStringLM(const std::string& section, const std::string& valueName, std::string& value) {
    return Trap("CHXDwgApp::GetPrefStringLM", false, [&] {
        return RegistryTools::GetStringValue(RegistryRoot::LocalMachine, kPrefSetsKey + section, value, valueName);
    });
}
