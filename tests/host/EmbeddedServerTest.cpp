#include <string>

#include <gtest/gtest.h>

#include "host/EmbeddedServer.h"
#include "host/ServedDrawing.h"
#include "tests/support/XmlText.h"

namespace {

TEST(EmbeddedServerTest, AnEchoedTransactionGivesEachNewItemAReferenceBesideItsClientId) {
    long long next = 7;
    const std::string reply = EmbeddedServer::EchoTransaction(
        R"(<ModifyDoc RequestorClientId="S1" DocumentId="D1" Status="1">)"
        R"(<Construct><AnnotationElement ClientId="!D!Sheet1!A" Category="C"/></Construct>)"
        R"(<Modify><AnnotationElement ServerReference="5"/></Modify>)"
        R"(<Construct><AnnotationElement ClientId="!D!Sheet1!B"/></Construct>)"
        R"(<Delete><AnnotationElement ServerReference="6"/></Delete></ModifyDoc>)",
        next);
    EXPECT_EQ(CanonicalXml(reply),
              CanonicalXml(R"(<ModifyDoc RequestorClientId="S1" DocumentId="D1" Status="1">)"
                           R"(<Construct><AnnotationElement ClientId="!D!Sheet1!A" ServerReference="7" Category="C"/></Construct>)"
                           R"(<Modify><AnnotationElement ServerReference="5"/></Modify>)"
                           R"(<Construct><AnnotationElement ClientId="!D!Sheet1!B" ServerReference="8"/></Construct>)"
                           R"(<Delete><AnnotationElement ServerReference="6"/></Delete></ModifyDoc>)"));
    EXPECT_EQ(next, 9);
}

TEST(EmbeddedServerTest, BatchesAreSlicesMarkedIncrementalAndLastOnlyAtTheEnd) {
    const ServedDrawing drawing = ServedDrawing::Generated(3);
    const std::string head = R"(<Document ServerReference="100" Status="1" Name="Generated drawing of 3 lines" )"
                             R"(Privileges="1" SheetSizeOption="IsoA3Wide")";
    const std::string line = R"(<AnnotationElement ServerReference="100002" Category="Process"><Primitive>)"
                             R"(<Line2d x1="0" y1="2" x2="20" y2="2"/></Primitive><SubClass/></AnnotationElement>)";
    EXPECT_EQ(CanonicalXml(drawing.Empty()), CanonicalXml(head + "/>"));
    EXPECT_EQ(CanonicalXml(drawing.Batch(1, 1)), CanonicalXml(head + R"( Incremental="1" Last="0">)" + line + "</Document>"));
    EXPECT_EQ(CanonicalXml(drawing.Batch(2, 50)).find(R"(Last="1")") != std::string::npos, true);
    EXPECT_EQ(CanonicalXml(drawing.Batch(5, 50)), CanonicalXml(head + R"( Incremental="1" Last="1"/>)"));
}

}  // namespace
