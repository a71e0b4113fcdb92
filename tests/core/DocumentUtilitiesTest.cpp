/*
 * Pins the tables that turn revision status and sheet size codes into names and back, together
 * with the fallback used for values outside them.
 */
#include <gtest/gtest.h>

#include "core/DocumentUtilities.h"

namespace {

using namespace DocumentUtilities;

TEST(DocumentUtilitiesTest, RevisionStatusNamesTheThreeWorkflowStatesAndCallsTheRestCurrent) {
    const struct {
        int32_t status;
        const char* name;
    } cases[] = {{2, "Submitted"}, {3, "Checked"}, {4, "Issued"},  {0, "Current"},
                 {1, "Current"},   {5, "Current"}, {-1, "Current"}};
    for (const auto& c : cases) EXPECT_EQ(RevisionStatusName(c.status), c.name) << c.status;
}

TEST(DocumentUtilitiesTest, SheetSizeNamesAndCodesAreInverseOnTheWholeTable) {
    // An unknown name reads as 31, so a code from -2 to 47 whose name is missing or shared with
    // another code would fail to come back as itself.
    for (int32_t code = -2; code <= 47; ++code) EXPECT_EQ(SheetSizeCode(SheetSizeName(code)), code) << code;
}

// The round trip would still pass with two names swapped; these fixed pairs tie both ends of the
// table and some codes between to their names.
TEST(DocumentUtilitiesTest, SheetSizesReadAsTheEngineNumbersThem) {
    const struct {
        int32_t code;
        const char* name;
    } cases[] = {{-2, "CustomSheetSize"}, {-1, "SameAsPrintSetup"}, {0, "EngFolioTall"},
                 {13, "AnsiAWide"},       {22, "AnsiArchDTall"},    {28, "IsoA4Tall"},
                 {31, "IsoA3Wide"},       {44, "IsoDLTall"},        {47, "IsoQuatroWide"}};
    for (const auto& c : cases) EXPECT_EQ(SheetSizeName(c.code), c.name) << c.code;
}

TEST(DocumentUtilitiesTest, UnknownSheetSizesFallBackToIsoA3Wide) {
    for (const int32_t code : {48, -3, 1000, INT32_MIN, INT32_MAX}) EXPECT_EQ(SheetSizeName(code), "IsoA3Wide") << code;
    // Names match whatever their case, but a leading space is not trimmed, so the last lookup
    // falls back to 31, the code of IsoA3Wide.
    EXPECT_EQ(SheetSizeCode("isoa4tall"), 28);
    EXPECT_EQ(SheetSizeCode("ANSIARCHEWIDE"), 25);
    EXPECT_EQ(SheetSizeCode(""), 31);
    EXPECT_EQ(SheetSizeCode("Letter"), 31);
    EXPECT_EQ(SheetSizeCode(" IsoA4Tall"), 31);
}

}  // namespace
