// A scratch folder per test program run, holding its program and user folders.
#include "tests/support/test_program_folder.h"

#include "platform/program_folder.h"
#include "platform/short_temporary_folder.h"
#ifdef TROVIM_TESTS_WITH_CORE
#include "core/globals.h"
#endif

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace testsupport {

TestProgramFolder::TestProgramFolder(const std::string& programPath)
{
    namespace fs = std::filesystem;
    if (platform::TemporaryFolderTooLongForSockets()) {
        ownTemporary_ = platform::ShortTemporaryFolder("trovim-tests");
        setenv("TMPDIR", ownTemporary_.c_str(), 1);
    }
    const std::string name = fs::path(programPath).filename().string();
    std::string pattern = (fs::temp_directory_path() / ((name.empty() ? "tests" : name) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no scratch folder for " + pattern);
    root_ = pattern;
    program_ = root_ + "/program";
    fs::create_directories(program_);
    platform::SetExecutableFolder(program_);
#ifdef TROVIM_TESTS_WITH_CORE
    // The start values were set before main from the test binary's folder.
    core::InitGlobals();
#endif
    for (const auto& [variable, folder] : {std::pair{"XDG_CONFIG_HOME", "config"}, {"XDG_DATA_HOME", "data"},
                                           {"XDG_CACHE_HOME", "cache"}, {"XDG_RUNTIME_DIR", "runtime"}}) {
        const std::string path = root_ + "/" + folder;
        fs::create_directories(path);
        setenv(variable, path.c_str(), 1);
    }
    // testing::TempDir() names this folder, not the system's: two runs of one test program
    // side by side must not share, and remove, each other's files.
    const std::string temporary = root_ + "/tmp";
    fs::create_directories(temporary);
    setenv("TEST_TMPDIR", temporary.c_str(), 1);
    // Qt takes a run-time folder only when its owner alone may enter it.
    chmod((root_ + "/runtime").c_str(), 0700);
}

TestProgramFolder::~TestProgramFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
    if (!ownTemporary_.empty()) std::filesystem::remove_all(ownTemporary_, ignored);
}

}  // namespace testsupport
