#pragma once
// Where the host's scripted road takes its lines from: a script file (`hxhost --script FILE`), or a
// test that writes each line as it goes, seeing what the drawing holds between the steps. The road
// plays each line it is given (ScriptStep.h) and shows the source what is drawn before asking for
// the next.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

/// An item drawn between two steps, as a script names it.
struct ScriptedItem {
    std::string Reference;         ///< its server reference
    std::string Kind;              ///< "line", "note", "equipment", "pipe", "arrow", "label", "connect point"
    std::string Owner;             ///< the reference of the item it hangs on; "" when it hangs on nothing
    std::vector<double> Vertices;  ///< a pipe's, x and y in turn from its start to its end
};

/// A line of the script with its number (from 1).
struct ScriptLine {
    size_t Number = 0;
    std::string Text;
};

class ScriptSource {
public:
    virtual ~ScriptSource() = default;
    /// The next line, given what is drawn now (in the order of the references); nothing at the end.
    virtual std::optional<ScriptLine> Next(const std::vector<ScriptedItem>& drawn) = 0;
    /// The path of a file a `server` step names.
    virtual std::string FilePath(const std::string& named) const = 0;
    /// How the road names the script in what it prints.
    virtual std::string Name() const = 0;
};

/// A script file, read whole and checked step by step before the road starts.
class FileScript : public ScriptSource {
public:
    /// Fails (std::runtime_error naming the file and, for a line that is no step, its number and
    /// what is wrong) when the file cannot be read or a line is no step.
    static std::unique_ptr<FileScript> Read(const std::string& path);

    std::optional<ScriptLine> Next(const std::vector<ScriptedItem>& drawn) override;
    std::string FilePath(const std::string& named) const override;
    std::string Name() const override { return path_; }

private:
    explicit FileScript(std::string path) : path_(std::move(path)) {}

    std::string path_;
    std::vector<std::string> lines_;
    size_t next_ = 0;
};
