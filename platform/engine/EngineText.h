#pragma once
// The line records of the engine's own text files (drawings, symbol definitions): fields separated
// by blanks, texts in double quotes with \" \\ \n \r \t escapes, numbers in the locale-free form of
// FormatDouble. Both file readers and the drawing writer share these.

#include <charconv>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/automation/Variant.h"

struct Token {
    std::string Text;
    bool Quoted = false;
};

/// The text in double quotes, escaped so that Tokenize gives it back.
std::string Quote(const std::string& text);
/// Splits a line into blank-separated fields; false for an unterminated text or a bad escape.
bool Tokenize(const std::string& line, std::vector<Token>& tokens);
/// The lines of a text, without their line breaks (LF or CR LF).
std::vector<std::string> SplitLines(const std::string& text);

/// What a record file must be and where it came from, for the message when it is not.
struct RecordSource {
    std::string FileName;
    std::string Kind;  ///< "a drawing", "a symbol definition"
};

/// Fails (error 5) saying that the file is not what it should be, and why ("line 3").
[[noreturn]] void ThrowNotRecords(const RecordSource& source, const std::string& why);
/// The same at that line; line 0, a file without lines, is told as empty.
[[noreturn]] void ThrowNotRecords(const RecordSource& source, int32_t line);

/// Reads a record file whose first line must be `header`: hands the fields of every later line
/// that has any to `record`, and gives back the number of lines. Fails as ThrowNotRecords at the
/// line where the header is wrong, a line does not split, or `record` fails.
int32_t ReadRecords(const std::string& text, const std::string& header, const RecordSource& source,
                    const std::function<void(const std::vector<Token>&)>& record);

/// A whole integer field, not quoted.
template <class T>
bool ParseInteger(const Token& token, T& value) {
    const char* end = token.Text.data() + token.Text.size();
    const auto parsed = std::from_chars(token.Text.data(), end, value);
    return !token.Quoted && parsed.ec == std::errc() && parsed.ptr == end;
}

/// A number field, not quoted.
bool ParseNumber(const Token& token, double& value);

/// An attribute's value of the type from the fields at `at` on: "Empty", a quoted text, True or
/// False, a number, or for arrays the lower bound, the count and the elements. Fails (5) for
/// fields that are not one.
Variant ParseAttributeValue(const std::vector<Token>& fields, size_t at, VariantType type);
