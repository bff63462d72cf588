// Each test starts from the program-wide state of a fresh start, whatever order the tests
// run in: every seam empty, as before start-up joins it (a join that an earlier test made
// hides none that this one misses), then every owner's registered reset. After each test
// the working folder it started in is current again: the program makes its own folder
// current as it loads, and a test's program folder goes with the test.
#pragma once

#include "platform/hook.h"
#include "platform/state_reset.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

namespace testsupport {

class ResetBetweenTests : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        platform::EmptyAllSeams();
        platform::ResetRegisteredState();
        std::error_code ignored;
        workingFolder_ = std::filesystem::current_path(ignored);
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        std::error_code ignored;
        std::filesystem::current_path(workingFolder_, ignored);
    }

    std::filesystem::path workingFolder_;
};

inline void ResetStateBeforeEachTest()
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetBetweenTests);
}

}  // namespace testsupport
