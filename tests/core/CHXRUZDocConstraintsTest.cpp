/*
 * Exercises counted suspension of a document's constraint calculation, and the scoped excursion
 * that holds one suspension and gives it back when it is destroyed. A test binds the shared
 * constraints object to a document with Initialise, calls Disable and Enable, and then reads the
 * document's own flag, the traced lines and the reported errors. Initialise comes first because it
 * turns calculation on and starts the count for that document at zero.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "core/CDocConstraintExcursion.h"
#include "core/CHXRUZDocConstraints.h"
#include "tests/support/EngineFixture.h"

namespace {

class CHXRUZDocConstraintsTest : public EngineFixture {
protected:
    std::vector<std::string> TraceLines() {
        std::vector<std::string> lines;
        for (const auto& line : platform.Trace().Traces()) lines.push_back(line.Text);
        return lines;
    }

    // Held by shared_ptr so that it can be handed to an excursion, and so that a test can end its
    // life midway with reset.
    std::shared_ptr<CHXRUZDocConstraints> constraints = std::make_shared<CHXRUZDocConstraints>();
};

TEST_F(CHXRUZDocConstraintsTest, NestedSuspensionsReachTheEngineOnceEachWay) {
    // Switched off beforehand, so that finding it on after Initialise proves that Initialise
    // turned it on.
    document->SetConstraintCalculation(false);
    constraints->Initialise(document);
    EXPECT_TRUE(document->ConstraintCalculation());

    // Taken after Initialise to leave its engine calls out. The count then runs 0, 1, 2, 1, and
    // only the step from 0 to 1 may call the engine; the Enable after the check takes it back to 0
    // and calls again.
    const auto before = engine->Calls().Count();
    constraints->Disable();
    constraints->Disable();
    constraints->Enable();
    EXPECT_EQ(engine->Calls().Count() - before, 1);  // only the first Disable reached the engine
    EXPECT_FALSE(document->ConstraintCalculation());
    constraints->Enable();
    EXPECT_TRUE(document->ConstraintCalculation());

    EXPECT_EQ(TraceLines(),
              (std::vector<std::string>{"m_oDoc.CalculateOn", "m_oDoc.CalculateOff", "m_oDoc.CalculateOn"}));
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(CHXRUZDocConstraintsTest, AnEnableWithoutADisableIsReportedAndChangesNothing) {
    constraints->Initialise(document);
    constraints->Enable();

    const auto errors = platform.Trace().Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Number, 9999);
    EXPECT_EQ(errors[0].Source, "CHXRUZDocumentConstraints");
    EXPECT_EQ(errors[0].Message, "Underflow: more Enable calls then Disables");
    EXPECT_EQ(errors[0].Context, "CHXRUZDocumentConstraint::Enable");

    constraints->Disable();  // the count stayed at 0, so this suspends
    EXPECT_FALSE(document->ConstraintCalculation());
}

TEST_F(CHXRUZDocConstraintsTest, AHeldSuspensionEndsWithItsDocumentOrItsObject) {
    auto other = engine->AddDocument();
    constraints->Initialise(document);
    constraints->Disable();
    constraints->Disable();

    // Binding to another document lifts both held suspensions from the first one without any
    // Enable. The count restarts at 0, so the single Disable below reaches the new document.
    constraints->Initialise(other);
    EXPECT_TRUE(document->ConstraintCalculation());
    constraints->Disable();
    EXPECT_FALSE(other->ConstraintCalculation());

    // This drops the only reference, so the destructor runs here and has to lift the suspension
    // still held on the second document.
    constraints.reset();
    EXPECT_TRUE(other->ConstraintCalculation());
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(CHXRUZDocConstraintsTest, TerminatingLiftsEverySuspensionWithOneCalculateOn) {
    constraints->Initialise(document);
    constraints->Disable();
    constraints->Disable();
    constraints->Terminate();
    EXPECT_TRUE(document->ConstraintCalculation());
    // The lines come from Initialise, the first Disable and Terminate. The second Disable adds
    // none, and Terminate adds one although the count was 2.
    EXPECT_EQ(TraceLines(),
              (std::vector<std::string>{"m_oDoc.CalculateOn", "m_oDoc.CalculateOff", "m_oDoc.CalculateOn"}));
    constraints->Enable();  // the count is back at 0
    EXPECT_EQ(platform.Trace().Errors().size(), 1u);
}

TEST_F(CHXRUZDocConstraintsTest, AnExcursionSuspendsOnceAndLiftsItOnEveryExitFailingOnesIncluded) {
    constraints->Initialise(document);
    try {
        // Declared inside the try block, so unwinding destroys it before the handler is entered
        // and the suspension is already lifted by the checks below.
        CDocConstraintExcursion excursion;
        excursion.StartDisable(constraints);
        // Refused with an error and not counted. Had it raised the count to 2, the single Enable
        // at the end would leave calculation off.
        excursion.StartDisable(constraints);
        EXPECT_FALSE(document->ConstraintCalculation());
        throw std::runtime_error("the rebuild failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(document->ConstraintCalculation());
    constraints->Disable();  // one Enable lifted the one suspension: the count was back at 0
    EXPECT_FALSE(document->ConstraintCalculation());

    const auto errors = platform.Trace().Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Number, 9999);
    EXPECT_EQ(errors[0].Source, "CDocConstraintExcurison.cls");
    EXPECT_EQ(errors[0].Message, "Excursion is already active");
    EXPECT_EQ(errors[0].Context, "CDocConstraintExcurison::StartDisable");

    CDocConstraintExcursion idle;
    idle.EndDisable();  // nothing held: nothing happens
    EXPECT_EQ(platform.Trace().Errors().size(), 1u);
}

TEST_F(CHXRUZDocConstraintsTest, SuspendingWithoutADocumentIsReported) {
    constraints->Initialise(nullptr);
    constraints->Disable();
    ASSERT_EQ(platform.Trace().Errors().size(), 1u);
    EXPECT_EQ(platform.Trace().Errors()[0].Context, "CHXRUZDocumentConstraint::Disable");
    constraints->Enable();  // nothing was suspended
    EXPECT_EQ(platform.Trace().Errors().back().Message, "Underflow: more Enable calls then Disables");
}

TEST_F(CHXRUZDocConstraintsTest, AnExcursionWhoseSuspensionFailedLiftsNothingAtItsEnd) {
    // The inner block ends the excursion before the errors are read, so an Enable issued by its
    // destructor would show up as a second error.
    constraints->Initialise(nullptr);
    {
        CDocConstraintExcursion excursion;
        excursion.StartDisable(constraints);
    }
    const auto errors = platform.Trace().Errors();
    ASSERT_EQ(errors.size(), 1u);  // the failed suspension, and no underflow after it
    EXPECT_EQ(errors[0].Context, "CHXRUZDocumentConstraint::Disable");
}

}  // namespace
