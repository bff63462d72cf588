/*
 * Turns a call of an unjoined seam into a failure of the running test. With no test running there
 * is none to fail, so it names the seam and aborts.
 */
#include "tests/support/unjoined_seams.h"

#include "platform/hook.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace testsupport {

namespace {

void FailRunningTest(const char* seam)
{
    if (!::testing::UnitTest::GetInstance()->current_test_info()) {
        std::fprintf(stderr, "trovim: the unjoined seam %s was called outside any test\n", seam);
        std::abort();
    }
    ADD_FAILURE() << "call of the unjoined seam " << seam;
}

}  // namespace

void FailTestsOnUnjoinedSeams()
{
    platform::SetUnjoinedCallsLogged(false);
    platform::SetUnjoinedCallReport(FailRunningTest);
}

}  // namespace testsupport
