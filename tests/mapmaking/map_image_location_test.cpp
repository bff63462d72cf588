// Map image location: line-3 rewrites by folder and by drive over a table of forms, and
// the folder run that changes map data files only.
#include "mapmaking/map_image_location.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "data/atomic_file.h"
#include "tests/support/map_open_recorder.h"

namespace mapmaking {
namespace {

TEST(MapImageLocation, LineThreeForms)
{
    struct Case {
        const char* line;
        const char* folder;
        const char* inFolder;
        const char* onDriveF;
    };
    const Case cases[] = {
        {"D:\\maps\\images\\a.kvf", "E:\\img", "E:\\img\\a.kvf", "F:\\maps\\images\\a.kvf"},
        {"D:\\maps\\images\\a.kvf", "E:\\img\\", "E:\\img\\a.kvf", "F:\\maps\\images\\a.kvf"},
        {"/home/u/maps/b.tif", "/srv/img", "/srv/img/b.tif", "/home/u/maps/b.tif"},
        {"relative.tif", "/srv/img/", "/srv/img/relative.tif", "relative.tif"},
        {"\\\\server\\share\\c.png", "E:\\img", "E:\\img\\c.png", "\\\\server\\share\\c.png"},
        {"ab:c.tif", "x", "x/ab:c.tif", "ab:c.tif"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ImageLineInFolder(c.line, c.folder), c.inFolder) << c.line;
        EXPECT_EQ(ImageLineOnDrive(c.line, 'F'), c.onDriveF) << c.line;
    }
}

TEST(MapImageLocation, RewritesMapFilesOfTheFolderOnly)
{
    testing_support::TempFolder dir;
    const std::string map = "Trovimapper Map Data File Version 2.2\r\nName\r\nD:\\maps\\a.kvf\r\n1 ,Map Code,\r\n";
    dir.Write("a.map", map);
    dir.Write("b.MAP.bak", map);
    dir.Write("notes.map", "my notes\r\nline 2\r\nline 3 stays\r\n");
    std::filesystem::create_directories(dir.File("sub"));
    dir.Write("sub/c.map", map);
    EXPECT_EQ(ChangeImageDriveInMapFiles(dir.Path(), 'G'), 2);
    const std::string onG = "Trovimapper Map Data File Version 2.2\r\nName\r\nG:\\maps\\a.kvf\r\n1 ,Map Code,\r\n";
    EXPECT_EQ(testing_support::ReadFileBytes(dir.File("a.map")), onG);
    EXPECT_EQ(testing_support::ReadFileBytes(dir.File("b.MAP.bak")), onG);
    EXPECT_EQ(testing_support::ReadFileBytes(dir.File("notes.map")), "my notes\r\nline 2\r\nline 3 stays\r\n");
    EXPECT_EQ(testing_support::ReadFileBytes(dir.File("sub/c.map")), map);

    EXPECT_EQ(ChangeImageFolderInMapFiles(dir.Path() + "/", "/data/images"), 2);
    EXPECT_EQ(testing_support::ReadFileBytes(dir.File("a.map")),
              "Trovimapper Map Data File Version 2.2\r\nName\r\n/data/images/a.kvf\r\n1 ,Map Code,\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir.File("a.$$$")));
}

// A link to a map file elsewhere stays a link and its map is rewritten; a map reached by two
// names of the folder is rewritten, and counted, once.
TEST(MapImageLocation, LinkedMapFilesAreRewrittenWhereTheyLeadAndOnce)
{
    testing_support::TempFolder dir, elsewhere;
    const std::string map = "Trovimapper Map Data File Version 2.2\r\nName\r\nD:\\maps\\a.kvf\r\n1 ,Map Code,\r\n";
    const std::string onG = "Trovimapper Map Data File Version 2.2\r\nName\r\nG:\\maps\\a.kvf\r\n1 ,Map Code,\r\n";
    dir.Write("a.map", map);
    elsewhere.Write("b.map", map);
    std::filesystem::create_symlink(dir.File("a.map"), dir.File("again.map"));
    std::filesystem::create_symlink(elsewhere.File("b.map"), dir.File("b.map"));
    EXPECT_EQ(ChangeImageDriveInMapFiles(dir.Path(), 'G'), 2);
    EXPECT_EQ(testing_support::ReadFileBytes(dir.File("a.map")), onG);
    EXPECT_EQ(testing_support::ReadFileBytes(elsewhere.File("b.map")), onG);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("again.map")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("b.map")));
}

// A map file that cannot be written (its temporary file's name is too long for the file
// system) ends the run with its failure rather than being left out of the count.
TEST(MapImageLocation, AMapFileThatCannotBeWrittenEndsTheRun)
{
    testing_support::TempFolder dir;
    const std::string map = "Trovimapper Map Data File Version 2.2\r\nName\r\nD:\\maps\\a.kvf\r\n1 ,Map Code,\r\n";
    const std::string name = std::string(250, 'x') + ".map";
    dir.Write(name, map);
    EXPECT_THROW(ChangeImageDriveInMapFiles(dir.Path(), 'G'), data::FileWriteError);
    EXPECT_EQ(testing_support::ReadFileBytes(dir.File(name)), map);
}

}  // namespace
}  // namespace mapmaking
