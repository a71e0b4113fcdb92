/*
 * Shows that a 250 ms slice is still running at exactly 250 and has expired at 251.
 */
#include <gtest/gtest.h>

#include "documents/CTimeSlice.h"
#include "tests/support/TestPlatform.h"

namespace {

using CTimeSliceTest = PlatformTest;

TEST_F(CTimeSliceTest, ASliceRunsUpToItsDeadlineAndExpiresPastItHoweverLongTheClockHasRun) {
    // The second start lies 100 ms below 2^31, so the clock passes the signed 32-bit limit within
    // the slice; the third is beyond 32 bits from the outset.
    for (const int64_t start : {int64_t{0}, (int64_t{1} << 31) - 100, int64_t{1} << 40}) {
        SCOPED_TRACE(start);
        platform.Clock().SetMonotonicMilliseconds(start);
        CTimeSlice slice;
        slice.Start(250);
        EXPECT_FALSE(slice.Expired());
        platform.Clock().AdvanceMilliseconds(250);
        EXPECT_FALSE(slice.Expired());
        platform.Clock().AdvanceMilliseconds(1);
        EXPECT_TRUE(slice.Expired());
    }
}

}  // namespace
