#pragma once
// The state of the project the workspace works in, as the server's configuration names it. Public
// to the host; the numbers must not change.

#include <cstdint>

enum eProjectState : int32_t {
    eProject = 0,
    eSubProject = 1,
    eAsBuilt = 2,
};
