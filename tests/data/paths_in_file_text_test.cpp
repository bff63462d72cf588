// Paths carried in a file's text come back as the same name: each writer of the program
// writes them, its own reader reads them back with the files on the disk under those names
// (map image and attached-file lines, map-feature and waypoint attachments). Maps of the
// Windows program, which names its files in the code page, open as before.
#include "app/program_state.h"
#include "data/map_file.h"
#include "data/map_opening.h"
#include "data/waypoint_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/object_stores.h"
#include "data/object_tables.h"
#include "data/track_store.h"
#include "images/map_image_loader.h"
#include "platform/cp1252.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/map_open_recorder.h"
#include "tests/support/names_beyond_ascii.h"
#include "tests/support/tool_output.h"

namespace data {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadFileBytes;
using testing_support::TempFolder;

std::vector<std::string> AllNames()
{
    std::vector<std::string> names = testsupport::NamesBeyondAscii();
    for (const std::string& raw : testsupport::NamesNotUtf8()) names.push_back(raw);
    return names;
}

class PathsInFileText : public ::testing::Test {
protected:
    void SetUp() override
    {
        app::ResetAllState();
        ASSERT_TRUE(testsupport::Shell("convert -size 40x30 xc:navy '" + folder.File("base.png") + "'"));
        fs::copy_file(std::string(TROVIM_FIXTURES_DIR) + "/data/tracks/golden.plt", folder.File("base.plt"));
        std::string map = ReadFileBytes(std::string(TROVIM_FIXTURES_DIR) + "/maps/new_form.map");
        map.replace(map.find("\r\nimage.png\r\n"), 13, "\r\n" + folder.File("base.png") + "\r\n");
        map.erase(map.find("TF,missing.plt\r\n"), 16);
        folder.Write("base.map", map);
    }
    void TearDown() override { images::CloseAllReaders(); }

    // A copy of a base file under the name.
    std::string Place(const std::string& base, const std::string& name)
    {
        const std::string path = folder.File(name);
        fs::copy_file(folder.File(base), path, fs::copy_options::overwrite_existing);
        return path;
    }

    TempFolder folder;
    platform::ScriptedDialogs dialogs;
};

TEST_F(PathsInFileText, MapImageAttachedFilesAndFeatureAttachmentsComeBackUnderTheirNames)
{
    for (const std::string& name : AllNames()) {
        SCOPED_TRACE(name);
        const std::string image = Place("base.png", name + ".png");
        const std::string track = Place("base.plt", name + ".plt");
        const std::string attachment = Place("base.png", name + ".jpg");
        ASSERT_EQ(OpenMap(folder.File("base.map")), MapOpened);
        core::TheMapSession().MapImageFileName = image;
        MapFile().AttachedFileList = {track};
        MapFeatures& feature = MapFeatureTable[1];
        feature.Lat = 49.5;
        feature.Lon = 11;
        feature.Name = "F";
        feature.AttachedFile = attachment;
        const std::string saved = folder.File("saved.map");
        ASSERT_TRUE(WriteMapFile(saved));

        ClearMapFeatures();
        ASSERT_EQ(OpenMap(saved), MapOpened);
        EXPECT_EQ(core::TheMapSession().MapImageFileName, image);
        EXPECT_EQ(core::TheMapSession().MapImageWidth, 40);
        EXPECT_EQ(MapFile().AttachedFileList, std::vector<std::string>{track});
        EXPECT_GT(MapTrackTable[1].PointCount, 0) << "the attached track was read";
        EXPECT_EQ(MapFeatureTable[1].AttachedFile, attachment);
        for (const std::string& text : dialogs.Texts()) ADD_FAILURE() << "asked: " << text;
        dialogs.asked.clear();
        for (const std::string& file : {image, track, attachment}) fs::remove(file);
    }
}

TEST_F(PathsInFileText, WaypointAttachmentsComeBackUnderTheirNames)
{
    for (const std::string& name : AllNames()) {
        SCOPED_TRACE(name);
        WayPoints w{};
        w.Name = "W";
        w.AttachmentFile = Place("base.png", name + ".jpg");
        w.ProximityFile = Place("base.png", name + ",1.wav");
        w.ProximitySymbolFile = Place("base.png", name + ".bmp") + " /p";
        const std::string line = FormatWaypointLine(1, w, 49.5, 11, false);
        EXPECT_EQ(core::GetCommaField(line, 25, ""), "") << "the fields keep their places: " << line;
        WayPoints back{};
        ParseWaypointFields(line, WaypointFieldDefaults{}, back);
        EXPECT_EQ(back.AttachmentFile, w.AttachmentFile);
        EXPECT_EQ(back.ProximityFile, w.ProximityFile);
        EXPECT_EQ(back.ProximitySymbolFile, w.ProximitySymbolFile);
    }
}

// What the Windows program writes: paths in the code page, a comma in an attachment field
// always as 0xD1, whatever follows it. Where the UTF-8 reading names no file, the code page
// does.
TEST_F(PathsInFileText, MapsAndWaypointsOfTheWindowsProgramFindTheirFiles)
{
    Place("base.png", "CAFÉ–1.png");
    Place("base.plt", "JOSÉ’S.plt");
    Place("base.png", "Zone Ö–1.jpg");
    Place("base.png", "a,€.wav");
    std::string map = ReadFileBytes(folder.File("base.map"));
    map.replace(map.find(folder.File("base.png")), folder.File("base.png").size(),
                "C:\\Karten\\CAF\xC9\x96"
                "1.png");
    map.replace(map.find("Track File = TF      These follow if they exist\r\n"), 48,
                "Track File = TF      These follow if they exist\r\nTF,D:\\Tracks\\JOS\xC9\x92S.plt\r\n");
    map.replace(map.find("\r\nnotes.txt\r\n"), 13,
                "\r\nZone \xD6\x96"
                "1.jpg\r\n");
    folder.Write("windows.map", map);

    ASSERT_EQ(OpenMap(folder.File("windows.map")), MapOpened);
    EXPECT_EQ(core::TheMapSession().MapImageFileName, folder.File("CAFÉ–1.png"));
    EXPECT_EQ(core::TheMapSession().MapImageWidth, 40);
    ASSERT_EQ(MapFile().AttachedFileList.size(), 1u);
    EXPECT_EQ(MapFile().AttachedFileList[0], "D:\\Tracks\\JOSÉ’S.plt");
    EXPECT_GT(MapTrackTable[1].PointCount, 0) << "found beside the map";
    EXPECT_EQ(MapFeatureTable[1].AttachedFile, "Zone Ö–1.jpg");
    for (const std::string& text : dialogs.Texts()) ADD_FAILURE() << "asked: " << text;

    // Attachment fields: 0xD1 before a continuation byte is still a comma where only that
    // names a file; with no file either way the code page reads as it always did.
    const std::string prefix =
        "   1,W,  49.500000,  11.000000,  45000.0000000, 18, 1, 0,         0,     65535,,"
        " 0, 0,    0,   -777, 6, 0,17,0,      10.0,2,";
    const std::string written = platform::Utf8ToCp1252(folder.Path()) + "/";  // the folder as it writes it
    WayPoints back{};
    ParseWaypointFields(prefix + written + "none\xD1\xE9.jpg," + written + "a\xD1\x80.wav,C:\\x\xD1y.bmp",
                        WaypointFieldDefaults{}, back);
    EXPECT_EQ(back.AttachmentFile, folder.File("none,é.jpg"));
    EXPECT_EQ(back.ProximityFile, folder.File("a,€.wav"));
    EXPECT_EQ(back.ProximitySymbolFile, "C:\\x,y.bmp");
}

}  // namespace
}  // namespace data
