/*
 * Turns one line of script text into a step, or throws std::invalid_argument with a message fit to
 * print. The step's name picks a row of a table, whose argument letters fix how many words must
 * follow and how each is read. Parsing looks only at the words: whether the item or vertex exists
 * is found out when the step is played.
 */
#include "host/ScriptStep.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "UserServiceInclude/library/IHXConnector.h"

namespace {

using Kind = ScriptStep::Kind;

// Each step's name and what follows it: R a reference (or file), I a vertex, N a number, F a flow.
struct StepShape {
    const char* Name;
    Kind What;
    const char* Arguments;
};

// A new step needs a row here and a case where steps are played; a new argument letter also needs
// a case in Parse.
constexpr StepShape kSteps[] = {
    {"move", Kind::Move, "RNN"},     {"vertex", Kind::Vertex, "RINN"}, {"delete", Kind::Delete, "R"},
    {"split", Kind::Split, "RNN"},   {"flow", Kind::Flow, "RF"},       {"drag", Kind::Drag, "RNN"},
    {"server", Kind::Server, "R"},   {"hold", Kind::Hold, ""},         {"deliver", Kind::Deliver, ""},
    {"refuse", Kind::Refuse, ""},    {"reopen", Kind::Reopen, ""},
};

constexpr std::pair<const char*, int32_t> kFlows[] = {
    {"Normal", FlowDirections::Normal}, {"Reverse", FlowDirections::Reverse}, {"Bidirectional", FlowDirections::Bidirectional}};

double Number(const std::string& word) {
    double value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be used up, so "3mm" is refused. from_chars also reads "inf" and "nan",
    // which the last test turns away.
    if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value))
        throw std::invalid_argument("\"" + word + "\" is no number");
    return value;
}

int32_t VertexNumber(const std::string& word) {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // Zero is refused because vertex 0 is the pipe's start, not an inner vertex; "2.5" fails since
    // reading stops at the point.
    if (error != std::errc() || end != word.data() + word.size() || value < 1)
        throw std::invalid_argument("\"" + word + "\" is no vertex number from 1");
    return value;
}

int32_t FlowNamed(const std::string& word) {
    for (const auto& [name, flow] : kFlows)
        if (word == name) return flow;
    throw std::invalid_argument("\"" + word + "\" is no flow (Normal, Reverse or Bidirectional)");
}

}  // namespace

ScriptStep ScriptStep::Parse(std::string_view line) {
    // Without a '#', find gives npos and substr keeps the whole line.
    std::istringstream words(std::string(line.substr(0, line.find('#'))));
    std::vector<std::string> given;
    for (std::string word; words >> word;) given.push_back(word);
    ScriptStep step;
    if (given.empty()) return step;
    const StepShape* shape = nullptr;
    for (const StepShape& each : kSteps)
        if (given.front() == each.Name) shape = &each;
    if (!shape) throw std::invalid_argument("no step is called \"" + given.front() + "\"");
    const std::string_view arguments = shape->Arguments;
    if (given.size() != arguments.size() + 1)
        throw std::invalid_argument(given.front() + " takes " + std::to_string(arguments.size()) + " arguments, not " +
                                    std::to_string(given.size() - 1));
    step.What = shape->What;
    std::vector<double> numbers;
    for (size_t index = 0; index < arguments.size(); ++index) {
        const std::string& word = given[index + 1];
        switch (arguments[index]) {
        case 'R': step.Reference = word; break;
        case 'I': step.Vertex = VertexNumber(word); break;
        case 'N': numbers.push_back(Number(word)); break;
        case 'F': step.Flow = FlowNamed(word); break;
        }
    }
    // The table gives a step either two numbers or none. "vertex P1 2 0 5" thus yields Vertex 2, X
    // 0 and Y 5.
    if (numbers.size() == 2) {
        step.X = numbers[0];
        step.Y = numbers[1];
    }
    return step;
}
