// Map image location: line-3 rewrites by folder and by drive over a table of forms, and
// the folder run that changes map data files only, each map once however many names it has,
// naming the maps it could not read or write and those that are read-only.
#include "mapmaking/map_image_location.h"

#include "platform/cp1252.h"
#include "platform/system_reason.h"
#include "tests/support/map_open_recorder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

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

const std::string MapOnD = "Trovimapper Map Data File Version 2.2\r\nName\r\nD:\\maps\\a.kvf\r\n1 ,Map Code,\r\n";
const std::string MapOnG = "Trovimapper Map Data File Version 2.2\r\nName\r\nG:\\maps\\a.kvf\r\n1 ,Map Code,\r\n";

TEST(MapImageLocation, RewritesMapFilesOfTheFolderOnly)
{
    testing_support::TempFolder dir;
    dir.Write("a.map", MapOnD);
    dir.Write("b.MAP.bak", MapOnD);
    dir.Write("notes.map", "my notes\r\nline 2\r\nline 3 stays\r\n");
    std::filesystem::create_directories(dir.File("sub"));
    dir.Write("sub/c.map", MapOnD);
    const MapFilesChanged run = ChangeImageDriveInMapFiles(dir.Path(), 'G');
    EXPECT_EQ(run.changed, 2);
    EXPECT_TRUE(run.failures.empty());
    EXPECT_EQ(ChangedCountText(run), "2 Map files have been changed");
    EXPECT_EQ(testing_support::ReadFileBytes(dir.File("a.map")), MapOnG);
    EXPECT_EQ(testing_support::ReadFileBytes(dir.File("b.MAP.bak")), MapOnG);
    EXPECT_EQ(testing_support::ReadFileBytes(dir.File("notes.map")), "my notes\r\nline 2\r\nline 3 stays\r\n");
    EXPECT_EQ(testing_support::ReadFileBytes(dir.File("sub/c.map")), MapOnD);

    EXPECT_EQ(ChangeImageFolderInMapFiles(dir.Path() + "/", "/data/images").changed, 2);
    EXPECT_EQ(testing_support::ReadFileBytes(dir.File("a.map")),
              "Trovimapper Map Data File Version 2.2\r\nName\r\n/data/images/a.kvf\r\n1 ,Map Code,\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir.File("a.$$$")));
}

// A map whose image line holds a NUL names no image: it is named, kept as it is, and the
// maps after it are changed.
TEST(MapImageLocation, AMapWhoseImageLineHoldsANulIsNamedAndTheRunGoesOn)
{
    testing_support::TempFolder dir;
    std::string damaged = "Trovimapper Map Data File Version 2.2\r\nName\r\nD:\\maps\\a.kvf";
    damaged += '\0';
    damaged += "x\r\n";
    dir.Write("1.map", MapOnD);
    dir.Write("2.map", damaged);
    dir.Write("3.map", MapOnD);
    for (const bool byFolder : {false, true}) {
        const MapFilesChanged run = byFolder ? ChangeImageFolderInMapFiles(dir.Path(), "/data/images")
                                             : ChangeImageDriveInMapFiles(dir.Path(), 'G');
        EXPECT_EQ(run.changed, 2);
        ASSERT_EQ(run.failures.size(), 1u);
        EXPECT_EQ(run.failures[0].rfind(platform::PathInMessage(dir.File("2.map")) + ": ", 0), 0u) << run.failures[0];
        EXPECT_NE(run.failures[0].find("NUL"), std::string::npos) << run.failures[0];
        EXPECT_EQ(testing_support::ReadFileBytes(dir.File("2.map")), damaged);
    }
    EXPECT_EQ(testing_support::ReadFileBytes(dir.File("3.map")),
              "Trovimapper Map Data File Version 2.2\r\nName\r\n/data/images/a.kvf\r\n1 ,Map Code,\r\n");
}

// Folders whose names differ in case only, or by a "\" (a letter of a name here, also at the
// end): each run changes the maps of the folder it is given, and no other.
TEST(MapImageLocation, FoldersTwinnedByCaseOrABackslashAreApart)
{
    testing_support::TempFolder dir;
    const char* folders[] = {"Maps", "maps", "maps\\", "ma\\ps"};
    for (const char* folder : folders) {
        std::filesystem::create_directories(dir.File(folder));
        dir.Write(std::string(folder) + "/one.map", MapOnD);
        dir.Write(std::string(folder) + "/ONE.map", MapOnD);
    }
    for (const char* changed : folders) {
        SCOPED_TRACE(changed);
        for (const char* folder : folders) {
            dir.Write(std::string(folder) + "/one.map", MapOnD);
            dir.Write(std::string(folder) + "/ONE.map", MapOnD);
        }
        EXPECT_EQ(ChangeImageDriveInMapFiles(dir.File(changed), 'G').changed, 2);
        for (const char* folder : folders)
            for (const char* map : {"/one.map", "/ONE.map"})
                EXPECT_EQ(testing_support::ReadFileBytes(dir.File(folder + std::string(map))),
                          folder == std::string(changed) ? MapOnG : MapOnD)
                    << folder << map;
    }
}

// A link to a map file elsewhere stays a link and its map is rewritten once, however many
// links lead there; a map with several names (hard links, in the folder and outside it)
// stays one file that shows the new line under each name. The count is of the maps written.
TEST(MapImageLocation, LinkedMapFilesAreRewrittenWhereTheyLeadAndHardLinksStayOneFile)
{
    testing_support::TempFolder dir, elsewhere;
    dir.Write("a.map", MapOnD);
    elsewhere.Write("b.map", MapOnD);
    std::filesystem::create_symlink(dir.File("a.map"), dir.File("again.map"));
    std::filesystem::create_symlink(elsewhere.File("b.map"), dir.File("b.map"));
    std::filesystem::create_symlink(elsewhere.File("b.map"), dir.File("b2.map"));
    std::filesystem::create_hard_link(dir.File("a.map"), dir.File("hard.map"));
    std::filesystem::create_hard_link(dir.File("a.map"), elsewhere.File("kept.map"));
    const MapFilesChanged run = ChangeImageDriveInMapFiles(dir.Path(), 'G');
    EXPECT_EQ(run.changed, 2);
    EXPECT_TRUE(run.failures.empty());
    for (const char* name : {"a.map", "again.map", "hard.map", "b.map", "b2.map"})
        EXPECT_EQ(testing_support::ReadFileBytes(dir.File(name)), MapOnG) << name;
    for (const char* name : {"b.map", "kept.map"})
        EXPECT_EQ(testing_support::ReadFileBytes(elsewhere.File(name)), MapOnG) << name;
    for (const char* link : {"again.map", "b.map", "b2.map"}) EXPECT_TRUE(std::filesystem::is_symlink(dir.File(link)));
    EXPECT_EQ(std::filesystem::hard_link_count(dir.File("a.map")), 3u);
    EXPECT_TRUE(std::filesystem::equivalent(dir.File("hard.map"), elsewhere.File("kept.map")));
}

// A map the user made read-only keeps its bytes and its mode and is named, as the map save
// would not write it without asking; a link to it does not get round that. The maps after it
// are written.
TEST(MapImageLocation, ReadOnlyMapsAreNamedAndLeftAsTheyWere)
{
    testing_support::TempFolder dir, elsewhere;
    dir.Write("1 locked.map", MapOnD);
    elsewhere.Write("locked elsewhere.map", MapOnD);
    std::filesystem::create_symlink(elsewhere.File("locked elsewhere.map"), dir.File("2 link.map"));
    dir.Write("3 open.map", MapOnD);
    using std::filesystem::perms;
    for (const std::string& map : {dir.File("1 locked.map"), elsewhere.File("locked elsewhere.map")})
        std::filesystem::permissions(map, perms::owner_read | perms::group_read | perms::others_read);
    const MapFilesChanged run = ChangeImageDriveInMapFiles(dir.Path(), 'G');
    EXPECT_EQ(run.changed, 1);
    EXPECT_EQ(testing_support::ReadFileBytes(dir.File("3 open.map")), MapOnG);
    const std::string readOnly = ": This file has an attribute of Read Only and cannot be saved.";
    EXPECT_EQ(run.failures,
              (std::vector<std::string>{platform::PathInMessage(dir.File("1 locked.map")) + readOnly,
                                        platform::PathInMessage(elsewhere.File("locked elsewhere.map")) + readOnly}));
    for (const std::string& map : {dir.File("1 locked.map"), elsewhere.File("locked elsewhere.map")}) {
        EXPECT_EQ(testing_support::ReadFileBytes(map), MapOnD) << map;
        EXPECT_EQ(std::filesystem::status(map).permissions() & perms::all,
                  perms::owner_read | perms::group_read | perms::others_read);
    }
}

// A map that cannot be read (a link to a file no read of which succeeds, for the superuser
// too), one that cannot be written (its temporary file's name is too long for the file
// system) and a link whose map elsewhere cannot be written: each is named with its reason,
// keeps its bytes, and the run goes on to the maps after it, which alone are counted.
TEST(MapImageLocation, MapsThatCannotBeReadOrWrittenAreNamedAndTheRunGoesOn)
{
    testing_support::TempFolder dir, elsewhere;
    const std::string longName = std::string(250, 'x') + ".map";
    dir.Write("1.map", MapOnD);
    std::filesystem::create_symlink("/proc/self/mem", dir.File("2 unreadable.map"));
    dir.Write("3.map", MapOnD);
    dir.Write(longName, MapOnD);
    elsewhere.Write(longName, MapOnD);
    std::filesystem::create_symlink(elsewhere.File(longName), dir.File("5 linked.map"));
    dir.Write("6.map", MapOnD);
    const MapFilesChanged run = ChangeImageDriveInMapFiles(dir.Path(), 'G');
    EXPECT_EQ(run.changed, 3);
    for (const char* name : {"1.map", "3.map", "6.map"})
        EXPECT_EQ(testing_support::ReadFileBytes(dir.File(name)), MapOnG) << name;
    EXPECT_EQ(testing_support::ReadFileBytes(dir.File(longName)), MapOnD);
    EXPECT_EQ(testing_support::ReadFileBytes(elsewhere.File(longName)), MapOnD);
    ASSERT_EQ(run.failures.size(), 3u);
    EXPECT_EQ(run.failures[0], "Cannot read file " + platform::PathInMessage(dir.File("2 unreadable.map")) + ": " +
                                   platform::SystemReason(EIO));
    // In the order of the names: "5 linked.map", then the long one.
    EXPECT_NE(run.failures[1].find(platform::PathInMessage(elsewhere.File(longName))), std::string::npos)
        << run.failures[1];
    EXPECT_NE(run.failures[2].find(platform::PathInMessage(dir.File(longName))), std::string::npos) << run.failures[2];
    EXPECT_NE(run.failures[2].find(platform::SystemReason(ENAMETOOLONG)), std::string::npos) << run.failures[2];
    EXPECT_EQ(ChangedCountText(run),
              "3 Map files have been changed\r\n\r\n" + run.failures[0] + "\r\n" + run.failures[1] + "\r\n" +
                  run.failures[2]);

    // A folder that cannot be listed changes nothing and says why.
    const MapFilesChanged missing = ChangeImageDriveInMapFiles(dir.File("none"), 'G');
    EXPECT_EQ(missing.changed, 0);
    EXPECT_EQ(missing.failures, std::vector<std::string>{"Cannot open folder " + platform::PathInMessage(dir.File("none")) +
                                                         ": " + platform::SystemReason(ENOENT)});
}

}  // namespace
}  // namespace mapmaking
