// The folders of one test program's run: its own program folder (the settings file and
// whatever the program writes beside itself) and its own configuration, data and
// run-time folders, so that test programs run side by side share no file and leave
// nothing beside the test binaries or in the user's home. Removed when the run ends.
#pragma once

#include <string>

namespace testsupport {

class TestProgramFolder {
public:
    // Sets the executable's folder, XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME,
    // XDG_RUNTIME_DIR and TEST_TMPDIR (the folder of testing::TempDir()) to fresh folders
    // of a scratch folder named after the program. Under a TMPDIR too long to hold the
    // program's sockets below it, the run's temporary files go to a short folder of its own.
    explicit TestProgramFolder(const std::string& programPath);
    ~TestProgramFolder();
    TestProgramFolder(const TestProgramFolder&) = delete;
    TestProgramFolder& operator=(const TestProgramFolder&) = delete;

    const std::string& ProgramFolder() const { return program_; }

private:
    std::string root_, program_, ownTemporary_;
};

}  // namespace testsupport
