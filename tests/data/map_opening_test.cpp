// Opening maps: the moved-image search and its questions, kept or emptied objects, the
// zoom limit, the fallback to the blank map and the feature import by neat line.
#include "app/program_state.h"
#include "data/map_opening.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <stdexcept>

#include "core/file_dialog_module.h"
#include "core/globals.h"
#include "data/map_pixel.h"
#include "data/object_stores.h"
#include "data/map_file.h"
#include "data/object_tables.h"
#include "geodesy/datum_conversion.h"
#include "data/map_calibration.h"
#include "platform/cp1252.h"
#include "platform/scripted_dialogs.h"
#include "images/map_image_loader.h"
#include "tests/support/map_open_recorder.h"

namespace data {
namespace {

using testing_support::MapOpenRecorder;
using testing_support::ReadFileBytes;
using testing_support::TempFolder;

// Everything built from this file inherits its contents: the open position 1200,800, the
// calibration and neat line, the WGS 84 datum, one feature at 49.5 N, 11 E and one map comment.
// The expected values in the tests below come from there.
const std::string Golden = std::string(TROVIM_FIXTURES_DIR) + "/maps/new_form.map";
// An image of the golden map's size, opened by the image loader without any bytes.
const std::string kImage = "4000x3000.xxx";

// The golden map with another image line and no attached file.
std::string MapWithImage(const std::string& image)
{
    std::string text = ReadFileBytes(Golden);
    // The 9 is the length of image.png and the 16 below that of the TF line with its line end. If
    // the golden map lost either text, find would return npos and the call would throw
    // std::out_of_range, so the test fails instead of running on an unchanged map.
    text.replace(text.find("image.png"), 9, image);
    text.erase(text.find("TF,missing.plt\r\n"), 16);
    return text;
}

// A white 24-bit Windows bitmap of the size, written byte by byte.
std::string WhiteBmp(int width, int height)
{
    // Bitmap rows are padded to a multiple of 4 bytes: width 40 gives 120 bytes and needs no
    // padding, width 41 gives 123 and is padded to 124.
    const int row = (width * 3 + 3) / 4 * 4;
    // The pixels follow a 14-byte file header and a 40-byte info header, so a 40 x 30 image takes
    // 54 + 120 * 30 = 3654 bytes.
    const int size = 54 + row * height;
    std::string b(std::size_t(size), '\0');
    // Writes the value with its lowest byte first, as the format demands: size 3654 (0x0E46)
    // becomes 46 0E 00 00.
    const auto put = [&](int at, int value, int bytes) {
        for (int i = 0; i < bytes; ++i) b[std::size_t(at + i)] = char((value >> (8 * i)) & 0xFF);
    };
    b[0] = 'B', b[1] = 'M';
    put(2, size, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, width, 4);
    put(22, height, 4);
    put(26, 1, 2);
    // Header fields not written here stay zero from the string's construction, which for the
    // compression field means plain uncompressed pixels.
    put(28, 24, 2);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * 3; ++x) b[std::size_t(54 + y * row + x)] = char(0xFF);
    return b;
}

// Gives a test the same start whatever ran before it in the process, since the session, settings
// and object tables are globals. It has to come before a test sets any of them.
void FreshOpeningState()
{
    app::ResetAllState();
    core::FileDialogs();
    data::ClearWaypoints(true);
    data::ClearMapFeatures();
    data::ClearMapComments();
    // With no map loaded, the next OpenMap has no earlier map whose objects or datum could matter;
    // tests that need one open it themselves.
    core::TheMapSession().MapLoaded = false;
}

// The recorded path is a Windows one that does not exist here, so only its last part, scan.bmp,
// can lead to the file in the map's folder.
TEST(MapOpening, ImageMovedBesideTheMapOpensWithoutAQuestion)
{
    FreshOpeningState();
    MapOpenRecorder window;
    platform::ScriptedDialogs dialogs;
    TempFolder folder;
    folder.Write("m.map", MapWithImage("C:\\Old Maps\\scan.bmp"));
    folder.Write("scan.bmp", WhiteBmp(40, 30));
    EXPECT_EQ(OpenMap(folder.File("m.map")), MapOpened);
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_EQ(core::TheMapSession().MapImageFileName, folder.File("scan.bmp"));
    EXPECT_TRUE(images::LoadedImageState().loaded);
    // The width is that of the bitmap found, not the 4000 of the golden map's image.
    EXPECT_EQ(core::TheMapSession().MapImageWidth, 40);
    // An image found without asking leaves the map unchanged, unlike one the user browses for,
    // which marks it as unsaved.
    EXPECT_TRUE(core::TheMapSession().MapFileSaved);
    EXPECT_TRUE(window.Called("ScrollMapTo 1200,800"));
    EXPECT_FALSE(MapOpening);
}

// Runs the search alone, without opening a map. Files and settings of earlier cases stay in place,
// so each case uses its own file name to keep an earlier file from answering for it.
TEST(MapOpening, SearchPlacesInOrder)
{
    FreshOpeningState();
    MapOpenRecorder window;
    platform::ScriptedDialogs dialogs;
    TempFolder maps, images, cd;
    // Empty content is enough, because the recorded image name is handed to LocateMapImage as an
    // argument.
    maps.Write("m.map", "");
    window.opticalRoots = {cd.Path()};
    struct Case {
        const char* name;
        std::string recorded;
        std::function<void()> place;
        std::string expected;
    };
    // For the optical medium the drive letter is dropped and the rest tried below the root:
    // E:\Charts\b.png is found as Charts/b.png. If that folder is not there, the bare name is
    // tried in the root, as for c.png. A #CD# prefix stands for the root itself, and a stream
    // address comes back unchanged with no file behind it.
    const Case cases[] = {
        {"configured image folder", "D:\\x\\a.png",
         [&] {
             core::TheSettings().ImageFilePaths[1] = images.Path();
             images.Write("a.png", "x");
         },
         images.File("a.png")},
        {"folder kept on the optical medium", "E:\\Charts\\b.png", [&] { cd.Write("Charts/b.png", "x"); },
         cd.File("Charts/b.png")},
        {"root of the optical medium", "E:\\Other\\c.png", [&] { cd.Write("c.png", "x"); }, cd.File("c.png")},
        {"#CD# path", "#CD#\\Sheets\\d.png", [&] { cd.Write("Sheets/d.png", "x"); }, cd.File("Sheets/d.png")},
        {"stream address", "ecwp://server/e.ecw", [] {}, "ecwp://server/e.ecw"},
    };
    for (const Case& c : cases) {
        c.place();
        const ImageSearchResult r = LocateMapImage(maps.File("m.map"), c.recorded);
        EXPECT_FALSE(r.cancelled) << c.name;
        EXPECT_EQ(r.path, c.expected) << c.name;
    }
    EXPECT_TRUE(dialogs.asked.empty());
}

// Answers the image question with Retry after running an action (a CD inserted
// meanwhile), and records the questions.
class ActingDialogs : public platform::DialogService {
public:
    // The object is the installed dialog service for exactly its own lifetime, so it must outlive
    // the calls it is to answer, and a test should hold one service at a time.
    ActingDialogs() { platform::InstallDialogs(this); }
    ~ActingDialogs() override { platform::InstallDialogs(nullptr); }
    std::function<void()> beforeAnswer;
    std::vector<std::string> asked;
    platform::ModalResult MessageDlg(const std::string& text, platform::MsgDlgType, unsigned,
                                     const std::string&) override
    {
        // The question is recorded before the action runs. Since the answer is Retry on every
        // call, beforeAnswer has to change something for the next search to succeed.
        asked.push_back(text);
        if (beforeAnswer) beforeAnswer();
        return platform::ModalResult::Retry;
    }
    void ShowMessage(const std::string& text) override { asked.push_back(text); }
    // The remaining dialogs answer as if dismissed: an empty file answer, and false for the folder
    // and text questions.
    platform::FileDialogAnswer RunFileDialog(const platform::FileDialog&) override { return {}; }
    bool SelectFolder(const std::string&, std::string&) override { return false; }
    bool InputQuery(const std::string&, const std::string&, std::string&) override { return false; }
};

// Each block installs its own dialogs, so answers and recorded questions do not leak into the next
// one. The session and the window recorder are shared by all blocks.
TEST(MapOpening, ImageQuestionAnswers)
{
    FreshOpeningState();
    MapOpenRecorder window;
    TempFolder maps, cd, chosen;
    maps.Write("m.map", MapWithImage("F:\\gone\\z.png"));
    const std::string map = maps.File("m.map");

    {  // Retry searches again and finds the medium inserted meanwhile.
        ActingDialogs dialogs;
        // Both the root and the file appear only while the question is open, so the first search
        // must fail and the second one finds z.png in the root of the medium.
        dialogs.beforeAnswer = [&] { window.opticalRoots = {cd.Path()}; cd.Write("z.png", "x"); };
        const ImageSearchResult r = LocateMapImage(map, "F:\\gone\\z.png");
        EXPECT_EQ(r.path, cd.File("z.png"));
        ASSERT_EQ(dialogs.asked.size(), 1u);
        EXPECT_EQ(dialogs.asked[0], "Cannot Find the Image File for Map  " + platform::PathInMessage(map) +
                                        "\n\nThe Image File Recorded for this Map is  "
                                        "F:\\gone\\z.png\n\nBrowse Disk for new location of Image File");
    }
    // Otherwise z.png would still be found on the medium and the following blocks would never get
    // their question.
    window.opticalRoots.clear();
    {  // Abort keeps the previous map.
        platform::ScriptedDialogs dialogs;
        dialogs.messageAnswers = {platform::ModalResult::Abort};
        // A marker for the map that was open before; a cancelled opening must not touch it.
        core::TheMapSession().MapImageFileName = "previous.png";
        EXPECT_EQ(OpenMap(map), MapOpenCancelled);
        EXPECT_EQ(core::TheMapSession().MapImageFileName, "previous.png");
        EXPECT_FALSE(MapOpening);
    }
    {  // Browsing: the chosen image opens and the map counts as changed.
        platform::ScriptedDialogs dialogs;
        // Yes opens the browse dialog, which AcceptFile below answers with the chosen file.
        dialogs.messageAnswers = {platform::ModalResult::Yes};
        chosen.Write("new.png", "x");
        dialogs.AcceptFile(chosen.File("new.png"));
        EXPECT_EQ(OpenMap(map), MapOpened);
        EXPECT_EQ(core::TheMapSession().MapImageFileName, chosen.File("new.png"));
        EXPECT_FALSE(core::TheMapSession().MapFileSaved);
        // The dialog keeps the folder of the chosen image as its starting folder.
        EXPECT_EQ(core::ExistingFileDialogs()->OpenBitmap.InitialDir(), chosen.Path());
    }
    {  // Cancelling the browse dialog is a cancel too.
        platform::ScriptedDialogs dialogs;
        // No file is scripted this time, so the browse dialog ends without a choice.
        dialogs.messageAnswers = {platform::ModalResult::Yes};
        EXPECT_EQ(OpenMap(map), MapOpenCancelled);
    }
}

// A missing file counts as opened, with one message and the blank map in its place; a file that
// exists but cannot be read returns MapFileUnreadable instead.
TEST(MapOpening, MissingMapFileGivesTheBlankMap)
{
    FreshOpeningState();
    MapOpenRecorder window;
    platform::ScriptedDialogs dialogs;
    EXPECT_EQ(OpenMap("/nonexistent/x.map"), MapOpened);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].text, "Cannot Find the Map File /nonexistent/x.map");
    EXPECT_TRUE(core::TheMapSession().BlankMapShown);
    EXPECT_EQ(core::TheMapSession().MapName, "Blank Map");
    EXPECT_EQ(core::TheMapSession().MapImageWidth, 2500);
    EXPECT_EQ(core::TheMapSession().MapImageHeight, 1395);
    // The blank map spans the world: its top edge is latitude 90 and its right edge longitude 180.
    EXPECT_NEAR(data::MapPixelToLat(0, 0), 90, 1e-9);
    EXPECT_NEAR(data::MapPixelToLon(2500, 1395), 180, 1e-9);
}

TEST(MapOpening, BlankMapsDoNotScrollToThePreviousMapsOpenPosition)
{
    TempFolder folder;
    folder.Write("m.map", MapWithImage(kImage));
    folder.Write(kImage, "");
    // Both names give a blank map, and each starts from a freshly opened real map so that there is
    // an old position and neat line to carry over.
    for (const char* blank : {"", "newblank"}) {
        FreshOpeningState();
        MapOpenRecorder window;
        platform::ScriptedDialogs dialogs;
        ASSERT_EQ(OpenMap(folder.File("m.map")), MapOpened);
        ASSERT_TRUE(window.Called("ScrollMapTo 1200,800"));
        // Drops the scroll of the first opening, so the check below sees only what the blank map
        // caused.
        window.calls.clear();
        ASSERT_EQ(OpenMap(blank), MapOpened);
        EXPECT_TRUE(core::TheMapSession().BlankMapShown) << blank;
        EXPECT_FALSE(window.Called("ScrollMapTo 1200,800")) << blank;
        // Saving the blank map must not carry the old position either.
        EXPECT_NE(FormatMapFile().find("MOP,Map Open Position,0,0"), std::string::npos) << blank;
        // Nor the old neat line: the whole image is the map.
        EXPECT_EQ(MapFile().MapBorderPointCount, 4) << blank;
        // Border points count from 1: point 3 is the corner at full width and height, and point 4
        // is back at the left edge.
        EXPECT_EQ(MapFile().MapBorderX[3], core::TheMapSession().MapImageWidth) << blank;
        EXPECT_EQ(MapFile().MapBorderY[3], core::TheMapSession().MapImageHeight) << blank;
        EXPECT_EQ(MapFile().MapBorderX[4], 0) << blank;

        // So features of any map on the world import onto it.
        data::ClearMapFeatures();
        dialogs.AcceptFile(Golden);
        ImportMapFeaturesFromMapFile();
        EXPECT_DOUBLE_EQ(MapFeatureTable[1].Lat, 49.5) << blank;
    }
}

TEST(MapOpening, KeptObjectsFollowTheDatumOrAreEmptied)
{
    TempFolder folder;
    std::string ed50 = MapWithImage(kImage);
    // The trailing commas in the search text pick the datum entry; only the 6 characters of the
    // name are replaced.
    ed50.replace(ed50.find("WGS 84,,"), 6, "European 1950");
    folder.Write("ed50.map", ed50);
    folder.Write(kImage, "");
    for (bool keep : {true, false}) {
        FreshOpeningState();
        MapOpenRecorder window;
        platform::ScriptedDialogs dialogs;
        // The kept waypoint needs a datum to be converted from, which this first map supplies.
        ASSERT_EQ(OpenMap(""), MapOpened);  // a map on WGS 84 is loaded
        core::TheMapSession().KeepMapObjects = keep;
        WaypointTable[5].Lat = 49.5;
        WaypointTable[5].Lon = 11.0;
        ASSERT_EQ(OpenMap(folder.File("ed50.map")), MapOpened);
        if (!keep) {
            EXPECT_FALSE(IsUsedSlot(WaypointTable[5]));
            continue;
        }
        double lat = 49.5, lon = 11.0;
        // Converts lat and lon in place, from index 118 to the datum of the map now open, to get
        // the expected position.
        geodesy::ConvertDatum(118, core::TheMapSession().SourceDatumIndex, lat, lon);
        // Makes sure the conversion moves the point at all; if it did not, the checks below would
        // also pass for a waypoint left alone.
        EXPECT_NE(lat, 49.5);
        EXPECT_DOUBLE_EQ(WaypointTable[5].Lat, lat);
        EXPECT_DOUBLE_EQ(WaypointTable[5].Lon, lon);
    }
}

// Both images are 3000 high, so the width decides: zoom 400 is refused at 10000 and kept at 4000.
TEST(MapOpening, KeptZoomIsLimitedByTheImageSize)
{
    FreshOpeningState();
    MapOpenRecorder window;
    platform::ScriptedDialogs dialogs;
    TempFolder folder;
    folder.Write("m.map", MapWithImage("10000x3000.xxx"));
    folder.Write("10000x3000.xxx", "");
    window.zoomText = "400";
    ASSERT_EQ(OpenMap(folder.File("m.map")), MapOpened);
    EXPECT_FALSE(window.Called("Zoom 400"));
    folder.Write("m.map", MapWithImage(kImage));
    folder.Write(kImage, "");
    window.calls.clear();
    ASSERT_EQ(OpenMap(folder.File("m.map")), MapOpened);
    EXPECT_TRUE(window.Called("Zoom 400"));
}

TEST(MapOpening, ExceptionFallsBackToTheBlankMapWithOneMessage)
{
    FreshOpeningState();
    MapOpenRecorder window;
    platform::ScriptedDialogs dialogs;
    TempFolder folder;
    folder.Write("m.map", MapWithImage(kImage));
    folder.Write(kImage, "");
    window.zoomText = "50";  // the kept zoom is applied after the image opened
    // Only this one call throws, so other window calls made while falling back to the blank map go
    // through.
    window.onCall = [](const std::string& call) {
        if (call == "Zoom 50") throw std::runtime_error("decoder broke");
    };
    EXPECT_EQ(OpenMap(folder.File("m.map")), MapFileUnreadable);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_NE(dialogs.asked[0].text.find("decoder broke"), std::string::npos);
    EXPECT_TRUE(core::TheMapSession().BlankMapShown);
    EXPECT_FALSE(MapOpening);
}

TEST(MapOpening, MapThatCannotBeReadIsNamedWithTheReasonBeforeTheBlankMap)
{
    struct Case {
        const char* what;
        std::function<void(TempFolder&)> make;
        const char* reason;
    } const cases[] = {
        {"unreadable", [](TempFolder& f) { ASSERT_EQ(mkfifo(f.File("m.map").c_str(), 0600), 0); }, "Cannot open file"},
        {"bad point number",
         [](TempFolder& f) {
             std::string text = MapWithImage(kImage);
             // The replacement has the same length and spoils only the number, so the line is
             // still taken for a point and fails when XY is converted.
             text.replace(text.find("Point04"), 7, "PointXY");
             f.Write("m.map", text);
         },
         "is not a valid integer value"},
    };
    for (const Case& c : cases) {
        FreshOpeningState();
        MapOpenRecorder window;
        platform::ScriptedDialogs dialogs;
        TempFolder folder;
        // The image is in place, so the map file alone can be the cause of the failure.
        folder.Write(kImage, "");
        c.make(folder);
        EXPECT_EQ(OpenMap(folder.File("m.map")), MapFileUnreadable) << c.what;
        ASSERT_EQ(dialogs.asked.size(), 1u) << c.what;
        const std::string& text = dialogs.asked[0].text;
        EXPECT_NE(text.find("Error opening the map"), std::string::npos) << c.what;
        EXPECT_NE(text.find(platform::PathInMessage(folder.File("m.map"))), std::string::npos) << c.what;
        EXPECT_NE(text.find(c.reason), std::string::npos) << c.what << ": " << text;
        // As the message says, whatever the read got to.
        EXPECT_TRUE(core::TheMapSession().BlankMapShown) << c.what;
        // The failed file must not remain the current map, even where part of it had already been
        // read.
        EXPECT_EQ(core::TheMapSession().CurrentMapFile, "") << c.what;
        EXPECT_EQ(core::TheMapSession().MapName, "Blank Map") << c.what;
    }
}

TEST(MapOpening, FeatureImportTakesOnlyWhatLiesInsideTheNeatLine)
{
    FreshOpeningState();
    MapOpenRecorder window;
    platform::ScriptedDialogs dialogs;
    TempFolder folder;
    folder.Write("m.map", MapWithImage(kImage));
    folder.Write(kImage, "");
    ASSERT_EQ(OpenMap(folder.File("m.map")), MapOpened);
    // Opening the map has already loaded the golden feature and comment; without clearing them
    // slot 1 would be in use before any import.
    data::ClearMapFeatures();
    data::ClearMapComments();

    // The golden map's feature (49.5 N, 11 E) and comment lie inside the neat line, the
    // moved copies (10 degrees south) outside.
    std::string other = ReadFileBytes(Golden);
    // This is the unmoved golden text, written further down as inside.map; the moved copy goes
    // into outside.map.
    const std::string outside = other;
    std::string shifted = other;
    // The replaced text is 11 characters both before and after, which keeps the columns of the
    // line. The first change moves the feature, the second the comment.
    shifted.replace(shifted.find("  49.500000"), 11, "  39.500000");
    shifted.replace(shifted.find("  49.800000"), 11, "  39.800000");
    folder.Write("outside.map", shifted);
    dialogs.AcceptFile(folder.File("outside.map"));
    ImportMapFeaturesFromMapFile();
    EXPECT_FALSE(IsUsedSlot(MapFeatureTable[1]));
    EXPECT_FALSE(IsUsedSlot(MapCommentTable[1]));

    // The same objects unmoved are the counter-check: they land in slot 1, so the first import was
    // refused for position alone and left no slot taken.
    folder.Write("inside.map", outside);
    dialogs.AcceptFile(folder.File("inside.map"));
    ImportMapFeaturesFromMapFile();
    EXPECT_DOUBLE_EQ(MapFeatureTable[1].Lat, 49.5);
    EXPECT_EQ(MapFeatureTable[1].Comment, "line one\r\nline two");
    EXPECT_EQ(MapCommentTable[1].Text, "Hello, world\r\nsecond line");
    // Imported objects are not yet in the map's file, so the map counts as changed.
    EXPECT_FALSE(core::TheMapSession().MapFileSaved);
}

}  // namespace
}  // namespace data
