// A server message may reach the client twice (a retry, a push crossing a reply), so applying the
// same modify or construct element twice must leave the drawing as applying it once did, and deleting
// an item that is already gone must change nothing. IdempotenceTest pins one line; these properties generate the
// modifies of every kind the shared drawing holds and the deletions of any of its items.

#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidcheck.h>

#include "tests/app/PropertyDrawing.h"
#include "tests/app/PropertyGenerators.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/PropertyCheck.h"

namespace {

using namespace property_gen;

constexpr int kIdempotenceCases = 200;

std::string Served(const char* reference, const std::string& category, const std::string& content) {
    return "<AnnotationElement" + Attribute("ServerReference", reference) + Attribute("Category", category) + ">" +
           content + "</AnnotationElement>";
}

rc::Gen<std::string> MovedLine() {
    return rc::gen::apply(
        [](const std::string& category, const std::string& style, double x1, double y1, double x2, double y2) {
            return Served("A1", category,
                          "<Primitive>" + style + "<Line2d" + Number("x1", x1) + Number("y1", y1) + Number("x2", x2) +
                              Number("y2", y2) + "/></Primitive><SubClass/>");
        },
        Category(), Style(), Coordinate(), Coordinate(), Coordinate(), Coordinate());
}

rc::Gen<std::string> RewrittenNote() {
    return rc::gen::apply(
        [](double x, double y, double width, double height, double angle, const std::string& text) {
            return Served("A3", "Notes",
                          "<Primitive><TextBox" + Number("x", x) + Number("y", y) + Number("Width", width) +
                              Number("Height", height) + Number("Angle", angle) + "><TextContent>" + StringUtilities::XmlEscape(text) +
                              "</TextContent></TextBox>" + "</Primitive><SubClass/>");
        },
        Coordinate(), Coordinate(), Length(), Length(), Angle(), Name());
}

rc::Gen<std::string> MovedPump() {
    return rc::gen::apply(
        [](const std::string& category, const std::string& style, const std::string& transform) {
            return Served("E1", category,
                          "<Primitive>" + style + R"(<SymbolInstance SymbolReference="Pump.sym">)" + transform +
                              "</SymbolInstance></Primitive><SubClass><EquipmentAnnotation/></SubClass>");
        },
        Category(), Style(), Transform());
}

rc::Gen<std::string> ReroutedPipe() {
    return rc::gen::apply(
        [](const std::string& flow, const std::string& style, std::vector<std::pair<double, double>> points) {
            std::string inner;
            for (size_t i = 1; i + 1 < points.size(); ++i)
                inner += R"(<ConnectorPoint Status="2")" + Number("x", points[i].first) +
                         Number("y", points[i].second) + "/>";
            const auto end = [](const char* element, std::pair<double, double> point) {
                return std::string("<") + element + "><Point2d" + Number("x", point.first) + Number("y", point.second) +
                       "/></" + element + ">";
            };
            return Served("C1", "Process",
                          "<SubClass><Connector" + Attribute("FlowDirection", flow) + ">" + style +
                              end("ConnectorStart", points.front()) + end("ConnectorEnd", points.back()) +
                              "<IntermediatePoints>" + inner + "</IntermediatePoints></Connector></SubClass>");
        },
        rc::gen::elementOf(std::vector<std::string>{"Normal", "Reverse", "Bidirectional", "Unspecified"}), Style(),
        rc::gen::container<std::vector<std::pair<double, double>>>(*rc::gen::inRange(2, 6),
                                                                   rc::gen::pair(Coordinate(), Coordinate())));
}

rc::Gen<std::string> RetaggedLabel() {
    return rc::gen::apply(
        [](const std::string& transform, const std::string& frame, const std::string& tag, const std::string& units) {
            return Served("L1", "Tags",
                          R"(<AssemblyReference ServerReference="E1"><Attach x="0" y="0"/></AssemblyReference>)"
                          R"(<Primitive><SmartLabel SymbolReference="Labels\Tag.sym">)" +
                              transform + "</SmartLabel></Primitive><SubClass><Label" + Attribute("Frame", frame) +
                              R"(><Field Id="TagNumber" DataType="String")" + Attribute("Value", tag) +
                              R"(/><UnitsField Id="DesignFlowUnits")" + Attribute("Value", units) +
                              "/></Label></SubClass>");
        },
        Transform(), Name(), Name(), Name());
}

/// A modify of one of the drawing's served items: a line moved and restyled, a note rewritten, a pump
/// moved, a pipe rerouted, a label moved and retagged.
rc::Gen<std::string> ModifyOfAServedItem() {
    return rc::gen::oneOf(MovedLine(), RewrittenNote(), MovedPump(), ReroutedPipe(), RetaggedLabel());
}

// The sheet and the drawing's id map: what a message could change. Each read of a label places its
// symbol anew, which the engine names by a counter; the number is left out, since what the drawing
// shows is the same.
std::string Rendering(PropertyDrawing& drawing) {
    std::string rendering = std::regex_replace(RenderTree(*drawing.sheet), std::regex("TagLabel[0-9]+ "), "TagLabel ");
    for (const auto& entry : drawing.map->NewEnum())
        rendering += entry->ServerReference() + "=" + entry->ClientId() + "\n";
    return rendering;
}

// The first line where the two renderings part, with its counterpart; "" when they are the same.
std::string FirstDifference(const std::string& text, const std::string& expected) {
    size_t from = 0;
    while (from < text.size() && from < expected.size()) {
        const size_t end = text.find('\n', from), expectedEnd = expected.find('\n', from);
        const std::string line = text.substr(from, end - from), wanted = expected.substr(from, expectedEnd - from);
        if (line != wanted) return line + "\ninstead of\n" + wanted;
        if (end == std::string::npos) break;
        from = end + 1;
    }
    return text.size() == expected.size() ? "" : "lengths differ";
}

void ExpectAppliedTwiceAsOnce(const std::string& element, const std::string& operation = "Modify") {
    PropertyDrawing drawing;
    const std::string message = ServerDrawing::Modify("<" + operation + ">" + element + "</" + operation + ">");
    drawing.Apply(message);
    const std::string once = Rendering(drawing);
    drawing.Apply(message);
    RC_ASSERT(FirstDifference(Rendering(drawing), once) == std::string());
    std::string errors;
    for (const auto& error : drawing.platform.Trace().Errors()) errors += error.Context + ": " + error.Message + "\n";
    RC_ASSERT(errors == std::string());
}

TEST(IdempotenceProperty, AModifyAppliedTwiceLeavesTheDrawingAsOnceDid) {
    CheckProperty(kIdempotenceCases, [] { ExpectAppliedTwiceAsOnce(*ModifyOfAServedItem()); });
}

// Built under a reference the drawing lacks, then changed by the same construct: one object for it.
TEST(IdempotenceProperty, AConstructAppliedTwiceLeavesTheDrawingAsOnceDid) {
    CheckProperty(kIdempotenceCases, [] {
        std::string element = *ModifyOfAServedItem();
        const size_t reference = element.find("ServerReference=\"") + 17;
        element.replace(reference, element.find('"', reference) - reference, "N1");
        ExpectAppliedTwiceAsOnce(element, "Construct");
    });
}

TEST(IdempotenceProperty, DeletingItemsAlreadyGoneChangesNothing) {
    CheckProperty(kIdempotenceCases, [] {
        const auto references = *rc::gen::unique<std::vector<std::string>>(
            rc::gen::elementOf(std::vector<std::string>{"E1", "E2", "A1", "A2", "A3", "C1", "C2", "L1", "L2"}));
        std::string deletions;
        for (const std::string& reference : references)
            deletions += R"(<Delete><AnnotationElement ServerReference=")" + reference + R"("/></Delete>)";
        PropertyDrawing drawing;
        drawing.Apply(ServerDrawing::Modify(deletions));
        const std::string once = Rendering(drawing);
        drawing.Apply(ServerDrawing::Modify(deletions));
        RC_ASSERT(Rendering(drawing) == once);
        RC_ASSERT(drawing.platform.Trace().Errors().empty());
    });
}

}  // namespace
