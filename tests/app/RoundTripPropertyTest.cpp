// What an item writes of itself must build the same item again: the server keeps the written element
// and sends it back as a construct, to this client or to another. For every kind of item these
// properties generate an element in the form the writers give (standing for a first write), build it
// in a fresh drawing through the server's construct and write it again: the text must be the one
// generated. Numbers are compared to nine places: the engine keeps arcs by their angles and places a
// symbol by multiplying its placement with the inverse of the one it had, so turned geometry carries
// noise in the last digits; a text that differs by such noise is built once more in another fresh
// drawing, so that the writers' own digits are read back too.

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidcheck.h>

#include "tests/app/PropertyDrawing.h"
#include "tests/app/PropertyGenerators.h"
#include "tests/support/PropertyCheck.h"

namespace {

using namespace property_gen;

constexpr int kCases = 200;

// What the item built from the element in a fresh drawing writes; any error reported on the way
// fails the case.
std::string BuiltAndWritten(const std::string& element, const std::string& reference) {
    PropertyDrawing drawing;
    const std::string written = PropertyDrawing::Written(drawing.Construct(element, reference));
    std::string errors;
    for (const auto& error : drawing.platform.Trace().Errors()) errors += error.Context + ": " + error.Message + "\n";
    RC_ASSERT(errors == std::string());
    return written;
}

void ExpectRoundTrip(const std::string& generated, const std::string& reference = "N1") {
    const std::string first = BuiltAndWritten(generated, reference);
    RC_ASSERT(Rounded(first) == Rounded(generated));
    if (first != CanonicalXml(generated)) RC_ASSERT(Rounded(BuiltAndWritten(first, reference)) == Rounded(first));
}

std::string Element(const std::string& category, const std::string& content) {
    return "<AnnotationElement" + Attribute("ServerReference", "N1") + Attribute("Category", category) + ">" + content +
           "</AnnotationElement>";
}

// The style a new graphic of the engine has and writes.
constexpr const char* kNormalStyle =
    R"(<Style StyleName="Normal"><Colour Value="0"/><Width Value="0"/><LineStyle Name="Continuous"/></Style>)";

std::string Point(double x, double y) { return "<Point2d" + Number("x", x) + Number("y", y) + "/>"; }

rc::Gen<std::string> Line() {
    return rc::gen::apply(
        [](double x1, double y1, double x2, double y2) {
            return "<Line2d" + Number("x1", x1) + Number("y1", y1) + Number("x2", x2) + Number("y2", y2) + "/>";
        },
        Coordinate(), Coordinate(), Coordinate(), Coordinate());
}

rc::Gen<std::string> LineString() {
    return rc::gen::map(rc::gen::container<std::vector<std::pair<double, double>>>(
                            *rc::gen::inRange(2, 7), rc::gen::pair(Coordinate(), Coordinate())),
                        [](const std::vector<std::pair<double, double>>& points) {
                            std::string text = "<LineString2d>";
                            for (const auto& [x, y] : points) text += Point(x, y);
                            return text + "</LineString2d>";
                        });
}

rc::Gen<std::string> PointGeometry() {
    return rc::gen::apply([](double x, double y) { return Point(x, y); }, Coordinate(), Coordinate());
}

rc::Gen<std::string> Circle() {
    return rc::gen::apply(
        [](double x, double y, double radius) {
            return "<Circle2d" + Number("cx", x) + Number("cy", y) + Number("Radius", radius) + "/>";
        },
        Coordinate(), Coordinate(), Length());
}

// The engine keeps every arc anticlockwise: a clockwise one comes back as the same arc from its other
// end, so only anticlockwise arcs are generated.
rc::Gen<std::string> Arc() {
    return rc::gen::apply(
        [](double x, double y, double radius, double start, double sweep) {
            const double end = start + sweep;
            return "<Arc2d" + Number("cx", x) + Number("cy", y) + Number("sx", x + radius * std::cos(start)) +
                   Number("sy", y + radius * std::sin(start)) + Number("ex", x + radius * std::cos(end)) +
                   Number("ey", y + radius * std::sin(end)) + Attribute("Orientation", "anticlockwise") + "/>";
        },
        Coordinate(), Coordinate(), Length(), Angle(), Quarters(1, 24));
}

// The major axis along one of the four directions, so that it is exact too.
rc::Gen<std::pair<double, double>> MajorAxis() {
    return rc::gen::apply(
        [](double length, int direction) {
            return direction % 2 == 0 ? std::pair{direction == 0 ? length : -length, 0.0}
                                      : std::pair{0.0, direction == 1 ? length : -length};
        },
        Length(), rc::gen::inRange(0, 4));
}

rc::Gen<std::string> Ellipse() {
    return rc::gen::apply(
        [](double x, double y, std::pair<double, double> axis, double ratio, const std::string& orientation) {
            return "<Ellipse2d" + Number("cx", x) + Number("cy", y) + Number("mx", axis.first) +
                   Number("my", axis.second) + Number("Ratio", ratio) + Attribute("Orientation", orientation) + "/>";
        },
        Coordinate(), Coordinate(), MajorAxis(), Quarters(1, 4), Orientation());
}

rc::Gen<std::string> EllipticArc() {
    return rc::gen::apply(
        [](double x, double y, std::pair<double, double> axis, double ratio, const std::string& orientation,
           double start, double sweep) {
            return "<EllipticArc2d" + Number("cx", x) + Number("cy", y) + Number("mx", axis.first) +
                   Number("my", axis.second) + Number("Ratio", ratio) + Attribute("Orientation", orientation) +
                   Number("StartAngle", start) + Number("EndAngle", start + sweep) + "/>";
        },
        Coordinate(), Coordinate(), MajorAxis(), Quarters(1, 4), Orientation(), Angle(), Quarters(1, 24));
}

rc::Gen<std::string> Rectangle() {
    return rc::gen::apply(
        [](double x, double y, double width, double height, double angle, const std::string& orientation) {
            return "<Rectangle2d" + Number("x", x) + Number("y", y) + Number("Width", width) +
                   Number("Height", height) + Number("Angle", angle) + Attribute("Orientation", orientation) + "/>";
        },
        Coordinate(), Coordinate(), Length(), Length(), Angle(), Orientation());
}

// A graphic of the engine drawn as an annotation item: line, line string, point, circle, arc,
// ellipse, elliptic arc or rectangle, in a line style of the drawing.
TEST(RoundTripProperty, AGraphicWritesWhatBuildsItAgain) {
    CheckProperty(kCases, [] {
        const std::string geometry = *rc::gen::oneOf(Line(), LineString(), PointGeometry(), Circle(), Arc(), Ellipse(),
                                                     EllipticArc(), Rectangle());
        ExpectRoundTrip(Element(*Category(), "<Primitive>" + *Style() + geometry + "</Primitive><SubClass/>"));
    });
}

// Text of the alphabet, with the blanks and the characters XML escapes.
rc::Gen<std::string> Text() {
    return rc::gen::resize(20, rc::gen::container<std::string>(rc::gen::elementOf(std::string("Ab1 -&<>\"."))));
}

rc::Gen<std::string> TextBox() {
    return rc::gen::apply(
        [](double x, double y, double width, double height, double angle, double fontSize,
           const std::vector<std::string>& faces, int colour, const std::string& text) {
            return "<TextBox" + Number("x", x) + Number("y", y) + Number("Width", width) + Attribute("WidthLock", "0") +
                   Number("Height", height) + Attribute("HeightLock", "0") + Number("Angle", angle) +
                   Attribute("Units", "12") + Attribute("Flow", "0") + Attribute("Orientation", "0") +
                   Attribute("Shadow", "0") + Attribute("Font", "Arial") + Number("FontSize", fontSize) +
                   Attribute("Bold", faces[0]) + Attribute("Italic", faces[1]) + Attribute("Underlined", faces[2]) +
                   R"(><BorderStyle LineStyle="NONE"/><Justification Horizontal="0" Vertical="0"/>)"
                   R"(<Alignment Vertical="0" Horizontal="0"/><Margins Top="0" Bottom="0" Left="0" Right="0"/>)"
                   "<FontColour" +
                   Attribute("Value", std::to_string(colour)) + "/><TextContent>" + StringUtilities::XmlEscape(text) +
                   "</TextContent></TextBox>";
        },
        Coordinate(), Coordinate(), Length(), Length(), Angle(), Quarters(4, 80),
        rc::gen::container<std::vector<std::string>>(3, Boolean()), rc::gen::inRange(0, 0x1000000), Text());
}

TEST(RoundTripProperty, ATextBoxWritesWhatBuildsItAgain) {
    CheckProperty(
        kCases, [] { ExpectRoundTrip(Element(*Category(), "<Primitive>" + *TextBox() + "</Primitive><SubClass/>")); });
}

struct Placement {
    bool Reflected;
    double Rotation, Scale, X, Y;

    std::string Text() const {
        return "<Transform" + Attribute("IsReflected", Reflected ? "True" : "False") +
               Number("RotationAngle", Rotation) + Number("ScaleFactor", Scale) + Number("ShiftX", X) +
               Number("ShiftY", Y) + "/>";
    }
    // Where a point of the symbol's definition lies on the sheet: mirrored about the x axis when
    // reflected, then scaled, turned and shifted.
    std::pair<double, double> Apply(double x, double y) const {
        if (Reflected) y = -y;
        x *= Scale;
        y *= Scale;
        return {X + x * std::cos(Rotation) - y * std::sin(Rotation),
                Y + x * std::sin(Rotation) + y * std::cos(Rotation)};
    }
};

rc::Gen<Placement> Placements() {
    return rc::gen::apply(
        [](bool reflected, double rotation, double scale, double x, double y) {
            return Placement{reflected, rotation, scale, x, y};
        },
        rc::gen::arbitrary<bool>(), Angle(), Quarters(1, 16), Coordinate(), Coordinate());
}

std::string SymbolInstance(const char* file, const Placement& placement) {
    return "<SymbolInstance" + Attribute("SymbolReference", file) + ">" + placement.Text() + "</SymbolInstance>";
}

// A note placed loose, in a line style of the drawing.
TEST(RoundTripProperty, ASymbolWritesWhatBuildsItAgain) {
    CheckProperty(kCases, [] {
        const std::string primitive =
            "<Primitive>" + *Style() + SymbolInstance("Note.sym", *Placements()) + "</Primitive>";
        ExpectRoundTrip(Element(*Category(), primitive + "<SubClass><Symbol/></SubClass>"));
    });
}

// The pump's connect points: its definition's index among the symbol's objects, name and place.
struct Nozzle {
    int Index;
    const char* Name;
    double X, Y;
};
constexpr Nozzle kNozzles[] = {{2, "Inlet", -10, 0}, {3, "Outlet", 0, 10}};

std::string ConnectPoint(const Nozzle& nozzle, const Placement& placement, int reference) {
    const auto [x, y] = placement.Apply(nozzle.X, nozzle.Y);
    return "<AnnotationElement" + Attribute("ServerReference", "N" + std::to_string(reference)) +
           "><AssemblyReference ServerReference=\"N1\"><Attach" +
           Attribute("PrimitiveIndex", std::to_string(nozzle.Index)) + Attribute("PartName", nozzle.Name) +
           Attribute("Parameter", "0") + Number("x", x) + Number("y", y) + "/></AssemblyReference><Primitive>" +
           kNormalStyle + Point(x, y) + "</Primitive><SubClass><ConnectorFeature" +
           Attribute("Definition", nozzle.Name) + "/></SubClass></AnnotationElement>";
}

// A pump of the library placed anywhere, turned, scaled or mirrored, in a line style of the drawing,
// with none, one or both of its connect points.
TEST(RoundTripProperty, EquipmentWritesWhatBuildsItAgainWithItsConnectPoints) {
    CheckProperty(kCases, [] {
        const Placement placement = *Placements();
        const auto nozzles = *rc::gen::elementOf(std::vector<std::vector<int>>{{}, {0}, {1}, {0, 1}});
        std::string parts;
        for (const int nozzle : nozzles) parts += ConnectPoint(kNozzles[nozzle], placement, 2 + nozzle);
        ExpectRoundTrip(Element(*Category(), "<PresentedObjectReference/><Primitive>" + *Style() +
                                                 SymbolInstance("Pump.sym", placement) +
                                                 "</Primitive><SubClass><EquipmentAnnotation/></SubClass>" +
                                                 (parts.empty() ? "" : "<Parts>" + parts + "</Parts>")));
    });
}

// A pipe of the drawing's flow directions and line styles, its gaps in order along it, each end free or
// on one of the pumps' nozzles, routed or not, leaving at an angle, and up to four inner points.
struct PipeEnd {
    bool Attached, Orthogonal;
    double Angle, X, Y;

    std::string Text(const char* element, const char* pump) const {
        const std::string at = Attached
                                   ? "<ConnectorPointRef" +
                                         Attribute("ClientId", std::string("!DOC-71!Sheet1!") + pump + "!Nozzle1") +
                                         Number("x", 0) + Number("y", 0) + "/>"
                                   : Point(X, Y);
        return std::string("<") + element + Attribute("Orthogonal", Orthogonal ? "True" : "False") +
               Number("ConnectAngle", Attached ? 0 : Angle) + ">" + at + "</" + element + ">";
    }
};

rc::Gen<PipeEnd> PipeEnds() {
    return rc::gen::apply(
        [](bool attached, bool orthogonal, double angle, double x, double y) {
            return PipeEnd{attached, orthogonal, angle, x, y};
        },
        rc::gen::arbitrary<bool>(), rc::gen::arbitrary<bool>(), Quarters(0, 24), Coordinate(), Coordinate());
}

// Gaps as ordered, separate stretches along a pipe of that many legs, each end a parameter of the
// line (the leg's number and how far along it).
rc::Gen<std::string> Gaps(int legs) {
    return rc::gen::map(
        rc::gen::container<std::vector<int>>(*rc::gen::inRange(0, 5), rc::gen::inRange(0, 4 * legs + 1)),
        [](std::vector<int> marks) {
            std::sort(marks.begin(), marks.end());
            marks.erase(std::unique(marks.begin(), marks.end()), marks.end());
            std::string gaps;
            for (size_t i = 0; i + 1 < marks.size(); i += 2)
                gaps += "<Gap" + Number("Start", marks[i] / 4.0) + Number("Finish", marks[i + 1] / 4.0) + "/>";
            return gaps.empty() ? gaps : "<GappingStyle>" + gaps + "</GappingStyle>";
        });
}

TEST(RoundTripProperty, AConnectorWritesWhatBuildsItAgain) {
    CheckProperty(kCases, [] {
        const auto flow =
            *rc::gen::elementOf(std::vector<std::string>{"Normal", "Reverse", "Bidirectional", "Unspecified"});
        const PipeEnd start = *PipeEnds(), end = *PipeEnds();
        const auto inner = *rc::gen::container<std::vector<std::pair<double, double>>>(
            *rc::gen::inRange(0, 5), rc::gen::pair(Coordinate(), Coordinate()));
        std::vector<std::pair<double, double>> vertices{start.Attached ? std::pair{0.0, 0.0}
                                                                       : std::pair{start.X, start.Y}};
        std::string points;
        for (const auto& [x, y] : inner) {
            points += "<ConnectorPoint" + Attribute("Status", "2") + Number("x", x) + Number("y", y) + "/>";
            vertices.emplace_back(x, y);
        }
        vertices.push_back(end.Attached ? std::pair{0.0, 0.0} : std::pair{end.X, end.Y});
        // A gap's ends are found again as points on the line: a pipe that comes back to a point it passed
        // (a leg of no length among them) gives the first pass's parameter, so such pipes have no gaps.
        std::sort(vertices.begin(), vertices.end());
        const bool gapped = std::adjacent_find(vertices.begin(), vertices.end()) == vertices.end();
        const std::string connector =
            "<Connector" + Attribute("FlowDirection", flow) + ">" + *Style() +
            (gapped ? *Gaps(static_cast<int>(inner.size()) + 1) : std::string()) +
            start.Text("ConnectorStart", "Pump1") + end.Text("ConnectorEnd", "Pump2") +
            (points.empty() ? "" : "<IntermediatePoints>" + points + "</IntermediatePoints>") + "</Connector>";
        ExpectRoundTrip(Element(*Category(), "<PresentedObjectReference/><SubClass>" + connector + "</SubClass>"));
    });
}

// A connect point hung on a nozzle of the drawing's pumps, alone.
TEST(RoundTripProperty, AConnectPointWritesWhatBuildsItAgain) {
    CheckProperty(kCases, [] {
        const std::string pump = *rc::gen::elementOf(std::vector<std::string>{"E1", "E2"});
        ExpectRoundTrip("<AnnotationElement" + Attribute("ServerReference", "N1") + "><AssemblyReference" +
                        Attribute("ServerReference", pump) +
                        R"(><Attach PrimitiveIndex="1" Parameter="0" x="0" y="0"/></AssemblyReference><Primitive>)" +
                        kNormalStyle + R"(<Point2d x="0" y="0"/></Primitive><SubClass>)" +
                        R"(<ConnectorFeature Definition="Nozzle1"/></SubClass></AnnotationElement>)");
    });
}

// A tag label hung on a pump or a line, placed anywhere, with its frame and case, holding the
// fields made.
std::string TagLabel(const std::function<std::string()>& makeFields) {
    const std::string target = *rc::gen::elementOf(std::vector<std::string>{"E1", "A1"});
    const std::string fields = makeFields();
    const std::string label = "<Label" + Attribute("Name", "TagLabel.sym") + Attribute("CheckNum", "0") +
                              Attribute("Frame", *Name()) + Attribute("Case", *Name()) +
                              Attribute("ThisDocumentOnly", "False") + ">" + fields + "</Label>";
    // On a line the attach point is also written as the line's parameter.
    const std::string attach = target == "A1" ? R"(<Attach Parameter="0" x="0" y="0"/>)" : R"(<Attach x="0" y="0"/>)";
    return Element(*Category(), "<AssemblyReference" + Attribute("ServerReference", target) + ">" + attach +
                                    "</AssemblyReference><Primitive><SmartLabel" +
                                    Attribute("SymbolReference", "TagLabel.sym") + ">" + *Transform() +
                                    "</SmartLabel></Primitive><SubClass>" + label + "</SubClass>");
}

// A tag label with the values of its two value fields and its units field.
TEST(RoundTripProperty, ALabelWritesWhatBuildsItAgainWithItsFields) {
    CheckProperty(kCases, [] {
        ExpectRoundTrip(TagLabel([] {
            // A value field writes its lock and security flags even when they are the defaults.
            const char* flags = R"( Locked="False" Secure="False"/>)";
            return "<Field Id=\"TagNumber\" DataType=\"String\"" + Attribute("Value", *Name()) + flags +
                   "<Field Id=\"DesignFlow\" DataType=\"Real\"" + Number("Value", *Quarters(0, 4000)) + flags +
                   "<UnitsField Id=\"DesignFlowUnits\"" + Attribute("Value", *Name()) + "/>";
        }));
    });
}

// A value field in any state, as the label writes it: no type or any a field can have, a value of
// that type or none (written empty), a format, the texts shown around the value and both flags.
std::string AnyValueField(const std::string& id) {
    const std::string type =
        *rc::gen::elementOf(std::vector<std::string>{"", "Real", "Integer", "String", "Date", "Enumeration", "Boolean"});
    std::string value;
    if (*rc::gen::arbitrary<bool>()) {
        if (type == "Real" || type == "Date")
            value = FormatDouble(*Quarters(-4000, 4000));
        else if (type == "Integer")
            value = std::to_string(*rc::gen::inRange(-100000, 100000));
        else if (type == "Boolean")
            value = *Boolean();
        else
            value = *Name();
    }
    const auto maybe = [](const char* name) { return *rc::gen::arbitrary<bool>() ? Attribute(name, *Name()) : ""; };
    return "<Field" + Attribute("Id", id) + (type.empty() ? "" : Attribute("DataType", type)) + Attribute("Value", value) +
           maybe("Format") + maybe("ValuePrefix") + maybe("ValueSuffix") + maybe("ValueSubst") +
           Attribute("Locked", *Boolean()) + Attribute("Secure", *Boolean()) + "/>";
}

TEST(RoundTripProperty, ALabelFieldInAnyStateWritesWhatReadsItAgain) {
    CheckProperty(kCases, [] {
        ExpectRoundTrip(TagLabel([] {
            const std::string tag = AnyValueField("TagNumber");
            const std::string flow = AnyValueField("DesignFlow");
            return tag + flow + "<UnitsField Id=\"DesignFlowUnits\"" + Attribute("Value", *Name()) + "/>";
        }));
    });
}

// A flow arrow on the first pipe (from (0, 0) to (10, 0) to (10, 10)) anywhere along either leg,
// pointing either way, in a line style of the drawing.
TEST(RoundTripProperty, AFlowArrowWritesWhatBuildsItAgain) {
    CheckProperty(kCases, [] {
        const bool second = *rc::gen::arbitrary<bool>();
        const double along = *Quarters(1, 39);
        const bool negative = *rc::gen::arbitrary<bool>();
        const double x = second ? 10 : along, y = second ? along : 0;
        const double angle = (second ? std::numbers::pi / 2 : 0) + (negative ? -std::numbers::pi : 0);
        const std::string placement = R"(<Transform IsReflected="False")" + Number("RotationAngle", angle) +
                                      R"( ScaleFactor="1")" + Number("ShiftX", x) + Number("ShiftY", y) + "/>";
        ExpectRoundTrip(Element(*Category(), R"(<AssemblyReference ServerReference="C1"><Attach PrimitiveIndex="1")" +
                                                 Number("Parameter", (second ? 1 : 0) + along / 10) + Number("x", x) +
                                                 Number("y", y) + "/></AssemblyReference><Primitive>" + *Style() +
                                                 "<SymbolInstance SymbolReference=\"FlowArrow.sym\">" + placement +
                                                 "</SymbolInstance></Primitive><SubClass><Arrow" +
                                                 Attribute("Orientation", negative ? "Negative" : "Positive") +
                                                 "/></SubClass>"));
    });
}

// Items hung on Pump2's nozzle (member 1 of a pump at the origin) record where they hang. A pump hung
// there keeps the leaders the message gives, relative to its label, which is where its placement is.
std::string HungOnPump2(const std::vector<std::pair<double, double>>& leader) {
    std::string points;
    for (const auto& [x, y] : leader) points += Point(x, y);
    return R"(<AssemblyReference ServerReference="E2"><Attach PrimitiveIndex="1" Parameter="0" x="0" y="0"/>)" +
           (leader.empty() ? "" : "<Leader>" + points + "</Leader>") + "</AssemblyReference>";
}

TEST(RoundTripProperty, HungEquipmentWritesWhatBuildsItAgainWithItsLeader) {
    CheckProperty(kCases, [] {
        const auto leader = *rc::gen::oneOf(rc::gen::just(std::vector<std::pair<double, double>>{}),
                                            rc::gen::container<std::vector<std::pair<double, double>>>(
                                                *rc::gen::inRange(2, 5), rc::gen::pair(Coordinate(), Coordinate())));
        const Placement placement{false, 0, 1, *Coordinate(), *Coordinate()};
        ExpectRoundTrip(Element(*Category(), "<PresentedObjectReference/>" + HungOnPump2(leader) + "<Primitive>" +
                                                 *Style() + SymbolInstance("Pump.sym", placement) +
                                                 "</Primitive><SubClass><EquipmentAnnotation/></SubClass>"));
    });
}

// A note hung there is drawn with the default leader, from its label's origin (its placement) to the
// point it hangs at, written in the sheet's coordinates: the leader a message gives it is not drawn.
TEST(RoundTripProperty, AHungNoteWritesWhatBuildsItAgainWithItsLeader) {
    CheckProperty(kCases, [] {
        const Placement placement = *Placements();
        const auto leader = std::vector<std::pair<double, double>>{{placement.X, placement.Y}, {0, 0}};
        ExpectRoundTrip(Element(*Category(), HungOnPump2(leader) + "<Primitive>" + *Style() +
                                                 SymbolInstance("Note.sym", placement) +
                                                 "</Primitive><SubClass><Symbol/></SubClass>"));
    });
}

// Counter-examples the properties found, shrunk, each a fault mended in the library: what the built
// item writes is what built it.
TEST(RoundTripProperty, FoundCasesWriteWhatBuiltThem) {
    const std::string steam = R"(<Style BaseStyle="Utility" StyleName="Steam"><Colour Value="0"/><Width Value="0"/>)"
                              R"(<LineStyle Name="Continuous"/></Style>)";
    const struct {
        const char* Name;
        std::string Element;
    } cases[] = {
        {"a line drawn in a style based on another keeps its own style",
         Element("Utility", "<Primitive>" + steam + R"(<Line2d x1="0" y1="0" x2="1" y2="0"/></Primitive><SubClass/>)")},
        {"a note keeps it too",
         Element("Process", "<Primitive>" + steam +
                                R"(<SymbolInstance SymbolReference="Note.sym"><Transform )"
                                R"(IsReflected="False" RotationAngle="0" ScaleFactor="1" ShiftX="0" ShiftY="0"/>)"
                                "</SymbolInstance></Primitive><SubClass><Symbol/></SubClass>")},
        {"a pump hung on another's nozzle is found again where its label put it",
         Element("Tags",
                 R"(<PresentedObjectReference/><AssemblyReference ServerReference="E2"><Attach PrimitiveIndex="1" )"
                 R"(Parameter="0" x="0" y="0"/></AssemblyReference><Primitive>)" +
                     std::string(kNormalStyle) +
                     R"(<SymbolInstance SymbolReference="Pump.sym"><Transform IsReflected="False" RotationAngle="0" )"
                     R"(ScaleFactor="1" ShiftX="-500" ShiftY="-500"/></SymbolInstance></Primitive><SubClass>)"
                     "<EquipmentAnnotation/></SubClass>")},
        {"a label hung on a line still names the line",
         Element("Tags",
                 R"(<AssemblyReference ServerReference="A1"><Attach Parameter="0" x="0" y="0"/></AssemblyReference>)"
                 R"(<Primitive><SmartLabel SymbolReference="TagLabel.sym"><Transform IsReflected="False" )"
                 R"(RotationAngle="0" ScaleFactor="1" ShiftX="5" ShiftY="5"/></SmartLabel></Primitive><SubClass>)"
                 R"(<Label Name="TagLabel.sym" CheckNum="0" ThisDocumentOnly="False"><Field Id="TagNumber" Value="" )"
                 R"(Locked="False" Secure="False"/><Field Id="DesignFlow" Value="" Locked="False" Secure="False"/>)"
                 R"(<UnitsField Id="DesignFlowUnits"/></Label></SubClass>)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        PropertyDrawing drawing;
        EXPECT_EQ(PropertyDrawing::Written(drawing.Construct(c.Element, "N1")), CanonicalXml(c.Element));
        EXPECT_TRUE(drawing.platform.Trace().Errors().empty());
    }
}

}  // namespace
