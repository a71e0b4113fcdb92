#pragma once
// Runs a RapidCheck property inside a GoogleTest test with a fixed seed and at least a given number of
// cases, so that CI sees the same cases on every run and a failure repeats. RapidCheck's own RC_PARAMS
// still wins when it is set in the environment, for exploring with other seeds or more cases:
//
//   TEST(RoundTrip, Lines) { CheckProperty(200, [] { ... RC_ASSERT(...); }); }
//
// A counter-example fails the test with RapidCheck's report of the shrunk input.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>

#include <gtest/gtest.h>
#include <rapidcheck.h>

/// The seed every property starts from unless RC_PARAMS says otherwise.
inline constexpr uint64_t kPropertySeed = 20261213;

template <class Testable>
void CheckProperty(int cases, Testable&& testable) {
    // RapidCheck reads RC_PARAMS once, at its first property: a run without it gets the fixed seed,
    // which RapidCheck then also names in its "Using configuration" line.
    if (!std::getenv("RC_PARAMS")) setenv("RC_PARAMS", ("seed=" + std::to_string(kPropertySeed)).c_str(), 0);
    rc::detail::TestParams params = rc::detail::configuration().testParams;
    params.maxSuccess = std::max(params.maxSuccess, cases);
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    rc::detail::TestMetadata metadata;
    metadata.id = std::string(test->test_suite_name()) + "/" + test->name();
    metadata.description = test->name();
    const auto result = rc::detail::checkTestable(std::forward<Testable>(testable), metadata, params);
    if (result.template is<rc::detail::SuccessResult>()) return;
    std::ostringstream report;
    rc::detail::printResultMessage(result, report);
    ADD_FAILURE() << report.str();
}
