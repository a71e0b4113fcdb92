/*
 * Checks how glue settings and target objects are written to a label, both when glue is first set
 * up and when it is changed later. A test starts the engine's call log, makes one XML_IO call,
 * then compares the logged order of calls and the label's resulting state with what it expects.
 * The log is started just before the call under test and read before the targets are listed, so
 * that the test's own engine calls stay out of the comparison.
 */
#include <gtest/gtest.h>

#include "tests/xml/XmlEngineTest.h"
#include "xml/XmlGlue.h"

namespace {

using Log = std::vector<std::string>;

class XmlGlueTest : public XmlEngineTest {
protected:
    // The label's targets by name, "-" for none.
    std::string Targets() {
        std::string names;
        // Target positions run from 1 up to and including the count.
        for (int32_t position = 1; position <= label->TargetCount(); ++position)
            names += (names.empty() ? "" : ",") + label->Target(position)->name();
        return names.empty() ? "-" : names;
    }

    // The engine calls made since the member log was started, in order.
    Log Written() { return engine->Calls().MemberLog(); }
};

TEST_F(XmlGlueTest, InitialiseGlueWritesTheGlueMembersInOrder) {
    engine->Calls().StartMemberLog();
    XML_IO::InitialiseGlue(label, line, Variant(), Variant(2.5), 4, 2, 1.5, -3, 0.25, true);
    EXPECT_EQ(Written(), (Log{"SetFloating", "SetGlueKind", "SetRotation", "SetReflected", "SetOrigin", "AddTarget",
                              "SetAttachPoint", "SetGlued", "SetFrozen"}));
    const auto& glue = label->Glue();
    EXPECT_FALSE(glue.Floating);
    EXPECT_EQ(glue.GlueKind, 4);
    EXPECT_EQ(glue.Rotation, 0.25);
    EXPECT_TRUE(glue.Reflected);
    EXPECT_EQ(glue.Origin.X, 1.5);
    EXPECT_EQ(glue.Origin.Y, -3);
    EXPECT_EQ(glue.AttachKind, 2);
    // The empty Variant passed for the first attach value is stored as 0.0, while the 2.5 passed
    // for the second is stored unchanged.
    EXPECT_EQ(glue.AttachFirst, Variant(0.0));
    EXPECT_EQ(glue.AttachSecond, Variant(2.5));
    EXPECT_TRUE(glue.Glued);
    EXPECT_FALSE(glue.Frozen);
    EXPECT_EQ(Targets(), "Line1");

    engine->Calls().StartMemberLog();
    XML_IO::InitialiseGlue(label, nullptr, Variant(), Variant(), 1, 2, 0, 0, 0, false);
    // With no target given, both AddTarget and SetAttachPoint drop out of the sequence; the other
    // calls keep their order.
    EXPECT_EQ(Written(),
              (Log{"SetFloating", "SetGlueKind", "SetRotation", "SetReflected", "SetOrigin", "SetGlued", "SetFrozen"}));
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(XmlGlueTest, ModifyGlueKeepsTheFirstTargetOrReplacesEveryTarget) {
    const struct {
        std::vector<std::shared_ptr<EngineObject>> Before;
        std::shared_ptr<EngineObject> Given;
        const char* After;
        // The given object survives only as the first target. In the second case the connector is
        // first, so both targets are cleared by two SetTarget calls and the line is added afresh.
        Log TargetCalls;  // the calls between SetOrigin and SetGlued
    } cases[] = {
        {{line, connector}, line, "Line1,Connector1", {"TargetCount", "Target", "SetAttachPoint"}},
        {{connector, line},
         line,
         "Line1",
         {"TargetCount", "Target", "TargetCount", "SetTarget", "SetTarget", "AddTarget", "SetAttachPoint"}},
        {{line, connector}, nullptr, "-", {"TargetCount", "Target", "TargetCount", "SetTarget", "SetTarget"}},
        {{}, pump, "Pump1", {"TargetCount", "AddTarget", "SetAttachPoint"}},
        {{}, nullptr, "-", {"TargetCount"}},
    };
    for (const auto& c : cases) {
        while (label->TargetCount() > 0) label->SetTarget(1, nullptr);
        for (const auto& target : c.Before) label->AddTarget(target);
        engine->Calls().StartMemberLog();

        XML_IO::ModifyGlue(label, c.Given, Variant(1), Variant::Null(), 2, 3, 0.5, true);

        Log expected{"SetRotation", "SetReflected", "SetOrigin"};
        expected.insert(expected.end(), c.TargetCalls.begin(), c.TargetCalls.end());
        expected.insert(expected.end(), {"SetGlued", "SetFrozen"});
        EXPECT_EQ(Written(), expected) << c.After;
        EXPECT_EQ(Targets(), c.After);
    }
    // The last case has no target and writes no attach point, so these values still come from the
    // pump case before it.
    EXPECT_EQ(label->Glue().AttachKind, 3);
    EXPECT_EQ(label->Glue().AttachSecond, Variant(0.0));
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(XmlGlueTest, AFailureIsReportedAndKeepsWhatWasWritten) {
    engine->Calls().FailCall(2);  // SetReflected, after SetRotation
    XML_IO::ModifyGlue(label, line, Variant(), Variant(), 2, 3, 0.5, true);
    XML_IO::InitialiseGlue(line, pump, Variant(), Variant(), 1, 2, 0, 0, 0, false);
    // The rotation written before the failing call stays, and the target step after it is not
    // reached.
    EXPECT_EQ(label->Glue().Rotation, 0.5);
    EXPECT_FALSE(label->Glue().Reflected);
    EXPECT_EQ(Targets(), "-");
    EXPECT_EQ(ReportedContexts(), (std::vector<std::string>{"XML_IO::ModifyGlue", "XML_IO::InitialiseGlue"}));
}

}  // namespace
