// Entry point of the engine test programs: each run in a program folder of its own.
#include "tests/support/test_program_folder.h"
#include "tests/support/unjoined_seams.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testsupport::TestProgramFolder folder(argv[0]);
#ifndef TROVIM_TESTS_LOG_UNJOINED_SEAMS
    testsupport::FailTestsOnUnjoinedSeams();
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
