// Each test starts from the program-wide state of a fresh start, whatever order the tests
// run in: every seam empty, as before start-up joins it (a join that an earlier test made
// hides none that this one misses), then every owner's registered reset.
#pragma once

#include "platform/hook.h"
#include "platform/state_reset.h"

#include <gtest/gtest.h>

namespace testsupport {

class ResetBetweenTests : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        platform::EmptyAllSeams();
        platform::ResetRegisteredState();
    }
};

inline void ResetStateBeforeEachTest()
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetBetweenTests);
}

}  // namespace testsupport
