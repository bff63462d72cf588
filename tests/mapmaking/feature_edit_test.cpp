// The feature editor's engine on a product folder built from the layouts: a library, a
// 20 x 20 region data file with a companion, opening a LINE feature in a corner cell,
// saving an edit cell by cell and reading it back, and viewing a NAME feature.
#include "mapmaking/feature_edit.h"

#include "core/globals.h"
#include "data/point_sets.h"
#include "data/track_store.h"
#include "geodesy/lowrance_mercator.h"
#include "mapmaking/feature_edit_state.h"
#include "mapmaking/mapcreate_settings.h"
#include "platform/cp1252.h"
#include "platform/system_reason.h"
#include "tests/mapmaking/mapcreate_test_files.h"
#include "tests/support/object_store_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include "tests/support/idle_hosts.h"

namespace mapmaking {
namespace {

using namespace mapcreatetest;
namespace fs = std::filesystem;

// Stands in for the program's window: it answers the engine's question about the view centre and
// records what the engine reports, so the tests can compare the exact texts. The calls that these
// tests do not look into are answered with a plain false or nothing.
class Window final : public FeatureEditNotifications, public testing_support::IdleStoreStatus {
public:
    // The view centre in Lowrance Mercator units, north first. The test regions have cells of 1000
    // x 1000 from (0, 0), so 500, 500 is the middle of cell (0, 0). A test moves the view by
    // assigning these before it opens a feature.
    double north = 500, east = 500;
    std::map<int, std::string> rowStatus;
    std::string label1, label2;
    std::vector<std::string> statusTexts;
    int showTracks = 0;

    // The engine takes its centre as latitude and longitude, so the Mercator values are converted
    // here. The tests can then place the view in the same units as the region bounds and cell
    // offsets.
    bool ViewCentre(double& lat, double& lon) override
    {
        lat = geodesy::LowranceMercatorToLat(north);
        lon = geodesy::LowranceMercatorToLon(east);
        return true;
    }
    // Only the latest status of a row is kept. An empty text is stored too, which is how a test
    // sees that a view was hidden.
    void SetRowStatus(int row, const std::string& status) override { rowStatus[row] = status; }
    void ShowFeatureLabels(const std::string& a, const std::string& b) override
    {
        label1 = a;
        label2 = b;
    }
    void PressShowTracks() override { ++showTracks; }
    bool ViewScroll(int&, int&, int&, int&) override { return false; }
    void PressOpenPointProperties() override {}
    void SetStatusText(int panel, const std::string& text) override
    {
        // Empty texts, which would only blank a panel, are left out. The rest become "panel:text",
        // so " Saving : 4 of 4" on panel 0 is found as "0: Saving : 4 of 4".
        if (!text.empty()) statusTexts.push_back(std::to_string(panel) + ":" + text);
    }
};

// Writes each value as four bytes, lowest first, whatever the byte order of the machine: 150
// becomes 0x96, 0, 0, 0. The cast to unsigned before the shift makes negative values come out as
// their two's complement bytes.
std::vector<std::uint8_t> LE(std::initializer_list<std::int32_t> values)
{
    std::vector<std::uint8_t> out;
    for (std::int32_t v : values)
        for (int s = 0; s < 32; s += 8) out.push_back(std::uint8_t(std::uint32_t(v) >> s));
    return out;
}

// Builds a fresh product folder for each test and hooks the recording window into the engine.
// Cells are keyed (row, column), counted from the south-west corner of the region, and points are
// given north before east.
class FeatureEditTest : public testsupport::ObjectStoreTest {
protected:
    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        core::TheProgramFiles().ProgramFolder = folder.string();
        product = folder / "MapCreate";
        fs::create_directories(product / "res");
        fs::create_directories(product / "data" / "R01");
        // The ini in the program folder names the product folder, which lies beneath it. The
        // stream is a temporary, so the file is flushed and closed at the end of the statement,
        // before the engine can read it; the libraries below rely on the same thing.
        std::ofstream(folder / "kivmc.ini") << "[Main]\r\nMapCreate Software Path=" << product.string() << "\r\n";
        std::ofstream(product / "res" / "wmsa_kiv_n.lib")
            << "TEXT Kiv Roads\r\nPATH data\\\r\nRESOLUTION 10\r\nTYPE LINE\r\nLAYER RDS .rds x LINE\r\n"
               "REGION R01 0 0 20000 20000 1000 1000\r\n";
        std::ofstream(product / "res" / "wmsb_kiv_n.lib")
            << "TEXT Kiv Water Names\r\nPATH data\\\r\nRESOLUTION 10\r\nTYPE NAME\r\nLAYER WTN .nam x NAME\r\n"
               "REGION R01 0 0 20000 20000 1000 1000\r\n";
        dataFile = (product / "data" / "R01" / "R01.rds").string();
        fullFile = (product / "data" / "R01" / "track_R01.rds").string();
        // Each block is a point count, pairs of offsets in units of the library's RESOLUTION 10,
        // and a closing 0. The four cells around the corner at (1000, 1000) hold 2, 2, 2 and 3
        // points. Cell (5, 5) is there to show that a save leaves distant cells alone.
        WriteBytes(dataFile, RegionFileBytes(20, 20,
                                             {{{0, 0}, {2, 10, 10, 10, 20, 0}},
                                              {{0, 1}, {2, 5, 5, 1, 1, 0}},
                                              {{1, 0}, {2, 1, 1, 3, 3, 0}},
                                              {{1, 1}, {3, 1, 1, 1, 1, 1, 1, 0}},
                                              {{5, 5}, {2, 1, 1, 1, 1, 0}}}));
        // The companion holds whole 32-bit coordinates instead of scaled byte offsets. Its first
        // point is (150, 150), while the data file's block for the same cell starts at 10 x 10 =
        // 100, so the coordinates read back tell which file was used.
        Bytes full = LE({2, 150, 150, 250, 250});
        full.push_back(0);
        WriteBytes(fullFile, RegionFileBytes(20, 20, {{{0, 0}, full}}));
        // In this block 4 is the length of "Lake" and 5 is the value that comes back as the
        // point's Rotation.
        WriteBytes((product / "data" / "R01" / "R01.nam").string(),
                   RegionFileBytes(20, 20, {{{0, 0}, {'A', 4, 1, 1, 5, 'L', 'a', 'k', 'e', 0}}}));
        InstallFeatureEditNotifications(&window);
        data::InstallStoreStatusHooks(&window);
    }
    void TearDown() override
    {
        // The engine holds a bare pointer to the window, so it is cleared while the fixture, which
        // owns the window, still exists.
        InstallFeatureEditNotifications(nullptr);
        ObjectStoreTest::TearDown();
    }

    // Walks the track's linked list from Head and gives (north, east) pairs in list order.
    // Positions pass through latitude and longitude on the way, so the tests compare them within 1
    // unit, not exactly.
    static std::vector<std::pair<double, double>> TrackMercator(int track)
    {
        std::vector<std::pair<double, double>> out;
        for (const data::TTrackPointRec* p = data::TrackTable[std::size_t(track)].Head; p; p = p->Next)
            out.push_back({std::round(geodesy::LowranceMercatorNorthing(p->Lat)),
                           double(geodesy::LonToLowranceMercator(p->Lon))});
        return out;
    }

    fs::path product;
    std::string dataFile, fullFile;
    Window window;
    // The status field is empty in both rows, meaning neither edited nor viewed. The rows are
    // const, so a test that needs another status changes a copy.
    const FeatureListRow roads{"Kiv Roads", "RDS", "", "wmsa_kiv_n.lib", "R01", ".rds"};
    const FeatureListRow names{"Kiv Water Names", "WTN", "", "wmsb_kiv_n.lib", "R01", ".nam"};
};

TEST_F(FeatureEditTest, OpensACornerCellWithItsNeighboursSavesAndReadsTheEditBack)
{
    FeatureEditState& state = FeatureEdit();
    ASSERT_TRUE(OpenFeatureForEdit(state, 1, roads));
    EXPECT_EQ(state.FeatureRow, 0);
    EXPECT_EQ(state.FeatureCol, 0);
    EXPECT_EQ(state.RegionHeaderSize, 3600);
    // Cell (0, 0) from the companion only (2 points), the three neighbours from the data file.
    EXPECT_EQ(data::TrackTable[1].PointCount, 9);
    EXPECT_EQ(window.rowStatus[1], "Editing - 9 Points");
    EXPECT_EQ(window.label1, "Kiv Roads  Layer : RDS");
    EXPECT_EQ(window.label2, "Region : R01  Col : 0  Row : 0");
    const auto loaded = TrackMercator(1);
    EXPECT_NEAR(loaded[0].first, 150, 1);
    EXPECT_NEAR(loaded[2].first, 50, 1);  // cell (0, 1): offsets (5, 5) x 10 from (0, 1000)
    EXPECT_NEAR(loaded[2].second, 1050, 1);

    // The edit: the first point moves to (400, 400).
    data::TTrackPointRec* first = data::TrackTable[1].Head;
    // (400, 400) still lies in cell (0, 0), which runs from 0 to 1000 both ways, so the point is
    // saved into the same cell and comes first again when reread.
    first->Lat = geodesy::LowranceMercatorToLat(400);
    first->Lon = geodesy::LowranceMercatorToLon(400);
    // Taken before the save, to be compared after it: a cell outside the four loaded ones must be
    // carried into the rewritten file byte for byte.
    const Bytes farCell = BlockOf(ReadBytes(dataFile), 20, 3600, 5, 5);
    ASSERT_TRUE(SaveFeature(state));
    EXPECT_NE(std::find(window.statusTexts.begin(), window.statusTexts.end(), "0: Saving : 4 of 4"),
              window.statusTexts.end());
    EXPECT_TRUE(fs::exists(dataFile.substr(0, dataFile.size() - 4) + ".bak"));
    EXPECT_EQ(BlockOf(ReadBytes(dataFile), 20, 3600, 5, 5), farCell);
    EXPECT_EQ(data::TrackTable[1].PointCount, 9);  // track 1 back whole after the cell cuts
    EXPECT_EQ(data::TrackTable[74].PointCount, 0);

    // Empties the track first, so the nine points found below must have come from the files and
    // not from the edit still in memory.
    data::ClearTrack(1, false);
    ASSERT_TRUE(OpenFeatureForEdit(state, 1, roads));
    const auto reread = TrackMercator(1);
    ASSERT_EQ(reread.size(), 9u);
    EXPECT_NEAR(reread[0].first, 400, 1);
    EXPECT_NEAR(reread[0].second, 400, 1);
    EXPECT_NEAR(reread[1].first, 250, 1);
}

TEST_F(FeatureEditTest, ViewsAndHidesAFeatureReadOnly)
{
    FeatureEditState& state = FeatureEdit();
    // Viewing row 2 fills point set 12, whereas a names feature opened for editing goes into point
    // set 1, so the two do not overwrite each other.
    ASSERT_TRUE(ToggleFeatureView(state, 2, names));
    EXPECT_EQ(window.rowStatus[2], "Viewing - 1 Points");
    ASSERT_EQ(data::PointSetTable[12].PointCount, 1);
    EXPECT_EQ(data::PointSetTable[12].Head->Name, "Lake");
    EXPECT_EQ(data::PointSetTable[12].Head->Rotation, 5);
    EXPECT_EQ(data::PointSetTable[12].FontColor, 0x800000);  // "WATER NAMES"

    FeatureListRow viewed = names;
    // The row handed back carries the status just shown, as a row of the list would. The second
    // toggle then hides the feature, emptying both the point set and the row's status.
    viewed.status = window.rowStatus[2];
    ASSERT_TRUE(ToggleFeatureView(state, 2, viewed));
    EXPECT_EQ(window.rowStatus[2], "");
    EXPECT_EQ(data::PointSetTable[12].PointCount, 0);

    // The row being edited is not viewed; a row past the slots is refused.
    FeatureListRow edited = roads;
    edited.status = "Editing - 9 Points";
    EXPECT_FALSE(ToggleFeatureView(state, 1, edited));
    EXPECT_FALSE(ToggleFeatureView(state, 66, roads));
    EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"This Feature is already being Edited and cannot be Viewed",
                                                         "There is no free Track or Point Set to View this Feature"}));
}

TEST_F(FeatureEditTest, FeatureListHasOneRowPerLayerOfTheLibrariesThatQualify)
{
    const std::string region = "REGION R01 0 0 20000 20000 1000 1000\r\n";
    // "Low Lakes" passes the test on names, so it is the "_X" ending together with TYPE AREA that
    // keeps it out.
    std::ofstream(product / "res" / "WMSC_KIV_X.LIB") << "TEXT Low Lakes\r\nTYPE AREA\r\nLAYER LK1 .lk x AREA\r\n"
                                                      << region;
    // The type and the "_n" ending both qualify here; only the name, with neither "Kiv" nor "Low",
    // keeps this library out.
    std::ofstream(product / "res" / "wmsd_kiv_n.lib") << "TEXT Plain Roads\r\nTYPE LINE\r\nLAYER PR1 .pr x LINE\r\n"
                                                      << region;
    std::ofstream(product / "res" / "wmse_kiv_n.lib")
        << "TEXT Low Rails\r\nLAYER RA1 .ra1 x LINE\r\nLAYER RA2 .ra2 x LINE\r\nLAYER RA3 .ra3 x LINE\r\n"
        << region;
    // Name, type and "_n" ending all qualify, so only the start of the file name, "ims" instead of
    // "wms", sets this library apart from those listed.
    std::ofstream(product / "res" / "imsf_kiv_n.lib") << "TEXT Kiv Smart\r\nTYPE LINE\r\nLAYER SM1 .sm x LINE\r\n"
                                                      << region;
    const auto rows = BuildFeatureList(FeatureEdit(), 0, 500, 500);
    std::vector<std::string> layers;
    for (const FeatureListRow& row : rows) layers.push_back(row.libraryFile + ":" + row.layerCode + row.layerSuffix);
    // An AREA layer counts only in "_n" and "_s" libraries; names need "Kiv" or "Low".
    EXPECT_EQ(layers,
              (std::vector<std::string>{"wmsa_kiv_n.lib:RDS.rds", "wmsb_kiv_n.lib:WTN.nam", "wmse_kiv_n.lib:RA1.ra1",
                                        "wmse_kiv_n.lib:RA2.ra2", "wmse_kiv_n.lib:RA3.ra3"}));
    EXPECT_EQ(rows[0].regionName, "R01");
    EXPECT_EQ(FeatureEdit().MapCreateDataVersion, "1.0");  // the last library read had a TYPE line
    // 50000 lies beyond the region's bound of 20000, so no library has a region there and the list
    // is empty.
    EXPECT_TRUE(BuildFeatureList(FeatureEdit(), 0, 50000, 500).empty());
    EXPECT_EQ(BuildFeatureList(FeatureEdit(), 1, 500, 500).size(), 1u);
}

TEST_F(FeatureEditTest, BackgroundLibrariesLoadTheLineCellsTouchingThePolygon)
{
    FeatureEditState& state = FeatureEdit();
    state.MapCreateDrive = product.string();  // a PATH without a drive lies on the product's CD
    // Region R02 has no data file in the folder. Both polygons below stay far from its bounds, so
    // only R01 is concerned.
    std::ofstream(product / "res" / "bkg1220.lib")
        << "PATH \\data\\\r\nRESOLUTION 10\r\nTYPE LINE\r\nLAYER BG1 .rdsxx x LINE\r\n"
           "REGION R01 0 0 20000 20000 1000 1000\r\nREGION R02 50000 50000 60000 60000 1000 1000\r\n";
    LoadLibraryBackground(state, 8, product.string() + "/res/bkg1220.lib",
                          {{499, 499}, {501, 499}, {501, 501}, {499, 501}});
    // Cell (0, 0) only: the two points of its data-file block (the suffix is cut to ".rds").
    EXPECT_EQ(data::TrackTable[8].PointCount, 2);
    data::ClearTrack(8, false);
    // The polygon spans 999 to 1001 north and 500 to 1001 east. It passes the cell borders at 1000
    // by a single unit each way, which is enough to bring in rows 0 and 1 and columns 0 and 1.
    LoadLibraryBackground(state, 8, product.string() + "/res/bkg1220.lib",
                          {{999, 500}, {1001, 500}, {1001, 1001}, {999, 1001}});
    EXPECT_EQ(data::TrackTable[8].PointCount, 2 + 2 + 2 + 3);  // the four cells meeting there
}

TEST_F(FeatureEditTest, ALabelTheFormatCannotCarryStopsTheSaveBeforeAnyFileChanges)
{
    FeatureEditState& state = FeatureEdit();
    ASSERT_TRUE(OpenFeatureForEdit(state, 2, names));
    ASSERT_EQ(data::PointSetTable[1].PointCount, 1);
    // The bad label is put in the second cell to be saved on purpose: if names were checked only
    // as each cell is written, cell (0, 0) would already have been handled. Longitude comes before
    // latitude in this call.
    data::AddPoint(1, std::string(300, 'x'), "", 0, -777.0, "", "", geodesy::LowranceMercatorToLon(1500),
                   geodesy::LowranceMercatorToLat(1500));  // cell (1, 1), saved after cell (0, 0)
    // AddPoint leaves the count to its caller: it is 1 before this line and 2 at the end of the
    // test.
    ++data::PointSetTable[1].PointCount;
    const std::string file = (product / "data" / "R01" / "R01.nam").string();
    const Bytes before = ReadBytes(file);
    EXPECT_FALSE(SaveFeature(state));
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_FALSE(fs::exists(product / "data" / "R01" / "R01.bak"));
    EXPECT_EQ(dialogs.Texts().back(), "The Feature cannot be Saved: a name in cell 1:1 is longer than 255 characters");
    EXPECT_EQ(data::PointSetTable[1].PointCount, 2);  // the edit is kept
}

TEST_F(FeatureEditTest, TheActiveAdjustmentShiftsWhatIsReadAndMarksItChanged)
{
    FeatureEditState& state = FeatureEdit();
    WriteAdjustTexts("-20.7", "100");
    // Must be set before the feature is opened, since the shift is applied as the points are read.
    // The first text moves points east and the second north, hence (150, 150) becoming (250, 130).
    state.AdjustActive = true;
    ASSERT_TRUE(OpenFeatureForEdit(state, 1, roads));
    const auto points = TrackMercator(1);
    EXPECT_NEAR(points[0].first, 250, 1);  // companion (150, 150) moved by (100, -20)
    EXPECT_NEAR(points[0].second, 130, 1);
    EXPECT_NEAR(points[2].first, 150, 1);  // data file (50, 1050) likewise
    EXPECT_NEAR(points[2].second, 1030, 1);
    // The shifted points no longer match the files, so the track counts as unsaved although the
    // user has edited nothing.
    EXPECT_FALSE(state.FeatureTrackSaved);
}

TEST_F(FeatureEditTest, AnAreaLoadsAndSavesTheCurrentCellOnlyUnclipped)
{
    std::ofstream(product / "res" / "wmsg_kiv_n.lib")
        << "TEXT Kiv Lakes\r\nPATH data\\\r\nRESOLUTION 10\r\nTYPE AREA\r\n"
           "LAYER AR1 .are x AREA\r\nREGION R01 0 0 20000 20000 1000 1000\r\n";
    const std::string file = (product / "data" / "R01" / "R01.are").string();
    // One ring of 4 points: a start, then signed steps, all times 10. 2, 2 gives (20, 20); 8, 0
    // adds 80 north; 0, 10 adds 100 east; 0xF8, 0xF6 are -8 and -10, which lead back to (20, 20).
    const Bytes ring{1, 4, 2, 2, 8, 0, 0, 10, 0xF8, 0xF6, 0};  // (20, 20) (100, 20) (100, 120) and back
    WriteBytes(file, RegionFileBytes(20, 20, {{{0, 0}, ring}, {{0, 1}, ring}}));
    FeatureEditState& state = FeatureEdit();
    const FeatureListRow lakes{"Kiv Lakes", "AR1", "", "wmsg_kiv_n.lib", "R01", ".are"};
    ASSERT_TRUE(OpenFeatureForEdit(state, 3, lakes));
    EXPECT_EQ(state.FeatureKind, kAreaKind);
    EXPECT_EQ(data::TrackTable[1].TrackStyle, 10);
    // Cell (0, 1) holds the same ring, so 8 points here would mean that a neighbour was loaded
    // too, as happens for lines. The feature was opened from row 3, yet it is edited in track 1.
    ASSERT_EQ(data::TrackTable[1].PointCount, 4);

    // A point beyond the cell stays: the area is written as it is, into its cell alone.
    data::TTrackPointRec* last = data::TrackTable[1].Tail;
    // The tail was the ring's closing point. Moving it to (500, 1500) opens the ring, so the save
    // has to add a new closing point, and puts the point over cell (0, 1), whose block must still
    // stay as it was.
    last->Lat = geodesy::LowranceMercatorToLat(500);
    last->Lon = geodesy::LowranceMercatorToLon(1500);
    ASSERT_TRUE(SaveFeature(state));
    const Bytes saved = ReadBytes(file);
    EXPECT_EQ(BlockOf(saved, 20, 3600, 0, 1), ring);
    std::vector<CellPoint> points;
    ASSERT_TRUE(DecodeAreaPoints(BlockOf(saved, 20, 3600, 0, 0), {0, 0, 10}, points));
    ASSERT_EQ(points.size(), 5u);  // the four points and the closing one
    // The tolerance is one step of the file's resolution, 10, as stored positions are multiples of
    // it.
    EXPECT_NEAR(double(points[3].east), 1500, 10);
    EXPECT_EQ(points[4].north, points[0].north);
}

TEST_F(FeatureEditTest, ACentreOutsideEveryRegionLoadsNothing)
{
    window.north = 50000;
    EXPECT_FALSE(OpenFeatureForEdit(FeatureEdit(), 1, roads));
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"The Polygon for this area of the map was not found"});
    EXPECT_EQ(data::TrackTable[1].PointCount, 0);
}

TEST_F(FeatureEditTest, AFailedRenameIsReportedAndTheFeatureStaysUnsaved)
{
    FeatureEditState& state = FeatureEdit();
    ASSERT_TRUE(OpenFeatureForEdit(state, 1, roads));
    // A directory under the backup's name makes renaming the data file to it fail with EISDIR. The
    // "keep" folder inside stops a plain remove from clearing it out of the way.
    fs::create_directories(product / "data" / "R01" / "R01.bak" / "keep");
    const Bytes before = ReadBytes(dataFile);
    EXPECT_FALSE(SaveFeature(state));
    EXPECT_EQ(ReadBytes(dataFile), before);
    // The names checked for a leading dot are those of unfinished output, which a failed save has
    // to delete itself.
    for (const auto& entry : fs::directory_iterator(product / "data" / "R01"))  // no temporary file stays
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
    ASSERT_FALSE(dialogs.Texts().empty());
    EXPECT_EQ(dialogs.Texts().back(), "Cannot replace file " +
                                          platform::PathInMessage((product / "data" / "R01" / "R01.bak").string()) +
                                          ": " + platform::SystemReason(EISDIR));
}

}  // namespace
}  // namespace mapmaking
