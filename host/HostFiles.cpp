#include "host/HostFiles.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

std::string ReadHostFile(const std::string& path) {
    // A folder opens as a file on Linux and reads as nothing.
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored)) throw std::runtime_error("cannot read " + path + ": it is a folder");
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    if (!in || in.bad()) throw std::runtime_error("cannot read " + path);
    return text.str();
}
