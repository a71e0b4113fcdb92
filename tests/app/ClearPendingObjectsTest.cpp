/*
 * Checks that clearing the pending objects deletes just what lies on the "_Pending" layer and
 * leaves constraint calculation and event handling as they were. One test runs it with calculation
 * on and off; the other makes each of its engine calls fail in turn and expects one error report
 * every time.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CHXDwgApp.h"
#include "tests/support/EngineFixture.h"

namespace {

// The fixture drawing handed to the application object, with Line1 and the connector waiting on
// the pending layer.
class ClearPendingObjectsTest : public EngineFixture {
protected:
    ClearPendingObjectsTest() {
        application->SetRUZApplication(engine);
        line->SetLayer("_Pending");
        connector->SetLayer("_Pending");
    }

    // Names in the sheet's own order, each followed by a space, so the expected text ends in one.
    std::string SheetObjects() {
        std::string names;
        for (const auto& child : sheet->HeldObjects()) names += child.Value->name() + " ";
        return names;
    }

    std::shared_ptr<CHXDwgApp> application = std::make_shared<CHXDwgApp>();
};

TEST_F(ClearPendingObjectsTest, OnlyWhatWaitsOnThePendingLayerGoesAndTheSwitchesAreAsBefore) {
    // The first round does the deleting; the second finds nothing pending and shows that
    // calculation switched off beforehand is not switched on.
    for (const bool calculating : {true, false}) {
        SCOPED_TRACE(calculating ? "calculating" : "not calculating");
        document->SetConstraintCalculation(calculating);
        application->ClearPendingObjects();
        EXPECT_EQ(SheetObjects(), "Pump1 Label1 ");
        EXPECT_EQ(document->ConstraintCalculation(), calculating);
        EXPECT_TRUE(application->EventsEnabled());
    }
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(ClearPendingObjectsTest, AFailingEngineCallIsReportedAndLeavesNothingSwitchedOff) {
    // Removes the two objects from the constructor, so the calls are counted for one pending line.
    application->ClearPendingObjects();
    sheet->Add(ruzLine2d)->SetLayer("_Pending");
    const int64_t start = engine->Calls().Count();
    application->ClearPendingObjects();
    const int64_t calls = engine->Calls().Count() - start;

    for (int64_t k = 1; k <= calls; ++k) {
        SCOPED_TRACE("failing call " + std::to_string(k));
        platform.Trace().Clear();
        sheet->Add(ruzLine2d)->SetLayer("_Pending");
        engine->Calls().FailCall(k);
        application->ClearPendingObjects();
        engine->Calls().Disarm();
        EXPECT_EQ(ErrorContexts(platform.Trace()),
                  std::vector<std::string>{"CHXDwgApp::IHXDwgApp_ClearPendingObjects"});
        EXPECT_TRUE(document->ConstraintCalculation());
        EXPECT_TRUE(application->EventsEnabled());
    }
}

}  // namespace
