/*
 * Checks that line styles behave as values: a document holds named styles, and giving one to a
 * drawing object leaves the object with a copy of its own. The tests change one side and then
 * describe both, so a shared style would show up as an unexpected width, color or pattern. They
 * also cover clearing a style, handles to an object's style, and refused arguments.
 */
#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"
#include "tests/support/ErrorNumber.h"

namespace {

class EngineStyleTest : public EngineFixture {
protected:
    // Adds to the document's Normal style one that differs from it in pattern, width and color, so
    // a copy from the wrong style cannot go unnoticed, and one without a base.
    EngineStyleTest() {
        auto dashed = document->AddLinearStyle("Dashed", "Normal");
        dashed->SetPattern(document->AddLinePattern("Dash"));
        dashed->SetWidth(0.5);
        dashed->SetColor(255);
        document->AddLinearStyle("As Drawn");
    }

    // Puts a style into one line as name, base, pattern, width and color, with "-" for no base and
    // "solid" for no pattern. The style itself must exist, as it is taken by reference.
    static std::string Describe(IRuzLinearStyle& style) {
        auto base = style.BaseStyle();
        auto pattern = style.Pattern();
        return style.Name() + " on " + (base ? base->Name() : "-") + " " + (pattern ? pattern->Name() : "solid") + " " +
               FormatDouble(style.Width()) + " " + std::to_string(style.Color());
    }
};

TEST_F(EngineStyleTest, ADocumentKeepsItsStylesAndPatternsByName) {
    auto styles = document->LinearStyles();
    ASSERT_EQ(styles->Count(), 3);
    EXPECT_EQ(Describe(*styles->Item(1)), "Normal on - solid 0 0");
    // Lookup by name ignores case: "dashed" finds "Dashed".
    EXPECT_EQ(Describe(*styles->Item("dashed")), "Dashed on Normal Dash 0.5 255");
    EXPECT_EQ(document->LinePatterns()->Item(1)->Name(), "Dash");
    EXPECT_EQ(ErrorNumberOf([&] { document->LinePatterns()->Item("Dot"); }), 5);
    EXPECT_EQ(engine->AddDocument()->LinePatterns()->Count(), 0);
}

TEST_F(EngineStyleTest, AnObjectKeepsAStyleOfItsOwnThatAnswersTheNameAndBaseOfTheDocumentStyleItWasGiven) {
    auto first = RuzAs<IRuzGraphic>(std::shared_ptr<IRuzObject>(line));
    auto second = sheet->AddCircle(0, 0, 1);
    EXPECT_EQ(Describe(*first->LinearStyle()), "Normal on - solid 0 0");

    first->SetLinearStyle(document->LinearStyles()->Item("Dashed"));
    second->SetLinearStyle(first->LinearStyle());  // another object's style: after the same document style
    // These changes come after the second object took its style from the first, so they must reach
    // neither that object nor the document's style.
    first->LinearStyle()->SetColor(65280);
    first->LinearStyle()->SetPattern(nullptr);

    EXPECT_EQ(Describe(*first->LinearStyle()), "Dashed on Normal solid 0.5 65280");
    EXPECT_EQ(Describe(*second->LinearStyle()), "Dashed on Normal Dash 0.5 255");
    EXPECT_EQ(Describe(*document->LinearStyles()->Item("Dashed")), "Dashed on Normal Dash 0.5 255");

    first->SetLinearStyle(nullptr);
    EXPECT_EQ(first->LinearStyle(), nullptr);
}

TEST_F(EngineStyleTest, ObjectsGivenTheSameLookChangeApartAndKeepTheLookTheyWereGiven) {
    auto first = sheet->AddLine(0, 0, 1, 1);
    auto second = sheet->AddLine(1, 1, 2, 2);
    auto copy = RuzAs<IRuzGraphic>(RuzAs<IRuzSymbol>(std::shared_ptr<IRuzObject>(pump))->Duplicate());
    first->LinearStyle()->SetColor(1);
    // Width 2 reaches only styles taken from Normal after this point: the later line and the
    // second one, which is given Normal again. The first line, the duplicate and the fixture's
    // line keep width 0.
    document->LinearStyles()->Item("Normal")->SetWidth(2);
    auto later = sheet->AddLine(2, 2, 3, 3);
    second->SetLinearStyle(document->LinearStyles()->Item("Normal"));
    later->LinearStyle()->SetColor(3);

    EXPECT_EQ(Describe(*first->LinearStyle()), "Normal on - solid 0 1");
    EXPECT_EQ(Describe(*copy->LinearStyle()), "Normal on - solid 0 0");
    EXPECT_EQ(Describe(*RuzAs<IRuzGraphic>(std::shared_ptr<IRuzObject>(line))->LinearStyle()), "Normal on - solid 0 0");
    EXPECT_EQ(Describe(*second->LinearStyle()), "Normal on - solid 2 0");
    EXPECT_EQ(Describe(*later->LinearStyle()), "Normal on - solid 2 3");
    EXPECT_EQ(Describe(*document->LinearStyles()->Item("Normal")), "Normal on - solid 2 0");
}

// What LinearStyle hands out shows its object's style as it stands, and fails once it has none.
TEST_F(EngineStyleTest, AHandedOutStyleFollowsItsObjectsStyle) {
    auto object = sheet->AddLine(0, 0, 1, 1);
    // Fetched before the object's style is replaced, so it must look up the current style at each
    // use instead of holding on to the old one.
    auto style = object->LinearStyle();
    object->SetLinearStyle(document->LinearStyles()->Item("Dashed"));
    EXPECT_EQ(Describe(*style), "Dashed on Normal Dash 0.5 255");
    object->SetLinearStyle(nullptr);
    EXPECT_EQ(ErrorNumberOf([&] { style->SetColor(1); }), 91);
}

TEST_F(EngineStyleTest, EveryDrawingObjectButATextBoxHasAStyle) {
    // A loop over a braced list needs elements of one type, hence the explicit conversions of the
    // pump and the label.
    for (const std::shared_ptr<EngineObject>& object : {std::shared_ptr<EngineObject>(pump), body, nozzle,
                                                         std::shared_ptr<EngineObject>(label), line, connector})
        EXPECT_EQ(RuzAs<IRuzGraphic>(object)->LinearStyle()->Name(), "Normal") << object->NameText();
    EXPECT_EQ(ErrorNumberOf([&] { RuzAs<IRuzGraphic>(text)->SetLinearStyle(nullptr); }), 438);
}

TEST_F(EngineStyleTest, APatternOrStyleOfAnotherEngineIsRefused) {
    // Implements the interface without being the engine's own pattern class, which is enough to be
    // refused.
    struct ForeignPattern : IRuzLinePattern {
        std::string Name() override { return "Foreign"; }
        std::string InferredName() override { return "Foreign"; }
    };
    auto object = RuzAs<IRuzGraphic>(std::shared_ptr<IRuzObject>(line));
    EXPECT_EQ(ErrorNumberOf([&] { object->LinearStyle()->SetPattern(std::make_shared<ForeignPattern>()); }), 5);
    // A null style is no foreign style: it clears the object's own without an error. It comes last
    // because setting a pattern needs a style to be there.
    EXPECT_EQ(ErrorNumberOf([&] { object->SetLinearStyle(std::shared_ptr<IRuzLinearStyle>()); }), 0);
    EXPECT_EQ(object->LinearStyle(), nullptr);
}

}  // namespace
