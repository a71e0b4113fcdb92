/*
 * Pins down how a Variant reports its type and converts to Boolean, number and text, including the
 * error number raised when a conversion is impossible. Further tests compare the asking form
 * AsInt32 with the failing ToInt32, and check that number texts ignore the global locale and that
 * arrays keep their lower bound.
 */
#include <clocale>
#include <locale>

#include <gtest/gtest.h>

#include "tests/support/ErrorNumber.h"

#include "foundation/automation/AutomationError.h"
#include "foundation/automation/Variant.h"

namespace {

TEST(VariantTest, ReportsTheAutomationTypeCodes) {
    EXPECT_EQ(static_cast<int32_t>(Variant().Type()), 0);
    EXPECT_EQ(static_cast<int32_t>(Variant::Null().Type()), 1);
    EXPECT_EQ(static_cast<int32_t>(Variant::Int16(3).Type()), 2);
    EXPECT_EQ(static_cast<int32_t>(Variant(3).Type()), 3);
    EXPECT_EQ(static_cast<int32_t>(Variant::Single(1.5f).Type()), 4);
    EXPECT_EQ(static_cast<int32_t>(Variant(1.5).Type()), 5);
    EXPECT_EQ(static_cast<int32_t>(Variant(VariantDate{2.0}).Type()), 7);
    EXPECT_EQ(static_cast<int32_t>(Variant("x").Type()), 8);
    EXPECT_EQ(static_cast<int32_t>(Variant(std::make_shared<AutomationObject>()).Type()), 9);
    EXPECT_EQ(static_cast<int32_t>(Variant(true).Type()), 11);
    // An array's code is 8192 plus the code of its elements: 8192 + 3 for int32_t and 8192 + 5 for
    // double.
    EXPECT_EQ(static_cast<int32_t>(Variant(VariantArray<int32_t>{}).Type()), 8195);
    EXPECT_EQ(static_cast<int32_t>(Variant(VariantArray<double>{}).Type()), 8197);
}

TEST(VariantTest, ConvertsToBooleanAsTheAutomationModelDoes) {
    EXPECT_TRUE(Variant(2).ToBoolean());
    EXPECT_FALSE(Variant(0.0).ToBoolean());
    EXPECT_TRUE(Variant("tRUE").ToBoolean());
    EXPECT_FALSE(Variant("False").ToBoolean());
    // A text that is neither True nor False is read as a number, and any nonzero number is true.
    // "yes" is no number either, so it fails with 13, while Null has its own error, 94.
    EXPECT_TRUE(Variant("-1").ToBoolean());
    EXPECT_FALSE(Variant().ToBoolean());
    EXPECT_EQ(ErrorNumberOf([] { Variant("yes").ToBoolean(); }), 13);
    EXPECT_EQ(ErrorNumberOf([] { Variant::Null().ToBoolean(); }), 94);
}

TEST(VariantTest, ConvertsNumbersAndTexts) {
    EXPECT_EQ(Variant(2.5).ToInt32(), 2);  // half to even
    EXPECT_EQ(Variant(3.5).ToInt32(), 4);
    EXPECT_EQ(Variant(" 42 ").ToInt32(), 42);
    EXPECT_EQ(Variant(true).ToInt32(), -1);
    // 1e12 is far above 2147483647, the largest int32_t, so the conversion reports an overflow
    // instead of wrapping.
    EXPECT_EQ(ErrorNumberOf([] { Variant(1e12).ToInt32(); }), 6);
    EXPECT_EQ(ErrorNumberOf([] { Variant("4x").ToDouble(); }), 13);
    EXPECT_DOUBLE_EQ(Variant("-1.25").ToDouble(), -1.25);
    EXPECT_EQ(Variant(0.1).ToText(), "0.1");
    EXPECT_EQ(Variant(3.0).ToText(), "3");
    EXPECT_EQ(Variant(false).ToText(), "False");
    EXPECT_EQ(Variant().ToText(), "");
    EXPECT_EQ(ErrorNumberOf([] { Variant(std::make_shared<AutomationObject>()).ToText(); }), 13);
}

// Asked first, a conversion gives what ToInt32 gives, or nothing where ToInt32 would fail.
TEST(VariantTest, AsInt32AnswersWhereToInt32WouldFail) {
    const struct {
        Variant value;
        std::optional<int32_t> expected;
    } cases[] = {{Variant(2.5), 2},          {Variant(" 42 "), 42},   {Variant(true), -1}, {Variant(7), 7},
                 {Variant(""), std::nullopt}, {Variant("4x"), std::nullopt}, {Variant(1e12), std::nullopt},
                 {Variant::Null(), std::nullopt}, {Variant(std::make_shared<AutomationObject>()), std::nullopt}};
    for (const auto& c : cases) {
        // The label asks for objects and Null first, because ToText fails on an object and would
        // end the test before the check.
        SCOPED_TRACE(c.value.IsObject() ? "an object" : c.value.IsNull() ? "Null" : c.value.ToText());
        EXPECT_EQ(c.value.AsInt32(), c.expected);
        if (c.expected) EXPECT_EQ(c.value.ToInt32(), *c.expected);
        else EXPECT_NE(ErrorNumberOf([&] { c.value.ToInt32(); }), 0);
    }
}

// A global locale with a decimal comma must not change how numbers are written or read.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(VariantTest, NumbersIgnoreTheProcessLocale) {
    // The locale takes ownership of the facet and deletes it with its last copy, so the new needs
    // no delete here.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    EXPECT_EQ(FormatDouble(0.5), "0.5");
    EXPECT_EQ(FormatDouble(-1.25), "-1.25");
    double value = 0;
    EXPECT_TRUE(ParseDouble("0.5", value));
    EXPECT_EQ(value, 0.5);
    // The comma is refused even though the global locale now uses it. These checks are EXPECTs,
    // which carry on after a failure, so the line that restores the locale is still reached for
    // later tests.
    EXPECT_FALSE(ParseDouble("0,5", value));
    std::locale::global(previous);
}

TEST(VariantTest, ArraysKeepTheirLowerBound) {
    // The bound is 1 and there are two elements, so the upper bound is 1 + 2 - 1 = 2 and At(2) is
    // the second element. Index 0 lies below the bound and fails.
    VariantArray<double> array{1, {10.0, 20.0}};
    EXPECT_EQ(array.UpperBound(), 2);
    EXPECT_EQ(array.At(2), 20.0);
    EXPECT_EQ(ErrorNumberOf([&] { array.At(0); }), 9);
    EXPECT_EQ(Variant(array).DoubleArray(), array);
}

}  // namespace
