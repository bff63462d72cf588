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

// A stored file name (as a file's text holds it) finds the file the user sees: a code-page
// name its UTF-8 file, also where its bytes would parse as UTF-8 as well; a name kept in UTF-8
// its own file; and an old 8-bit name on the disk its own bytes.
TEST_F(ProgramFolderTest, StoredNamesFindTheirFiles)
{
    const std::string folder = root + "/bin";
    struct Case {
        const char* stored;
        const char* onDisk;
    };
    const Case cases[] = {
        {"car.bmp", "car.bmp"},
        {"Caf\xE9.bmp", "Caf\xC3\xA9.bmp"},
        {"Stra\xDF" "e\x80.bmp", "Stra\xC3\x9F" "e\xE2\x82\xAC.bmp"},
        {"CAF\xC9\x96" "1.bmp", "CAF\xC3\x89\xE2\x80\x93" "1.bmp"},  // C9 96 is U+0256 in UTF-8
        {"\xD0\x81\xD0\xB6.bmp", "\xD0\x81\xD0\xB6.bmp"},             // Cyrillic, no code-page form
        {"old\xE8.bmp", "old\xE8.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        std::ofstream(folder + "/" + c.onDisk) << "";
        EXPECT_EQ(platform::StoredNameInFolder(folder, c.stored), folder + "/" + c.onDisk);
    }
    // No file: the stored name's first reading, a file of the given letters to look for.
    EXPECT_EQ(platform::StoredNameInFolder(folder, "Ni\xF1o.bmp"), folder + "/Ni\xC3\xB1o.bmp");
}

// The system reads a name up to a NUL: a name holding one finds no file, not the file its
// first part names, and is no refusal for the lookup's caller.
TEST_F(ProgramFolderTest, ANameHoldingANulFindsNoFile)
{
    const std::string folder = root + "/bin";
    std::ofstream(folder + "/car.bmp") << "";
    for (const std::string& name : {std::string("car.bmp\0", 8), std::string("car.bmp\0x", 9),
                                    std::string("\0car.bmp", 8), std::string("CAR.BMP\0", 8)}) {
        SCOPED_TRACE(name.size());
        EXPECT_EQ(platform::FindFileNoCase(folder, name), "");
        EXPECT_FALSE(platform::FileExistsNoCase(folder, name));
        EXPECT_EQ(platform::StoredNameInFolder(folder, name), "");
    }
    EXPECT_EQ(platform::FindFileNoCase(folder + std::string("\0", 1), "car.bmp"), "");
    EXPECT_EQ(platform::StoredNameInFolder(folder, "car.bmp"), folder + "/car.bmp");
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
