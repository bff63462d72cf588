// Folder rules and case-insensitive lookup of the program's files.
#include "platform/program_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "progXXXXXX").string();
        root = mkdtemp(pattern.data());
        fs::create_directories(root + "/bin");
        savedExe = platform::ExecutableFolder();
        platform::SetExecutableFolder(root + "/bin/");
        platform::SetUserConfigFolder(root + "/config");
    }
    void TearDown() override
    {
        platform::SetExecutableFolder(savedExe);
        platform::SetUserConfigFolder("");
        fs::remove_all(root);
    }
    std::string root, savedExe;
};

TEST_F(ProgramFolderTest, FindsFilesWhateverTheirCase)
{
    std::ofstream(root + "/bin/LogNmea.DAT") << "";
    EXPECT_EQ(platform::FindFileNoCase(root + "/bin", "lognmea.dat"), root + "/bin/LogNmea.DAT");
    EXPECT_TRUE(platform::FileExistsNoCase(root + "/bin", "LOGNMEA.DAT"));
    EXPECT_FALSE(platform::FileExistsNoCase(root + "/bin", "lognmea.da"));
    EXPECT_EQ(platform::ResolveFileNoCase(root + "/bin", "trovim.ini"), root + "/bin/trovim.ini");
}

TEST_F(ProgramFolderTest, WritableProgramFolderHoldsSettingsAndScratchFiles)
{
    EXPECT_EQ(platform::ExecutableFolder(), root + "/bin");
    const auto folders = platform::DecideProgramFolders();
    EXPECT_EQ(folders.programFolder, root + "/bin");
    EXPECT_EQ(folders.tempFolder, root + "/bin");
}

TEST_F(ProgramFolderTest, NetworkMarkerMovesSettingsToTheConfigFolder)
{
    std::ofstream(root + "/bin/onnetwork.dat") << "";
    const auto folders = platform::DecideProgramFolders();
    EXPECT_EQ(folders.programFolder, root + "/config");
    EXPECT_TRUE(fs::is_directory(root + "/config"));
    EXPECT_EQ(folders.tempFolder, platform::SystemTempFolder());
}

}  // namespace
