// The reader of maps kept apart from the loaded map: calibration section and border lines
// read by line position, with damaged numbers and a missing end of section.
#include "data/own_map.h"
#include "core/unknown_values.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/program_state.h"
#include "geodesy/datums.h"
#include "platform/cp1252.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/map_data_text.h"

namespace {

using testsupport::GridPointLine;
using testsupport::LatLonPointLine;
using testsupport::MapDataText;

class OwnMapReaderTest : public ::testing::Test {
protected:
    void SetUp() override { app::ResetAllState(); }
    data::OwnMapFile map;
};

TEST_F(OwnMapReaderTest, ReadsHeaderPointsAndProjectionSetup)
{
    const std::string text =
        MapDataText("C:\\maps\\lake.png", "European 1950", "Lambert Conformal Conic",
                    {GridPointLine(1, 0, 0, "33", 500000, 5000000), LatLonPointLine(2, 100, 200, -33.5, 151.25),
                     "Projection Setup,,-96,,,,33,45,,,", testsupport::kEndOfCalibration,
                     "Point03,xy,5,5,in, deg,1,0,N,1,0,E, grid,,,,N"},
                    "Lake Map");
    ASSERT_TRUE(data::ReadOwnMapText(text, {}, map));
    EXPECT_EQ(map.Title, "Lake Map");
    EXPECT_EQ(map.ImageText, "C:\\maps\\lake.png");
    EXPECT_EQ(map.Calibration.Datum, geodesy::FindDatumIndex("European 1950"));
    EXPECT_EQ(map.Calibration.Projection, "Lambert Conformal Conic");
    EXPECT_EQ(map.Calibration.Points[1].zone, "33");
    EXPECT_EQ(map.Calibration.Points[2].latns, "S");
    EXPECT_EQ(map.Calibration.Points[2].longdeg, "151");
    EXPECT_EQ(map.Calibration.ProjParams.ProjCentralMeridian, -96);
    EXPECT_EQ(map.Calibration.ProjParams.ProjStdParallel2, 45);
    EXPECT_EQ(map.Calibration.ProjParams.ProjOriginLat, core::ParamUnset);
    // The section ends at "Map Featur": a point line after it is no calibration point.
    EXPECT_TRUE(map.Calibration.Points[3].x.empty());
}

TEST_F(OwnMapReaderTest, OlderProjectionLinesAndPolynomialOption)
{
    struct Case {
        const char* line9;
        const char* projection;
        bool polynomial;
    } cases[] = {
        {"UTM,whatever,PolyCal,Yes", "(UTM) Universal Transverse Mercator", true},
        {"bng", "(BNG) British National Grid", false},
        {"DEG,x", "Latitude/Longitude", false},
        {"Map Projection,Mercator,PolyCal,yes please", "Mercator", true},
    };
    for (const Case& c : cases) {
        std::string text = MapDataText("a.bmp", "WGS 84", "x", {});
        text.replace(text.find("Map Projection,x"),
                     text.find("\r\n", text.find("Map Projection,x")) - text.find("Map Projection,x"), c.line9);
        data::OwnMapFile m;
        ASSERT_TRUE(data::ReadOwnMapText(text, {}, m)) << c.line9;
        EXPECT_EQ(m.Calibration.Projection, c.projection) << c.line9;
        EXPECT_EQ(m.Calibration.PolynomialOption, c.polynomial) << c.line9;
    }
}

// Point numbers outside 1..30 and border numbers outside 1..100 have no entry: they are
// ignored, as are border counts above 100; a file without the end of the calibration
// section ends there.
TEST_F(OwnMapReaderTest, IgnoresNumbersOutsideTheTablesAndEndsWithTheFile)
{
    const std::string text =
        MapDataText("a.bmp", "WGS 84", "Latitude/Longitude",
                    {"Point00,xy,1,1,in, deg,1,0,N,1,0,E, grid,,,,N", "Point31,xy,2,2,in, deg,1,0,N,1,0,E, grid,,,,N",
                     "Point99,xy,3,3,in, deg,1,0,N,1,0,E, grid,,,,N", LatLonPointLine(30, 7, 8, 1, 2)});
    ASSERT_TRUE(data::ReadOwnMapText(text, {.readCoverage = true}, map));
    for (int n = 1; n < 30; ++n) EXPECT_TRUE(map.Calibration.Points[std::size_t(n)].x.empty()) << n;
    EXPECT_EQ(map.Calibration.Points[30].x, "7");
    EXPECT_EQ(map.Coverage.PointCount, 4);

    const std::string borders = MapDataText("a.bmp", "WGS 84", "Latitude/Longitude",
                                            {testsupport::kEndOfCalibration, "MMPNUM,5", "MMPNUM,101", "MMPNUM,-3",
                                             "MMPXY,0,9,9", "MMPXY,101,9,9", "MMPXY,100,4,5", "MMPXY,5,6,7"});
    ASSERT_TRUE(data::ReadOwnMapText(borders, {.readCoverage = true}, map));
    EXPECT_EQ(map.Coverage.PointCount, 5);
    EXPECT_EQ(map.Coverage.X[100], 4);
    EXPECT_EQ(map.Coverage.Y[5], 7);
    EXPECT_EQ(map.Coverage.X[0], 0);
}

TEST_F(OwnMapReaderTest, OldCornerLineGivesTheFourCorners)
{
    const std::string text = MapDataText("a.bmp", "WGS 84", "Latitude/Longitude",
                                         {testsupport::kEndOfCalibration, "MM1A,1,2,300,4,5,600,307,608"});
    ASSERT_TRUE(data::ReadOwnMapText(text, {.readCoverage = true}, map));
    EXPECT_EQ(map.Coverage.PointCount, 4);
    // Corner order of the line: 1, 2, 4, 3.
    const int xs[] = {1, 300, 307, 5}, ys[] = {2, 4, 608, 600};
    for (std::size_t i = 1; i <= 4; ++i) {
        EXPECT_EQ(map.Coverage.X[i], xs[i - 1]) << i;
        EXPECT_EQ(map.Coverage.Y[i], ys[i - 1]) << i;
    }
    // Without readCoverage the border lines are not read.
    data::OwnMapFile plain;
    ASSERT_TRUE(data::ReadOwnMapText(text, {}, plain));
    EXPECT_EQ(plain.Coverage.X[2], 0);
}

TEST_F(OwnMapReaderTest, DamagedOrTruncatedFilesFailWithoutCrashing)
{
    std::string failure;
    EXPECT_FALSE(data::ReadOwnMapText(MapDataText("a.bmp", "WGS 84", "DEG", {"PointXY,deg,1,1,x,y,N,1,0,E"}), {}, map,
                                      &failure));
    EXPECT_FALSE(failure.empty());
    // A file cut short in its header reads as far as it goes.
    EXPECT_TRUE(data::ReadOwnMapText("Trovimapper Map Data File Version 2.2\r\nTitle only", {}, map));
    EXPECT_EQ(map.Title, "Title only");
    EXPECT_TRUE(data::ReadOwnMapText("", {.readCoverage = true}, map));
    EXPECT_FALSE(data::ReadOwnMapFile("/nonexistent/x.map", {}, map, &failure));
}

// The image of an own map: a moved image the user gives up on, a damaged image and a kind
// no reader takes, with the messages in their order.
TEST_F(OwnMapReaderTest, ImageFailuresAreReportedAndKeepThePreviousPicture)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(::testing::TempDir()) / "own_map_image";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string mapFile = (folder / "m.map").string();
    platform::ScriptedDialogs dialogs;
    images::Bitmap picture;
    ASSERT_TRUE(picture.Create(3, 2, 24));

    dialogs.messageAnswers = {platform::ModalResult::Retry, platform::ModalResult::Abort};
    EXPECT_FALSE(data::LoadOwnMapImage(mapFile, "/gone/away.bmp", "Regional Map", picture));
    ASSERT_EQ(dialogs.asked.size(), 3u);
    EXPECT_EQ(dialogs.asked[0].text.rfind("Cannot Find the Image File for Map  " + platform::PathInMessage(mapFile), 0),
              0u);
    EXPECT_EQ(dialogs.asked[1].text, dialogs.asked[0].text);  // searched again
    EXPECT_EQ(dialogs.asked[2].text, "Loaded Map is not Valid");

    dialogs.asked.clear();
    std::ofstream((folder / "damaged.bmp").string(), std::ios::binary) << "BM not really a bitmap";
    EXPECT_FALSE(data::LoadOwnMapImage(mapFile, (folder / "damaged.bmp").string(), "Regional Map", picture));
    ASSERT_EQ(dialogs.asked.size(), 2u);
    EXPECT_EQ(dialogs.asked[0].text, "Error Loading Image");
    EXPECT_EQ(dialogs.asked[1].text, "Loaded Map is not Valid");
    EXPECT_EQ(picture.width, 3);

    // A kind no reader takes is refused, with a picture there (another map's, which the new
    // calibration would misplace) or without one; the picture there stays.
    dialogs.asked.clear();
    std::ofstream((folder / "sheet.xyz").string()) << "x";
    EXPECT_FALSE(data::LoadOwnMapImage(mapFile, (folder / "sheet.xyz").string(), "Regional Map", picture));
    EXPECT_EQ(picture.width, 3);
    images::Bitmap none;
    EXPECT_FALSE(data::LoadOwnMapImage(mapFile, (folder / "sheet.xyz").string(), "Regional Map", none));
    EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"Loaded Map is not Valid", "Loaded Map is not Valid"}));
    fs::remove_all(folder);
}

}  // namespace
