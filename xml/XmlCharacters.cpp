#include "xml/XmlCharacters.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

// Above every character: a reference's value stops growing here, so a long run of digits cannot
// wrap round to an allowed one, as it does in pugixml.
constexpr uint32_t kBeyondUnicode = 0x110000;

// Tab, line feed, carriage return and from the space up, but no surrogate, U+FFFE or U+FFFF.
bool IsXmlCharacter(uint32_t code) {
    if (code < 0x20) return code == 0x9 || code == 0xA || code == 0xD;
    if (code >= 0xD800 && code <= 0xDFFF) return false;
    return code != 0xFFFE && code != 0xFFFF && code < kBeyondUnicode;
}

int DigitValue(char c, bool hex) {
    if (c >= '0' && c <= '9') return c - '0';
    if (!hex) return -1;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The character the reference names whose digits `after` (the text past its "&#") begins with, or
// kBeyondUnicode when they form none ("&#X41;", "&#x41" without its ';'): pugixml keeps such a text
// as it is, where the editor's parser refuses it.
uint32_t ReferencedCharacter(std::string_view after) {
    const bool hex = !after.empty() && after.front() == 'x';
    size_t at = hex ? 1 : 0;
    const size_t first = at;
    uint32_t code = 0;
    for (; at < after.size(); ++at) {
        const int digit = DigitValue(after[at], hex);
        if (digit < 0) break;
        code = std::min(code * (hex ? 16 : 10) + static_cast<uint32_t>(digit), kBeyondUnicode);
    }
    if (at == first || at == after.size() || after[at] != ';') return kBeyondUnicode;
    return code;
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the UTF-8 sequence at `at`, 0 when it is not one: no overlong forms, no surrogates,
// nothing beyond U+10FFFF, and not U+FFFE or U+FFFF, which XML refuses.
size_t Utf8SequenceLength(const unsigned char* at, const unsigned char* end) {
    const unsigned char lead = at[0];
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (static_cast<size_t>(end - at) < length || at[1] < low || at[1] > high) return 0;
    for (size_t index = 2; index < length; ++index)
        if (!IsContinuation(at[index])) return 0;
    if (lead == 0xEF && at[1] == 0xBF && at[2] >= 0xBE) return 0;
    return length;
}

// Whether none of the eight bytes at `at` needs a look of its own: none has its high bit set, none
// is below the space, none is '&'. Each test finds whether some byte matches, never which.
bool IsPlainWord(const unsigned char* at) {
    constexpr uint64_t kOnes = 0x0101010101010101u;
    constexpr uint64_t kHighBits = kOnes * 0x80;
    uint64_t word = 0;
    std::memcpy(&word, at, sizeof word);
    if ((word & kHighBits) != 0) return false;
    const uint64_t belowSpace = (word - kOnes * 0x20) & ~word & kHighBits;
    const uint64_t ampersands = word ^ (kOnes * '&');
    const uint64_t ampersand = (ampersands - kOnes) & ~ampersands & kHighBits;
    return (belowSpace | ampersand) == 0;
}

// Where the comment, CDATA section or processing instruction opening at `open` ends (its whole
// text is plain text to XML); `open` itself when it opens none of them.
size_t PastLiteralSection(std::string_view text, size_t open) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kSections{
        {{"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}}};
    for (const auto& [start, close] : kSections) {
        if (!text.substr(open).starts_with(start)) continue;
        const size_t found = text.find(close, open + start.size());
        return found == std::string_view::npos ? text.size() : found + close.size();
    }
    return open;
}

// Where the tag opening at `open` ends: past its '>', its quoted values skipped whole, since pugixml
// takes a '<' or '>' inside them ("<A B=\"<!--\" C=\"&#0;\"/>" opens no comment).
size_t PastTag(std::string_view text, size_t open) {
    for (size_t at = open + 1; at < text.size(); ++at) {
        if (text[at] == '>') return at + 1;
        if (text[at] != '"' && text[at] != '\'') continue;
        at = text.find(text[at], at + 1);
        if (at == std::string_view::npos) break;
    }
    return text.size();
}

// Where the first refused reference in the stretch starts; npos when there is none.
size_t RefusedReference(std::string_view stretch) {
    for (size_t at = stretch.find("&#"); at != std::string_view::npos; at = stretch.find("&#", at + 2))
        if (!IsXmlCharacter(ReferencedCharacter(stretch.substr(at + 2)))) return at;
    return std::string_view::npos;
}

// Where the first refused reference stands where XML reads references: in a tag or the text
// between tags, not in a comment, CDATA section or processing instruction; npos when none does.
size_t RefusedReferenceInMarkup(std::string_view text) {
    constexpr size_t npos = std::string_view::npos;
    const auto within = [&](size_t from, size_t to) {
        const size_t found = RefusedReference(text.substr(from, to - from));
        return found == npos ? npos : from + found;
    };
    for (size_t at = 0; at < text.size();) {
        const size_t open = text.find('<', at);
        if (const size_t found = within(at, open); found != npos) return found;
        if (open == npos) return npos;
        at = PastLiteralSection(text, open);
        if (at != open) continue;
        at = PastTag(text, open);
        if (const size_t found = within(open, at); found != npos) return found;
    }
    return npos;
}

}  // namespace

size_t XmlTextFault(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = bytes + text.size();
    bool refusedReference = false;  // seen in the bytes; whether XML reads it as one is asked at the end
    for (size_t at = 0; at < text.size();) {
        // Messages are mostly plain ASCII: eight bytes at a time until one needs a look.
        if (text.size() - at >= 8 && IsPlainWord(bytes + at)) {
            at += 8;
            continue;
        }
        if (bytes[at] >= 0x80) {
            const size_t length = Utf8SequenceLength(bytes + at, end);
            if (length == 0) return at;
            at += length;
            continue;
        }
        if (!IsXmlCharacter(bytes[at])) return at;
        if (!refusedReference && text.substr(at).starts_with("&#"))
            refusedReference = !IsXmlCharacter(ReferencedCharacter(text.substr(at + 2)));
        ++at;
    }
    return refusedReference ? RefusedReferenceInMarkup(text) : std::string_view::npos;
}

bool IsXmlText(std::string_view text) { return XmlTextFault(text) == std::string_view::npos; }
