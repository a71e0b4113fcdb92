/*
 * Pins the XML names whose texts cannot be derived from their property names, so that an edit to
 * the vocabulary cannot change the protocol unnoticed.
 */
#include <string>

#include <gtest/gtest.h>

#include "xml/Kelvantor_XML_DTD.h"

namespace {

// The names whose text is not simply the property name without its "s".
TEST(VocabularyTest, IrregularNamesKeepTheirProtocolTexts) {
    const std::pair<const char*, const char*> cases[] = {
        {XML_DTD.sServerId, "ServerReference"}, {XML_DTD.sID, "Id"},          {XML_DTD.sXc, "cx"},
        {XML_DTD.sYs, "sy"},                    {XML_DTD.sGapStyle, "GappingStyle"},
        {XML_DTD.sGapStart, "Start"},           {XML_DTD.sProcessCase, "Case"}, {XML_DTD.sColor, "Colour"},
        {XML_DTD.sCheckSum, "CheckNum"},        {XML_DTD.Top, "Top"},           {XML_DTD.sHoldText, "HoldReason"},
        {XML_DTD.sAntiClockwise, "anticlockwise"},
        {XML_DTD.sUnidentified, "source as yet unidentifed"},
    };
    // Turning one side into a std::string makes this compare characters; two plain pointers would
    // be compared by address. Case counts too, as in Top and anticlockwise.
    for (const auto& [actual, expected] : cases) EXPECT_EQ(std::string(actual), expected);
}

}  // namespace
