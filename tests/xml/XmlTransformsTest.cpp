/*
 * Checks reading a Transform element, moving an object to a wanted transform, and converting
 * between a child's own transform and its absolute one. Transforms are compared either through the
 * engine's IsEqual or by where they take a sample point, which also shows the order in which
 * reflection, rotation, scale and shift are applied. Missing attributes raise an error to the
 * caller, while the other helpers report their failures and return.
 */
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "tests/support/ErrorNumber.h"
#include "tests/xml/XmlEngineTest.h"
#include "xml/XmlTransforms.h"

namespace {

// A quarter turn in radians, which takes (1, 1) to (-1, 1).
constexpr double kQuarterTurn = 1.5707963267948966;

class XmlTransformsTest : public XmlEngineTest {
protected:
    // Reads a Transform element with the attributes given as XML text.
    std::shared_ptr<IRuzTransform> Read(const std::string& attributes) {
        // The XML lives only until this method returns, so the transform must not depend on it
        // afterwards.
        auto document = ParseXml("<Transform " + attributes + "/>");
        return XML_IO::ReadTransform(document->first_child());
    }

    // Where the transform takes (x, y), as "x,y" rounded to micro-units.
    static std::string Apply(IRuzTransform& transform, double x, double y) {
        // Entries 0 and 1 hold the image of the x axis, 4 and 5 that of the y axis, and 12 and 13
        // the shift.
        const auto m = transform.GetMatrix();
        // Rounding hides the tiny error of a quarter turn's cosine, and adding 0.0 turns a
        // negative zero into plain zero, so the text never reads "-0".
        const auto text = [](double v) { return FormatDouble(std::round(v * 1e6) / 1e6 + 0.0); };
        return text(x * m[0] + y * m[4] + m[12]) + "," + text(x * m[1] + y * m[5] + m[13]);
    }

    std::shared_ptr<IRuzGraphic> Pump() { return RuzAs<IRuzGraphic>(std::shared_ptr<IRuzObject>(pump)); }
};

TEST_F(XmlTransformsTest, ReadTransformReflectsInXThenRotatesScalesAndShifts) {
    const struct {
        const char* Reflected;
        bool IsReflected;
        const char* ImageOfOneOne;
    } cases[] = {
        {"True", true, "12,22"},  // (1,-1) -> (1,1) -> (2,2) -> shifted
        {"true", false, "8,22"},  // only "True" reflects: (1,1) -> (-1,1) -> (-2,2) -> shifted
        {"False", false, "8,22"},
    };
    for (const auto& c : cases) {
        auto transform = Read(std::string("IsReflected=\"") + c.Reflected + "\" RotationAngle=\"" +
                              FormatDouble(kQuarterTurn) + "\" ScaleFactor=\"2\" ShiftX=\"10\" ShiftY=\"20\"");
        ASSERT_TRUE(transform) << c.Reflected;
        EXPECT_EQ(transform->IsReflected(), c.IsReflected) << c.Reflected;
        EXPECT_EQ(Apply(*transform, 1, 1), c.ImageOfOneOne) << c.Reflected;
    }
}

TEST_F(XmlTransformsTest, ReadTransformFailsToTheCallerWhenAnyAttributeIsMissing) {
    // Each round leaves out one name and gives the rest the value 1, which reads without error, so
    // error 94 can come only from the missing attribute.
    const std::string names[] = {"IsReflected", "RotationAngle", "ScaleFactor", "ShiftX", "ShiftY"};
    for (const auto& missing : names) {
        std::string attributes;
        for (const auto& name : names)
            if (name != missing) attributes += name + "=\"1\" ";
        EXPECT_EQ(ErrorNumberOf([&] { Read(attributes); }), 94) << missing;
    }
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(XmlTransformsTest, ChangeTransformExLeavesAnObjectAtItsOwnTransformUntouched) {
    auto own = Pump()->GetTransform();
    engine->Calls().StartMemberLog();
    XML_IO::ChangeTransformEx(pump, own);
    const auto& log = engine->Calls().MemberLog();
    // An object already at the wanted transform must not receive a Transform call at all, not even
    // one that changes nothing.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Transform"), 0);
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(XmlTransformsTest, ChangeTransformExMovesAnObjectToTheWantedTransform) {
    // The pump first gets a turned, scaled and shifted position, so simply applying the wanted
    // transform on top of it would end in the wrong place.
    Pump()->Transform(Read(R"(IsReflected="False" RotationAngle="0.3" ScaleFactor="1.5" ShiftX="4" ShiftY="-2")"));
    auto wanted = Read(R"(IsReflected="True" RotationAngle="1" ScaleFactor="0.5" ShiftX="-7" ShiftY="3")");
    XML_IO::ChangeTransformEx(pump, wanted);
    EXPECT_TRUE(Pump()->GetTransform()->IsEqual(wanted));
    EXPECT_TRUE(platform.Trace().Errors().empty());

    // A null target transform is reported and not raised.
    XML_IO::ChangeTransformEx(text, nullptr);
    EXPECT_EQ(ReportedContexts(), std::vector<std::string>{"XML_IO::ChangeTransformEx"});
}

TEST_F(XmlTransformsTest, RelativeTransformUndoesAbsoluteTransform) {
    auto child = Read(R"(IsReflected="True" RotationAngle="0.7" ScaleFactor="3" ShiftX="1" ShiftY="2")");
    // The two transforms do not commute, so a product taken in the wrong order would fail the
    // comparisons below.
    auto parent = Read(R"(IsReflected="False" RotationAngle="-2" ScaleFactor="0.25" ShiftX="-5" ShiftY="9")");
    auto absolute = XML_IO::AbsoluteTransform(child, parent);
    ASSERT_TRUE(absolute);
    EXPECT_TRUE(absolute->IsEqual(parent->Product(child)));
    // Going back means removing the parent's part from the absolute transform, which leaves the
    // child's own.
    EXPECT_TRUE(XML_IO::RelativeTransform(absolute, parent)->IsEqual(child));
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(XmlTransformsTest, TransformProductsReportFailuresAndGiveNothing) {
    auto child = Read(R"(IsReflected="False" RotationAngle="0" ScaleFactor="1" ShiftX="1" ShiftY="2")");
    // A scale of 0 squeezes the whole plane into one point. That cannot be undone, so no relative
    // transform exists for such a parent.
    auto flat = Read(R"(IsReflected="False" RotationAngle="0" ScaleFactor="0" ShiftX="0" ShiftY="0")");
    EXPECT_FALSE(XML_IO::AbsoluteTransform(child, nullptr));
    EXPECT_FALSE(XML_IO::RelativeTransform(child, flat));
    EXPECT_EQ(ReportedContexts(), (std::vector<std::string>{"XML_IO::AbsoluteTransform", "XML_IO::RelativeTransform"}));
}

}  // namespace
