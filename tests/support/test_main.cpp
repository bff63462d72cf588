// Entry point of the engine test programs: each run in a program folder of its own, in the
// locale the program runs in, with the program-wide state reset before each test; a call of a
// seam that nothing joined fails the test that made it.
#include "platform/number_locale.h"
#include "tests/support/reset_between_tests.h"
#include "tests/support/test_program_folder.h"
#include "tests/support/unjoined_seams.h"
#include "tests/support/user_locales.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (!testsupport::LocaleAskedForIsInstalled()) return 1;
    testsupport::TestProgramFolder folder(argv[0]);
    platform::UseUserLocaleWithPointNumbers();
    testsupport::FailTestsOnUnjoinedSeams();
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::ResetStateBeforeEachTest();
    return RUN_ALL_TESTS();
}
