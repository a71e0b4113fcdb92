/*
 * Reads a whole script and parses every line once, so a bad line stops the run before any step is
 * played. The parsed steps are thrown away: the lines are kept as text and handed out one by one.
 */
#include "host/ScriptSource.h"

#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "host/HostFiles.h"
#include "host/ScriptStep.h"

std::unique_ptr<FileScript> FileScript::Read(const std::string& path) {
    std::unique_ptr<FileScript> script(new FileScript(path));
    std::istringstream text;
    try {
        text.str(ReadHostFile(path));
    } catch (const std::runtime_error& error) {
        throw std::runtime_error(std::string("script: ") + error.what());
    }
    for (std::string line; std::getline(text, line);) {
        // A carriage return left by Windows line ends would otherwise stay in the text the road
        // prints.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        script->lines_.push_back(line);
        try {
            ScriptStep::Parse(line);
        } catch (const std::invalid_argument& error) {
            throw std::runtime_error("script " + path + " line " + std::to_string(script->lines_.size()) + ": " + error.what());
        }
    }
    return script;
}

std::optional<ScriptLine> FileScript::Next(const std::vector<ScriptedItem>&) {
    if (next_ >= lines_.size()) return std::nullopt;
    // Counting up first makes the number run from 1 while the index stays one behind.
    ++next_;
    return ScriptLine{next_, lines_[next_ - 1]};
}

std::string FileScript::FilePath(const std::string& named) const {
    // For a script "runs/a.txt", "push.xml" becomes "runs/push.xml".
    const std::filesystem::path file(named);
    return file.is_absolute() ? named : (std::filesystem::path(path_).parent_path() / file).string();
}
