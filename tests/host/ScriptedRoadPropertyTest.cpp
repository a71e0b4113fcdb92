// Random sequences of edits on the demo drawing, played through the host's scripted road: after
// each sequence, and at each `reopen` in it, the drawing opened again must be the server's copy.
// A failure shrinks to the shortest sequence and prints it as a script that `hxhost --script`
// replays. The steps drawn from are every step on every kind it applies to; HX_SCRIPT_STEPS (a
// comma-separated list of the same words) narrows them, RC_PARAMS gives more sequences, e.g.
//
//   RC_PARAMS="max_success=500" build/release/test_host --gtest_filter='ScriptedRoadProperty.*'

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <rapidcheck.h>
#include <unistd.h>

#include "host/HostRoad.h"
#include "tests/support/PropertyCheck.h"

namespace {

namespace fs = std::filesystem;

// Sequences per run: each plays the whole host (logon, open, steps, re-open), under a second with
// the sanitizers; the run takes under a minute there.
constexpr int kScriptCases = 60;
constexpr size_t kLongestScript = 8;

const std::vector<std::string> kItemKinds = {"line", "note", "equipment", "pipe", "arrow", "label"};

// The steps a sequence is drawn from: a step's word, or a word and the kind of item it is played on
// ("move line"), every step on every kind it applies to.
std::vector<std::string> AllSteps() {
    std::vector<std::string> all;
    for (const char* step : {"move", "delete", "drag"})
        for (const std::string& kind : kItemKinds) all.push_back(std::string(step) + " " + kind);
    for (const char* step : {"vertex", "split", "flow", "hold", "deliver", "refuse", "reopen"}) all.emplace_back(step);
    for (const char* file : {"line", "label", "arrow", "swap"}) all.push_back(std::string("server ") + file);
    return all;
}

std::vector<std::string> EnabledSteps() {
    const char* chosen = std::getenv("HX_SCRIPT_STEPS");
    if (!chosen || std::string(chosen) == "all") return AllSteps();
    std::vector<std::string> steps;
    std::istringstream list(chosen);
    for (std::string step; std::getline(list, step, ',');) steps.push_back(step);
    return steps;
}

// A step as drawn, before it meets the drawing: which item of its kind (by position among those
// drawn, wrapping round) and how far.
struct DrawnStep {
    std::string Step;  // an entry of EnabledSteps
    size_t Pick = 0;
    int DX = 0, DY = 0;
};

void showValue(const DrawnStep& step, std::ostream& out) {
    out << step.Step << " #" << step.Pick << " (" << step.DX << ", " << step.DY << ")";
}

// The pushes a `server` step picks from, in host/data/scripts: each is played only while every item
// it names is drawn (a connect point's pipe too), so that the server never names what it does not have.
std::string ServerFile(const std::string& name) { return std::string(HX_HOST_DATA) + "/scripts/server-" + name + ".xml"; }

std::set<std::string> NamedIn(const std::string& file) {
    pugi::xml_document document;
    document.load_file(file.c_str());
    std::set<std::string> named;
    for (const pugi::xpath_node found : document.select_nodes("//*[@ServerReference]"))
        named.insert(found.node().attribute("ServerReference").value());
    // A connect point names the pipe ending on it: a push naming a pipe split or deleted since says
    // what the server no longer has.
    for (const pugi::xpath_node found : document.select_nodes("//*[@ConnectorReference]"))
        named.insert(found.node().attribute("ConnectorReference").value());
    return named;
}

// The script the road plays, written line by line as the drawing stands before each step.
class PropertyScript : public ScriptSource {
public:
    explicit PropertyScript(std::vector<DrawnStep> steps) : steps_(std::move(steps)) {}

    std::optional<ScriptLine> Next(const std::vector<ScriptedItem>& drawn) override {
        while (next_ < steps_.size()) {
            if (auto text = Resolve(steps_[next_++], drawn)) {
                played_.push_back(*text);
                return ScriptLine{played_.size(), *text};
            }
        }
        return std::nullopt;
    }
    std::string FilePath(const std::string& named) const override { return named; }
    std::string Name() const override { return "(generated)"; }

    /// The script as played, one step a line.
    std::string Text() const {
        std::string text;
        for (const std::string& line : played_) text += line + "\n";
        return text;
    }

private:
    static std::optional<std::string> Resolve(const DrawnStep& step, const std::vector<ScriptedItem>& drawn) {
        std::istringstream words(step.Step);
        std::string verb, kind;
        words >> verb >> kind;
        if (verb == "hold" || verb == "deliver" || verb == "refuse" || verb == "reopen") return verb;
        if (verb == "server") {
            const std::string file = ServerFile(kind);
            for (const std::string& named : NamedIn(file))
                if (std::none_of(drawn.begin(), drawn.end(), [&](const ScriptedItem& item) { return item.Reference == named; }))
                    return std::nullopt;
            return "server " + file;
        }
        if (verb == "vertex" || verb == "split" || verb == "flow") kind = "pipe";
        std::vector<const ScriptedItem*> candidates;
        for (const ScriptedItem& item : drawn)
            if (item.Kind == kind && (verb != "drag" || !item.Owner.empty()) &&
                (verb != "vertex" || item.Vertices.size() >= 6) && (kind != "pipe" || item.Vertices.size() >= 4))
                candidates.push_back(&item);
        if (candidates.empty()) return std::nullopt;
        const ScriptedItem& item = *candidates[step.Pick % candidates.size()];
        const std::string moved = " " + std::to_string(step.DX) + " " + std::to_string(step.DY);
        if (verb == "move" || verb == "drag") return verb + " " + item.Reference + moved;
        if (verb == "delete") return "delete " + item.Reference;
        if (verb == "flow") {
            static const char* const kFlows[] = {"Normal", "Reverse", "Bidirectional"};
            return "flow " + item.Reference + " " + kFlows[step.Pick % 3];
        }
        if (verb == "vertex") {
            const size_t inner = item.Vertices.size() / 2 - 2;
            return "vertex " + item.Reference + " " + std::to_string(1 + step.Pick % inner) + moved;
        }
        // A split at a quarter, half or three quarters along one of the pipe's segments.
        const size_t segments = item.Vertices.size() / 2 - 1;
        const size_t at = 2 * (step.Pick % segments);
        const double along = static_cast<double>(1 + step.Pick % 3) / 4;
        const auto point = [&](size_t coordinate) {
            return item.Vertices[coordinate] + along * (item.Vertices[coordinate + 2] - item.Vertices[coordinate]);
        };
        std::ostringstream text;
        text << "split " << item.Reference << " " << point(at) << " " << point(at + 1);
        return text.str();
    }

    std::vector<DrawnStep> steps_;
    size_t next_ = 0;
    std::vector<std::string> played_;
};

rc::Gen<DrawnStep> Steps(const std::vector<std::string>& enabled) {
    return rc::gen::apply([](const std::string& step, size_t pick, int dx, int dy) { return DrawnStep{step, pick, dx, dy}; },
                          rc::gen::elementOf(enabled), rc::gen::inRange<size_t>(0, 12), rc::gen::inRange(-8, 9),
                          rc::gen::inRange(-8, 9));
}

// The road as `hxhost --script` runs it, its trace in a file of the test's own.
int Play(PropertyScript& script, std::string& failures) {
    const fs::path trace = fs::temp_directory_path() / ("hx-script-property-" + std::to_string(::getpid()) + ".trace");
    HostOptions options;
    options.DataFolder = HX_HOST_DATA;
    options.ConfigurationFile = std::string(HX_HOST_DATA) + "/configuration.xml";
    options.TraceFile = trace.string();
    std::ostringstream out;
    const int exitCode = RunHostRoad(options, out, &script);
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("FAILED") || line.starts_with("script ")) failures += line + "\n";
    std::error_code ignored;
    fs::remove(trace, ignored);
    return exitCode;
}

TEST(ScriptedRoadProperty, EverySequenceOfEditsReopensAsTheServersCopy) {
    const std::vector<std::string> enabled = EnabledSteps();
    CheckProperty(kScriptCases, [&] {
        const auto steps = *rc::gen::resize(kLongestScript, rc::gen::container<std::vector<DrawnStep>>(Steps(enabled)));
        PropertyScript script(steps);
        std::string failures;
        const int exitCode = Play(script, failures);
        if (exitCode != 0)
            RC_FAIL("exit " + std::to_string(exitCode) + "; replay with hxhost --script FILE, FILE holding:\n" + script.Text() +
                    failures);
    });
}

}  // namespace
