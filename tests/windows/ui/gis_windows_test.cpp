// The E00 and shapefile import windows and the name search, driven through their controls
// offscreen with scripted file dialogs.
#include "app/program_state.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "data/object_stores.h"
#include "data/duz_track.h"
#include "data/object_tables.h"
#include "data/place_names.h"
#include "data/point_sets.h"
#include "data/shapefile_export.h"
#include "data/shapefile_points.h"
#include "data/track_store.h"
#include "geodesy/datums.h"
#include "mapview/map_click_actions.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/tool_output.h"
#include "ui_fmE00File.h"
#include "ui_fmNameSearch.h"
#include "ui_fmShpFile.h"
#include "ui_fmShpFileWp.h"
#include "ui_fmAdvNameSearch.h"
#include "windows/ui/adv_name_search_window.h"
#include "ui_fmCFStrack.h"
#include "windows/ui/duz_track_window.h"
#include "windows/ui/e00_file_window.h"
#include "windows/ui/name_search_window.h"
#include "windows/ui/shp_file_window.h"
#include "windows/ui/shp_file_wp_window.h"
#include "tests/support/store_window_stand_ins.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>
#include <fstream>

#include <gtest/gtest.h>

#include <tuple>

namespace {

// Drives the import and search windows as a user would and checks what lands in the tracks,
// waypoints and point sets. Input files go into a temporary folder that also serves as the program
// folder; where a window asks for a file, the answer is queued before the button is clicked.
// Closing an import window writes its choices to the ini file, which is then read back. The map
// hooks push into mapAsked through this fixture, so TearDown has to empty them before the fixture
// goes.
struct GisWindowsTest : ::testing::Test {
    QTemporaryDir dir;
    platform::ScriptedDialogs dialogs;
    void SetUp() override
    {
        // The reset comes first, since the lines below write into the state it clears.
        app::ResetAllState();
        core::TheProgramFiles().ProgramFolder = dir.path().toStdString();
        core::TheProgramFiles().IniFileName = "trovim.ini";
        core::TheMapSession().MapLoaded = core::TheMapSession().ImageLoaded = true;
        core::TheSettings().ReservedWaypointRange = {0, 0};
        core::TheMapSession().SourceDatumIndex = geodesy::Wgs84DatumIndex;
        testsupport::JoinStoresWithoutWindows();
        // The map window's side of the name search: the positions it is asked to show.
        data::NameSearchMapHooks().CentreMapOnPosition = [this](double lat, double lon) {
            mapAsked.emplace_back("centre", lat, lon);
        };
        data::NameSearchMapHooks().ShowMapsContaining = [this](double lat, double lon) {
            mapAsked.emplace_back("maps", lat, lon);
        };
        data::ClearAllTracks(false);
        data::ClearAllPointSets(false);
        for (auto& w : data::WaypointTable) w = data::ClearedWaypoint();
    }
    void TearDown() override
    {
        data::ClearAllTracks(false);
        data::ClearAllPointSets(false);
        for (auto& w : data::WaypointTable) w = data::ClearedWaypoint();
        // The hook holds a lambda of the test that set it and would otherwise still answer in the
        // next one.
        data::SetChooseShapeFieldsHook(nullptr);
        mapview::ClickHooks() = {};
        data::NameSearchMapHooks() = {};
        testsupport::LeaveStoresWithoutWindows();
        app::ResetAllState();
    }
    std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }

    // Requests to the map in the order made: the kind, then latitude, then longitude.
    std::vector<std::tuple<std::string, double, double>> mapAsked;
};

TEST_F(GisWindowsTest, E00WindowImportsIntoTheChosenSlotAndKeepsItsSettings)
{
    // One arc of three positions, two on the first line and one on the next, then the -1 record
    // that ends the list. The stream is a temporary, so the file is closed and complete at the end
    // of the statement.
    std::ofstream(Path("a.e00")) << "EXP  0 /A.E00\nARC  2\n"
                                    "         1         1         1         2         0         0         3\n"
                                    " 1.5010000E+02-3.3100000E+01 1.5020000E+02-3.3200000E+01\n"
                                    " 1.5030000E+02-3.3300000E+01\n"
                                    "        -1         0         0         0         0         0         0\nEOS\n";
    auto* window = new windows::TfmE00File;
    window->ui->cTrackNo->setValue(4);
    window->ui->cTrackWidth->setValue(3);
    // The answer must be waiting before the click, which runs the file dialog and the import
    // before it returns.
    dialogs.AcceptFile(Path("a.e00"));
    window->ui->bOpen->click();
    EXPECT_EQ(data::TrackTable[4].PointCount, 3);
    EXPECT_EQ(data::TrackTable[4].TrackWidth, 3);
    EXPECT_EQ(dialogs.asked.back().text, "Import E00 File");
    window->close();
    // The fallback 0 differs from the slot set above, so a key that was not written would fail
    // here.
    EXPECT_EQ(core::ReadIniInteger("E00 File Import Track", "Track No", 0), 4);
    EXPECT_EQ(core::ReadIniString("E00 File Import Track", "Path", ""), dir.path().toStdString());
}

TEST_F(GisWindowsTest, ShapefileWindowImportsExportedPointsAsWaypoints)
{
    data::AddPoint(1, "Spring", "", 0, -777, "", "", 151.5, -33.25);
    data::AddPoint(1, "Well", "", 0, -777, "", "", 150.5, -34.25);
    ASSERT_TRUE(data::WritePointSetShapefile(Path("p.shp"), {}));
    data::ClearPointSet(1, false);

    auto* window = new windows::TfmShpFileWp;
    // Answers the choice of fields: names come from NAME and descriptions from LAT, hence the
    // description -34.2500000 of the second waypoint.
    data::SetChooseShapeFieldsHook([](const std::vector<std::string>&, bool points, std::string& name, std::string& desc) {
        EXPECT_FALSE(points);
        name = "NAME", desc = "LAT";
    });
    window->ui->cType->setCurrentText("Waypoints");
    window->ui->cOnMap->setChecked(false);
    dialogs.AcceptFile(Path("p.shp"));
    window->ui->bOpen->click();
    // The last dialog text explains a failed import; the empty check is needed because back() on
    // an empty list is undefined.
    EXPECT_EQ(data::WaypointTable[1].Name, "Spring") << (dialogs.asked.empty() ? "" : dialogs.asked.back().text);
    EXPECT_EQ(data::WaypointTable[2].Name, "Well");
    EXPECT_EQ(data::WaypointTable[2].Description, "-34.2500000");
    window->close();
    EXPECT_EQ(core::ReadIniString("Shape File Import Wp", "Type", ""), "Waypoints");
    EXPECT_EQ(core::ReadIniString("Shape File Import Wp", "On Map", ""), "no");
}

TEST_F(GisWindowsTest, ShapefileTrackWindowImportsExportedTracksAndKeepsItsSettings)
{
    // The steps of 0.25 and 0.125 are exact in binary, so the last longitude, 150.5 + 2 x 0.25 =
    // 151, can be compared as a double.
    for (int i = 0; i < 3; ++i) data::AddTrackPoint(2, i == 0, 45000, -777, 150.5 + i * 0.25, -33.5 - i * 0.125);
    data::TrackTable[2].PointCount = 3;
    ASSERT_TRUE(data::WriteTracksShapefile(Path("t.shp"), {}));
    // The store is emptied after the export, so track 4 can be filled from the file alone.
    data::ClearAllTracks(false);

    auto* window = new windows::TfmShpFile;
    data::SetChooseShapeFieldsHook([](const std::vector<std::string>&, bool points, std::string& type, std::string& desc) {
        EXPECT_FALSE(points);
        type = "None", desc = "None";
    });
    window->ui->cTrackNo->setValue(4);
    window->ui->cTrackWidth->setValue(5);
    dialogs.AcceptFile(Path("t.shp"));
    window->ui->bOpen->click();
    ASSERT_EQ(data::TrackTable[4].PointCount, 3);
    EXPECT_DOUBLE_EQ(data::TrackTable[4].Tail->Lon, 151.0);
    EXPECT_EQ(data::TrackTable[4].TrackWidth, 5);
    EXPECT_EQ(dialogs.asked.back().text, "Import Shape File");
    window->close();
    EXPECT_EQ(core::ReadIniInteger("Shape File Import Track", "Track No", 0), 4);
    EXPECT_EQ(core::ReadIniInteger("Shape File Import Track", "Track Width", 0), 5);
    EXPECT_EQ(core::ReadIniString("Shape File Import Track", "Path", ""), dir.path().toStdString());
}

TEST_F(GisWindowsTest, NameSearchFindsPlotsAndDocks)
{
    // The table is made with shapelib's command-line tools; without them the test is skipped, not
    // failed.
    if (!testsupport::HaveTool("dbfcreate")) GTEST_SKIP() << "shapelib tools missing";
    // The quotes keep a folder name with blanks together in the shell; the rename below needs the
    // bare path.
    const std::string dbf = Path("places.dbf"), q = "'" + dbf + "'";
    testsupport::ToolOutput("dbfcreate " + q + " -s NAME 30 -s FULL_CODE 10 -s LATITUDE 12 -s LONGITUDE 12 && dbfadd " + q +
                            " 'Big Creek' STREAM -33.5 150.5 && dbfadd " + q + " 'Little Creek' STREAM -33.6 150.6 && dbfadd " + q +
                            " 'Bay View' LOCALITY -33.7 150.7");
    std::filesystem::rename(dbf, Path("places.names"));
    std::ofstream(Path("places.types")) << "DATUM,WGS 84\nSTREAM\nLOCALITY\n";
    // The window opens its last table when it is created, so these entries have to be there first.
    core::WriteIniString("Name Search", "Last File", "places.names");
    core::WriteIniString("Name Search", "Last Path", dir.path().toStdString());

    QMainWindow main;
    main.setObjectName("fmMainForm");
    main.show();
    auto* window = new windows::TfmNameSearch;
    ASSERT_TRUE(window->TableOpen()) << (dialogs.asked.empty() ? "" : dialogs.asked.back().text);
    EXPECT_EQ(window->FoundCount(), 3);
    EXPECT_EQ(window->ui->cTypeCode->count(), 3);  // "All Codes" and the two types
    EXPECT_EQ(window->ui->Label2->text(), "places");

    window->ui->cSearchName->setText("creek");
    window->cSearchNameChange();
    EXPECT_TRUE(window->Timer1->isActive());  // filtered only once typing pauses
    // Called directly instead of waiting for the timer. The match ignores case: creek finds Big
    // Creek and Little Creek.
    window->Timer1Timer();
    EXPECT_EQ(window->FoundCount(), 2);
    // With this box on, the text has to stand at the start of the name, and no place begins with
    // creek; the second click lifts the condition.
    window->ui->cLeft->click();
    EXPECT_EQ(window->FoundCount(), 0);
    window->ui->cLeft->click();

    window->ui->bPlot->click();
    EXPECT_NEAR(data::NameSearchMarkState().Lat, -33.5, 1e-9);  // the found place is marked
    // Comparing the whole list also shows that no centring was asked for.
    EXPECT_EQ(mapAsked, (std::vector<std::tuple<std::string, double, double>>{{"maps", -33.5, 150.5}}));

    window->ui->bPoints->click();
    EXPECT_EQ(data::PointSetTable[1].PointCount, 2);
    EXPECT_EQ(data::PointSetTable[1].Head->Name, "Big Creek");

    window->ui->bWp->click();
    EXPECT_EQ(data::WaypointTable[1].Name, "Big Creek");

    // The search circle: 2 km round Big Creek keeps it alone (Little Creek is 14 km away).
    window->ui->bAdvancedSearch->click();
    auto* advanced = window->findChild<windows::TfmAdvNameSearch*>("fmAdvNameSearch");
    ASSERT_NE(advanced, nullptr);
    // No position has been given yet, so the projection is refused with a message.
    advanced->ui->bProject->click();
    EXPECT_EQ(dialogs.asked.back().text, "Position is not entered correctly");
    advanced->ShowPosition(-33.5, 150.5);
    advanced->ui->cDistance->setText("2");
    advanced->ui->cDistanceUnit->setCurrentText("Kilometers");
    advanced->ui->bProject->click();
    EXPECT_EQ(window->FoundCount(), 1);
    EXPECT_DOUBLE_EQ(data::SearchCircleState().RadiusMetres, 2000);
    EXPECT_NEAR(data::SearchCircleState().Lat, -33.5, 1e-9);
    advanced->close();
    EXPECT_EQ(window->FoundCount(), 2);  // closing it removes the circle
    // A latitude of -1 is how the state says that there is no circle.
    EXPECT_EQ(data::SearchCircleState().Lat, -1);

    // The "E" pick writes the chosen place's position into the table.
    window->ui->bEditPos->click();
    ASSERT_TRUE(mapview::ClickHooks().PickNamePosition);
    // Plays the click on the map. The table keeps five decimals, so -33.123456 comes back as
    // -33.12346; reading the file again shows that the change reached the disk.
    mapview::ClickHooks().PickNamePosition(-33.123456, 150.654321);
    const auto reread = data::ReadPlaceNames(Path("places.names"));
    EXPECT_NEAR(reread[0].Lat, -33.12346, 1e-9);
    EXPECT_NEAR(reread[0].Lon, 150.65432, 1e-9);
    EXPECT_EQ(reread[1].Name, "Little Creek");
    // The button is a switch: the second click takes the hook away, so map clicks no longer edit
    // the table.
    window->ui->bEditPos->click();
    EXPECT_FALSE(mapview::ClickHooks().PickNamePosition);

    window->ui->cLocked->click();
    EXPECT_NE(main.findChild<QDockWidget*>("NSpanel"), nullptr);
    EXPECT_TRUE(core::ReadIniBool("Name Search", "Docked", false));
    window->ui->cLocked->click();
    window->close();
}

TEST_F(GisWindowsTest, DuzWindowDrawsTheReferencesOnTheLoadedMap)
{
    std::ofstream(Path("sheet.map")) << "map";
    core::TheMapSession().CurrentMapFile = Path("sheet.map");
    core::TheMapSession().SourceDatumIndex = geodesy::FindDatumIndex("Australian Geodetic 1966");
    // A sheet of 0.4 degrees round zone 53, easting 312300, northing 6245600.
    const data::DuzCandidate c = data::DuzCandidates("123456")[std::size_t(144 + 3 * 16 + 6)];
    // The same six figures fit many places, and the map decides which is meant: c is candidate 144
    // + 48 + 6 = 198, and a candidate counts as on the sheet within 0.2 degrees of it. The lambda
    // refers to the local c, so this static hook has to be emptied before the test returns.
    windows::TfmCFStrack::MapHoldsPosition = [&](const std::string& file, double lat, double lon, int) {
        return file == Path("sheet.map") && std::abs(lat - c.Lat) < 0.2 && std::abs(lon - c.Lon) < 0.2;
    };

    auto* window = new windows::TfmCFStrack;
    window->ui->MapFile->setText(QString::fromStdString(Path("sheet.map")));
    // Five figures make no reference, so no position is found; the later 1245 is unusable too but
    // does not stop the two good ones.
    window->cPoint[0]->setText("12345");
    window->ui->bFind->click();
    EXPECT_EQ(dialogs.asked.back().text, "Position not found on specified map");
    window->cPoint[0]->setText("123456");
    window->cPoint[1]->setText("124457");
    window->cPoint[2]->setText("1245");  // passed over
    window->ui->cTrackNo->setValue(6);
    window->ui->bFind->click();
    EXPECT_EQ(data::TrackTable[6].PointCount, 2);
    // One request in all: the failed search before it asked the map for nothing.
    ASSERT_EQ(mapAsked.size(), 1u);  // the map centres on the first reference
    EXPECT_EQ(std::get<0>(mapAsked[0]), "centre");
    EXPECT_NEAR(std::get<1>(mapAsked[0]), c.Lat, 1e-6);
    EXPECT_EQ(data::TrackTable[6].TrackStyle, 10);
    EXPECT_NEAR(data::TrackTable[6].Head->Lat, c.Lat, 1e-12);
    window->close();
    EXPECT_EQ(core::ReadIniInteger("DUZ Track", "Track No", 0), 6);
    windows::TfmCFStrack::MapHoldsPosition = nullptr;
}

}  // namespace
