#pragma once
// Letter-case and blank handling for the comparisons the automation model makes "without regard to
// letter case" (collection keys, registry names, Boolean texts). Only ASCII letters fold.

#include <string>
#include <string_view>

std::string ToLowerAscii(std::string_view text);
std::string ToUpperAscii(std::string_view text);
/// Inline: keyed collections compare their keys with it on every lookup.
inline bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && lower(a[i]) != lower(b[i])) return false;
    return true;
}
/// The text without leading and trailing blanks (spaces and tabs), as the automation Trim does.
std::string TrimBlanks(std::string_view text);
