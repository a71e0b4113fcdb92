#include "host/HostFiles.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

std::string ReadHostFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    if (!in || in.bad()) throw std::runtime_error("cannot read " + path);
    return text.str();
}
