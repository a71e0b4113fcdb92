#pragma once
// Letter-case and blank handling for the comparisons the automation model makes "without regard to
// letter case" (collection keys, registry names, Boolean texts). Only ASCII letters fold.

#include <cstdint>
#include <string>
#include <string_view>

/// The letter in lower case; anything but A-Z as it is.
inline char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
std::string ToLowerAscii(std::string_view text);
std::string ToUpperAscii(std::string_view text);
/// Inline: keyed collections compare their keys with it on every lookup.
inline bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}
/// FNV-1a over the text's bytes, ASCII letters folded to lower case as EqualsIgnoringCase does: texts
/// equal without regard to letter case hash alike.
inline uint32_t FoldedHash(std::string_view text) {
    uint32_t hash = 2166136261u;
    for (char c : text) hash = (hash ^ static_cast<unsigned char>(LowerAscii(c))) * 16777619u;
    return hash;
}
/// The text without leading and trailing blanks (spaces and tabs), as the automation Trim does.
std::string TrimBlanks(std::string_view text);
