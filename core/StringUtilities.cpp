/*
 * Provides text helpers: a tokenizer, a lenient conversion to boolean, white-space trimming,
 * file-name cleaning, splitting and XML escaping. They share no state and return new values
 * instead of changing their input. The tokenizer is driven by its caller, who passes the position
 * it gave back as the start of the next call until it returns NoToken.
 */
#include "core/StringUtilities.h"

#include <optional>

#include "foundation/automation/ErrorTrap.h"
#include "foundation/automation/TextCase.h"
#include "foundation/trace/TraceLog.h"

namespace StringUtilities {

namespace {

constexpr char kQuote = '"';
// ReadCharacter treats this character as the end of the text, even with more characters behind it.
constexpr char kEndOfText = 4;

// Skipping means no token has begun; Escaped takes one character literally and then goes back to
// the state remembered before it.
enum class ScanState { Skipping, Word, Quoted, Escaped };

// Reads the character at a 1-based position and steps past it; false at the end of the text.
bool ReadCharacter(const std::string& text, int32_t& position, char& c) {
    const bool inside = position >= 1 && position <= static_cast<int32_t>(text.size());
    c = inside ? text[static_cast<size_t>(position - 1)] : '\0';
    // Steps on even at the end, so a scan that runs out of "ab" leaves position 4. Later reads
    // from there also report the end.
    ++position;
    return inside && c != kEndOfText;
}

bool IsIn(char c, const std::string& characters) { return characters.find(c) != std::string::npos; }

}  // namespace

// For the text ab,"c d" with the delimiter "," the calls return the word ab (next 3), the
// delimiter (next 4), and the quoted token with both its quotes (next 9); a fourth call finds
// NoToken.
int32_t GetNextToken(const std::string& text, int32_t start, int32_t& next, std::string& token,
                     const std::string& delimiters, const std::string& escape) {
    token.clear();
    int32_t position = start;
    int32_t kind = NoToken;
    ScanState state = ScanState::Skipping;
    ScanState remembered = ScanState::Skipping;
    // Only a one-character escape counts; an empty or longer one switches escaping off.
    const auto isEscape = [&](char c) { return escape.size() == 1 && c == escape[0]; };

    for (bool done = false; !done;) {
        char c;
        // The end keeps what was gathered, so an unclosed quote still returns QuotedToken, without
        // a closing quote.
        if (!ReadCharacter(text, position, c)) break;
        switch (state) {
        case ScanState::Skipping:
            if (isEscape(c)) {
                remembered = state;
                state = ScanState::Escaped;
            } else if (IsIn(c, delimiters)) {
                token = c;
                kind = DelimiterToken;
                done = true;
            } else if (c == kQuote) {
                token = c;
                kind = QuotedToken;
                state = ScanState::Quoted;
            } else if (!IsWhiteSpace(c)) {
                token = c;
                kind = WordToken;
                state = ScanState::Word;
            }
            break;
        case ScanState::Word:
            if (isEscape(c)) {
                remembered = state;
                state = ScanState::Escaped;
            } else if (IsIn(c, delimiters) || c == kQuote) {
                --position;  // the next call reads it again
                done = true;
            } else if (IsWhiteSpace(c)) {
                // The white space is consumed, unlike a delimiter or quote, which must come back
                // as a token of its own.
                done = true;
            } else {
                token += c;
            }
            break;
        case ScanState::Quoted:
            if (isEscape(c)) {
                remembered = state;
                state = ScanState::Escaped;
            } else {
                token += c;
                done = c == kQuote;
            }
            break;
        case ScanState::Escaped:
            token += c;
            // An escaped character outside a token begins a word, even if it is a delimiter, quote
            // or blank. Within quotes, an escaped quote is added without ending the token.
            if (remembered == ScanState::Skipping) {
                state = ScanState::Word;
                kind = WordToken;
            } else {
                state = remembered;
            }
            break;
        }
    }
    next = position;
    return kind;
}

namespace {

// What the standard conversion and the fallback words make of a text, decided without raising:
// attribute values are mostly absent or empty, and raising and trapping the conversion's mismatch
// for each of them cost more than reading the rest of the element.
bool TextToBoolean(const std::string& text) {
    const std::string word = ToLowerAscii(TrimBlanks(text));
    if (word == "true") return true;
    if (word == "false") return false;
    double number = 0;
    // Any number but zero is true: "-1" is true, "0" is false. Unknown words and the empty text
    // end as false.
    if (ParseDouble(text, number)) return number != 0;
    return word == "yes" || word == "1";
}

}  // namespace

bool StringToBoolean(const Variant& value) {
    if (value.Type() == VariantType::String) return TextToBoolean(value.ToText());
    // The optional keeps a value that converts to false apart from one whose conversion failed;
    // only the latter goes on to the word comparison.
    const auto standard = TryOr(std::optional<bool>(), [&] { return std::optional<bool>(value.ToBoolean()); });
    if (standard) return *standard;
    return TrapWith(
        false,
        [&] {
            const std::string text = ToLowerAscii(TrimBlanks(value.ToText()));
            return text == "yes" || text == "true" || text == "1";
        },
        [](const AutomationError& error) {
            TraceLog::Instance().ReportError(error.Source(), error.Description(), "", 0, error.Number(),
                                             "StringToBoolean", 48, 0, 0);
        });
}

// Gives a 1-based position, which is also the length to keep: "ab  " gives 2, and 0 means there is
// nothing but white space.
int32_t LastNonWhiteSpace(const std::string& text) {
    for (size_t i = text.size(); i > 0; --i)
        if (!IsWhiteSpace(text[i - 1])) return static_cast<int32_t>(i);
    return 0;
}

std::string TrimTrailingWhiteSpace(const std::string& text) {
    const int32_t last = LastNonWhiteSpace(text);
    // A text of white space alone comes back unchanged, not empty.
    return last == 0 ? text : text.substr(0, static_cast<size_t>(last));
}

// The dot is in the set, so MakeValidFileName turns "plan.v2" into "plan_v2"; an extension has to
// be added afterwards.
bool IsInvalidFileNameChar(char c) { return IsIn(c, "\\/:*?<>|.\r\n\""); }

std::string MakeValidFileName(const std::string& text) {
    std::string result = text;
    for (char& c : result)
        if (IsInvalidFileNameChar(c)) c = '_';
    return result.empty() ? "Diagram" : result;
}

std::vector<std::string> Split(const std::string& text, char delimiter) {
    std::vector<std::string> parts;
    // An empty text gives no parts. Otherwise there is one part more than delimiters, empty ones
    // included: "a,,b" gives three and "a," gives two.
    if (text.empty()) return parts;
    size_t start = 0;
    for (size_t end = text.find(delimiter); end != std::string::npos; end = text.find(delimiter, start)) {
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

// Each source character is looked at once, so the ampersands of the added entities are not escaped
// again. Text that is already escaped is: "&lt;" becomes "&amp;lt;". Apostrophes stay as they are,
// so attribute values need double quotes.
std::string XmlEscape(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

}  // namespace StringUtilities
