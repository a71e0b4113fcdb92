/*
 * Feeds small XML elements to the geometry readers and checks the values or the error numbers that
 * come back. Element parses the text and keeps its document, and Read picks the reader that
 * matches the element's name. The tests cover the orientation defaults, the errors for absent or
 * non-numeric attributes, and the array a line string fills. Failures are expected to reach the
 * caller as errors and to leave no entry in the trace.
 */
#include <string>

#include <gtest/gtest.h>

#include "tests/support/ErrorNumber.h"
#include "tests/support/ServerFixture.h"
#include "xml/XML_IO.h"
#include "xml/XmlDom.h"
#include "xml/XmlGeometryReaders.h"

namespace {

class GeometryReadersTest : public ServerTest {
protected:
    void SetUp() override { XML_IO::Initialise(nullptr); }

    // The root element of the text, kept alive by the test.
    pugi::xml_node Element(const std::string& text) {
        // A pugi node is only a handle into its document, so finish with the node from one call
        // before the next call replaces document_. Text that gives no document yields an empty
        // node.
        document_ = ParseXml(text);
        return document_ ? document_->first_child() : pugi::xml_node();
    }

    // Reads the element with the reader of its name; gives the orientation where the kind has one.
    static int32_t Read(pugi::xml_node element) {
        double v[8] = {};
        // Kinds without an orientation, such as Point2d or Circle2d, leave this -1 untouched, and
        // so does an element name that matches no reader.
        int32_t orientation = -1, count = 0;
        VariantArray<double> coordinates;
        const std::string name = element.name();
        if (name == "Point2d") XML_IO::ReadPoint2d(element, v[0], v[1]);
        if (name == "Line2d") XML_IO::ReadLine2d(element, v[0], v[1], v[2], v[3]);
        if (name == "Arc2d") XML_IO::ReadArc2d(element, v[0], v[1], v[2], v[3], v[4], v[5], orientation);
        if (name == "Circle2d") XML_IO::ReadCircle2d(element, v[0], v[1], v[2]);
        if (name == "Ellipse2d") XML_IO::ReadEllipse2d(element, v[0], v[1], v[2], v[3], v[4], orientation);
        if (name == "EllipticArc2d")
            XML_IO::ReadEllipticalArc2d(element, v[0], v[1], v[2], v[3], v[4], orientation, v[5], v[6]);
        if (name == "Rectangle2d") XML_IO::ReadRectangle2d(element, v[0], v[1], v[2], v[3], v[4], orientation);
        if (name == "LineString2d") XML_IO::ReadLineString2d(element, count, coordinates);
        return orientation;
    }

private:
    XmlDocumentPtr document_;
};

// An arc or ellipse is 1 unless the text is exactly "clockwise", while a rectangle is 0 unless it
// is exactly "anticlockwise". A capital letter therefore falls back to the default: "Clockwise"
// gives 1 on an arc and "Anticlockwise" gives 0 on a rectangle.
TEST_F(GeometryReadersTest, OrientationDefaultsDifferByKindAndTheComparisonIsExact) {
    const struct {
        const char* xml;
        int32_t orientation;
    } cases[] = {
        {R"(<Arc2d sx="1" sy="0" cx="0" cy="0" ex="0" ey="1"/>)", 1},
        {R"(<Arc2d sx="1" sy="0" cx="0" cy="0" ex="0" ey="1" Orientation="clockwise"/>)", 0},
        {R"(<Arc2d sx="1" sy="0" cx="0" cy="0" ex="0" ey="1" Orientation="Clockwise"/>)", 1},
        {R"(<Rectangle2d x="0" y="0" Width="1" Height="1" Angle="0"/>)", 0},
        {R"(<Rectangle2d x="0" y="0" Width="1" Height="1" Angle="0" Orientation="anticlockwise"/>)", 1},
        {R"(<Rectangle2d x="0" y="0" Width="1" Height="1" Angle="0" Orientation="Anticlockwise"/>)", 0},
        {R"(<Ellipse2d cx="0" cy="0" mx="1" my="0" Ratio="0.5" Orientation="clockwise"/>)", 0},
        {R"(<Ellipse2d cx="0" cy="0" mx="1" my="0" Ratio="0.5" Orientation="other"/>)", 1},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.xml);
        EXPECT_EQ(Read(Element(test.xml)), test.orientation);
    }
}

TEST_F(GeometryReadersTest, AMissingOrUnreadableAttributeFailsToTheCaller) {
    // An absent attribute and one that is not a number give different errors. Orientation is
    // required on an ellipse, unlike on an arc or a rectangle, and one incomplete vertex fails a
    // whole line string.
    const struct {
        const char* xml;
        int32_t error;
    } cases[] = {
        {R"(<Point2d x="1"/>)", AutomationErrors::InvalidUseOfNull},
        {R"(<Point2d x="1" y="north"/>)", AutomationErrors::TypeMismatch},
        {R"(<Line2d x1="0" y1="0" x2="1"/>)", AutomationErrors::InvalidUseOfNull},
        {R"(<Arc2d sx="1" sy="0" cx="0" ex="0" ey="1"/>)", AutomationErrors::InvalidUseOfNull},
        {R"(<Circle2d cx="0" cy="0"/>)", AutomationErrors::InvalidUseOfNull},
        {R"(<Ellipse2d cx="0" cy="0" mx="1" my="0" Ratio="0.5"/>)", AutomationErrors::InvalidUseOfNull},
        {R"(<EllipticArc2d cx="0" cy="0" mx="1" my="0" Ratio="0.5" Orientation="clockwise" StartAngle="0"/>)",
         AutomationErrors::InvalidUseOfNull},
        {R"(<Rectangle2d x="0" y="0" Width="1" Angle="0"/>)", AutomationErrors::InvalidUseOfNull},
        {R"(<LineString2d><Point2d x="0" y="0"/><Point2d x="1"/></LineString2d>)", AutomationErrors::InvalidUseOfNull},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.xml);
        // Parsed outside the lambda, so the error number caught below can come only from the
        // reader.
        const pugi::xml_node element = Element(test.xml);
        EXPECT_EQ(ErrorNumberOf([&] { Read(element); }), test.error);
    }
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(GeometryReadersTest, ALineStringGivesItsVerticesInDocumentOrderFromIndexOne) {
    int32_t count = -1;
    // Starts with lower bound 0 and one stray value, so the check below shows that both the bounds
    // and the contents are replaced. Three vertices give six numbers, x and y in turn, from index
    // 1.
    VariantArray<double> coordinates{0, {9}};
    XML_IO::ReadLineString2d(
        Element(R"(<LineString2d><Point2d x="1" y="2"/><Point2d x="3" y="4"/><Point2d x="5" y="6"/></LineString2d>)"),
        count, coordinates);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(coordinates, (VariantArray<double>{1, {1, 2, 3, 4, 5, 6}}));

    // No vertices: the count is 0 and the array is left as it was passed.
    VariantArray<double> untouched{0, {9}};
    // count still holds 3 from the first read, so the 0 below must have been written by this call.
    XML_IO::ReadLineString2d(Element("<LineString2d/>"), count, untouched);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(untouched, (VariantArray<double>{0, {9}}));
}

}  // namespace
