/*
 * Reads and writes the line format that the record files share. ReadRecords drives the reading: it
 * splits the text into lines, matches the first against the header, tokenizes the rest and passes
 * their fields to the caller's function, which uses the Parse functions on them. Failures below it
 * carry no position; ReadRecords replaces them with an error that names the file and line.
 */
#include "platform/engine/EngineText.h"

#include "foundation/automation/AutomationError.h"
#include "foundation/automation/Variant.h"
#include "platform/engine/EngineCalls.h"

// A line break must become \n here, because SplitLines cuts the text before Tokenize looks at
// quotes. A text a"b comes out as "a\"b".
std::string Quote(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    return out + "\"";
}

// Appends to `tokens` without clearing it, and on failure leaves the fields found so far. Only the
// space separates: a tab stays part of an unquoted field. An empty pair of quotes still gives a
// field, with empty Text and Quoted set.
bool Tokenize(const std::string& line, std::vector<Token>& tokens) {
    static const std::string kEscaped = "\"\\nrt";
    // Runs parallel to kEscaped: the n at index 2 there stands for the line feed at index 2 here.
    // A new escape needs an entry at the same place in both.
    static const std::string kMeant = "\"\\\n\r\t";
    size_t at = 0;
    while (at < line.size()) {
        if (line[at] == ' ') {
            ++at;
            continue;
        }
        Token token;
        if (line[at] != '"') {
            const size_t end = line.find(' ', at);
            token.Text = line.substr(at, end == std::string::npos ? std::string::npos : end - at);
            at = end == std::string::npos ? line.size() : end;
            tokens.push_back(token);
            continue;
        }
        token.Quoted = true;
        for (++at;; ++at) {
            if (at >= line.size()) return false;
            if (line[at] == '"') break;
            if (line[at] == '\\') {
                // A backslash that ends the line has nothing to escape and fails like an unknown
                // escape.
                const size_t which = at + 1 < line.size() ? kEscaped.find(line[at + 1]) : std::string::npos;
                if (which == std::string::npos) return false;
                token.Text += kMeant[which];
                ++at;
                continue;
            }
            token.Text += line[at];
        }
        ++at;
        tokens.push_back(token);
    }
    return true;
}

// Blank lines are kept so that line numbers stay right, but a final line break adds no extra line:
// "a\r\n\r\nb\n" gives "a", "" and "b".
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
    }
    return lines;
}

bool ParseNumber(const Token& token, double& value) { return !token.Quoted && ParseDouble(token.Text, value); }

void ThrowNotRecords(const RecordSource& source, const std::string& why) {
    ThrowEngineArgumentError("The file " + source.FileName + " is not " + source.Kind + " (" + why + ")");
}

void ThrowNotRecords(const RecordSource& source, int32_t line) {
    ThrowNotRecords(source, line == 0 ? "it is empty" : "line " + std::to_string(line));
}

int32_t ReadRecords(const std::string& text, const std::string& header, const RecordSource& source,
                    const std::function<void(const std::vector<Token>&)>& record) {
    int32_t number = 0;
    for (const std::string& line : SplitLines(text)) {
        ++number;
        std::vector<Token> fields;
        // The header must match exactly, and that line is not tokenized; its fields stay empty, so
        // it is skipped below like a blank line.
        if (number == 1 ? line != header : !Tokenize(line, fields)) ThrowNotRecords(source, number);
        if (fields.empty()) continue;
        try {
            record(fields);
        } catch (const AutomationError&) {
            ThrowNotRecords(source, number);  // a bad value, a duplicate name, a record out of place
        }
    }
    return number;
}

namespace {

void Require(bool condition) {
    if (!condition) ThrowEngineArgumentError();  // ReadRecords names the file and line
}

Variant ParseArrayValue(const std::vector<Token>& fields, size_t at, VariantType type) {
    int32_t lowerBound = 0;
    size_t count = 0;
    Require(fields.size() >= at + 2 && ParseInteger(fields[at], lowerBound) && ParseInteger(fields[at + 1], count));
    // Checked before the arrays are allocated, so a count larger than the line's own fields never
    // sizes a vector. With `at` 3, the fields 0 2 7 8 make 3 + 2 + 2 = 7 in all.
    Require(fields.size() == at + 2 + count);
    if (type == VariantType::Int32Array) {
        VariantArray<int32_t> array{lowerBound, std::vector<int32_t>(count)};
        for (size_t i = 0; i < count; ++i) Require(ParseInteger(fields[at + 2 + i], array.Values[i]));
        return array;
    }
    VariantArray<double> array{lowerBound, std::vector<double>(count)};
    for (size_t i = 0; i < count; ++i) Require(ParseNumber(fields[at + 2 + i], array.Values[i]));
    return array;
}

}  // namespace

Variant ParseAttributeValue(const std::vector<Token>& fields, size_t at, VariantType type) {
    Require(fields.size() > at);
    const Token& first = fields[at];
    // Tested before the type, so a value of any type may be Empty; in quotes it is an ordinary
    // text.
    if (!first.Quoted && first.Text == "Empty") {
        Require(fields.size() == at + 1);
        return {};
    }
    if (type == VariantType::Int32Array || type == VariantType::DoubleArray) return ParseArrayValue(fields, at, type);
    Require(fields.size() == at + 1);
    if (type == VariantType::String) {
        Require(first.Quoted);
        return first.Text;
    }
    if (type == VariantType::Boolean) {
        Require(!first.Quoted && (first.Text == "True" || first.Text == "False"));
        return first.Text == "True";
    }
    if (type == VariantType::Int16 || type == VariantType::Int32) {
        int32_t number = 0;
        Require(ParseInteger(first, number));
        return number;  // the attribute converts it to its own type
    }
    // Every type not handled above is read as a double.
    double number = 0;
    Require(ParseNumber(first, number));
    return number;
}
