// Chart import: projection and datum tables, map file names, the datum shift with the
// options window scripted, the failure results, and the folder import's counts.
#include "app/program_state.h"
#include "core/unknown_values.h"
#include "mapmaking/chart_import.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/file_dialog_module.h"
#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/object_stores.h"
#include "geodesy/position_text.h"
#include "data/map_file.h"
#include "geodesy/datum_conversion.h"
#include "geodesy/datums.h"
#include "data/atomic_file.h"
#include "data/calibration_engine.h"
#include "data/map_calibration.h"
#include "mapmaking/import_support.h"
#include "platform/cp1252.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/map_open_recorder.h"

namespace mapmaking {
namespace {

// The options window: the user picks a datum (0 = "No Shift .....").
struct ScriptedOptions final : ImportWindows {
    int choice = 0;
    int shown = 0;
    int ShowImportDefaults(const std::string&) override { return ImportDefaultsOk; }
    void ShowChartOptions() override
    {
        ++shown;
        ChartImportState().BsbShiftDatumIndex = choice;
    }
};

class ChartImport : public ::testing::Test {
protected:
    void SetUp() override
    {
        app::ResetAllState();
        core::FileDialogs();
        core::TheProgramFiles().ProgramFolder = dir.Path();
        InstallImportWindows(&options);
    }
    void TearDown() override { InstallImportWindows(nullptr); }

    // A header-only chart with four reference points around a small sheet.
    std::string Chart(const std::string& name, const std::string& knp, const std::string& extra = "")
    {
        dir.Write(name, "BSB/NA=CHESAPEAKE BAY,NU=12221\r\n    RA=1000,800,DU=254\r\nKNP/" + knp + "\r\n" +
                            "REF/1,0,0,38.0,-76.5\r\nREF/2,1000,0,38.0,-76.4\r\n"
                            "REF/3,1000,800,37.9,-76.4\r\nREF/4,0,800,37.9,-76.5\r\n" + extra + "\x1a");
        return dir.File(name);
    }

    testing_support::TempFolder dir;
    testing_support::MapOpenRecorder window;
    platform::ScriptedDialogs dialogs;
    ScriptedOptions options;
};

TEST_F(ChartImport, ProjectionAndDatumFromTheHeader)
{
    struct Case {
        const char* file;
        const char* knp;
        const char* extra;
        const char* projection;
        const char* datum;
        std::array<double, 7> params;  // origin lat, meridian, scale, FE, FN, parallel 1, parallel 2
    };
    constexpr double U = core::ParamUnset;
    const Case cases[] = {
        {"a.kap", "GD=WGS84,PR=MERCATOR,PP=38", "", "Mercator", "WGS 84", {U, U, U, U, U, U, U}},
        {"b.kap", "GD=NAD83,PR=TRANSVERSE MERCATOR,PP=-75,P1=1,P2=0.9996,P3=100,P4=500000", "",
         "Transverse Mercator", "NAD83", {1, -75, 0.9996, 500000, 100, U, U}},
        {"c.kap", "GD=NAD27,PR=UNIVERSAL TRANSVERSE MERCATOR", "", "(UTM) Universal Transverse Mercator",
         "NAD27 CONUS", {U, U, U, U, U, U, U}},
        {"d.kap", "GD=NAD27,PR=LAMBERT CONFORMAL CONIC,P1=-76,P2=38,P3=39", "! NDI chart\r\n",
         "Lambert Conformal Conic", "NAD27 Canada", {U, -76, U, U, U, 38, 39}},
        {"x14990.kap", "GD=NAD83,PR=LAMBERT CONFORMAL CONIC,P1=-76,P2=38,P3=38", "", "Lambert Conformal Conic",
         "NAD83", {U, -76, U, U, U, 47.03333333333, 48.05}},
        {"e.kap", "GD=NAD83,PR=ALBERS,PP=-96,P2=29.5,P3=29.5", "", "Albers Equal Area", "NAD83",
         {U, -96, U, U, U, 29.5, 29.50001}},
        {"f.kap", "GD=TOKYO,PR=POLYCONIC,PP=-80", "", "Polyconic (American)", "Auto Shift .....",
         {U, -80, U, U, U, U, U}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_EQ(ImportChartToMap(Chart(c.file, c.knp, c.extra), dir.Path(), false, 0), ChartImported);
        EXPECT_EQ(data::Calibration().MapProjectionName, c.projection);
        EXPECT_EQ(data::Calibration().MapDatumName, c.datum);
        const double params[] = {
            geodesy::MapProjection().ProjOriginLat,     geodesy::MapProjection().ProjCentralMeridian,
            geodesy::MapProjection().ProjScaleFactor,   geodesy::MapProjection().ProjFalseEasting,
            geodesy::MapProjection().ProjFalseNorthing, geodesy::MapProjection().ProjStdParallel1,
            geodesy::MapProjection().ProjStdParallel2};
        for (std::size_t i = 0; i < 7; ++i) EXPECT_NEAR(params[i], c.params[i], 1e-9) << i;
        EXPECT_EQ(core::TheMapSession().MapImageKind, "bsb");
        EXPECT_TRUE(data::MapAutoCalOnly);
    }
    EXPECT_EQ(core::TheMapSession().ShiftDatumName, "TOKYO");
}

TEST_F(ChartImport, MapFileNamedAfterTheChart)
{
    ASSERT_EQ(ImportChartToMap(Chart("12221_1.KAP", "GD=NAD83"), dir.Path() + "/", false, 0), ChartImported);
    EXPECT_TRUE(core::FileExists(dir.File("12221_1 - CHESAPEAKE BAY.map")));
    EXPECT_EQ(core::TheMapSession().MapName, "CHESAPEAKE BAY");

    dir.Write("odd.kap", "BSB/NA=A:B/C,RA=10,10\r\nREF/1,0,0,1,1\r\nREF/2,10,10,0,2\r\n");
    ASSERT_EQ(ImportChartToMap(dir.File("odd.kap"), dir.Path(), false, 0), ChartImported);
    EXPECT_TRUE(core::FileExists(dir.File("odd - A B C.map")));
    EXPECT_EQ(core::TheMapSession().MapName, "A:B/C");
    EXPECT_EQ(MakeSafeFileName("a:b.c*d\\e/f<g>h"), "a b c d e f g h");
    EXPECT_EQ(MakeSafeFileName(std::string("a\0b\tc\r\nd", 8)), "a b c  d");

    // The map file names the chart as its image and reopens calibrated on the chart's points.
    ASSERT_TRUE(data::ReadMapFile(dir.File("12221_1 - CHESAPEAKE BAY.map"), ""));
    EXPECT_EQ(core::TheMapSession().MapImageFileName, dir.File("12221_1.KAP"));
    EXPECT_EQ(data::Calibration().CalPoints[3].x, "1000");
    EXPECT_EQ(data::MapFile().MapBorderPointCount, 4);
    EXPECT_EQ(data::MapFile().MapBorderX[3], 1000);
    EXPECT_EQ(data::MapFile().MapBorderY[3], 800);
}

// The header's title is the program's text (the code page) and the chart's name a path: the
// map file spells both as the file system does, and its 64 letters never end inside one.
TEST_F(ChartImport, MapFileNamedAfterAChartAndTitleBeyondAscii)
{
    struct Case {
        const char* chart;   // as the file system names it (UTF-8)
        const char* title;   // as the header holds it (code page)
        const char* map;     // the map file's name (UTF-8), worked out by hand
    };
    const Case cases[] = {
        {"Baie \xC3\xA9.kap", "C\xD4TE \x80", "Baie \xC3\xA9 - C\xC3\x94TE \xE2\x82\xAC.map"},
        {"\xD0\xBA.kap", "Stra\xDF" "e", "\xD0\xBA - Stra\xC3\x9F" "e.map"},
        // "k - " and 59 letters make 63: the first "é" (two bytes in UTF-8) is the 64th letter
        // and stays whole, the second is cut.
        {"k.kap", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\xE9\xE9", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chart);
        dir.Write(c.chart, std::string("BSB/NA=") + c.title + ",RA=10,10\r\nREF/1,0,0,1,1\r\nREF/2,10,10,0,2\r\n");
        ASSERT_EQ(ImportChartToMap(dir.File(c.chart), dir.Path(), false, 0), ChartImported);
        EXPECT_EQ(core::TheMapSession().MapName, std::string(c.title).substr(0, 50));
        if (c.map) {
            EXPECT_TRUE(core::FileExists(dir.File(c.map)));
        }
    }
    EXPECT_TRUE(core::FileExists(dir.File("k - " + std::string(59, 'x') + "\xC3\xA9.map")));
}

TEST_F(ChartImport, OutlineCornersThroughTheNewCalibration)
{
    const std::string chart = Chart("p.kap", "GD=WGS84,PR=MERCATOR",
                                    "PLY/1,38.0,-76.5\r\nPLY/2,38.0,-76.4\r\nPLY/3,37.9,-76.4\r\n");
    ASSERT_EQ(ImportChartToMap(chart, dir.Path(), false, 0), ChartImported);
    EXPECT_EQ(data::MapFile().MapBorderPointCount, 3);
    EXPECT_NEAR(data::MapFile().MapBorderX[2], 1000, 1);
    EXPECT_NEAR(data::MapFile().MapBorderY[2], 0, 1);
    EXPECT_NEAR(data::MapFile().MapBorderY[3], 800, 1);
}

TEST_F(ChartImport, ZeroDatumShiftAsksForTheShiftDatum)
{
    const std::string chart = Chart("s.kap", "GD=NAD27,PR=MERCATOR", "DTM/0.0,0.0\r\n");
    // No shift chosen: the chart's own polynomials, datum NAD83.
    dialogs.AcceptFile(dir.File("s1.map"));
    ASSERT_EQ(ImportChartToMap(chart, dir.Path(), true, 0), ChartImported);
    EXPECT_EQ(options.shown, 1);
    ASSERT_TRUE(data::ReadMapFile(dir.File("s1.map"), ""));
    EXPECT_EQ(data::Calibration().MapDatumName, "NAD83");
    EXPECT_TRUE(core::TheMapSession().UseChartPolynomial);

    // A datum chosen: positions moved from WGS 84 into it, the polynomials off.
    const int ed50 = geodesy::FindDatumIndex("European 1950");
    options.choice = ed50;
    dialogs.AcceptFile(dir.File("s2.map"));
    ASSERT_EQ(ImportChartToMap(chart, dir.Path(), true, 0), ChartImported);
    ASSERT_TRUE(data::ReadMapFile(dir.File("s2.map"), ""));
    EXPECT_EQ(data::Calibration().MapDatumName, "European 1950");
    EXPECT_FALSE(core::TheMapSession().UseChartPolynomial);
    double lat = 37.9, lon = -76.4;
    geodesy::ConvertDatum(geodesy::FindDatumIndex("WGS 84"), ed50, lat, lon);
    EXPECT_EQ(data::Calibration().CalPoints[3].latdeg, geodesy::FormatWholeDegrees(lat));
    EXPECT_EQ(data::Calibration().CalPoints[3].latmin, geodesy::FormatMinutesOnly(lat));
    EXPECT_EQ(data::Calibration().CalPoints[3].longmin, geodesy::FormatMinutesOnly(lon));
    EXPECT_EQ(data::Calibration().CalPoints[3].longew, "W");

    // The folder import does not ask: index 0 gives NAD83.
    ASSERT_EQ(ImportChartToMap(chart, dir.Path(), false, 0), ChartImported);
    EXPECT_EQ(options.shown, 2);
    EXPECT_EQ(data::Calibration().MapDatumName, "NAD83");

    // A chart with its own shift keeps its datum and carries the shift.
    dialogs.AcceptFile(dir.File("t.map"));
    ASSERT_EQ(ImportChartToMap(Chart("t.kap", "GD=NAD27,PR=MERCATOR", "DTM/1.5,-2.5\r\n"), dir.Path(), true, 0),
              ChartImported);
    EXPECT_EQ(options.shown, 2);
    EXPECT_EQ(data::Calibration().MapDatumName, "NAD27 CONUS");
    EXPECT_DOUBLE_EQ(core::TheMapSession().AutoShiftLatSeconds, 1.5);
    EXPECT_DOUBLE_EQ(core::TheMapSession().AutoShiftLonSeconds, -2.5);
}

TEST_F(ChartImport, ChartsThatCannotBeImported)
{
    dir.Write("nopoint1.kap", "BSB/NA=X,RA=10,10\r\nREF/2,0,0,1,1\r\n");
    dir.Write("nowidth.kap", "BSB/NA=X\r\nREF/1,0,0,1,1\r\n");
    dir.Write("alone.nos", "NOS/RA=0,0,10,10\r\n");
    dir.Write("bad.nos", "NOS/NA=X\r\n");
    dir.Write("bad.geo", "Point1=1 1 0 0\r\n");
    dir.Write("chart.txt", "REF/1,0,0,1,1\r\n");
    const std::pair<const char*, int> cases[] = {
        {"missing.kap", ChartUnreadable}, {"nopoint1.kap", ChartUnreadable}, {"nowidth.kap", ChartUnreadable},
        {"alone.nos", ChartGeoMissing},   {"bad.nos", ChartGeoUnreadable},  {"chart.txt", ChartUnreadable}};
    for (auto [name, result] : cases) EXPECT_EQ(ImportChartToMap(dir.File(name), dir.Path(), false, 0), result) << name;
    EXPECT_TRUE(dialogs.asked.empty());
}

// A map folder that cannot take files ends the run with its failure, not with a count
// that leaves the charts out; the hourglass goes as it came.
TEST_F(ChartImport, FolderImportEndsWhereTheMapFolderCannotTakeFiles)
{
    Chart("charts/a.kap", "GD=NAD83");
    Chart("charts/b.kap", "GD=NAD83");
    dir.Write("maps", "a file where the map folder should be");
    struct CursorRecorder final : data::IdleStoreStatusHooks {
        std::vector<bool> busy;
        void SetBusyCursor(bool on) override { busy.push_back(on); }
    } cursor;
    data::InstallStoreStatusHooks(&cursor);
    EXPECT_THROW(ImportChartFolder(dir.File("charts/"), dir.File("maps"), 0), data::FileWriteError);
    data::InstallStoreStatusHooks(nullptr);
    EXPECT_EQ(cursor.busy, (std::vector<bool>{true, false}));
    for (const std::string& text : dialogs.Texts()) EXPECT_EQ(text.find("Imported successfully"), std::string::npos);
}

TEST_F(ChartImport, FolderImportCountsAndGoesOn)
{
    std::filesystem::create_directories(dir.File("charts/sub"));
    Chart("charts/a.kap", "GD=NAD83");
    Chart("charts/b.KAP", "GD=NAD83");
    Chart("charts/sub/c.kap", "GD=NAD83");
    dir.Write("charts/plain.kap", "BSB/NA=X,RA=10,10\r\n");               // no reference line: skipped
    dir.Write("charts/broken.kap", "BSB/NA=X,RA=10,10\r\nREF/2,0,0,1,1\r\n");  // no point 1
    struct CursorRecorder final : data::IdleStoreStatusHooks {
        std::vector<bool> busy;
        void SetBusyCursor(bool on) override { busy.push_back(on); }
    } cursor;
    data::InstallStoreStatusHooks(&cursor);
    const FolderImportCounts counts = ImportChartFolder(dir.File("charts/"), dir.File("maps/new"), 0);
    data::InstallStoreStatusHooks(nullptr);
    EXPECT_EQ(cursor.busy, (std::vector<bool>{true, false}));  // the hourglass over the run, then the normal cursor
    EXPECT_EQ(counts.imported, 2);
    EXPECT_EQ(counts.notImported, 1);
    EXPECT_TRUE(core::FileExists(dir.File("maps/new/a - CHESAPEAKE BAY.map")));
    EXPECT_TRUE(core::FileExists(dir.File("maps/new/b - CHESAPEAKE BAY.map")));
    EXPECT_FALSE(core::FileExists(dir.File("maps/new/c - CHESAPEAKE BAY.map")));
    EXPECT_EQ(dialogs.Texts().back(), "2 Charts were Imported successfully");

    // A chart folder that is not there is named as one that could not be read.
    const FolderImportCounts none = ImportChartFolder(dir.File("charts/sub/nothing"), dir.File("maps"), 0);
    EXPECT_EQ(none.imported, 0);
    EXPECT_EQ(dialogs.Texts().back(),
              "0 Charts were Imported successfully\r\n\r\nThese folders could not be read:\r\n" +
                  platform::PathInMessage(dir.File("charts/sub/nothing")));
}

}  // namespace
}  // namespace mapmaking
