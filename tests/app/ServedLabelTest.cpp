// A label the server changes through its messages: what a message does not repeat of the label's
// fields stays, on screen and in the field the user's next edit sends.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UserServiceInclude/engine/IRuzTextBox.h"
#include "UserServiceInclude/library/IHXLabel.h"
#include "annotations/MHXFields.h"
#include "tests/app/FaultScenarios.h"
#include "tests/support/ServerDrawing.h"
#include "xml/XmlDom.h"

namespace {

// Label3 on Pump2 as the server modifies it: at (x, 5), showing `symbol`, with `label` as its
// `Label` element, in `category` (none when empty).
std::string ModifiedLabel3(const std::string& x, const std::string& label,
                           const std::string& symbol = R"(Labels\Flow.sym)", const std::string& category = "Tags") {
    const std::string categorised = category.empty() ? "" : R"( Category=")" + category + "\"";
    return ServerDrawing::Modify(
        R"(<Modify><AnnotationElement ServerReference="L3")" + categorised + R"(><Primitive><SmartLabel )"
        R"(SymbolReference=")" + symbol + R"("><Transform IsReflected="False" RotationAngle="0" ScaleFactor="1" ShiftX=")" +
        x + R"(" ShiftY="5"/></SmartLabel></Primitive><SubClass>)" + label +
        "</SubClass></AnnotationElement></Modify>");
}

// What the server last told Label3's fields.
const std::string kServedFields = R"(<Label><Field Id="Flow" DataType="Real" Value="12.5" Locked="True" )"
                                  R"(Hold="True" HoldId="7"/><UnitsField Id="FlowUnits" Value="l/s"/></Label>)";

// The text of each of Label3's field boxes, in drawing-object order.
std::vector<std::string> ShownFields(const ServerDrawing& drawing) {
    std::vector<std::string> shown;
    MHXFields::ForEachTextBox(*RuzAs<IRuzSmartLabel>(drawing.Item("Label3")),
                              [&](const auto& box) { shown.push_back(RuzAs<IRuzTextBox>(box)->Text()); });
    return shown;
}

// Label3's field Flow as the user's next edit of it goes out: the label with that field alone.
std::string NextEditOfFlow(const ServerDrawing& drawing) {
    const auto field = QueryInterface<IHXLabel>(drawing.app->NewProxyFromObject(drawing.Item("Label3")))->GetValueField("Flow");
    const XmlDocumentPtr document = NewXmlDocument();
    const pugi::xml_node request = document->append_child("Modify");
    Variant target(std::make_shared<XmlNodeObject>(document, request));
    if (!RequireObject(field).WriteState(target, false)) return "";
    return XmlText(request.first_child().child("SubClass").child("Label").child("Field"));
}

std::string FlowAsSent(const std::string& value) {
    return R"(<Field Id="Flow" DataType="Real" Value=")" + value +
           R"(" Locked="True" Secure="False" Hold="True" HoldId="7"/>)";
}

TEST(ServedLabelTest, AMessageChangesOnlyWhatItGivesOfTheLabelsFields) {
    ServerDrawing drawing;
    drawing.Apply(ModifiedLabel3("5", kServedFields));
    const struct {
        const char* What;
        const char* X;
        const char* Label;
        const char* Value;
    } changes[] = {
        {"a move without fields", "9", "<Label/>", "12.5"},
        {"one field's value", "9", R"(<Label><Field Id="Flow" Value="13"/></Label>)", "13"},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.What);
        drawing.Apply(ModifiedLabel3(c.X, c.Label));

        const auto shown = ShownFields(drawing);
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_NE(shown[0].find(c.Value), std::string::npos) << shown[0];
        EXPECT_EQ(shown[1], "l/s");
        EXPECT_EQ(NextEditOfFlow(drawing), FlowAsSent(c.Value));
    }
    for (const auto& e : drawing.platform.Trace().Errors()) ADD_FAILURE() << e.Context << ": " << e.Message;
}

// The label symbol Labels\FlowTemp.sym: Flow and FlowUnits as Labels\Flow.sym has them, then a value
// field Temp of its own.
constexpr char kFlowTempLabel[] =
    "RUZ symbol 1\nname \"FlowTemp\"\nrange 0 0 6 4\n"
    "member textbox \"Flow\" 0 1 \"\"\nset \"_SmartText\"\n"
    "attribute \"ItemFilter\" 8 \"Field\"\nattribute \"Id\" 8 \"Flow\"\n"
    "member textbox \"FlowUnits\" 4 1 \"\"\nset \"_SmartText\"\n"
    "attribute \"ItemFilter\" 8 \"UnitsField\"\nattribute \"Id\" 8 \"FlowUnits\"\n"
    "member textbox \"Temp\" 0 3 \"\"\nset \"_SmartText\"\n"
    "attribute \"ItemFilter\" 8 \"Field\"\nattribute \"Id\" 8 \"Temp\"\n";

// A message naming the file the label shows, however it spells the path, keeps the symbol and what
// its fields hold; one naming another file carries each field over to the new symbol's field of the
// same id, unless it gives that field itself.
TEST(ServedLabelTest, ALabelKeepsItsFieldsWhicheverWayItsSymbolFileIsNamedOrChanged) {
    const struct {
        const char* What;
        const char* Symbol;
        const char* Label;
        const char* Value;
        bool SameSymbol;
    } cases[] = {
        {"slashes", "Labels/Flow.sym", "<Label/>", "12.5", true},
        {"a dot folder", R"(.\Labels\Flow.sym)", "<Label/>", "12.5", true},
        {"other letters", R"(labels\FLOW.SYM)", "<Label/>", "12.5", true},
        {"the whole path, down and up again", R"(C:\Symbols\Labels\..\Labels\.\Flow.sym)", "<Label/>", "12.5", true},
        {"another file", R"(Labels\FlowTemp.sym)", "<Label/>", "12.5", false},
        {"another file, with one field's value", R"(Labels\FlowTemp.sym)",
         R"(<Label><Field Id="Flow" Value="13"/></Label>)", "13", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        ServerDrawing drawing;
        WriteSymbol(drawing, "Labels/FlowTemp.sym", kFlowTempLabel);
        drawing.Apply(ModifiedLabel3("5", kServedFields));
        const auto symbol = RuzAs<IRuzSmartLabel>(drawing.Item("Label3"))->DrawingObjects()->Item(1);

        drawing.Apply(ModifiedLabel3("9", c.Label, c.Symbol));

        EXPECT_EQ(RuzAs<IRuzSmartLabel>(drawing.Item("Label3"))->DrawingObjects()->Item(1) == symbol, c.SameSymbol);
        const auto shown = ShownFields(drawing);
        ASSERT_EQ(shown.size(), c.SameSymbol ? 2u : 3u);
        EXPECT_NE(shown[0].find(c.Value), std::string::npos) << shown[0];
        EXPECT_EQ(shown[1], "l/s");
        EXPECT_EQ(NextEditOfFlow(drawing), FlowAsSent(c.Value));
        for (const auto& e : drawing.platform.Trace().Errors()) ADD_FAILURE() << e.Context << ": " << e.Message;
    }
}

// A label shows on the layer of its first part: the symbol of a new symbol file, which the message
// places, joins the label's layer, so that the label and all it shows end on the layer of the
// category the message gives, whichever layer it was on before.
TEST(ServedLabelTest, ALabelWhoseSymbolFileChangesShowsOnTheLayerOfItsCategory) {
    for (const std::string category : {"", "Tags", "Flows"}) {
        SCOPED_TRACE("category " + category);
        ServerDrawing drawing;
        WriteSymbol(drawing, "Labels/FlowTemp.sym", kFlowTempLabel);
        drawing.Apply(ModifiedLabel3("5", kServedFields));

        drawing.Apply(ModifiedLabel3("9", "<Label/>", R"(Labels\FlowTemp.sym)", category));

        const std::string layer = category.empty() ? "Default" : category;
        const auto label = RuzAs<IRuzSmartLabel>(drawing.Item("Label3"));
        EXPECT_EQ(label->Layer(), layer);
        const auto parts = label->DrawingObjects();
        for (int32_t position = 1; position <= parts->Count(); ++position)
            EXPECT_EQ(parts->Item(position)->Layer(), layer) << parts->Item(position)->name();
        for (const auto& e : drawing.platform.Trace().Errors()) ADD_FAILURE() << e.Context << ": " << e.Message;
    }
}

}  // namespace
