// Server messages no real server sends: items nested in each other's parts without end, and texts
// XML refuses (bytes that are not UTF-8, references to characters it forbids). Each is refused with a
// report, and what the message holds besides is applied (nesting) or nothing of it is (bad text); the
// drawing stays usable.

#include <string>

#include <gtest/gtest.h>

#include "core/NestingLimit.h"
#include "tests/support/ServerDrawing.h"

namespace {

class HostileMessageTest : public ::testing::Test {
protected:
    static std::string Modify(const std::string& operations) {
        return R"(<ModifyDoc DocumentId="71" Status="2">)" + operations + "</ModifyDoc>";
    }

    // A construct of `levels` lines, each but the first a part of the one before, numbered N1, N2...
    static std::string NestedConstruct(size_t levels) {
        std::string open, close;
        for (size_t level = 1; level <= levels; ++level) {
            open += R"(<AnnotationElement ServerReference="N)" + std::to_string(level) +
                    R"("><Primitive><Line2d x1="0" y1="0" x2="1" y2="1"/></Primitive><SubClass/>)";
            if (level < levels) open += "<Parts>";
            close = (level < levels ? "</Parts>" : "") + std::string("</AnnotationElement>") + close;
        }
        return "<Construct>" + open + close + "</Construct>";
    }

    static constexpr const char* kSibling =
        R"(<Construct><AnnotationElement ServerReference="S1"><Primitive><Line2d x1="0" y1="0" x2="2" y2="2"/>)"
        R"(</Primitive><SubClass/></AnnotationElement></Construct>)";

    size_t Drawn(size_t levels) {
        size_t drawn = 0;
        for (size_t level = 1; level <= levels; ++level) drawn += drawing.map->Item("N" + std::to_string(level)) ? 1 : 0;
        return drawn;
    }

    ServerDrawing drawing;
};

TEST_F(HostileMessageTest, PartsNestedUpToTheLimitAreAllDrawn) {
    drawing.Apply(Modify(NestedConstruct(kMaxNestingLevels)));

    EXPECT_EQ(Drawn(kMaxNestingLevels), kMaxNestingLevels);
    EXPECT_TRUE(drawing.platform.Trace().Errors().empty());
}

// Deep enough to exhaust the stack if each level were read inside the one above without a limit.
TEST_F(HostileMessageTest, PartsNestedBeyondTheLimitAreRefusedOnceAndTheRestIsApplied) {
    constexpr size_t kLevels = 20000;
    drawing.Apply(Modify(NestedConstruct(kLevels) + kSibling));

    EXPECT_EQ(Drawn(kLevels), kMaxNestingLevels);
    EXPECT_NE(drawing.map->Item("S1"), nullptr);
    const auto errors = drawing.platform.Trace().Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].Message.find("Parts nested deeper than 64 levels in ServerId = N64"), std::string::npos)
        << errors[0].Message;
    EXPECT_TRUE(drawing.app->EventsEnabled());
}

TEST_F(HostileMessageTest, AMessageXmlRefusesAppliesNothing) {
    // pugixml alone would draw the line on the category "Pro" (NUL ends the value) or "Pro\x01cess".
    for (const char* refused : {"\xE9", "&#0;", "&#x1;", "\x01"}) {
        SCOPED_TRACE(refused);
        drawing.platform.Trace().Clear();
        const int32_t objects = drawing.sheet->HeldObjects().Count();
        drawing.Apply(Modify(R"(<Construct><AnnotationElement ServerReference="S1" Category="Pro)" + std::string(refused) +
                             R"(cess"><Primitive><Line2d x1="0" y1="0" x2="2" y2="2"/></Primitive><SubClass/>)"
                             R"(</AnnotationElement></Construct>)"));

        EXPECT_EQ(drawing.sheet->HeldObjects().Count(), objects);
        EXPECT_EQ(drawing.map->Item("S1"), nullptr);
        const auto errors = drawing.platform.Trace().Errors();
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors.back().Message, "Invalid XML");
    }
}

// A category naming one of the library's own layers would put the item among what the library
// keeps pending, highlighted, compared or locked there; only a mark-up item goes on the mark-up layer.
TEST_F(HostileMessageTest, ACategoryNamingASystemLayerIsRefusedAndTheItemStaysOnItsLayer) {
    const struct {
        const char* Category;
        const char* MarkUp;
        bool Taken;
    } cases[] = {
        {"_Pending", "", false},    {"_MARKUP", "", false},  {"_#Tags", "", false},
        {"_Highligh255", "", false}, {"_COMPARE", "", false}, {"Tags", "", true},
        {"_Markup", R"( MarkUp="True")", true},
    };
    const auto line = drawing.Item("Line1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Category);
        const std::string before = line->Layer();
        const size_t warnings = drawing.platform.Trace().Warnings().size();
        drawing.Apply(Modify(std::string(R"(<Modify><AnnotationElement ServerReference="A1" Category=")") + c.Category +
                             '"' + c.MarkUp +
                             R"(><Primitive><Line2d x1="0" y1="0" x2="1" y2="1"/></Primitive><SubClass><Symbol/>)"
                             R"(</SubClass></AnnotationElement></Modify>)"));

        EXPECT_EQ(line->Layer(), c.Taken ? c.Category : before);
        const auto& warned = drawing.platform.Trace().Warnings();
        ASSERT_EQ(warned.size(), warnings + (c.Taken ? 0 : 1));
        if (!c.Taken) {
            EXPECT_NE(warned.back().Text.find(c.Category), std::string::npos) << warned.back().Text;
        }
    }
    EXPECT_TRUE(drawing.platform.Trace().Errors().empty());
}

}  // namespace
