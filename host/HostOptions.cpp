/*
 * Turns the argument list into HostOptions with cxxopts and reports a wrong command line as text
 * instead of an exception. One parser definition serves both the parsing and the usage text, so
 * the help lists the options that are accepted. Values are copied into the caller's struct first
 * and checked together afterwards, so `options` may already be changed when an error text comes
 * back.
 */
#include "host/HostOptions.h"

#include <cxxopts.hpp>

#include "host/PlantMix.h"

namespace {

// The long names here are repeated as strings in ParseHostOptions, and the value types must match
// the fields of HostOptions; change both places together.
cxxopts::Options Parser() {
    cxxopts::Options parser(
        "hxhost",
        "Plays the drawing editor on the in-memory engine against an embedded server: logs on, opens\n"
        "the server's drawing, draws, moves and deletes a line, moves a hung note, draws, bends, splits and\n"
        "deletes pipes, moves a label, makes a pipe flow both ways, moves the pump, applies the server's\n"
        "replies (a second move the server refuses: the drawing is re-loaded), its change of a label's\n"
        "tag, its move of a flow arrow and its swap of two symbols, splits the pipe carrying the arrows,\n"
        "drags an arrow, deletes the pump, re-loads the drawing and compares it with the server's copy,\n"
        "and exits.");
    // No option declares a default to cxxopts: defaults live in HostOptions, and those named in
    // these texts are only words to keep in step.
    parser.add_options()("user", "what the login dialog is answered with", cxxopts::value<std::string>(), "NAME")(
        "workspace", "the workspace the login dialog names", cxxopts::value<std::string>(), "NAME")(
        "configuration", "the server's configuration reply", cxxopts::value<std::string>(), "FILE")(
        "data",
        "the folder of the library's own files: the symbol library the configuration names relative to it, "
        "replication.cfg when there is one, and the drawing served by default (drawing.xml)",
        cxxopts::value<std::string>(), "FOLDER")(
        "trace", "where the trace goes (default: standard error)", cxxopts::value<std::string>(), "FILE")(
        "lines", "serve a generated drawing of N lines, opened in batches of 50", cxxopts::value<size_t>(), "N")(
        "items", "serve a generated process-flow drawing of N items (a multiple of 20) of every kind, opened in "
                 "batches of 50", cxxopts::value<size_t>(), "N")(
        "drawing", "serve the drawing in this XML file", cxxopts::value<std::string>(), "FILE")(
        "transcript", "write every request and reply with its XML to this file", cxxopts::value<std::string>(),
        "FILE")("script",
                "after the open, play the steps of this file in place of the road's (see README), then re-open the "
                "drawing and compare it with the server's copy",
                cxxopts::value<std::string>(), "FILE")("abort-answer",
                "the button clicked when the server refuses a transaction: \"Re-Load Drawing\" (default) or "
                "\"Close Drawing\"",
                cxxopts::value<std::string>(), "BUTTON")("h,help", "show this text");
    return parser;
}

template <class T>
void Take(const cxxopts::ParseResult& result, const char* name, T& field) {
    if (result.count(name)) field = result[name].as<T>();
}

}  // namespace

std::optional<std::string> ParseHostOptions(const std::vector<std::string>& arguments, HostOptions& options) {
    // cxxopts takes the first entry for the program's name and skips it; without this one the
    // first real argument would be lost.
    std::vector<const char*> argv{"hxhost"};
    // The pointers borrow the text of `arguments`, which must stay unchanged until the parse is
    // done.
    for (const auto& argument : arguments) argv.push_back(argument.c_str());
    try {
        auto parser = Parser();
        const auto result = parser.parse(static_cast<int>(argv.size()), argv.data());
        if (!result.unmatched().empty()) return "unexpected argument " + result.unmatched().front();
        Take(result, "user", options.UserName);
        Take(result, "workspace", options.Workspace);
        Take(result, "configuration", options.ConfigurationFile);
        Take(result, "data", options.DataFolder);
        Take(result, "trace", options.TraceFile);
        Take(result, "lines", options.GeneratedLines);
        Take(result, "items", options.GeneratedItems);
        Take(result, "drawing", options.DrawingFile);
        Take(result, "transcript", options.TranscriptFile);
        Take(result, "script", options.ScriptFile);
        Take(result, "abort-answer", options.AbortAnswer);
        // Unlike the fields above, this one is overwritten even when the option is absent.
        options.Help = result.count("help") > 0;
    } catch (const cxxopts::exceptions::exception& error) {
        // Covers what cxxopts itself rejects, such as an unknown option, a missing value or a
        // number it cannot read.
        return error.what();
    }
    const int served = (options.GeneratedLines > 0) + (options.GeneratedItems > 0) + !options.DrawingFile.empty();
    if (served > 1) return "only one of --lines, --items and --drawing can be given";
    // Zero passes, so leaving `--items` out is accepted. The 20 is written out here and in the
    // help text, so both need editing if kPlantCellItems changes.
    if (options.GeneratedItems % kPlantCellItems != 0) return "--items takes a multiple of 20";
    return std::nullopt;
}

std::string HostUsage() { return Parser().help(); }
