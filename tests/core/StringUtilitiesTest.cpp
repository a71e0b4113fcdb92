/*
 * Pins down text helpers: a tokeniser, a loose reading of values as booleans, trimming at the end
 * and file name cleaning. The tokeniser runs from a table, where a row gives the call's input and
 * the kind, token and next position it must yield; positions count from 1. Feeding next back in as
 * start walks through a text, as the "ab,c" rows show. The boolean tests also watch the platform's
 * trace, because a rejected value must be reported while an ordinary false must not.
 */
#include <gtest/gtest.h>

#include "core/StringUtilities.h"
#include "tests/support/TestPlatform.h"

namespace {

using namespace StringUtilities;

// Rows fill the fields by position, so their order must match the table. When the text itself ends
// a word, next is Len + 2: "c" read from 4 in "ab,c" gives 6, while a word ended by the comma
// gives 3, the comma's own position.
struct TokenCase {
    std::string text;
    int32_t start;
    std::string delimiters;
    std::string escape;
    int32_t kind;
    std::string token;
    int32_t next;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TokenCase; failures then show the text and start.
void PrintTo(const TokenCase& c, std::ostream* out) { *out << '"' << c.text << "\" from " << c.start; }

class GetNextTokenTest : public ::testing::TestWithParam<TokenCase> {};

TEST_P(GetNextTokenTest, ReadsOneToken) {
    const TokenCase& c = GetParam();
    // No row expects -1 or "stale", so a call that leaves either output unwritten fails, also when
    // no token is found.
    int32_t next = -1;
    std::string token = "stale";
    EXPECT_EQ(GetNextToken(c.text, c.start, next, token, c.delimiters, c.escape), c.kind);
    EXPECT_EQ(token, c.token);
    EXPECT_EQ(next, c.next);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GetNextTokenTest,
    ::testing::Values(
        // The worked example: "ab,c" read from 1, 3, 4 and 6.
        TokenCase{"ab,c", 1, ",", "", WordToken, "ab", 3}, TokenCase{"ab,c", 3, ",", "", DelimiterToken, ",", 4},
        TokenCase{"ab,c", 4, ",", "", WordToken, "c", 6}, TokenCase{"ab,c", 6, ",", "", NoToken, "", 7},
        // Character 4 ends the text.
        TokenCase{std::string("a\x04") + "b", 1, ",", "", WordToken, "a", 3},
        TokenCase{std::string("a\x04") + "b", 3, ",", "", WordToken, "b", 5},
        // Empty and blank texts give nothing, next = Len + 2.
        TokenCase{"", 1, ",", "", NoToken, "", 2}, TokenCase{" \t\r\n", 1, ",", "", NoToken, "", 6},
        // Delimiters are tested before white space.
        TokenCase{" x", 1, " ", "", DelimiterToken, " ", 2},
        // White space ends a word and is consumed; a quote ends it and is read again.
        TokenCase{"  ab cd", 1, ",", "", WordToken, "ab", 6}, TokenCase{"ab\"c\"", 1, ",", "", WordToken, "ab", 3},
        // A quoted text is kept whole; unterminated it goes as far as the text.
        TokenCase{"\"a, b\",c", 1, ",", "", QuotedToken, "\"a, b\"", 7},
        TokenCase{"\"ab", 1, ",", "", QuotedToken, "\"ab", 5},
        // The escape character makes the next character literal and never enters the token.
        TokenCase{"\\,ab", 1, ",", "\\", WordToken, ",ab", 6}, TokenCase{"a\\,b,c", 1, ",", "\\", WordToken, "a,b", 5},
        TokenCase{"\"a\\\"b\"", 1, ",", "\\", QuotedToken, "\"a\"b\"", 7},
        TokenCase{"ab\\", 1, ",", "\\", WordToken, "ab", 5}, TokenCase{"\\", 1, ",", "\\", NoToken, "", 3},
        // Comparisons are exact.
        TokenCase{"aXb", 1, "x", "", WordToken, "aXb", 5}));

using StringToBooleanTest = PlatformTest;

TEST_F(StringToBooleanTest, ReadsLooseTextsAndNumbers) {
    EXPECT_TRUE(StringToBoolean(Variant(" YES ")));
    EXPECT_TRUE(StringToBoolean(Variant("True")));
    EXPECT_TRUE(StringToBoolean(Variant("1")));
    EXPECT_TRUE(StringToBoolean(Variant(2)));
    EXPECT_TRUE(StringToBoolean(Variant(" -2.5 ")));
    EXPECT_FALSE(StringToBoolean(Variant("no")));
    EXPECT_FALSE(StringToBoolean(Variant("")));
    EXPECT_FALSE(StringToBoolean(Variant("  ")));
    EXPECT_FALSE(StringToBoolean(Variant(" FALSE ")));
    EXPECT_FALSE(StringToBoolean(Variant("0.0")));
    EXPECT_FALSE(StringToBoolean(Variant(0)));
    // Looks at the whole trace, not just the errors: a text that reads as false leaves no record.
    EXPECT_TRUE(platform.Trace().Records().empty());
}

TEST_F(StringToBooleanTest, ReportsOnlyAValueThatIsNotEvenText) {
    EXPECT_FALSE(StringToBoolean(Variant(std::make_shared<AutomationObject>())));
    ASSERT_EQ(platform.Trace().Errors().size(), 1u);
    const TraceRecord report = platform.Trace().Errors()[0];
    EXPECT_EQ(report.Context, "StringToBoolean");
    EXPECT_EQ(report.Number, 13);
    EXPECT_EQ(report.HelpFile, "");
    EXPECT_EQ(report.HelpContext, 0);
    EXPECT_EQ(report.Level, 48);
}

TEST(WhiteSpaceTest, TrimsOnlyTrailingWhiteSpace) {
    EXPECT_EQ(TrimTrailingWhiteSpace("ab \t\r\n"), "ab");
    EXPECT_EQ(TrimTrailingWhiteSpace(" a b "), " a b");
    // A text of blanks alone comes back unchanged rather than empty; LastNonWhiteSpace answers 0
    // for it, as positions start at 1.
    EXPECT_EQ(TrimTrailingWhiteSpace("   "), "   ");
    EXPECT_EQ(LastNonWhiteSpace("   "), 0);
    EXPECT_EQ(LastNonWhiteSpace("ab "), 2);
}

TEST(MakeValidFileNameTest, ReplacesEveryInvalidCharacterKeepingTheLength) {
    EXPECT_EQ(MakeValidFileName("a\\b/c:d*e?f<g>h|i.j\rk\nl\"m n"), "a_b_c_d_e_f_g_h_i_j_k_l_m n");
    // The dot counts as invalid, so an extension does not survive and has to be added after the
    // call.
    EXPECT_EQ(MakeValidFileName("Sheet 1.pfd"), "Sheet 1_pfd");
    EXPECT_EQ(MakeValidFileName(""), "Diagram");
}

}  // namespace
