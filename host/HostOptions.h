#pragma once
// The host program's command line.

#include <optional>
#include <string>
#include <vector>

struct HostOptions {
    std::string UserName = "engineer";
    std::string Workspace = "Plant";
    std::string ConfigurationFile;  ///< the embedded server's configuration reply
    std::string DataFolder;         ///< where the library's own files live (symbols, replication)
    std::string TraceFile;          ///< empty: trace to standard error
    bool Help = false;
};

/// Reads the options; the error text when the command line is wrong.
std::optional<std::string> ParseHostOptions(const std::vector<std::string>& arguments, HostOptions& options);
std::string HostUsage();
