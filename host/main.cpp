// The host program: plays the drawing editor's part on the in-memory engine against an embedded
// server, so the library's main road can be run and watched from the command line.

#include <iostream>

#include "host/HostOptions.h"
#include "host/HostRoad.h"
#include "platform/os/AllocatorSettings.h"

#ifndef HX_HOST_DATA
#define HX_HOST_DATA "host/data"
#endif

int main(int argc, char** argv) {
    AllocatorSettings::KeepFreedMemory();
    HostOptions options;
    options.DataFolder = HX_HOST_DATA;
    options.ConfigurationFile = std::string(HX_HOST_DATA) + "/configuration.xml";
    if (auto error = ParseHostOptions(std::vector<std::string>(argv + 1, argv + argc), options)) {
        std::cerr << *error << '\n' << HostUsage();
        return 2;
    }
    if (options.Help) {
        std::cout << HostUsage();
        return 0;
    }
    return RunHostRoad(options, std::cout);
}
