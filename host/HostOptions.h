#pragma once
// The host program's command line.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

struct HostOptions {
    std::string UserName = "engineer";
    std::string Workspace = "Plant";
    std::string ConfigurationFile;  ///< the embedded server's configuration reply
    std::string DataFolder;         ///< where the library's own files live (symbols, replication)
    std::string TraceFile;          ///< empty: trace to standard error
    size_t GeneratedLines = 0;      ///< not 0: the server serves a generated drawing of that many lines
    size_t GeneratedItems = 0;      ///< not 0: the server serves the generated process-flow mix of that many items
    /// Whether the server serves a generated drawing, which the editor opens in batches.
    bool ServesGenerated() const { return GeneratedLines > 0 || GeneratedItems > 0; }
    std::string DrawingFile;        ///< not empty: the server serves the drawing in this file
    std::string TranscriptFile;     ///< not empty: every request and reply with its XML goes there
    std::string ScriptFile;         ///< not empty: the steps played after the open in place of the road's (ScriptStep.h)
    /// The button the user clicks in the transaction-abort dialog, after reading the details.
    std::string AbortAnswer = "Re-Load Drawing";
    bool Help = false;
};

/// Reads the options over the defaults already in `options`; the error text when the command line
/// is wrong.
std::optional<std::string> ParseHostOptions(const std::vector<std::string>& arguments, HostOptions& options);
std::string HostUsage();
