// Entry point of the window test programs: one offscreen application object for all tests
// (the program's own, with its exception handler and its locale: Qt's the user's, as the
// program's is, so a Locale.* run shows each window in that locale), the run in a program
// folder of its own, with the program-wide state reset before each test; a call of a seam
// that nothing joined fails the test that made it.
#include "core/ui/program_application.h"
#include "tests/support/reset_between_tests.h"
#include "tests/support/test_program_folder.h"
#include "tests/support/unjoined_seams.h"
#include "tests/support/user_locales.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (!testsupport::LocaleAskedForIsInstalled()) return 1;
    testsupport::TestProgramFolder folder(argv[0]);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    core::ProgramApplication app(argc, argv);
    testsupport::FailTestsOnUnjoinedSeams();
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::ResetStateBeforeEachTest();
    return RUN_ALL_TESTS();
}
