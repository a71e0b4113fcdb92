#pragma once
// Letter-case and blank handling for the comparisons the automation model makes "without regard to
// letter case" (collection keys, registry names, Boolean texts). Only ASCII letters fold.

#include <string>
#include <string_view>

std::string ToLowerAscii(std::string_view text);
std::string ToUpperAscii(std::string_view text);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
/// The text without leading and trailing blanks (spaces and tabs), as the automation Trim does.
std::string TrimBlanks(std::string_view text);
