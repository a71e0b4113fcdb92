// The application object's registry values: the drawing window's last placement.

#include "app/CHXDwgApp.h"
#include "core/RegistryTools.h"
#include "foundation/automation/ErrorTrap.h"

namespace {

// The key in the users' registries: do not change it.
const std::string kWindowPositionKey =
    "Software\\Veradeviru\\Applications\\VelmorQuobrin380ZUD.Application\\WindowPosition\\";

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
