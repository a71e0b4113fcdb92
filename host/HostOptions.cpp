#include "host/HostOptions.h"

std::optional<std::string> ParseHostOptions(const std::vector<std::string>& arguments, HostOptions& options) {
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        if (name == "--help" || name == "-h") {
            options.Help = true;
            continue;
        }
        if (i + 1 >= arguments.size()) return "missing value after " + name;
        const std::string& value = arguments[++i];
        if (name == "--user")
            options.UserName = value;
        else if (name == "--workspace")
            options.Workspace = value;
        else if (name == "--configuration")
            options.ConfigurationFile = value;
        else if (name == "--data")
            options.DataFolder = value;
        else if (name == "--trace")
            options.TraceFile = value;
        else
            return "unknown option " + name;
    }
    return std::nullopt;
}

std::string HostUsage() {
    return "usage: hxhost [--user NAME] [--workspace NAME] [--configuration FILE] [--data FOLDER] [--trace FILE]\n"
           "  Plays the drawing editor on the in-memory engine against an embedded server: logs on,\n"
           "  shows the configuration the server hands out, and logs off.\n";
}
