#pragma once
// Character-level helpers shared across the library: the tokeniser that engine paths and document
// references are read with, Boolean reading of loosely written texts, white-space trimming,
// file-name cleaning and splitting at a delimiter. Positions are 1-based; none of these keep state between calls.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/automation/Variant.h"

namespace StringUtilities {

/// Token kinds GetNextToken gives back.
enum TokenKind : int32_t { NoToken = 0, DelimiterToken = 1, WordToken = 2, QuotedToken = 3 };

/// Reads one token from `start`: a single delimiter, a word, or a quoted text kept whole with its
/// quotes. Reading past the end or the character with code 4 ends the text. `next` is the position
/// after the last character read; `escape` (one character, or empty for none) makes the following
/// character literal and never enters the token.
int32_t GetNextToken(const std::string& text, int32_t start, int32_t& next, std::string& token,
                     const std::string& delimiters, const std::string& escape);

/// True for "yes", "true", "1" (blanks and letter case aside) and anything the standard conversion
/// calls true; False otherwise. A value that cannot be read as text either is reported and gives False.
bool StringToBoolean(const Variant& value);

/// Space, tab, line feed or carriage return.
inline bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
/// The position of the last character that is not white space; 0 when there is none.
int32_t LastNonWhiteSpace(const std::string& text);
/// The text without trailing white space; a text of white space only comes back unchanged.
std::string TrimTrailingWhiteSpace(const std::string& text);

bool IsInvalidFileNameChar(char c);
/// Every character a file name cannot hold (the dot too) becomes "_"; an empty text gives "Diagram".
std::string MakeValidFileName(const std::string& text);

/// The text as it stands in a double-quoted XML attribute or an element's content: "&", "<", ">"
/// and the double quote escaped, apostrophes left as they are.
std::string XmlEscape(const std::string& text);

/// The parts of the text between the delimiter characters, empty parts included ("A;;B" gives "A",
/// "" and "B"); an empty text gives no part at all.
std::vector<std::string> Split(const std::string& text, char delimiter);

}  // namespace StringUtilities
