// The ".3d1" file of a small section, byte for byte as its layout defines it, the grid
// planning rules, the objects section and the viewer's file naming.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "app/program_state.h"
#include "data/track_store.h"
#include "elevation/map_3d_export.h"

namespace {

using namespace elevation;
namespace fs = std::filesystem;

// Checks the planning of a 3D section's grid and the writing of its file. A test plans a grid,
// fills Map3DInputs with small callbacks for positions, heights and image, has Write3DMapFile
// write into a temporary folder, and reads the bytes back. Text from Write3DObjects goes into the
// same inputs, together with the height range it found. The track lists are global and are reset
// and emptied around each test, and the folder is removed afterwards.
class Map3DExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app::ResetAllState();
        data::InitTrackLists();
        // The process id keeps test processes that run side by side out of each other's folder.
        folder = fs::temp_directory_path() / ("3d-" + std::to_string(getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        data::ClearAllTracks(false);
        fs::remove_all(folder);
    }
    static std::string Read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Appends the low bytes of v, lowest first. The cast to unsigned makes the shift of a negative
    // number well defined and keeps its two's complement bits: -777 in two bytes becomes F7 FC.
    static void Le(std::string& s, long v, int bytes)
    {
        for (int i = 0; i < bytes; ++i) s.push_back(char((static_cast<unsigned long>(v) >> (8 * i)) & 0xFF));
    }
    fs::path folder;
};

TEST_F(Map3DExportTest, GridPlanning)
{
    // 101 x 101 pixels at 16: 7 columns and rows, written as 112.
    const Map3DGrid g = PlanMap3DGrid(100, 200, 0, 99, 5000, 5000, 16);
    // The corners come in as (100, 200) and (0, 99), so the start has to be the smaller x and the
    // smaller y, whichever way the box was drawn.
    EXPECT_EQ(g.XStart, 0);
    EXPECT_EQ(g.YStart, 99);
    EXPECT_EQ(g.Columns, 7);
    EXPECT_EQ(g.Rows, 7);
    // Cut at the image; a spacing of 1 is used as 2.
    const Map3DGrid cut = PlanMap3DGrid(0, 0, 500, 500, 100, 50, 1);
    EXPECT_EQ(cut.XEnd, 100);
    EXPECT_EQ(cut.YEnd, 50);
    EXPECT_EQ(cut.Delta, 2);
    // Both ends count: 0 to 100 is 101 pixels, which at a spacing of 2 gives 50.5, rounded up to
    // 51. The 51 rows of pixels give 26 in the same way, so the grid has 1326 vertices, between
    // the two limits tried below.
    EXPECT_EQ(cut.Columns, 51);
    EXPECT_TRUE(VertexLimitExceeded(cut, 1000));
    EXPECT_FALSE(VertexLimitExceeded(cut, 25000));
}

TEST_F(Map3DExportTest, SmallSectionFileByteForByte)
{
    // A track of two points: 500 ft own altitude, and none over ground without data.
    data::AddTrackPoint(1, 1, 0, 500, 6.0, 49.0);
    // -777 marks a missing altitude. The ground callback below returns it too, so the point has no
    // height from either source.
    data::AddTrackPoint(1, 0, 0, -777, 6.1, 49.0);
    data::TrackTable[1].TrackName = "T";
    data::TrackTable[1].TrackColor = 16711680;
    Map3DRange objects;
    auto pixelOf = [](double lat, double lon, int& x, int& y) {
        x = int(std::lround((lon - 6) * 100));
        y = int(std::lround((49.04 - lat) * 100));
        return true;
    };
    // With this pixelOf, 6.0 and 6.1 degrees east become x 0 and 10, and 49.0 north becomes y 4.
    // These are the first two numbers of the TP lines expected below.
    const std::string objectsText = Write3DObjects(
        pixelOf, [](double, double) { return -777.0f; }, objects);
    // A TP line holds x, y, the altitude in metres and the new segment flag: 500 ft is 152.4 m,
    // written as 152, while the missing height stays -777.
    const std::string expectedObjects =
        "*** Start Map Tracks ***\r\n*** End Map Tracks ***\r\n*** Start Tracks ***\r\n*** Track ***\r\n"
        "Track Number,1\r\nTrack Description,T\r\nTrack File,\r\nTrack Color,16711680\r\nTrack Width,2\r\n"
        "Track Type,0\r\nTrack Fill Style,2\r\nTrack Fill Color,8421376\r\nTP,0,4,152,1\r\nTP,10,4,-777,0\r\n"
        "*** End Tracks ***\r\n*** Start Map Points ***\r\n*** End Map Points ***\r\n*** Start Points ***\r\n"
        "*** End Points ***\r\n*** Start Wps ***\r\n*** End Wps ***\r\n";
    EXPECT_EQ(objectsText, expectedObjects);
    EXPECT_TRUE(objects.HasData);

    Map3DInputs in;
    in.Grid = PlanMap3DGrid(0, 0, 4, 4, 100, 100, 2);  // 3 x 3 vertices
    in.MapName = "Demo";
    in.MapFileName = "demo.map";
    in.MapImageFile = "demo.png";
    in.MapDatumName = "WGS 84";
    in.ImageWidth = in.ImageHeight = 100;
    in.PositionFormat = "utm";
    in.UserGrid[2] = 0.9996;
    in.DateText = "Sunday December 13 2026 at 09:05:00 AM";
    in.PixelToLatLon = [](int x, int y) { return std::pair{49.04 - y * 0.01, 6.0 + x * 0.01}; };
    // Heights rise eastwards; the middle vertex has none; one above the 32000 cap.
    in.VertexMetres = [](double lat, double lon) {
        // The inverse of PixelToLatLon in grid steps: two pixels of 0.01 degrees make 0.02 degrees
        // per column or row.
        const int col = int(std::lround((lon - 6.0) / 0.02)), row = int(std::lround((49.04 - lat) / 0.02));
        if (row == 1 && col == 1) return -777.0f;
        if (row == 2 && col == 2) return 40000.0f;
        // Column and row both show in the height, so a grid written with its axes swapped would
        // not match.
        return float(100 * col + row);
    };
    in.ObjectsText = objectsText;
    in.ObjectsRange = objects;
    in.MapFileLines = {"line 1", "line 2"};
    in.SectionImage = [](std::string& image) {
        image = "IMG";
        return true;
    };
    const fs::path file = folder / "kiv_temp_0001.3d1";
    ASSERT_EQ(Write3DMapFile(file.string(), in), Map3DOutcome::Written);

    // Lat 2 and Lon 2 belong to pixel 4, the last vertex, whereas Width and Height are the vertex
    // count times the spacing: 3 x 2 = 6.
    std::string text =
        "Trovimapper3D Data File\r\n3D Map File Version,1.00, Trovimapper Version,3.95.2\r\n"
        "Date,Sunday December 13 2026 at 09:05:00 AM\r\nMap Name,Demo\r\n"
        "Lat 1,49.040000000000\r\nLon 1,6.000000000000\r\nLat 2,49.000000000000\r\nLon 2,6.040000000000\r\n"
        "Alternate Grid,utm,0.000000000,0.000000000,0.999600000,0.00,0.00\r\n"
        "xStart,0\r\nyStart,0\r\nWidth,6\r\nHeight,6\r\nDelta,2\r\n";
    // Distances on the program's sphere of one nautical mile per minute, geocentric latitude.
    EXPECT_EQ(Read(file).substr(0, text.size()), text);
    // Between the head compared above and the block searched for below lies text that is not
    // compared, so the end of the text part is found by its marker instead of by a fixed offset.
    const std::string all = Read(file);
    const auto end = all.find("*** End Map File ***\r\n");
    ASSERT_NE(end, std::string::npos);
    // The marker line is 20 characters plus CR and LF, 22 in all. The one byte added is the
    // character 26 that closes the text.
    const std::size_t textSize = end + 22 + 1;
    EXPECT_EQ(all[textSize - 1], char(26));
    EXPECT_NE(all.find("xxx\r\nxxx\r\nMap File Name,demo.map\r\nMap Image File,demo.png\r\nMap Datum,WGS 84\r\n"
                       "Image Width,100\r\nImage Height,100\r\n" +
                       expectedObjects + "*** Start Map File ***\r\nline 1\r\nline 2\r\n"),
              std::string::npos);

    std::string binary;
    // Row by row from the north, west to east within a row. The 40000 of the last vertex appears
    // as 32000, which still fits a signed two-byte number.
    const int grid[9] = {0, 100, 200, 1, -777, 201, 2, 102, 32000};
    for (int v : grid) Le(binary, v, 2);
    for (int i = 0; i < 99; ++i) Le(binary, 3, 4);
    // The marker follows nine heights of 2 bytes (18) and 99 values of 4 bytes (396). It is copied
    // from the file itself, so the comparison below holds for whatever value it has.
    binary += all.substr(textSize + 18 + 396, 4);  // the viewer marker: ours to choose
    Le(binary, 0, 2);                              // grid minimum
    Le(binary, 32000, 2);                          // grid maximum
    // The maximum sits at column 2, row 2; times the spacing of 2 that is pixel (4, 4).
    Le(binary, 4, 4);                              // its pixel
    Le(binary, 4, 4);
    Le(binary, 0, 4);  // the minimum's pixel
    Le(binary, 0, 4);
    // Zero, although the grid and the track both contain -777: missing heights take no part in the
    // ranges.
    Le(binary, 0, 2);      // overall minimum (the track's 152 lies inside)
    Le(binary, 32000, 2);  // overall maximum
    // The length of the text part with its closing byte, which is also the offset where the binary
    // part begins.
    Le(binary, long(textSize), 4);
    binary += "IMG";
    Le(binary, 3, 4);
    EXPECT_EQ(all.substr(textSize), binary);
}

// The paths the file names (map, image, track file) are written as a file's text holds them:
// in the code page where every letter has a byte, else in UTF-8.
TEST_F(Map3DExportTest, PathsAreWrittenInTheFilesText)
{
    data::AddTrackPoint(1, 1, 0, 500, 6.0, 49.0);
    // Cyrillic letters in UTF-8. They have no byte in the code page, so the path must come through
    // unchanged.
    data::TrackTable[1].TrackFile = "/tracks/\xD0\x9F\xD1\x83\xD1\x82\xD1\x8C.plt";
    Map3DRange objects;
    // The comma expression sets both pixels to 0 and returns true.
    const std::string objectsText = Write3DObjects(
        [](double, double, int& x, int& y) { return x = y = 0, true; }, [](double, double) { return -777.0f; },
        objects);
    EXPECT_NE(objectsText.find("\r\nTrack File,/tracks/\xD0\x9F\xD1\x83\xD1\x82\xD1\x8C.plt\r\n"),
              std::string::npos);

    Map3DInputs in;
    in.Grid = PlanMap3DGrid(0, 0, 4, 4, 100, 100, 2);
    in.MapFileName = "/maps/caf\xC3\xA9.map";
    in.MapImageFile = "/maps/\xE2\x82\xAC \xC3\x9F.png";
    in.PixelToLatLon = [](int x, int y) { return std::pair{49.04 - y * 0.01, 6.0 + x * 0.01}; };
    in.VertexMetres = [](double, double) { return 100.0f; };
    in.SectionImage = [](std::string& image) { return image = "IMG", true; };
    const fs::path file = folder / "paths.3d1";
    ASSERT_EQ(Write3DMapFile(file.string(), in), Map3DOutcome::Written);
    // Here each letter has a byte: the two bytes of C3 A9 become E9, the three of E2 82 AC become
    // 80 and C3 9F becomes DF, as in Windows-1252.
    EXPECT_NE(Read(file).find("\r\nMap File Name,/maps/caf\xE9.map\r\nMap Image File,/maps/\x80 \xDF.png\r\n"),
              std::string::npos);
}

TEST_F(Map3DExportTest, AnAbortedExportLeavesNoFile)
{
    Map3DInputs in;
    in.Grid = PlanMap3DGrid(0, 0, 10, 10, 100, 100, 2);
    // Returning false stops the export. The grid has 6 rows (11 pixels at 2), so the stop at the
    // third comes midway.
    in.RowDone = [](int rows) { return rows < 3; };
    const fs::path file = folder / "a.3d1";
    EXPECT_EQ(Write3DMapFile(file.string(), in), Map3DOutcome::Aborted);
    EXPECT_TRUE(fs::is_empty(folder));
    in.RowDone = {};
    // Without a height callback no vertex has data. Unlike an abort, this outcome leaves the file
    // in place.
    EXPECT_EQ(Write3DMapFile(file.string(), in), Map3DOutcome::NoHeightData);
    EXPECT_TRUE(fs::exists(file));
}

TEST_F(Map3DExportTest, ViewerNamesTheFile)
{
    struct StubViewer : Viewer3DChannel {
        bool present = true;
        std::vector<std::pair<int, std::string>> sent;
        bool ViewerPresent() override { return present; }
        int Send(int dwData, const std::string& bytes) override
        {
            // Recorded before the answer is given, so the name that is finally accepted is in the
            // list as well. A nonzero answer makes Next3DFileName try the next number: 0001 and
            // 0002 are turned down and 0003 is taken, after three messages.
            sent.emplace_back(dwData, bytes);
            return bytes.find("0001") != std::string::npos || bytes.find("0002") != std::string::npos;
        }
    } viewer;
    EXPECT_EQ(Next3DFileName("/d/3D Maps", &viewer), "/d/3D Maps/kiv_temp_0003.3d1");
    ASSERT_EQ(viewer.sent.size(), 3u);
    EXPECT_EQ(viewer.sent[0], (std::pair<int, std::string>{200, "/d/3D Maps/kiv_temp_0001.3d1"}));
    viewer.present = false;
    // With no viewer to ask, whether absent or null, the first number is used.
    EXPECT_EQ(Next3DFileName("/d/3D Maps", &viewer), "/d/3D Maps/kiv_temp_0001.3d1");
    EXPECT_EQ(Next3DFileName("/d/3D Maps", nullptr), "/d/3D Maps/kiv_temp_0001.3d1");
}

}  // namespace
