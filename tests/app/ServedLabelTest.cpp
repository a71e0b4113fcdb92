// A label the server changes through its messages: what a message does not repeat of the label's
// fields stays, on screen and in the field the user's next edit sends.

#include <string>

#include <gtest/gtest.h>

#include "UserServiceInclude/engine/IRuzTextBox.h"
#include "UserServiceInclude/library/IHXLabel.h"
#include "annotations/MHXFields.h"
#include "tests/support/ServerDrawing.h"
#include "xml/XmlDom.h"

namespace {

// Label3 on Pump2 as the server modifies it: at (x, 5), with `label` as its `Label` element.
std::string ModifiedLabel3(const std::string& x, const std::string& label) {
    return ServerDrawing::Modify(
        R"(<Modify><AnnotationElement ServerReference="L3" Category="Tags"><Primitive><SmartLabel )"
        R"(SymbolReference="Labels\Flow.sym"><Transform IsReflected="False" RotationAngle="0" ScaleFactor="1" ShiftX=")" +
        x + R"(" ShiftY="5"/></SmartLabel></Primitive><SubClass>)" + label +
        "</SubClass></AnnotationElement></Modify>");
}

TEST(ServedLabelTest, AMessageChangesOnlyWhatItGivesOfTheLabelsFields) {
    ServerDrawing drawing;
    drawing.Apply(ModifiedLabel3("5", R"(<Label><Field Id="Flow" DataType="Real" Value="12.5" Locked="True" )"
                                     R"(Hold="True" HoldId="7"/><UnitsField Id="FlowUnits" Value="l/s"/></Label>)"));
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

        const auto object = drawing.Item("Label3");
        std::vector<std::string> shown;
        MHXFields::ForEachTextBox(*RuzAs<IRuzSmartLabel>(object),
                                  [&](const auto& box) { shown.push_back(RuzAs<IRuzTextBox>(box)->Text()); });
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_NE(shown[0].find(c.Value), std::string::npos) << shown[0];
        EXPECT_EQ(shown[1], "l/s");

        // The user's next edit of the field goes out as the label with that field alone.
        const auto field = QueryInterface<IHXLabel>(drawing.app->NewProxyFromObject(object))->GetValueField("Flow");
        const XmlDocumentPtr document = NewXmlDocument();
        const pugi::xml_node request = document->append_child("Modify");
        Variant target(std::make_shared<XmlNodeObject>(document, request));
        ASSERT_TRUE(RequireObject(field).WriteState(target, false));
        EXPECT_EQ(XmlText(request.first_child().child("SubClass").child("Label").child("Field")),
                  std::string(R"(<Field Id="Flow" DataType="Real" Value=")") + c.Value +
                      R"(" Locked="True" Secure="False" Hold="True" HoldId="7"/>)");
    }
    for (const auto& e : drawing.platform.Trace().Errors()) ADD_FAILURE() << e.Context << ": " << e.Message;
}

}  // namespace
