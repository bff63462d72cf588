// Calibration mode without windows: the save's checks with their exact messages, the
// grid set-up by projection, a two-point save that is reopened, and Cancel restoring the
// map's calibration options.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "core/file_dialog_module.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "data/calibration_engine.h"
#include "data/map_calibration.h"
#include "data/map_file.h"
#include "data/map_opening.h"
#include "data/map_pixel.h"
#include "mapmaking/calibration_mode.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/map_open_recorder.h"
#include "tests/support/user_locales.h"

namespace mapmaking {
namespace {

using platform::ModalResult;

// Runs calibration mode with scripted answers in place of dialogs and a recorder in place of the
// map window. The mode, the map and the settings are process-wide objects, so SetUp puts the
// dialogs, folders and flags that matter back to a known state, and the tests read results from
// those same objects. A typical test opens the mode, fills in panel points as text, queues the
// answers, saves or cancels, and then looks at the state left behind.
class CalibrationModeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Dropping the dialogs and asking for them again makes a new set, so nothing remembered
        // from an earlier test is carried over. SaveChecksReportInOrderAndKeepTheMode calls SetUp
        // again for each of its cases for the same reason.
        core::FreeFileDialogs();
        core::FileDialogs();
        // Both folders point into the temporary folder, so the program's files and the maps stay
        // inside it.
        core::TheProgramFiles().ProgramFolder = core::TheProgramFiles().MapFileFolder = dir.Path();
        data::MapPolyCal = data::MapAutoCalOnly = false;
    }
    void TearDown() override
    {
        core::FreeFileDialogs();
    }
    // "Load and Calibrate Map Image" with scan.png chosen.
    void StartOnImage()
    {
        // The content is no picture. The file has to exist under an image name, and these tests do
        // not depend on its pixels.
        dir.Write("scan.png", "x");
        dialogs.AcceptFile(dir.File("scan.png"));
        StartMapCalibration();
        ASSERT_TRUE(CalibrationMode().CalPanelActive);
        // Forgets the dialogs that opening the image brought up, so that Texts() later lists just
        // what the step under test asked.
        dialogs.asked.clear();
    }
    // Returns the live point, so a test edits the panel as a user would. The tests count points
    // from 1, and n is the index into Points without a shift.
    static data::CalPanelPoint& Point(int n) { return CalibrationMode().CalPanel.Points[static_cast<std::size_t>(n)]; }
    static void LatLonPoint(int n, int x, int y, const char* latdeg, const char* latmin, const char* longdeg,
                            const char* longmin)
    {
        // The fields are text, as typed on the panel. The zone, easting and northing are left
        // alone, so calling both this and GridPoint for one number gives a point with two
        // positions.
        data::CalPanelPoint& p = Point(n);
        p.x = std::to_string(x);
        p.y = std::to_string(y);
        p.latdeg = latdeg;
        p.latmin.Text = latmin;
        p.latns = "N";
        p.longdeg = longdeg;
        p.longmin.Text = longmin;
        p.longew = "E";
    }
    static void GridPoint(int n, int x, int y, const char* zone, const char* e, const char* north)
    {
        data::CalPanelPoint& p = Point(n);
        p.x = std::to_string(x);
        p.y = std::to_string(y);
        p.zone = zone;
        p.easting = e;
        p.northing = north;
        p.utmns = "N";
    }
    testing_support::TempFolder dir;
    testing_support::MapOpenRecorder window;
    // Answers have to be queued before the call that asks: AcceptFile or CancelFile for a file
    // dialog, messageAnswers for message boxes. Texts() then tells what was shown, in order.
    platform::ScriptedDialogs dialogs;
};

TEST(GridDigitCount, CountsTheWholePartTrimmed)
{
    // The characters before the decimal point are counted once the spaces around the text are
    // gone: " 512345.75" has 6 and is right for 6, while an empty text has 0 and is wrong for 5.
    struct Case {
        const char* text;
        int count;
        bool wrong;
    } cases[] = {
        {"512345", 6, false}, {" 512345.75", 6, false}, {"51234", 6, true}, {"5301234.5", 7, false},
        {"", 5, true},        {"12345 ", 5, false},
    };
    for (const Case& c : cases) EXPECT_EQ(GridDigitCountWrong(c.text, c.count), c.wrong) << c.text;
}

// Every failed check leaves the mode open and writes nothing.
TEST_F(CalibrationModeTest, SaveChecksReportInOrderAndKeepTheMode)
{
    const std::string setupTm = "Setup Error for Transverse Mercator Projection\r\n\r\nKfactor cannot be zero";
    const std::string setupLambert =
        "Setup Error for Lambert Conformal Conic Projection\r\n\r\n"
        "Latitude 1 must be entered\r\nLatitude 2 must be entered\r\n"
        "Latitude 2 cannot be the same value as Latitude 1";
    const std::string both =
        "1 or more of the Calibration Points has both a Lat/Lon and Grid entered\r\n\r\n"
        "By Default the Lat/Lon will be used for Calibration\r\n\r\nDo you want to proceed ?";
    const std::string digits =
        "1 or more of the specified Eastings or Northings may not have the correct number "
        "of Digits\r\n\r\n";
    const std::string ask = "\r\n\r\nDo you want to proceed ?";
    // `arrange` fills in the panel after the image has been opened, `answers` are given to the
    // message boxes in turn, and `texts` are the messages and dialog titles expected in exactly
    // that order.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::vector<ModalResult> answers;
        std::vector<std::string> texts;
    } cases[] = {
        {"incomplete point",
         [] {
             LatLonPoint(1, 10, 10, "47", "30", "9", "0");
             LatLonPoint(2, 900, 700, "47", "20", "9", "10");
             // Points 1 and 2 would be enough for a save. Point 3 has a pixel but no position, and
             // a half-filled point stops the save instead of being passed over.
             Point(3).x = "50";
             Point(3).y = "60";
         },
         {},
         {"Point 3 has not been completed or entered correctly"}},
        {"excluded and unplaced points do not count",
         [] {
             // Of three points one is left: point 2 is switched off and point 3 has lost its x.
             // Neither is reported as incomplete; they are simply not counted.
             LatLonPoint(1, 10, 10, "47", "30", "9", "0");
             LatLonPoint(2, 900, 700, "47", "20", "9", "10");
             Point(2).include = false;
             LatLonPoint(3, 0, 0, "47", "20", "9", "10");
             Point(3).x.clear();
         },
         {},
         {"There must be at least 2 valid Calibration Points"}},
        {"transverse Mercator scale factor 0",
         [] {
             CalibrationMode().CalPanel.Projection = "Transverse Mercator";
             data::CalPanelProjection& p = CalibrationMode().CalPanel.Params;
             p.OriginLat = {"0", "0", "N"};
             p.CentralMeridian = {"9", "0", "E"};
             // The other parameters are valid, with zeros allowed for the origin and the false
             // offsets, so the scale factor is the sole complaint.
             p.ScaleFactor = "0";
             p.FalseEasting = p.FalseNorthing = "0";
             LatLonPoint(1, 10, 10, "47", "30", "9", "0");
             LatLonPoint(2, 900, 700, "47", "20", "9", "10");
         },
         {},
         {setupTm}},
        {"Lambert without parallels",
         [] {
             // Both parallels are left empty. They are reported as missing and also as the same
             // value, which gives three lines in one message.
             CalibrationMode().CalPanel.Projection = "Lambert Conformal Conic";
             CalibrationMode().CalPanel.Params.CentralMeridian = {"9", "0", "E"};
             LatLonPoint(1, 10, 10, "47", "30", "9", "0");
             LatLonPoint(2, 900, 700, "47", "20", "9", "10");
         },
         {},
         {setupLambert}},
        {"both positions, Abort",
         [] {
             CalibrationMode().CalPanel.Projection = "(UTM) Universal Transverse Mercator";
             LatLonPoint(1, 10, 10, "47", "30", "9", "0");
             // The same pixel as the line above, now with a grid position as well, which brings up
             // the question whether to go on with the latitude and longitude.
             GridPoint(1, 10, 10, "32", "500000", "5262000");
             LatLonPoint(2, 900, 700, "47", "20", "9", "10");
         },
         {ModalResult::Abort},
         {both}},
        {"UTM easting of five characters, Abort",
         [] {
             CalibrationMode().CalPanel.Projection = "(UTM) Universal Transverse Mercator";
             // "50000" has five characters where UTM eastings need six; the northing and the whole
             // second point are right, so one field is enough to raise the question.
             GridPoint(1, 10, 10, "32", "50000", "5262000");
             GridPoint(2, 900, 700, "32", "504000", "5259000");
         },
         {ModalResult::Abort},
         {digits + "6 Characters for Easting   7 Characters for Northing" + ask}},
        {"British grid reference of six characters, Yes, then the save dialog cancelled",
         [] {
             CalibrationMode().CalPanel.Projection = "(BNG) British National Grid";
             // "300000" has one character too many. Leading zeros count, so "07000" in the next
             // point has its five. Yes carries the save past the question to the file dialog, and
             // no file is queued for that one.
             GridPoint(1, 10, 10, "SU", "300000", "10000");
             GridPoint(2, 900, 700, "SU", "34000", "07000");
         },
         {ModalResult::Yes},
         {digits + "5 Characters for Easting and Northing" + ask, "Save Map File"}},
        {"fit impossible: both points on one pixel",
         [this] {
             // Two different positions on one pixel leave no distance to work out a scale from.
             // This shows up after the file name has been accepted, and still no file may be left
             // behind.
             LatLonPoint(1, 10, 10, "47", "30", "9", "0");
             LatLonPoint(2, 10, 10, "47", "20", "9", "10");
             dialogs.AcceptFile(dir.File("scan.map"));
         },
         {},
         {"Save Map File", data::CalibrationErrorText}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework ran SetUp once for the whole test; calling it again gives each case of the
        // table its own start.
        SetUp();
        StartOnImage();
        c.arrange();
        // Replaces the whole queue, so an answer that the case before did not use cannot reach
        // this one.
        dialogs.messageAnswers.assign(c.answers.begin(), c.answers.end());
        SaveCalibratedMap();
        EXPECT_EQ(dialogs.Texts(), c.texts);
        EXPECT_TRUE(CalibrationMode().CalPanelActive);
        EXPECT_FALSE(std::filesystem::exists(dir.File("scan.map")));
        // A refused save leaves the mode open, so it is closed here before the next case opens it
        // again.
        EndMapCalibration();
    }
}

TEST_F(CalibrationModeTest, TwoPointSaveWritesAMapThatReopensCalibrated)
{
    StartOnImage();
    EXPECT_EQ(CalibrationMode().CalPanel.MapName, "Scan.png");
    EXPECT_EQ(CalibrationMode().CalPanel.Datum, "WGS 84");
    // The two corners span 4000 pixels for 1 degree of longitude and 3000 for half a degree of
    // latitude. The middle pixel (2000, 1500) must therefore be at 47.25 north and 9.5 east.
    LatLonPoint(1, 0, 0, "47", "30", "9", "0");
    LatLonPoint(2, 4000, 3000, "47", "0", "10", "0");
    dialogs.AcceptFile(dir.File("scan.map"));
    SaveCalibratedMap();
    // A save that succeeds closes the mode, unlike the refused ones.
    EXPECT_FALSE(CalibrationMode().CalPanelActive);
    ASSERT_TRUE(std::filesystem::exists(dir.File("scan.map")));
    // A new calibration stores its datum and projection in the settings as the last ones used.
    EXPECT_EQ(core::ReadIniString("Maps", "Last Map Datum", ""), "WGS 84");
    EXPECT_EQ(core::ReadIniString("Maps", "Last Map Projection", ""), "Latitude/Longitude");

    // Clears the calibration still in memory, so that the positions checked below can come only
    // from the saved file.
    data::ResetState();
    ASSERT_EQ(data::OpenMap(dir.File("scan.map")), data::MapOpened);
    EXPECT_NEAR(data::MapPixelToLat(2000, 1500), 47.25, 1e-9);
    EXPECT_NEAR(data::MapPixelToLon(2000, 1500), 9.5, 1e-9);
    EXPECT_EQ(core::TheMapSession().MapName, "Scan.png");
}

// The image's name on the calibration panel is lower case with a capital first letter by
// ASCII rules whatever the locale: Turkish rules would make "MILANO.TIF" "MIlano.tIf".
TEST_F(CalibrationModeTest, ImageNameIsCapitalisedByAsciiRulesUnderEveryLocale)
{
    dir.Write("MILANO.TIF", "x");
    testsupport::UnderEachUserLocale([&] {
        // Queued inside the function because it runs once for each locale, and each run opens the
        // dialog again.
        dialogs.AcceptFile(dir.File("MILANO.TIF"));
        StartMapCalibration();
        ASSERT_TRUE(CalibrationMode().CalPanelActive);
        EXPECT_EQ(CalibrationMode().CalPanel.MapName, "Milano.tif");
        // Leaves the mode so that the next locale starts by opening it afresh.
        EndMapCalibration();
    });
}

TEST_F(CalibrationModeTest, CancelledOpenDialogChangesNothing)
{
    dialogs.CancelFile();
    StartMapCalibration();
    EXPECT_FALSE(CalibrationMode().CalPanelActive);
    // The recorder saw no call, so the map window was not touched either.
    EXPECT_TRUE(window.calls.empty());
}

TEST_F(CalibrationModeTest, CancelOfACheckRestoresTheMapOptions)
{
    // These values have to be in place before StartCalibrationCheck, which keeps a copy of them.
    // The test then changes them as a user in the mode might, and cancelling must bring the copy
    // back.
    data::MapFile().MapBorderX[1] = 5, data::MapFile().MapBorderY[1] = 6, data::MapFile().MapBorderX[3] = 700,
    data::MapFile().MapBorderY[3] = 800;
    core::TheSettings().MapMovingMapFlag = "No";
    data::MapPolyCal = true;
    data::MapAutoCalOnly = false;
    core::TheMapSession().MapImageWidth = 777;  // the checked map's image
    StartCalibrationCheck();
    EXPECT_TRUE(CalibrationMode().CalPanelActive);
    // Changes one coordinate at each of two corners, X at corner 1 and Y at corner 3, so both
    // arrays are seen to be restored.
    data::MapFile().MapBorderX[1] = 50, data::MapFile().MapBorderY[3] = 9;
    core::TheSettings().MapMovingMapFlag = "Yes";
    data::MapPolyCal = false;
    data::MapAutoCalOnly = true;
    EndMapCalibration();
    EXPECT_FALSE(CalibrationMode().CalPanelActive);
    EXPECT_EQ(data::MapFile().MapBorderX[1], 5);
    EXPECT_EQ(data::MapFile().MapBorderY[3], 800);
    EXPECT_EQ(core::TheSettings().MapMovingMapFlag, "No");
    EXPECT_TRUE(data::MapPolyCal);
    EXPECT_FALSE(data::MapAutoCalOnly);
    EXPECT_EQ(core::TheMapSession().MapImageWidth, 777);  // the checked map stays
}

TEST_F(CalibrationModeTest, CancelAfterAnImageOfALoadedMapShowsTheBlankMap)
{
    // A map counts as loaded when its file is named here, which has to happen before the image is
    // opened.
    core::TheMapSession().CurrentMapFile = dir.File("old.map");
    StartOnImage();
    // A marker that is not the blank image's width, so the check below shows that cancelling
    // really replaced the image. After a check of a map, by contrast, the same marker stays.
    core::TheMapSession().MapImageWidth = 777;
    EndMapCalibration();
    EXPECT_EQ(core::TheMapSession().MapImageWidth, 2500);  // the white blank image
    EXPECT_EQ(core::TheMapSession().MapImageHeight, 1395);
    EXPECT_TRUE(CalibrationMode().PreCalibrationMapFile.empty());
}

// The grid set-up by projection: grid code, set-up button and, for a new image only,
// the datum the grid is drawn on.
TEST_F(CalibrationModeTest, GridSetUpFollowsTheProjection)
{
    struct Case {
        const char* projection;
        const char* grid;
        bool setup, zone, latLon;
        const char* datum;  // after the change, new calibration from "WGS 84"
    } cases[] = {
        {"Latitude/Longitude", "utm", false, true, true, "WGS 84"},
        {"Mercator", "utm", false, true, true, "WGS 84"},
        {"Transverse Mercator", "user", true, false, true, "WGS 84"},
        {"Sinusoidal", "utm", true, true, true, "WGS 84"},
        {"(BNG) British National Grid", "bng", false, true, true, "Ord Srvy Grt Britn"},
        {"(IG) Irish Grid", "ig", false, true, true, "Ireland 1965"},
        {"(NZG) New Zealand Grid", "nzg", false, false, true, "Geodetic Datum 1949"},
        {"(SG) Swedish Grid", "sg", false, false, true, "RT 90"},
        {"(SUI) Swiss Grid", "sw", false, false, true, "CH-1903"},
        {"(I) France Zone I", "fr", false, false, false, "WGS 84"},
        {"(MT0) Montana State Plane Zone 2500", "mt0", false, false, true, "NAD83"},
        {"(ITA2) Italy Grid Zone 2", "italy2", false, false, true, "Rome 1940"},
        {"(VICGRID) Victoria Australia", "vicgrid", false, false, true, "Australian Geodetic 1966"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.projection);
        CalibrationModeState& mode = CalibrationMode();
        // Set again for each row, together with the datum, because the call may change the datum.
        // A row that expects "WGS 84" would otherwise see what the row before it left.
        mode.NewMapCalibration = true;
        mode.CalPanel.Datum = "WGS 84";
        mode.CalPanel.Projection = c.projection;
        SetupCalPanelForProjection("");
        EXPECT_EQ(mode.Grid.GridCode, c.grid);
        EXPECT_EQ(mode.Grid.ProjectionSetupEnabled, c.setup);
        EXPECT_EQ(mode.Grid.ZoneFieldsEnabled, c.zone);
        EXPECT_EQ(mode.Grid.LatLonFieldsEnabled, c.latLon);
        EXPECT_EQ(mode.CalPanel.Datum, c.datum);
    }
    CalibrationModeState& mode = CalibrationMode();
    // Depends on the order of the table: the rows after the Irish grid leave this field alone, so
    // its value is still there when the loop ends.
    EXPECT_EQ(mode.Grid.ZonePicture, "uppercase");  // kept since the Irish grid
    // The British grid switched the datum in the table above, where the calibration was new. The
    // same projection must not do so for an existing map.
    mode.NewMapCalibration = false;
    mode.CalPanel.Datum = "WGS 84";
    mode.CalPanel.Projection = "(BNG) British National Grid";
    SetupCalPanelForProjection("");
    EXPECT_EQ(mode.CalPanel.Datum, "WGS 84");  // a checked map keeps its datum
}

TEST_F(CalibrationModeTest, APointPageTakesThePreviousZoneAndArmsItsPick)
{
    // Point 4 has no pixel yet, so opening its page copies the zone from the point before it and
    // arms the next pick on the map for that point.
    Point(3).zone = "33T";
    SelectCalPanelPage(4);
    EXPECT_EQ(Point(4).zone, "33T");
    EXPECT_TRUE(CalibrationMode().CalPointPickFlags[4]);
    // An x alone is enough to count as placed. Point 4 now has a zone that could be copied, but
    // point 5 stays empty.
    Point(5).x = "10";
    SelectCalPanelPage(5);
    EXPECT_EQ(Point(5).zone, "");  // a placed point keeps its own
    EXPECT_FALSE(CalibrationMode().CalPointPickFlags[4]);
    // Page 0 belongs to no point, so no pick may stay armed after it is chosen.
    SelectCalPanelPage(0);
    for (bool armed : CalibrationMode().CalPointPickFlags) EXPECT_FALSE(armed);
}

}  // namespace
}  // namespace mapmaking

namespace mapmaking {
namespace {

TEST_F(CalibrationModeTest, NudgeMovesWholePixelsOnly)
{
    Point(1).x = "100", Point(1).y = "200";
    // One coordinate that is not a whole number holds back the entire point: y is a plain 7 and
    // still does not move.
    Point(2).x = "12.5", Point(2).y = "7";
    NudgeCalibrationPoint(1, -1, 0);
    NudgeCalibrationPoint(1, 0, 1);
    NudgeCalibrationPoint(2, 1, 1);
    EXPECT_EQ(Point(1).x, "99");
    EXPECT_EQ(Point(1).y, "201");
    EXPECT_EQ(Point(2).x, "12.5");  // no whole number: left where it is
    EXPECT_EQ(Point(2).y, "7");
}

}  // namespace
}  // namespace mapmaking

namespace mapmaking {
namespace {

// A checked map keeps the points the panel does not show (10..30) through a save.
TEST_F(CalibrationModeTest, CheckAndSaveKeepsPointsBeyondNine)
{
    // The map is set up directly in the session and the calibration, without a file being opened.
    core::TheMapSession().MapImageWidth = 4000, core::TheMapSession().MapImageHeight = 3000;
    core::TheMapSession().MapImageFileName = dir.File("scan.png");
    // Writes into the map's own points, not into the panel's; StartCalibrationCheck carries them
    // over to the panel.
    auto place = [](int n, const char* x, const char* y, const char* lat, const char* lon) {
        data::TCalPoint& p = data::Calibration().CalPoints[static_cast<std::size_t>(n)];
        p.x = x, p.y = y, p.latdeg = lat, p.latmin = "0", p.latns = "N", p.longdeg = lon, p.longmin = "0",
        p.longew = "E";
    };
    place(1, "0", "0", "48", "9");
    place(2, "4000", "3000", "47", "10");
    // Number 12 is beyond the nine points the panel shows, so it can survive the save only if the
    // map's own list is kept beside the panel's.
    place(12, "2000", "1500", "47", "9");
    data::Calibration().MapDatumName = "WGS 84";
    StartCalibrationCheck();
    EXPECT_EQ(Point(2).x, "4000");
    EXPECT_FALSE(CalibrationMode().NewMapCalibration);
    // An edit on the panel. The save has to bring it into the map's points without disturbing
    // number 12.
    Point(2).x = "3990";
    dialogs.AcceptFile(dir.File("checked.map"));
    SaveCalibratedMap();
    EXPECT_FALSE(CalibrationMode().CalPanelActive);
    EXPECT_EQ(data::Calibration().CalPoints[2].x, "3990");
    EXPECT_EQ(data::Calibration().CalPoints[12].x, "2000");
    // Empties the calibration in memory, so the values below prove what was written to the file.
    data::ResetState();
    ASSERT_TRUE(data::ReadMapFile(dir.File("checked.map"), ""));
    EXPECT_EQ(data::Calibration().CalPoints[12].y, "1500");
    EXPECT_EQ(data::Calibration().CalPoints[2].x, "3990");
    // A check does not change the remembered datum of new calibrations.
    EXPECT_EQ(core::ReadIniString("Maps", "Last Map Datum", "none"), "none");
}

}  // namespace
}  // namespace mapmaking
