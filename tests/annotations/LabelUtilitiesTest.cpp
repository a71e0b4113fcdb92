#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "annotations/LabelUtilities.h"
#include "annotations/MHXFields.h"
#include "platform/components/LabelFields.h"
#include "platform/engine/EngineSmartLabel.h"
#include "tests/support/ItemProxyFixture.h"

namespace {

// The active sheet holds Label1 (its text a value field, a units field and a plain box), Label2 (a
// value field) and a loose text box carrying "_SmartText"; a second sheet holds a label of its own.
class LabelUtilitiesTest : public ItemProxyTest {
protected:
    LabelUtilitiesTest() {
        Field(text, "Field", "Tag");
        units = Field(label->Add(ruzTextBox, "Units"), "UnitsField", "TagUnits");
        plain = label->Add(ruzTextBox, "Plain");
        second = Field(Label(*sheet, "Label2")->Add(ruzTextBox, "Flow"), "Field", "Flow");
        loose = Field(sheet->Add(ruzTextBox, "Loose"), "Field", "Loose");
        other = document->AddSheet("Sheet2");
        elsewhere = Field(Label(*other, "Label3")->Add(ruzTextBox, "Size"), "Field", "Size");
        application->SetRUZApplication(engine);
        // Drops what building the sheets may have recorded, so that Calls() gives only what the
        // test sets off.
        platform.Components().FieldCalls().clear();
    }

    // Tags a box and hands the same box back, so that creating and tagging fit in one expression.
    // The filter decides the kind: "Field" is a value, "UnitsField" is units, and "Label" is
    // neither.
    static std::shared_ptr<IRuzObject> Field(const std::shared_ptr<IRuzObject>& box, const char* filter,
                                             const std::string& id) {
        const auto set = box->AttributeSets()->Add("_SmartText");
        set->Add("ItemFilter", VariantType::String)->SetValue(std::string(filter));
        set->Add("Id", VariantType::String)->SetValue(id);
        return box;
    }

    static std::shared_ptr<EngineSmartLabel> Label(EngineSheet& holder, const std::string& name) {
        return std::static_pointer_cast<EngineSmartLabel>(holder.Add(ruzSmartLabel2d, name));
    }

    // The field calls, each as "What Box" ("What" alone for the services' start).
    std::vector<std::string> Calls() {
        std::vector<std::string> calls;
        for (const auto& call : platform.Components().FieldCalls())
            calls.push_back(call.What + (call.Box ? " " + call.Box->name() : ""));
        return calls;
    }

    std::shared_ptr<IRuzObject> units, plain, second, loose, elsewhere;
    std::shared_ptr<EngineSheet> other;
};

using Texts = std::vector<std::string>;

TEST_F(LabelUtilitiesTest, TheSmartTextSetSaysWhichKindOfFieldABoxIs) {
    const struct {
        std::shared_ptr<IRuzObject> Box;
        bool Value, Units;
        const char* Id;
    } cases[] = {{text, true, false, "Tag"},
                 {units, false, true, "TagUnits"},
                 {plain, false, false, ""},
                 {Field(sheet->Add(ruzTextBox), "Label", "Caption"), false, false, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Id);
        // Both ids start filled, so a lookup that misses has to empty its id: for the units box
        // valueId goes from "stale" to "".
        std::string valueId = "stale", unitsId = "stale";
        EXPECT_EQ(MHXFields::GetFieldId(c.Box, valueId), c.Value);
        EXPECT_EQ(MHXFields::GetUnitsFieldId(c.Box, unitsId), c.Units);
        EXPECT_EQ(valueId, c.Value ? c.Id : "");
        EXPECT_EQ(unitsId, c.Units ? c.Id : "");
    }
    EXPECT_FALSE(MHXFields::IsValueField(nullptr));
    EXPECT_FALSE(MHXFields::IsUnitsField(plain->AttributeSets()->Add("_SmartText")));  // no ItemFilter
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(LabelUtilitiesTest, EveryFieldOfTheActiveSheetsLabelsIsRedrawnWithTheScreenAndEventsStill) {
    engine->SetScreenUpdating(false);  // off before: stays off
    LabelDisplayOptions display{true, false, true, false, false, false, false};

    LabelUtilities::RefreshLabels(*application, document, display);

    // A value field is rendered and a units field applied, each between its own attach and detach.
    // Plain has no "_SmartText" set, Loose is in no label and Size is on the other sheet, so none
    // of them appears.
    EXPECT_EQ(Calls(), (Texts{"Initialise", "Attach Text", "Render Text", "Detach Text", "Attach Units", "Apply Units",
                              "Detach Units", "Attach Flow", "Render Flow", "Detach Flow"}));
    const auto& calls = platform.Components().FieldCalls();
    EXPECT_EQ(calls[0].Session, application->WorkSpace());
    EXPECT_EQ(calls[2].Options, display);
    EXPECT_EQ(calls[2].Services, calls[0].Services);
    // The first false is the test's own call, the second the switch-off for the walk, the third
    // the saved value put back.
    EXPECT_EQ(engine->ScreenUpdatingHistory(), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(application->EventsEnabled());
    EXPECT_EQ(sheet->Repaints(), 1);
    EXPECT_EQ(other->Repaints(), 1);
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(LabelUtilitiesTest, ASheetWithoutLabelsIsOnlySwitchedAndRepainted) {
    const auto empty = document->AddSheet("Sheet3");
    empty->Add(ruzTextBox, "Note");
    document->Activate(empty);
    LabelDisplayOptions display{};

    LabelUtilities::RefreshLabels(*application, document, display);

    EXPECT_EQ(Calls(), Texts{"Initialise"});
    EXPECT_EQ(engine->ScreenUpdatingHistory(), (std::vector<bool>{false, true}));
    EXPECT_TRUE(application->EventsEnabled());
    EXPECT_EQ(empty->Repaints(), 1);
}

TEST_F(LabelUtilitiesTest, AFailingRenderEndsTheWalkAndEverythingIsGivenBack) {
    LabelDisplayOptions display{};
    // This run succeeds and only logs the engine calls in order. The next one repeats them, so a
    // position in the log names the call to fail.
    engine->Calls().StartMemberLog();
    LabelUtilities::RefreshLabels(*application, document, display);
    const auto& log = engine->Calls().MemberLog();
    const auto firstText = std::find(log.begin(), log.end(), "TextBox.Text");
    ASSERT_NE(firstText, log.end());
    platform.Components().FieldCalls().clear();
    // Calls are numbered from 1 and the log from 0: a text read at index 6 would be call 7.
    engine->Calls().FailCall(firstText - log.begin() + 1);

    LabelUtilities::RefreshLabels(*application, document, display);

    // The first value field fails while being rendered, so no render is logged and Units and Flow
    // are never attached.
    EXPECT_EQ(Calls(), (Texts{"Initialise", "Attach Text"}));
    EXPECT_EQ(ErrorContexts(platform.Trace()), Texts{"RefreshLabels"});
    EXPECT_TRUE(engine->ScreenUpdating());
    EXPECT_TRUE(application->EventsEnabled());
    // One repaint from each run: the failing one repaints too.
    EXPECT_EQ(sheet->Repaints(), 2);
}

// A failure before a switch is made must not "give back" a value that was never saved.
TEST_F(LabelUtilitiesTest, AFailureBeforeTheSwitchesChangesNeither) {
    engine->Calls().FailCall(1);  // reading the screen updating to be saved
    LabelDisplayOptions display{};

    LabelUtilities::RefreshLabels(*application, document, display);

    EXPECT_EQ(ErrorContexts(platform.Trace()), Texts{"RefreshLabels"});
    // With no old value read, the screen is switched neither off nor on; the sheet is still
    // repainted.
    EXPECT_TRUE(engine->ScreenUpdatingHistory().empty());
    EXPECT_TRUE(application->EventsEnabled());
    EXPECT_EQ(sheet->Repaints(), 1);
}

}  // namespace
