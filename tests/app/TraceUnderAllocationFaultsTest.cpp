#include <gtest/gtest.h>

#include "foundation/trace/TraceLog.h"
#include "tests/app/AllocationFaults.h"
#include "tests/support/TestPlatform.h"

namespace {

// A trace line stands between switching a document's calculation off and on again: a line the heap
// cannot hold must not stop the switch back.
TEST(TraceUnderAllocationFaultsTest, ALineTheHeapCannotHoldIsDroppedWithoutAFailure) {
    TestPlatform platform;
    const std::string text(200, 'x');  // past any in-place buffer of the record's text
    for (int64_t k = 1; k <= 3; ++k) {
        SCOPED_TRACE("failing allocation " + std::to_string(k));
        platform.Trace().Clear();
        AllocationFaults::FailAllocation(k);
        EXPECT_NO_THROW(TraceLog::Instance().Trace(text));
        AllocationFaults::Stop();
    }
    platform.Trace().Clear();
    TraceLog::Instance().Trace(text);
    ASSERT_EQ(platform.Trace().Records().size(), 1u);
    EXPECT_EQ(platform.Trace().Records()[0].Text, text);
}

}  // namespace
