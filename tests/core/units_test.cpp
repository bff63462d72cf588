// Unit, time and interval conversions, the small geometry helpers and the save prompts
// (texts asked and what Yes and No do).
#include "core/units.h"
#include "data/save_prompts.h"
#include "data/track_store.h"
#include "data/map_pixel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>

#include "core/globals.h"
#include "geodesy/datums.h"
#include "data/map_calibration.h"
#include "platform/clock.h"
#include "platform/scripted_dialogs.h"

namespace app {
namespace {

TEST(Conversions, Units)
{
    struct {
        const char* unit;
        double metresPerUnit;
    } cases[] = {{"Meters", 1},    {"Kilometers", 1000}, {"Miles", 1609.344},
                 {"Feet", 0.3048}, {"Yards", 0.9144},    {"Nautical Miles", 1852}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        EXPECT_DOUBLE_EQ(core::UnitToMeters(c.unit, 2.5), 2.5 * c.metresPerUnit);
        EXPECT_DOUBLE_EQ(core::MetersToUnit(c.unit, 2.5 * c.metresPerUnit), 2.5);
    }
    EXPECT_EQ(core::UnitToMeters("meters", 3), 3);  // names are compared exactly
    EXPECT_EQ(core::MetersToUnit("Furlongs", 3), 3);
    EXPECT_DOUBLE_EQ(core::KphToSpeedUnit("MPH", 100), 62.13711922);
    EXPECT_DOUBLE_EQ(core::KphToSpeedUnit("Knots", 100), 53.99568035);
    EXPECT_EQ(core::KphToSpeedUnit("KPH", 100), 100);
}

// Both ways by the offset taken at start, whatever the clock's offset is now: a time
// shown and converted back after the change to summer time comes back as it was.
TEST(Conversions, LocalTimeUsesTheOffsetTakenAtStart)
{
    platform::FakeClock clock;
    platform::InstallClock(&clock);
    const struct {
        int atStart, now;  // minutes, UTC minus local time
    } cases[] = {{-120, -60}, {300, 240}, {-330, -330}, {-630, -690}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.atStart);
        core::TheProgramFiles().TimeZoneOffset = c.atStart;
        clock.utcOffset = c.now;
        EXPECT_DOUBLE_EQ(core::LocalTimeToUtc(45000.5), 45000.5 + c.atStart / 1440.0);
        EXPECT_DOUBLE_EQ(core::UtcToLocalTime(45000.5), 45000.5 - c.atStart / 1440.0);
        EXPECT_NEAR(core::LocalTimeToUtc(core::UtcToLocalTime(45361.2708333)), 45361.2708333, 1e-10);
        // "Now" in that local time goes back to UTC now, not to the clock's local time.
        EXPECT_NEAR(core::LocalTimeToUtc(core::LocalTimeNow()), clock.UtcNow(), 1e-10);
    }
    platform::InstallClock(nullptr);
}

TEST(Conversions, GridIntervals)
{
    core::TheMapSession().ZoomPercent = 100;
    EXPECT_EQ(core::ParseLatLonGridInterval("No Grid", true), 0);
    EXPECT_EQ(core::ParseLatLonLabelInterval("no labels", true), 0);
    EXPECT_DOUBLE_EQ(core::ParseLatLonGridInterval("10 Min", false), 10.0 / 60);
    EXPECT_DOUBLE_EQ(core::ParseLatLonGridInterval("2 Deg", true), 2);
    EXPECT_DOUBLE_EQ(core::ParseLatLonGridInterval("30 Sec", true), 30.0 / 3600);
    EXPECT_DOUBLE_EQ(core::ParseLatLonGridInterval("10 Min", true), 10.0 / 60);  // zoom 100
    core::TheMapSession().ZoomPercent = 50;
    // 20 minutes is raised to the next entry of the interval table, half a degree.
    EXPECT_DOUBLE_EQ(core::ParseLatLonGridInterval("10 Min", true), 0.5);
    EXPECT_DOUBLE_EQ(core::ParseGridInterval("700000 M", true), 700000);  // no entry large enough
    EXPECT_DOUBLE_EQ(core::ParseGridInterval("1 KM", false), 1000);
    core::TheMapSession().ZoomPercent = 25;
    EXPECT_DOUBLE_EQ(core::ParseGridInterval("1 KM", true), 5000);
    core::TheMapSession().ZoomPercent = 100;
}

TEST(Conversions, SmallHelpers)
{
    EXPECT_EQ(core::MonthNumber("DEC"), 12);
    EXPECT_EQ(core::MonthNumber("jan"), 1);
    EXPECT_EQ(core::MonthNumber("MAR"), 3);
    EXPECT_EQ(core::MonthNumber("XYZ"), 1);
    double slope, intercept;
    core::LineThroughPoints(slope, intercept, 1, 3, 3, 7);
    EXPECT_EQ(slope, 2);
    EXPECT_EQ(intercept, 1);
    core::LineThroughPoints(slope, intercept, 2, 3, 2, 7);
    EXPECT_EQ(slope, 777777.0);
    EXPECT_EQ(intercept, 0);
}

// A number read from a file or typed may be any double: the whole-number conversions keep
// to the int range instead of overflowing.
TEST(Conversions, WholeNumbersSaturateAtTheIntRange)
{
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    const struct {
        double value;
        int rounded, truncated;
    } cases[] = {{2.5, 2, 2},
                 {-2.5, -2, -2},
                 {3.5, 4, 3},
                 {-7.9, -8, -7},
                 {2147483646.6, kMax, 2147483646},
                 {2147483647.4, kMax, kMax},
                 {-2147483648.4, kMin, kMin},
                 {1e300, kMax, kMax},
                 {-1e300, kMin, kMin},
                 {std::numeric_limits<double>::infinity(), kMax, kMax},
                 {-std::numeric_limits<double>::infinity(), kMin, kMin},
                 {std::numeric_limits<double>::quiet_NaN(), 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(core::RoundHalfEven(c.value), c.rounded) << c.value;
        EXPECT_EQ(core::TruncToInt(c.value), c.truncated) << c.value;
    }
}

TEST(Conversions, MapNorthAngle)
{
    core::TheMapSession().SphericalDistances = true;
    core::TheMapSession().MapImageKind = "normal";
    data::Calibration().MapProjectionName = "Latitude/Longitude";
    data::Calibration().Fit.CalibrationFitType = '2';
    data::Calibration().Fit.CalLeftEasting = 10;
    data::Calibration().Fit.CalTopNorthing = 50;
    data::Calibration().Fit.CalEastingPerPixel = 0.001;
    data::Calibration().Fit.CalNorthingPerPixel = -0.001;
    // arccos near 1 limits the bearing formula to a few millionths of a degree.
    EXPECT_NEAR(data::MapNorthAngle(300, 400), 0, 1e-5);
    data::Calibration().Fit.CalNorthingPerPixel = 0.001;  // upside down: map up points south
    EXPECT_NEAR(data::MapNorthAngle(300, 400), 180, 1e-5);
    data::Calibration().Fit.CalibrationFitType = '0';
}

TEST(Conversions, SavePrompts)
{
    platform::ScriptedDialogs dialogs;
    core::TheMapSession().WaypointsSaved = true;
    data::ConfirmSaveWaypointFile();  // nothing unsaved: no question
    EXPECT_TRUE(dialogs.asked.empty());

    core::TheMapSession().WaypointsSaved = false;
    dialogs.messageAnswers.push_back(platform::ModalResult::No);
    data::ConfirmSaveWaypointFile();
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].text,
              "The Waypoints Loaded have changes which have not been Saved\r\n\r\n"
              "Save the Waypoint File?");
    EXPECT_TRUE(core::TheMapSession().WaypointsSaved);  // No: not asked again until the next change

    // No to the map prompt leaves it unsaved, so it is asked again.
    core::TheMapSession().MapFileName = "/maps/x.map";
    core::TheMapSession().MapFileSaved = false;
    dialogs.messageAnswers.push_back(platform::ModalResult::No);
    EXPECT_TRUE(data::ConfirmSaveMapFile()) << "No lets the map go";
    EXPECT_FALSE(core::TheMapSession().MapFileSaved);
    EXPECT_EQ(dialogs.asked.back().text,
              "The Map File has changes which have not been Saved\r\n\r\nSave the Map File?");

    // Yes to the point prompt asks where to write set 1; a Yes whose save did not happen
    // (the file dialog cancelled) asks again, so the caller never goes on to drop the
    // points; Yes with a file chosen writes it and ends the questions.
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "save-prompts";
    std::filesystem::create_directories(folder);
    core::TheMapSession().PointsSaved = false;
    dialogs.asked.clear();
    dialogs.CancelFile();
    dialogs.AcceptFile((folder / "set1.txt").string());
    dialogs.messageAnswers = {platform::ModalResult::Yes, platform::ModalResult::Yes};
    data::ConfirmSavePointFile();
    EXPECT_EQ(std::count_if(dialogs.asked.begin(), dialogs.asked.end(), [](const auto& a) { return a.kind == "message"; }),
              2);
    EXPECT_TRUE(core::TheMapSession().PointsSaved);
    EXPECT_TRUE(std::filesystem::exists(folder / "set1.txt"));
    // ... and No after a failed save gives the data up as before.
    core::TheMapSession().PointsSaved = false;
    dialogs.CancelFile();
    dialogs.messageAnswers = {platform::ModalResult::Yes, platform::ModalResult::No};
    data::ConfirmSavePointFile();
    EXPECT_TRUE(core::TheMapSession().PointsSaved);
    std::filesystem::remove_all(folder);
    core::TheMapSession().PointsSaved = true;
    core::TheMapSession().MapFileSaved = true;
}

// A track whose own file cannot be written is offered the save dialog at the next Yes: the
// user can keep it somewhere else instead of having to discard it.
TEST(Conversions, TrackSavePromptOffersTheSaveDialogAfterAFailedSave)
{
    platform::ScriptedDialogs dialogs;
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "track-save-prompt";
    std::filesystem::create_directories(folder);
    data::ClearTrack(2, false);
    data::AddTrackPoint(2, true, 45000.0, 0, -29.5, 45.3);
    data::TrackTable[2].PointCount = 1;
    data::TrackTable[2].TrackFile = (folder / "no such folder" / "walk.plt").string();
    data::TrackTable[2].TrackSaved = false;
    const std::string elsewhere = (folder / "walk.plt").string();
    dialogs.AcceptFile(elsewhere);
    dialogs.messageAnswers = {platform::ModalResult::Yes, platform::ModalResult::Ok, platform::ModalResult::Yes};
    data::ConfirmReplaceTrack(2);
    std::vector<std::string> kinds;
    for (const auto& a : dialogs.asked) kinds.push_back(a.kind);
    EXPECT_EQ(kinds, (std::vector<std::string>{"message", "message", "message", "file"}));
    EXPECT_NE(dialogs.asked[1].text.find("walk.plt"), std::string::npos) << dialogs.asked[1].text;
    EXPECT_TRUE(data::TrackTable[2].TrackSaved);
    EXPECT_EQ(data::TrackTable[2].TrackFile, elsewhere);
    EXPECT_TRUE(std::filesystem::exists(elsewhere));
    data::ClearTrack(2, false);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace app
