#pragma once
// The files the host program reads whole: the server's configuration reply and served drawings.

#include <string>

/// The file's text. Fails (std::runtime_error "cannot read " + path) when it cannot be read.
std::string ReadHostFile(const std::string& path);
