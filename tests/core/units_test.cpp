// Unit, time and interval conversions, the small geometry helpers and the save prompts
// (texts asked and what Yes and No do).
#include "core/units.h"
#include "data/save_prompts.h"
#include "data/map_pixel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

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
        EXPECT_DOUBLE_EQ(UnitToMeters(c.unit, 2.5), 2.5 * c.metresPerUnit);
        EXPECT_DOUBLE_EQ(MetersToUnit(c.unit, 2.5 * c.metresPerUnit), 2.5);
    }
    EXPECT_EQ(UnitToMeters("meters", 3), 3);  // names are compared exactly
    EXPECT_EQ(MetersToUnit("Furlongs", 3), 3);
    EXPECT_DOUBLE_EQ(FeetToMetersIfMetric("Meters", 1000), 304.8);
    EXPECT_EQ(FeetToMetersIfMetric("Feet", 1000), 1000);
    EXPECT_DOUBLE_EQ(KphToSpeedUnit("MPH", 100), 62.13711922);
    EXPECT_DOUBLE_EQ(KphToSpeedUnit("Knots", 100), 53.99568035);
    EXPECT_EQ(KphToSpeedUnit("KPH", 100), 100);
}

TEST(Conversions, LocalTimeUsesTheClockOffsetNow)
{
    platform::FakeClock clock;
    platform::InstallClock(&clock);
    clock.utcOffset = -120;  // two hours east of UTC
    EXPECT_DOUBLE_EQ(LocalTimeToUtc(45000.5), 45000.5 - 2.0 / 24);
    clock.utcOffset = -60;  // the offset changed (summer time ended)
    EXPECT_DOUBLE_EQ(UtcToLocalTime(45000.5), 45000.5 + 1.0 / 24);
    platform::InstallClock(nullptr);
}

TEST(Conversions, GridIntervals)
{
    TheMapSession().ZoomPercent = 100;
    EXPECT_EQ(ParseLatLonGridInterval("No Grid", true), 0);
    EXPECT_EQ(ParseLatLonLabelInterval("no labels", true), 0);
    EXPECT_DOUBLE_EQ(ParseLatLonGridInterval("10 Min", false), 10.0 / 60);
    EXPECT_DOUBLE_EQ(ParseLatLonGridInterval("2 Deg", true), 2);
    EXPECT_DOUBLE_EQ(ParseLatLonGridInterval("30 Sec", true), 30.0 / 3600);
    EXPECT_DOUBLE_EQ(ParseLatLonGridInterval("10 Min", true), 10.0 / 60);  // zoom 100
    TheMapSession().ZoomPercent = 50;
    // 20 minutes is raised to the next entry of the interval table, half a degree.
    EXPECT_DOUBLE_EQ(ParseLatLonGridInterval("10 Min", true), 0.5);
    EXPECT_DOUBLE_EQ(ParseGridInterval("700000 M", true), 700000);  // no entry large enough
    EXPECT_DOUBLE_EQ(ParseGridInterval("1 KM", false), 1000);
    TheMapSession().ZoomPercent = 25;
    EXPECT_DOUBLE_EQ(ParseGridInterval("1 KM", true), 5000);
    TheMapSession().ZoomPercent = 100;
}

TEST(Conversions, SmallHelpers)
{
    EXPECT_EQ(MonthNumber("DEC"), 12);
    EXPECT_EQ(MonthNumber("jan"), 1);
    EXPECT_EQ(MonthNumber("MAR"), 3);
    EXPECT_EQ(MonthNumber("XYZ"), 1);
    double slope, intercept;
    LineThroughPoints(slope, intercept, 1, 3, 3, 7);
    EXPECT_EQ(slope, 2);
    EXPECT_EQ(intercept, 1);
    LineThroughPoints(slope, intercept, 2, 3, 2, 7);
    EXPECT_EQ(slope, 777777.0);
    EXPECT_EQ(intercept, 0);
    const std::string text = "KivMC feature 42";
    EXPECT_NE(ScrambleText(text), text);
    EXPECT_EQ(ScrambleText(ScrambleText(text)), text);
}

TEST(Conversions, MapNorthAngle)
{
    namespace cal = mapmaking;
    TheMapSession().SphericalDistances = true;
    TheMapSession().MapImageKind = "normal";
    cal::Calibration().MapProjectionName = "Latitude/Longitude";
    cal::Calibration().Fit.CalibrationFitType = '2';
    cal::Calibration().Fit.CalLeftEasting = 10;
    cal::Calibration().Fit.CalTopNorthing = 50;
    cal::Calibration().Fit.CalEastingPerPixel = 0.001;
    cal::Calibration().Fit.CalNorthingPerPixel = -0.001;
    // arccos near 1 limits the bearing formula to a few millionths of a degree.
    EXPECT_NEAR(MapNorthAngle(300, 400), 0, 1e-5);
    cal::Calibration().Fit.CalNorthingPerPixel = 0.001;  // upside down: map up points south
    EXPECT_NEAR(MapNorthAngle(300, 400), 180, 1e-5);
    cal::Calibration().Fit.CalibrationFitType = '0';
}

TEST(Conversions, SavePrompts)
{
    platform::ScriptedDialogs dialogs;
    TheMapSession().WaypointsSaved = true;
    ConfirmSaveWaypointFile();  // nothing unsaved: no question
    EXPECT_TRUE(dialogs.asked.empty());

    TheMapSession().WaypointsSaved = false;
    dialogs.messageAnswers.push_back(platform::ModalResult::No);
    ConfirmSaveWaypointFile();
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].text,
              "The Waypoints Loaded have changes which have not been Saved\r\n\r\n"
              "Save the Waypoint File?");
    EXPECT_TRUE(TheMapSession().WaypointsSaved);  // No: not asked again until the next change

    // No to the map prompt leaves it unsaved, so it is asked again.
    TheMapSession().MapFileName = "/maps/x.map";
    TheMapSession().MapFileSaved = false;
    dialogs.messageAnswers.push_back(platform::ModalResult::No);
    ConfirmSaveMapFile();
    EXPECT_FALSE(TheMapSession().MapFileSaved);
    EXPECT_EQ(dialogs.asked.back().text,
              "The Map File has changes which have not been Saved\r\n\r\nSave the Map File?");

    // Yes to the point prompt asks where to write set 1; a Yes whose save did not happen
    // (the file dialog cancelled) asks again, so the caller never goes on to drop the
    // points; Yes with a file chosen writes it and ends the questions.
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "save-prompts";
    std::filesystem::create_directories(folder);
    TheMapSession().PointsSaved = false;
    dialogs.asked.clear();
    dialogs.CancelFile();
    dialogs.AcceptFile((folder / "set1.txt").string());
    dialogs.messageAnswers = {platform::ModalResult::Yes, platform::ModalResult::Yes};
    ConfirmSavePointFile();
    EXPECT_EQ(std::count_if(dialogs.asked.begin(), dialogs.asked.end(), [](const auto& a) { return a.kind == "message"; }),
              2);
    EXPECT_TRUE(TheMapSession().PointsSaved);
    EXPECT_TRUE(std::filesystem::exists(folder / "set1.txt"));
    // ... and No after a failed save gives the data up as before.
    TheMapSession().PointsSaved = false;
    dialogs.CancelFile();
    dialogs.messageAnswers = {platform::ModalResult::Yes, platform::ModalResult::No};
    ConfirmSavePointFile();
    EXPECT_TRUE(TheMapSession().PointsSaved);
    std::filesystem::remove_all(folder);
    TheMapSession().PointsSaved = true;
    TheMapSession().MapFileSaved = true;
}

}  // namespace
}  // namespace app
