#include <gtest/gtest.h>

#include <memory>
#include <new>

#include "platform/engine/EngineLayers.h"
#include "tests/app/AllocationFaults.h"

namespace {

// An override the heap could not take is not there, and the next one for the same target is added
// whole: a failed add used to leave a position pointing past the entries.
TEST(EngineUnderAllocationFaultsTest, ADisplayOverrideTheHeapCouldNotTakeIsNotThere) {
    for (int64_t k = 1; k <= 8; ++k) {
        SCOPED_TRACE("failing allocation " + std::to_string(k));
        EngineDisplayOverrides overrides(std::make_shared<EngineCalls>());
        overrides.Add("Pipes", 1, 255, 0.5, "Dashed", true, true, 0);
        AllocationFaults::FailAllocation(k);
        try {
            overrides.Add("Locked", 1, 0, 0, "Solid", false, false, 3);
        } catch (const std::bad_alloc&) {
        }
        AllocationFaults::Stop();
        overrides.Add("Locked", 1, 7, 0, "Solid", false, false, 3);
        ASSERT_EQ(overrides.Entries().size(), 2u);
        EXPECT_EQ(overrides.Entries()[1].Target, "Locked");
        EXPECT_EQ(overrides.Entries()[1].Color, 7);
    }
}

}  // namespace
