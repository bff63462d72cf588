// Each test starts from the program-wide state of a fresh start, whatever order the tests
// run in: every owner's registered reset runs before each test.
#pragma once

#include "platform/state_reset.h"

#include <gtest/gtest.h>

namespace testsupport {

class ResetBetweenTests : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { platform::ResetRegisteredState(); }
};

inline void ResetStateBeforeEachTest()
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetBetweenTests);
}

}  // namespace testsupport
