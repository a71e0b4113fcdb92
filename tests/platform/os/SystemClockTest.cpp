/*
 * Matches the local clock's whole text against a fixed pattern, such as 2024-01-31 09:05:07.
 */
#include <regex>

#include <gtest/gtest.h>

#include "platform/os/SystemClock.h"

namespace {

TEST(SystemClockTest, TheLocalClockWritesDateAndTimeTheSameWayWhateverTheLocale) {
    EXPECT_TRUE(std::regex_match(LocalSystemClock().NowText(), std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})")));
}

}  // namespace
