// Entry point of the engine test programs: each run in a program folder of its own.
#include "tests/support/reset_between_tests.h"
#include "tests/support/test_program_folder.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testsupport::TestProgramFolder folder(argv[0]);
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::ResetStateBeforeEachTest();
    return RUN_ALL_TESTS();
}
