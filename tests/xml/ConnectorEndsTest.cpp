/*
 * Reads connector end elements and checks the position and the attached object they yield. The
 * fixture puts two points on the sheet but registers only one in the server map, so the lookup by
 * server reference and the fallback to the client id can be told apart. Each test goes through
 * Read, which overwrites the shared outputs x, y and found.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/ProxyUtilities.h"
#include "tests/support/ServerDrawings.h"
#include "tests/xml/XmlBuilderFixture.h"
#include "xml/XmlConnectorEnds.h"

namespace {

// The fixture's drawing made a server drawing, whose map knows the connect point at (4, 5) as "S1".
class ConnectorEndsTest : public XmlBuilderTest {
protected:
    // Member initialisers run before this body, so connectPoint is already on the sheet when it is
    // registered. otherPoint stays out of the map and can be reached only by its client id.
    ConnectorEndsTest() { DrawServerItem(*MakeServerDrawing(*application, document, "D1"), "S1", connectPoint); }

    // Reads the end element's text, keeping the outputs in x, y and found.
    bool Read(const std::string& end) { return XML_IO::ReadConnectorPointRef(context, Element(end), x, y, found); }

    std::shared_ptr<IRuzObject> connectPoint = sheet->AddPoint(4, 5);
    std::shared_ptr<IRuzObject> otherPoint = sheet->AddPoint(7, 8);
    double x = -1, y = -1;
    // Starts as a real object, so a null afterwards proves that the reader cleared it.
    std::shared_ptr<IRuzObject> found = line;
};

TEST_F(ConnectorEndsTest, AFreeEndIsItsPointAndNoObject) {
    EXPECT_TRUE(Read(R"(<ConnectorStart><Point2d x="1.5" y="-2"/></ConnectorStart>)"));
    EXPECT_EQ(x, 1.5);
    EXPECT_EQ(y, -2);
    EXPECT_EQ(found, nullptr);
}

TEST_F(ConnectorEndsTest, AConnectPointIsFoundByServerReferenceThenByClientId) {
    const std::string otherId = ProxyUtilities::RUZPath(otherPoint);
    // S1 is in the map and wins although the client id names the other point; S9 is not, so the
    // client id decides.
    const struct {
        std::string reference;
        std::shared_ptr<IRuzObject> point;
    } cases[] = {
        {R"(ServerReference="S1" ClientId=")" + otherId + "\"", connectPoint},
        {R"(ServerReference="S9" ClientId=")" + otherId + "\"", otherPoint},
        {R"(ClientId=")" + otherId + "\"", otherPoint},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.reference);
        EXPECT_TRUE(Read("<ConnectorEnd><ConnectorPointRef " + test.reference + "/></ConnectorEnd>"));
        EXPECT_EQ(found, test.point);
        EXPECT_EQ(x, RuzAs<IRuzPoint>(test.point)->X());
        EXPECT_EQ(y, RuzAs<IRuzPoint>(test.point)->Y());
    }
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(ConnectorEndsTest, AConnectPointFoundNeitherWayRaisesXmlError4) {
    try {
        Read(R"(<ConnectorEnd><ConnectorPointRef ServerReference="S9" ClientId="!DOC-D1!Sheet1!Gone"/></ConnectorEnd>)");
        FAIL() << "no error raised";
    } catch (const AutomationError& error) {
        EXPECT_EQ(error.Number(), static_cast<int32_t>(0x8004008Cu));
        EXPECT_EQ(error.Description(),
                  "1: Cannot find object referenced by connector, to make connection !DOC-D1!Sheet1!Gone");
    }
    // The output is cleared even though the call ends in an error.
    EXPECT_EQ(found, nullptr);
}

}  // namespace
