// RIK map import through a fake RIK map engine (ini-driven): the pieces of large maps, one
// map data file per piece with its own name, the corners in the Swedish grid with their
// positions against PROJ (RT 90, EPSG:3021), and nothing written without the engine.
#include "mapmaking/rik_import.h"

#include "mapmaking/map_set_import.h"
#include "tests/mapmaking/map_set_member.h"

#include "app/program_state.h"
#include "platform/rik_engine.h"
#include "platform/scripted_dialogs.h"
#include "tests/mapmaking/reference_tools.h"
#include "tests/support/fake_rik_engine.h"
#include "tests/support/map_open_recorder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace mapmaking {
namespace {

namespace fs = std::filesystem;

TEST(RikPieces, LargeMapsAreCutIntoOverlappingPieces)
{
    // Pieces are listed as row, column, column offset, row offset, width, height, with rows and
    // columns counted from 1.
    struct Case {
        int width, height;
        std::vector<RikPiece> pieces;
    };
    // Pieces start every 500000 pixels and are at most 504000 long, so neighbours share 4000. A
    // remainder that the previous piece already covers gets no piece: 502000 leaves 2000 and stays
    // whole, while 504001 leaves 4001 and gets a second column. The order is along a row first,
    // then down.
    const Case cases[] = {
        {60000, 80000, {{1, 1, 0, 0, 60000, 80000}}},
        {1000000, 40000, {{1, 1, 0, 0, 504000, 40000}, {1, 2, 500000, 0, 500000, 40000}}},
        {502000, 40000, {{1, 1, 0, 0, 502000, 40000}}},  // the second column would be 2000 wide
        {504001, 40000, {{1, 1, 0, 0, 504000, 40000}, {1, 2, 500000, 0, 4001, 40000}}},
        {500000, 500000, {{1, 1, 0, 0, 500000, 500000}}},
        {600000,
         1100000,
         {{1, 1, 0, 0, 504000, 504000},
          {1, 2, 500000, 0, 100000, 504000},
          {2, 1, 0, 500000, 504000, 504000},
          {2, 2, 500000, 500000, 100000, 504000},
          {3, 1, 0, 1000000, 504000, 100000},
          {3, 2, 500000, 1000000, 100000, 100000}}},
        {40000, 1003000, {{1, 1, 0, 0, 40000, 504000}, {2, 1, 0, 500000, 40000, 503000}}},  // 3000-pixel row left out
    };
    for (const Case& c : cases) {
        const std::vector<RikPiece> pieces = RikPieces(c.width, c.height);
        // This has to stop the test on a mismatch, because the loop indexes both lists by the
        // length of one.
        ASSERT_EQ(pieces.size(), c.pieces.size()) << c.width << "x" << c.height;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const RikPiece& a = pieces[i];
            const RikPiece& e = c.pieces[i];
            EXPECT_EQ(std::tie(a.row, a.column, a.columnOffset, a.rowOffset, a.width, a.height),
                      std::tie(e.row, e.column, e.columnOffset, e.rowOffset, e.width, e.height))
                << c.width << "x" << c.height << " piece " << i;
        }
    }
}

struct RikImport : ::testing::Test {
    // The process number keeps test programs that run at the same time apart. Tests within one
    // process share the folder, so SetUp empties it before use.
    fs::path dir = fs::temp_directory_path() / ("trovim_rik_import_" + std::to_string(::getpid()));
    platform::ScriptedDialogs dialogs;

    void SetUp() override
    {
        app::ResetAllState();
        fs::remove_all(dir);
        fs::create_directories(dir / "maps");
    }
    // The folder is removed and the global state reset even after a failed assertion, so nothing
    // carries over to the next test.
    void TearDown() override
    {
        fs::remove_all(dir);
        app::ResetAllState();
    }
    std::string Rik(const std::string& name) const { return (dir / name).string(); }
    std::string MapText(const std::string& name) const
    {
        // A missing file gives an empty text, so the line checks fail on it without a crash.
        std::ifstream in(dir / "maps" / name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The line beginning so, blanks removed.
    static std::string Line(const std::string& text, const std::string& start)
    {
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            // Blanks go before the comparison, so the start to look for must be written without
            // them, and expected texts read like "(SG)SwedishGrid".
            std::erase(line, ' ');
            std::erase(line, '\r');
            if (line.rfind(start, 0) == 0) return line;
        }
        return {};
    }
};

TEST_F(RikImport, AMapOfOnePieceGetsItsCornersInTheGrid)
{
    testsupport::FakeRikEngine engine;
    // The numbers are metres per pixel, the scale, the south and west edges, then the north and
    // east edges. The far edges are the last metre inside the map, so the width is (1399999 + 1 -
    // 1300000) / 2.5 = 40000 pixels.
    testsupport::WriteFakeRikFile(Rik("area.rik"), 2.5, 50000, 6100000, 1300000, 6199999, 1399999);
    EXPECT_EQ(ImportRikFile(Rik("area.rik"), (dir / "maps").string() + "/"), MapSetFileImported);
    EXPECT_EQ(engine.rikFile, Rik("area.rik"));
    // The scale is part of the file name; a map that is not cut gets no row and column after it.
    ASSERT_TRUE(fs::exists(dir / "maps" / "area (50000).map"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "maps"), fs::directory_iterator()), 1);
    const std::string text = MapText("area (50000).map");
    // The code holds the column offset, width, row offset and height of the piece, all in pixels.
    EXPECT_EQ(Line(text, "1,MapCode,"), "1,MapCode,RIK,0,40000,0,40000");
    EXPECT_EQ(Line(text, "MapProjection,").find("MapProjection,(SG)SwedishGrid,"), 0u);
    EXPECT_EQ(Line(text, "Point01,").find("Point01,xy,0,0,in"), 0u);
    const std::string point3 = Line(text, "Point03,");
    EXPECT_EQ(point3.find("Point03,xy,40000,40000,in"), 0u) << point3;
    // Corner 3 is south-east: 1300000 + 40000 * 2.5 = 1400000 and 6199999 - 100000 = 6099999.
    EXPECT_NE(point3.find(",1400000,6099999,"), std::string::npos) << point3;

    // The border positions are the corners' on RT 90.
    REQUIRE_TOOLS("cs2cs");
    // EPSG:3021 takes the northing before the easting, and EPSG:4124 answers with latitude before
    // longitude. Both are on RT 90, so no datum shift enters.
    const std::string out = mapmakingtest::Capture(
        "printf '6199999 1300000\\n6099999 1400000\\n' | "
        "cs2cs -f %.7f EPSG:3021 EPSG:4124");
    std::istringstream expected(out);
    // The lines follow the order of the two points given to cs2cs: corner 1 north-west, corner 3
    // south-east.
    for (const char* line : {"MMPLL,1,", "MMPLL,3,"}) {
        double lat = 0, lon = 0, z = 0;
        ASSERT_TRUE(expected >> lat >> lon >> z) << out;
        const std::string mmpll = Line(text, line);
        double fileLon = 0, fileLat = 0;
        // The offset skips the eight characters of "MMPLL,1,". The file has longitude first, the
        // reverse of the cs2cs answer.
        ASSERT_EQ(std::sscanf(mmpll.c_str() + 8, "%lf,%lf", &fileLon, &fileLat), 2) << mmpll;
        EXPECT_NEAR(fileLat, lat, 1e-5) << line;  // about a metre
        // The limit is doubled because a degree of longitude near 56 degrees north is little more
        // than half as long as one of latitude.
        EXPECT_NEAR(fileLon, lon, 2e-5) << line;
    }
}

TEST_F(RikImport, PiecesOfALargeMapGetTheirOwnFilesAndCodes)
{
    testsupport::FakeRikEngine engine;
    // 1000000 x 40000 pixels at one metre.
    testsupport::WriteFakeRikFile(Rik("big.rik"), 1, 20000, 6500000, 1000000, 6539999, 1999999);
    EXPECT_EQ(ImportRikFile(Rik("big.rik"), (dir / "maps").string()), MapSetFileImported);
    const std::string first = MapText("big (20000) 1,1.map"), second = MapText("big (20000) 1,2.map");
    EXPECT_EQ(Line(first, "1,MapCode,"), "1,MapCode,RIK,0,504000,0,40000");
    // The second piece starts at column 500000 and has the remaining 500000 columns, while the
    // first is 504000 wide because of the overlap.
    EXPECT_EQ(Line(second, "1,MapCode,"), "1,MapCode,RIK,500000,500000,0,40000");
    // The second piece begins 500000 m east of the map's west edge.
    EXPECT_NE(Line(second, "Point01,").find(",1500000,6539999,"), std::string::npos) << Line(second, "Point01,");
    // Pixels count from the piece's own corner, so its east edge is at 500000 and not at the whole
    // map's 1000000.
    EXPECT_NE(Line(second, "Point03,").find("Point03,xy,500000,40000"), std::string::npos);
    EXPECT_NE(first.find("big.rik (20000) 1,1"), std::string::npos);  // the title tells the pieces apart too
}

TEST_F(RikImport, WithoutTheEngineNothingIsWritten)
{
    // The file itself is a proper one, so the missing engine is the sole reason for the failure.
    testsupport::NoRikEngine none;
    testsupport::WriteFakeRikFile(Rik("area.rik"), 2.5, 50000, 6100000, 1300000, 6199999, 1399999);
    EXPECT_EQ(ImportRikFile(Rik("area.rik"), (dir / "maps").string()), MapSetFileNotImported);
    EXPECT_TRUE(fs::is_empty(dir / "maps"));
    // The whole list is compared, so a second message or a question would fail the test too.
    ASSERT_EQ(dialogs.Texts(), std::vector<std::string>{platform::kRikEngineMissingText});

    // The run says so before it asks or walks anything.
    dialogs.asked.clear();
    const MapSetImportCounts counts =
        RunMapSetImport(testsupport::MapSetMember("fmRIKimport"), dir.string(), (dir / "maps" / "new").string());
    EXPECT_FALSE(counts.ran);
    // The map folder does not exist beforehand, which shows that the run stops before creating it.
    EXPECT_FALSE(fs::exists(dir / "maps" / "new"));
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{platform::kRikEngineMissingText});
}

TEST_F(RikImport, TheRunImportsEveryRikFileOfTheTree)
{
    testing_support::MapOpenRecorder window;
    testsupport::FakeRikEngine engine;
    fs::create_directories(dir / "src" / "north");
    // An upper-case extension in a subfolder covers two rules at once: the file must be found, and
    // its map must land in a subfolder of the same name.
    testsupport::WriteFakeRikFile((dir / "src" / "north" / "a.RIK").string(), 2.5, 50000, 6100000, 1300000, 6199999,
                                  1399999);
    testsupport::WriteFakeRikFile((dir / "src" / "b.rik").string(), 5, 100000, 6100000, 1300000, 6199999, 1399999);
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the run. It must count neither as imported nor as failed.
    std::ofstream((dir / "src" / "notes.txt").string()) << "not a map";
    dialogs.messageAnswers = {platform::ModalResult::Ok};
    const MapSetImportCounts counts =
        RunMapSetImport(testsupport::MapSetMember("fmRIKimport"), (dir / "src").string(), (dir / "maps").string());
    EXPECT_TRUE(counts.ran);
    EXPECT_EQ(counts.imported, 2);
    EXPECT_EQ(counts.notImported, 0);
    EXPECT_TRUE(fs::exists(dir / "maps" / "north" / "a (50000).map"));
    // The scale in the name is that of the file itself, 100000 here and 50000 for the other map.
    EXPECT_TRUE(fs::exists(dir / "maps" / "b (100000).map"));
}

}  // namespace
}  // namespace mapmaking
