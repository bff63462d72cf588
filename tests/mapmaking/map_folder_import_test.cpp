// Map folder import: a tree of map files copied with the same sub-folders, line 3 pointing at
// the image beside the map, found elsewhere on the volume, or left as its bare name; a link
// back into the tree is passed over and the destination inside the source is not copied
// into itself.
#include "mapmaking/map_folder_import.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/program_state.h"
#include "data/atomic_file.h"
#include "mapmaking/import_support.h"
#include "platform/cp1252.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/map_open_recorder.h"

namespace mapmaking {
namespace {

namespace fs = std::filesystem;

class MapFolderImport : public ::testing::Test {
protected:
    void SetUp() override { app::ResetAllState(); }

    void Map(const std::string& name, const std::string& image)
    {
        fs::create_directories(fs::path(dir.File(name)).parent_path());
        dir.Write(name, "Trovimapper Map Data File Version 2.2\r\nThe Map\r\n" + image + "\r\n1 ,Map Code,\r\n");
    }
    void Image(const std::string& name)
    {
        fs::create_directories(fs::path(dir.File(name)).parent_path());
        dir.Write(name, "image");
    }
    // The path the map file's image line names, read as a path in a file's text.
    std::string ImageLine(const std::string& mapFile)
    {
        const std::string text = testing_support::ReadFileBytes(dir.File(mapFile));
        const std::size_t start = text.find("\r\n", text.find("\r\n") + 2) + 2;
        return platform::PathFromFileText(text.substr(start, text.find("\r\n", start) - start));
    }

    testing_support::TempFolder dir;
    platform::ScriptedDialogs dialogs;
};

TEST_F(MapFolderImport, TreeCopiedWithImageLinesRepaired)
{
    Map("disc/maps/a/one.map", "D:\\CD\\a\\one.jpg");
    Image("disc/maps/a/ONE.JPG");  // beside the map, in other case
    Map("disc/maps/b/two.map", "E:\\x\\two.tif");
    Image("disc/images/deep/two.tif");  // elsewhere on the volume
    Map("disc/maps/b/three.map.bak", "lost.jpg");
    Image("outside/two.tif");  // reached only through a link
    fs::create_directory_symlink(dir.File("outside"), dir.File("disc/aaa"));
    fs::create_directory_symlink(dir.File("disc/maps"), dir.File("disc/maps/b/loop"));  // a loop
    dir.Write("disc/maps/notes.txt", "not a map");
    Map("disc/maps/.hidden/h.map", "h.jpg");

    // The destination lies inside the source tree.
    EXPECT_EQ(CopyMapFolder(dir.File("disc/maps"), dir.File("disc/maps/copied/"), dir.File("disc")).count, 3);
    EXPECT_EQ(ImageLine("disc/maps/copied/a/one.map"), dir.File("disc/maps/a/ONE.JPG"));
    EXPECT_EQ(ImageLine("disc/maps/copied/b/two.map"), dir.File("disc/images/deep/two.tif"));
    EXPECT_EQ(ImageLine("disc/maps/copied/b/three.map.bak"), "lost.jpg");
    EXPECT_EQ(testing_support::ReadFileBytes(dir.File("disc/maps/copied/a/one.map")),
              "Trovimapper Map Data File Version 2.2\r\nThe Map\r\n" +
                  platform::PathToFileText(dir.File("disc/maps/a/ONE.JPG")) + "\r\n1 ,Map Code,\r\n");
    EXPECT_FALSE(fs::exists(dir.File("disc/maps/copied/notes.txt")));
    EXPECT_FALSE(fs::exists(dir.File("disc/maps/copied/.hidden")));
    EXPECT_FALSE(fs::exists(dir.File("disc/maps/copied/copied")));
    EXPECT_FALSE(fs::exists(dir.File("disc/maps/copied/b/loop")));

    // The window's run reports the count.
    EXPECT_EQ(ImportKivMaps(dir.File("disc/maps/a"), dir.File("second")), 1);
    EXPECT_EQ(dialogs.Texts().back(), "1 maps were imported successfully");
    EXPECT_EQ(ImageLine("second/one.map"), dir.File("disc/maps/a/ONE.JPG"));
}

// A map file whose read fails (a link to a file no read of which succeeds, for the
// superuser too) stops the import with its name: no cut copy is left.
TEST_F(MapFolderImport, AMapFileThatCannotBeReadStopsTheImport)
{
    fs::create_directories(dir.File("disc"));
    fs::create_symlink("/proc/self/mem", dir.File("disc/bad.map"));
    EXPECT_EQ(ImportKivMaps(dir.File("disc"), dir.File("copy")), 0);
    EXPECT_EQ(dialogs.Texts().front(), "Cannot open file " + dir.File("disc/bad.map"));
    EXPECT_FALSE(fs::exists(dir.File("copy/bad.map")));
}

// A map whose copy cannot be written (a folder stands in its place) ends the import with
// its error; the maps the walk came to before it stay copied, the one whose image was found
// elsewhere on the volume after the walk too, and none after it is copied.
TEST_F(MapFolderImport, AMapThatCannotBeWrittenKeepsTheMapsBeforeIt)
{
    Map("vol/maps/a/elsewhere.map", "E:\\far.tif");
    Image("vol/images/far.tif");
    Map("vol/maps/a/near.map", "near.tif");
    Image("vol/maps/a/near.tif");
    Map("vol/maps/b/blocked.map", "x.tif");
    Image("vol/maps/b/x.tif");  // beside it: copied as the walk comes to it
    Map("vol/maps/c/after.map", "y.tif");
    fs::create_directories(dir.File("copy/b/blocked.map"));
    EXPECT_THROW(CopyMapFolder(dir.File("vol/maps"), dir.File("copy"), dir.File("vol")), data::FileWriteError);
    EXPECT_EQ(ImageLine("copy/a/elsewhere.map"), dir.File("vol/images/far.tif"));
    EXPECT_EQ(ImageLine("copy/a/near.map"), dir.File("vol/maps/a/near.tif"));
    EXPECT_TRUE(fs::is_directory(dir.File("copy/b/blocked.map")));
    EXPECT_FALSE(fs::exists(dir.File("copy/c/after.map")));
}

// Folders twinned by case, or by a "\" at the end of a name, are each copied to their own
// place, from a source and into a destination whose names end in a "\"; the destination is
// the case twin of a source folder, which is still copied. Of images beside a map whose names
// differ in case only, the one the map names is taken.
TEST_F(MapFolderImport, FoldersTwinnedByCaseOrABackslashKeepTheirNames)
{
    for (const char* folder : {"Maps", "maps\\", "m\\aps"}) Map(std::string("src\\/") + folder + "/one.map", "none.tif");
    Map("src\\/Maps/two.map", "D:\\x\\Photo.jpg");
    for (const char* image : {"PHOTO.JPG", "Photo.jpg", "photo.jpg"}) Image(std::string("src\\/Maps/") + image);
    EXPECT_EQ(CopyMapFolder(dir.File("src\\"), dir.File("src\\/maps"), dir.File("src\\")).count, 4);
    EXPECT_EQ(ImageLine("src\\/maps/Maps/two.map"), dir.File("src\\/Maps/Photo.jpg"));
    for (const char* folder : {"Maps", "maps\\", "m\\aps"})
        EXPECT_EQ(ImageLine(std::string("src\\/maps/") + folder + "/one.map"), "none.tif") << folder;
    EXPECT_FALSE(fs::exists(dir.File("src\\/maps/maps")));
    EXPECT_FALSE(fs::exists(dir.File("src")));
}

TEST_F(MapFolderImport, SearchStaysOnTheVolume)
{
    // /proc is a volume of its own: its root is where the search of a file in it starts.
    EXPECT_EQ(VolumeRoot("/proc/self/status"), fs::path("/proc"));
    Image("vol/x/y/z.tif");
    Map("vol/maps/found.map", "E:\\Z.TIF");
    Map("vol/maps/missing.map", "E:\\none.tif");
    EXPECT_EQ(CopyMapFolder(dir.File("vol/maps"), dir.File("copy"), dir.File("vol")).count, 2);
    EXPECT_EQ(ImageLine("copy/found.map"), dir.File("vol/x/y/z.tif"));
    EXPECT_EQ(ImageLine("copy/missing.map"), "none.tif");
}

}  // namespace
}  // namespace mapmaking
