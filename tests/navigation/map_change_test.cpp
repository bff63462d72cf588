// Automatic map change over the map search index: a moving map driven across three
// adjacent maps, the 2 % rule of the periodic check, maps whose image is missing or whose
// file cannot be read, and the coverage test of single map files.
#include "navigation/map_change.h"
#include "tests/support/store_window_stand_ins.h"
#include "app/moving_map_link.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "app/program_state.h"
#include "core/globals.h"
#include "data/map_opening.h"
#include "data/track_store.h"
#include "mapview/map_index.h"
#include "navigation/moving_map.h"
#include "navigation/moving_map_seams.h"
#include "platform/clock.h"
#include "platform/scripted_dialogs.h"
#include "images/bitmap.h"
#include "images/png.h"
#include "tests/support/map_open_recorder.h"

namespace navigation {
namespace {

using testing_support::ReadFileBytes;
using testing_support::TempFolder;

// The runs take their positions from another program: no receiver link is opened.
constexpr int ProgramPositions = 2;

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::string Degrees(int d) { return (d < 10 ? "   " : "  ") + std::to_string(d); }

// The golden map moved to 51..52 N, west..west+2 E, with the given scale and moving-map flag.
std::string SheetText(int west, const std::string& scale, const std::string& movingMap = "Yes")
{
    std::string text = ReadFileBytes(std::string(TROVIM_FIXTURES_DIR) + "/maps/new_form.map");
    text.erase(text.find("TF,missing.plt\r\n"), 16);
    ReplaceAll(text, "  50,       0,N", "  52,       0,N");
    ReplaceAll(text, "  49,       0,N", "  51,       0,N");
    ReplaceAll(text, "  49,      30,N", "  51,      30,N");
    ReplaceAll(text, "  10,       0,E", Degrees(west) + ",       0,E");
    ReplaceAll(text, "  11,       0,E", Degrees(west + 1) + ",       0,E");
    ReplaceAll(text, "  12,       0,E", Degrees(west + 2) + ",       0,E");
    ReplaceAll(text, "  10.050000", Degrees(west) + ".000000");
    ReplaceAll(text, "  11.950000", Degrees(west + 2) + ".000000");
    ReplaceAll(text, "  49.966667", "  52.000000");
    ReplaceAll(text, "  49.033333", "  51.000000");
    ReplaceAll(text, "MM0,Yes", "MM0," + movingMap);
    ReplaceAll(text, "MM1B_PLACEHOLDER", scale);
    return text;
}

class MapChangeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app::ResetAllState();
        platform::InstallClock(&clock);
        clock.ticks = 100000;
        core::TheProgramFiles().ProgramFolder = program.Path();
        core::TheProgramFiles().MapFilePath = maps.Path();
        core::TheMapSession().KeepMapObjects = false;
        core::TheSettings().AutoLogTrackToMap = true;
        core::TheSettings().AutoLogTrackToFile = false;
        core::TheSettings().TrackLogDistance = 0;
        core::TheSettings().AlwaysCheckForNewMap = false;
        core::TheSettings().GpsMake = "nmea";
        core::TheMapSession().ImageLoaded = true;  // the map window's part of opening a map
        // The sheets' image at the size their map files give, so that their neat lines
        // stand where the files put them.
        ASSERT_TRUE(images::PngSaveBitmap(maps.File("image.png"), images::CreateGreyDib(4000, 3000)));
        for (int k = 0; k < 3; ++k) maps.Write(Sheet(k), SheetText(4 + 2 * k, "10.0"));
        app::JoinMovingMapEngine();
        testsupport::JoinStoresWithoutWindows();
    }
    void TearDown() override
    {
        StopMovingMap();
        app::LeaveMovingMapEngine();
        for (int t = 1; t <= data::TrackCount; ++t) data::ClearTrack(t, false);
        testsupport::LeaveStoresWithoutWindows();
        platform::InstallClock(nullptr);
    }
    static std::string Sheet(int k) { return "sheet" + std::to_string(k) + ".map"; }
    std::vector<double> TrackLongitudes() const
    {
        std::vector<double> lons;
        for (const data::TTrackPointRec* p = data::TrackTable[1].Head; p; p = p->Next) lons.push_back(p->Lon);
        return lons;
    }
    // Drives the moving map east along 51.5 N, one fix every 20 seconds; answers the
    // map file after each fix.
    std::vector<std::string> DriveEast(double fromLon, double toLon, double step)
    {
        std::vector<std::string> loaded;
        for (double lon = fromLon; lon <= toLon + 1e-9; lon += step) {
            clock.ticks += 20000;
            ProcessMovingMapFix(51.5, lon, 90.0, 45000.5 + clock.ticks / 86400000.0, core::NoAltitude);
            loaded.push_back(std::filesystem::path(core::TheMapSession().CurrentMapFile).filename().string());
        }
        return loaded;
    }

    TempFolder program, maps;
    platform::FakeClock clock;
    platform::ScriptedDialogs dialogs;
    testing_support::MapOpenRecorder window;
};

TEST_F(MapChangeTest, MovingMapChangesMapsAlongThePathAndKeepsTheTrack)
{
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "Keep Map Objects" : "objects emptied");
        core::TheMapSession().KeepMapObjects = keep;
        data::ClearTrack(1, false);
        ASSERT_EQ(data::OpenMap(maps.File(Sheet(0))), data::MapOpened);
        ASSERT_TRUE(StartMovingMap(ProgramPositions));
        const std::vector<std::string> loaded = DriveEast(4.25, 9.75, 0.5);
        StopMovingMap();
        std::vector<std::string> expected;
        for (int k = 0; k < 3; ++k) expected.insert(expected.end(), 4, Sheet(k));
        EXPECT_EQ(loaded, expected);
        // Every fix but the two that ended in a switch is in the track, the first ones included.
        const std::vector<double> lons = TrackLongitudes();
        EXPECT_EQ(lons, (std::vector<double>{4.25, 4.75, 5.25, 5.75, 6.75, 7.25, 7.75, 8.75, 9.25, 9.75}));
        EXPECT_EQ(std::filesystem::exists(program.File("track.$$$")), true);
    }
}

TEST_F(MapChangeTest, PeriodicCheckNeedsAMapMoreThanTwoPercentMoreDetailed)
{
    maps.Write("detail.map", SheetText(6, "10.0"));
    maps.Write(Sheet(1), SheetText(6, "99.0"));
    struct Case {
        double current;
        bool switched;
    } cases[] = {{10.1, false}, {10.3, true}, {-777.0, true}};
    for (const Case& c : cases) {
        ASSERT_EQ(data::OpenMap(maps.File(Sheet(1))), data::MapOpened);
        mapview::MarkMapIndexOutOfDate();
        EXPECT_EQ(FindBetterMap(core::TheMapSession().CurrentMapFile, 118, 51.5, 7.0, c.current), c.switched)
            << c.current;
        EXPECT_EQ(std::filesystem::path(core::TheMapSession().CurrentMapFile).filename().string(),
                  c.switched ? "detail.map" : Sheet(1));
    }
}

TEST_F(MapChangeTest, MapsThatCannotBeUsedAreSkippedOrStopTheMovingMap)
{
    maps.Write("noimage.map", [] {
        std::string t = SheetText(6, "1.0");
        ReplaceAll(t, "image.png", "gone.png");
        return t;
    }());
    maps.Write("nomoving.map", SheetText(6, "0.5", "No"));
    std::string lost = SheetText(8, "10.0");
    ReplaceAll(lost, "image.png", "lost.png");
    maps.Write(Sheet(2), lost);
    core::TheSettings().IgnoreMapWithError = true;
    EXPECT_EQ(std::filesystem::path(FindMapForPosition(true, maps.Path(), 51.5, 7.0).value()).filename(), Sheet(1));
    core::TheSettings().IgnoreMapWithError = false;
    EXPECT_EQ(std::filesystem::path(FindMapForPosition(true, maps.Path(), 51.5, 7.0).value()).filename(), "noimage.map");

    // The user gives up looking for the best map's image: the old map stays, the moving map
    // stops, and the change is done with (the fix that asked for it goes no further).
    ASSERT_EQ(data::OpenMap(maps.File(Sheet(0))), data::MapOpened);
    ASSERT_TRUE(StartMovingMap(ProgramPositions));
    dialogs.messageAnswers = {platform::ModalResult::Abort};
    EXPECT_TRUE(FindBetterMap(core::TheMapSession().CurrentMapFile, 118, 51.5, 8.5, -777.0));
    EXPECT_FALSE(MovingMapStateOf().MovingMapOn);
    EXPECT_EQ(std::filesystem::path(core::TheMapSession().CurrentMapFile).filename(), Sheet(0));
}

TEST_F(MapChangeTest, CoverageOfOneMapFile)
{
    const std::string sheet = maps.File(Sheet(1));
    struct Case {
        const char* what;
        std::string text;
        bool checkImage;
        double lat, lon;
        std::vector<LatLon> extra;
        bool contains;
    } cases[] = {
        {"inside", SheetText(6, "10"), true, 51.5, 7.0, {}, true},
        {"outside", SheetText(6, "10"), false, 51.5, 9.0, {}, false},
        {"an extra position inside", SheetText(6, "10"), false, 51.5, 9.0, {{53, 7}, {51.2, 6.1}}, true},
        {"MM0 No with the image check", SheetText(6, "10", "No"), true, 51.5, 7.0, {}, false},
        {"MM0 No without it", SheetText(6, "10", "No"), false, 51.5, 7.0, {}, true},
        {"no product name", "Other" + SheetText(6, "10").substr(SheetText(6, "10").find("\r\n")), false, 51.5, 7.0, {},
         false},
    };
    for (const Case& c : cases) {
        maps.Write(Sheet(1), c.text);
        EXPECT_EQ(MapContainsPosition(c.checkImage, sheet, c.lat, c.lon, c.extra, 118).contains, c.contains) << c.what;
    }
    // Point counts and numbers the border cannot hold never match, and a huge count is no loop.
    for (const char* from : {"MMPNUM,4", "MMPLL,2,"}) {
        std::string text = SheetText(6, "10");
        ReplaceAll(text, from, std::string(from) == "MMPNUM,4" ? "MMPNUM,2000000000" : "MMPLL,101,");
        maps.Write(Sheet(1), text);
        EXPECT_FALSE(MapContainsPosition(false, sheet, 51.5, 7.0, {}, 118).contains) << from;
    }
    // A sheet on the user datum with 36" (0.01 degree) north of its own: its border at 51 and
    // 52 N on that datum is 51.01 and 52.01 N on WGS 84, and on a loaded map on the user
    // datum with 18" of its own, 51.005 and 52.005 N.
    std::string shifted = SheetText(6, "10");
    ReplaceAll(shifted, "WGS 84,,   0.0000,", "Auto Shift .....,Chart,  36.0000,");
    maps.Write(Sheet(1), shifted);
    struct ShiftCase {
        int datum;
        double loadedLatSeconds, lat;
        bool contains;
    } shiftCases[] = {
        {118, 0, 51.005, false}, {118, 0, 51.015, true}, {118, 0, 52.005, true}, {118, 0, 52.015, false},
        {0, 18, 51.004, false},  {0, 18, 51.006, true},  {0, 18, 52.004, true},  {0, 18, 52.006, false},
    };
    for (const ShiftCase& c : shiftCases) {
        core::TheMapSession().AutoShiftLatSeconds = c.loadedLatSeconds;
        EXPECT_EQ(MapContainsPosition(false, sheet, c.lat, 7.0, {}, c.datum).contains, c.contains)
            << "datum " << c.datum << " at " << c.lat;
    }
    core::TheMapSession().AutoShiftLatSeconds = 0;
    maps.Write(Sheet(1), SheetText(6, "10"));
    const MapCoverage coverage = MapContainsPosition(false, sheet, 51.5, 7.0, {}, 118);
    EXPECT_EQ(coverage.title, "Test Map");
    EXPECT_DOUBLE_EQ(coverage.scale, 10.0);
}

}  // namespace
}  // namespace navigation
