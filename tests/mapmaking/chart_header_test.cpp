// The chart header readers: records and continuation lines, reference points and their
// degree texts, outlines across the date line, the NOS/GEO pair, the navigation chart
// test, the header log, and a chart written from the format that GDAL reads the same.
#include "app/program_state.h"
#include "core/unknown_values.h"
#include "mapmaking/chart_header.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/map_calibration.h"
#include "platform/cp1252.h"
#include "tests/mapmaking/reference_tools.h"
#include "tests/support/bsb_test_writer.h"
#include "tests/support/map_open_recorder.h"

namespace mapmaking {
namespace {

// Feeds chart headers, as text or as files in a temporary folder, to the readers and checks what
// they extract. A reader fills the TChartHeader, while the pixel and degree texts of the reference
// points go to the shared calibration store, so both are reset before each test. KAP headers are
// read from one file, whereas a NOS chart is combined with its GEO file. The last test builds a
// complete chart with KapFile and compares the reader's result with that of gdalinfo.
class ChartHeader : public ::testing::Test {
protected:
    void SetUp() override
    {
        app::ResetAllState();
        data::ClearCalibrationPoints(data::MaxCalPoints);
        ResetChartHeader(h);
    }
    TChartHeader h;
    testing_support::TempFolder dir;
};

// A KAP chart file: header, Ctrl-Z, NUL, depth, rows of one colour, row index.
std::string KapFile(const std::string& header, int width, int height)
{
    kvftest::Bytes b;
    for (char c : header) b.u8(std::uint8_t(c));
    b.u8(0x1A);
    b.u8(0);
    b.u8(1);
    std::vector<std::uint32_t> index;
    for (int r = 0; r < height; ++r) {
        // The offset has to be noted before the row is appended, since the index points at the
        // start of each row.
        index.push_back(std::uint32_t(b.size()));
        b.put(bsbtest::EncodeRow(r + 1, std::vector<int>(std::size_t(width), 1), 1));
    }
    const std::uint32_t at = std::uint32_t(b.size());
    // Offsets are stored as four bytes, highest first: 300 becomes 00 00 01 2C.
    for (std::uint32_t o : index)
        for (int s = 24; s >= 0; s -= 8) b.u8((o >> s) & 0xFF);
    // The closing four bytes give the position of the index itself, which is how a BSB reader
    // finds the rows from the end of the file.
    for (int s = 24; s >= 0; s -= 8) b.u8((at >> s) & 0xFF);
    return std::string(b.data.begin(), b.data.end());
}

TEST_F(ChartHeader, KapRecordsAndContinuationLines)
{
    ParseKapHeaderText("! made by NDI\r\n"
                       "BSB/NA=CHESAPEAKE BAY,NU=12221\r\n"
                       "    RA=9000,7000,DU=254\r\n"
                       "KNP/SC=40000,GD=nad27,PR=LAMBERT CONFORMAL CONIC,PP=-77.0\r\n"
                       "    PI=UNKNOWN,SP=,SK=0.0\r\n"
                       "    P1=-76.5,P2=38.0,P3=39.5\r\n"
                       "KNQ/P1=-76.0,P5=38.25,PC=LE\r\n"
                       "REF/5,100,200,-36.5,174.75\r\n"
                       "REF/31,1,1,10,10\r\n"
                       "REF/0,1,1,10,10\r\n"
                       "DTM/1.5,-2.25\r\n"
                       "WPX/2,863264.4957,11420.23919,-85.0\r\n"
                       "CPH/0.5\r\n"
                       "\x1a" "REF/1,0,0,50,50\r\n",
                       h);
    EXPECT_TRUE(h.IsNdi);
    EXPECT_EQ(h.Name, "CHESAPEAKE BAY");
    // RA stands on an indented line, so this also shows that a continuation line belongs to the
    // record above it, here BSB.
    EXPECT_EQ(h.Width, 9000);
    EXPECT_EQ(h.Height, 7000);
    // The header has nad27 in small letters; the KAP reader stores it in capitals, unlike the GEO
    // reader tested further down.
    EXPECT_EQ(h.DatumText, "NAD27");
    EXPECT_EQ(h.ProjectionText, "LAMBERT CONFORMAL CONIC");
    EXPECT_EQ(h.ProjectionCode, "LE");
    EXPECT_DOUBLE_EQ(h.PP, -77.0);
    EXPECT_DOUBLE_EQ(h.P1, -76.0);  // the KNQ record replaces what it names
    EXPECT_DOUBLE_EQ(h.P2, 38.0);
    EXPECT_DOUBLE_EQ(h.P3, 39.5);
    EXPECT_DOUBLE_EQ(h.P5, 38.25);
    // No record names P6, so it keeps the unset marker and cannot be mistaken for a real 0.
    EXPECT_DOUBLE_EQ(h.P6, core::ParamUnset);
    EXPECT_TRUE(h.HasDtm);
    EXPECT_DOUBLE_EQ(h.DtmLatShift, 1.5);
    EXPECT_DOUBLE_EQ(h.DtmLonShift, -2.25);
    // The number right after the slash is element 0, so the fourth number, -85.0, is element 3.
    EXPECT_DOUBLE_EQ(h.Wpx[0], 2);
    EXPECT_DOUBLE_EQ(h.Wpx[3], -85.0);
    EXPECT_DOUBLE_EQ(h.Cph, 0.5);

    const data::TCalPoint& p = data::Calibration().CalPoints[5];
    EXPECT_EQ(p.x, "100");
    EXPECT_EQ(p.y, "200");
    // -36.5 is split into whole degrees, minutes and a hemisphere letter: 36, 0.5 * 60 = 30, and S
    // in place of the sign.
    EXPECT_EQ(p.latdeg, "36");
    EXPECT_EQ(p.latmin, "30");
    EXPECT_EQ(p.latns, "S");
    EXPECT_EQ(p.longdeg, "174");
    EXPECT_EQ(p.longmin, "45");
    EXPECT_EQ(p.longew, "E");
    // Numbers outside 1..30 and anything after Ctrl-Z change nothing.
    EXPECT_TRUE(data::Calibration().CalPoints[1].x.empty());
    EXPECT_TRUE(data::Calibration().CalPoints[30].x.empty());
}

TEST_F(ChartHeader, OutlinePlacesAndTheDateLine)
{
    struct Case {
        const char* text;
        int count;
        std::vector<double> lons;  // places 1..count
    };
    // In the first case the longitude jumps 359 degrees between neighbours, so the outline crosses
    // the date line and 179.5 is pulled to -180. In the second the signs differ too, but the gap
    // is 160 degrees and the places stay. The last case drops numbers 101 and 0, and places 1 and
    // 2, never given, hold NoPosition.
    const Case cases[] = {
        {"PLY/1,10,179.5\nPLY/2,10,-179.5\nPLY/3,11,-178\n", 3, {-180, -179.5, -178}},
        {"PLY/1,10,80\nPLY/2,10,-80\nPLY/3,11,-78\n", 3, {80, -80, -78}},
        // Two lines numbered 1: place 2 stays empty, the count is the highest place.
        {"PLY/1,10,5\nPLY/1,10,6\n", 1, {6}},
        {"PLY/101,10,5\nPLY/0,10,5\nPLY/3,10,7\n", 3, {core::NoPosition, core::NoPosition, 7}},
    };
    for (const Case& c : cases) {
        // The header is reused for every case; without the reset, places from the previous outline
        // would remain.
        ResetChartHeader(h);
        ParseKapHeaderText(c.text, h);
        EXPECT_EQ(h.OutlineCount, c.count) << c.text;
        for (std::size_t i = 0; i < c.lons.size(); ++i) EXPECT_EQ(h.OutlineLon[i + 1], c.lons[i]) << c.text << i;
    }
}

TEST_F(ChartHeader, NosChartWithItsGeoFile)
{
    // The two kinds of line order their numbers differently: Point has longitude, latitude, y, x,
    // while Vertex has latitude, longitude.
    dir.Write("a.geo", "Name=Test Harbour\r\nDatum=nad83\r\n"
                       "Point1=-122.5 37.75 10 20\r\nPoint31=0 0 0 0\r\n"
                       "Vertex1=37.8 -122.6\r\nVertex2=37.7 -122.4\r\n"
                       "Latitude Offset=1.25\r\nLongitude Offset=-0.5\r\n");
    dir.Write("a.nos", "NOS/NA=X,RA=0,0,300,201\r\n\x1a" "garbage");
    h.ChartFileName = dir.File("a.nos");
    h.GeoFileName = dir.File("a.geo");
    // Both file names must be set before this call, because the size comes from the NOS file and
    // the name, datum, points and shifts from the GEO file.
    ASSERT_TRUE(ReadGeoHeader(h));
    EXPECT_EQ(h.Name, "Test Harbour");
    EXPECT_EQ(h.DatumText, "nad83");  // as written: matches no datum keyword
    EXPECT_EQ(h.Width, 300);
    // The RA record says 201, and the height stored is one less; the width 300 is taken unchanged.
    EXPECT_EQ(h.Height, 200);
    EXPECT_EQ(data::Calibration().CalPoints[1].x, "20");
    EXPECT_EQ(data::Calibration().CalPoints[1].y, "10");
    EXPECT_DOUBLE_EQ(h.RefLat[1], 37.75);
    EXPECT_DOUBLE_EQ(h.RefLon[1], -122.5);
    EXPECT_EQ(h.OutlineCount, 2);
    EXPECT_DOUBLE_EQ(h.OutlineLon[2], -122.4);
    EXPECT_DOUBLE_EQ(h.DtmLatShift, 1.25);
    EXPECT_DOUBLE_EQ(h.DtmLonShift, -0.5);
}

TEST_F(ChartHeader, NavigationChartTest)
{
    dir.Write("ref.kap", "BSB/NA=A\n  ref/1,0,0,1,1\n\x1a");
    dir.Write("late.kap", "BSB/NA=A\n\x1aREF/1,0,0,1,1\n");
    dir.Write("pt.nos", "NOS/RA=0,0,10,10\n");
    dir.Write("pt.geo", "point1=1 2 3 4\n");
    dir.Write("none.nos", "NOS/RA=0,0,10,10\n");
    dir.Write("none.geo", "Name=x\n");
    dir.Write("alone.nos", "NOS/RA=0,0,10,10\n");
    // 0 means a reference point was found, 1 that the header was read without one, 2 that a needed
    // file is absent. Small letters and indentation do not hide a REF line, but one behind Ctrl-Z
    // does not count. A NOS chart is judged by the point lines of its GEO file, so alone.nos,
    // which has none beside it, gives 2.
    const std::pair<const char*, int> cases[] = {{"ref.kap", 0}, {"late.kap", 1}, {"pt.nos", 0},
                                                 {"none.nos", 1}, {"alone.nos", 2}, {"missing.kap", 2}};
    for (auto [name, expected] : cases) EXPECT_EQ(TestNavigationChart(dir.File(name)), expected) << name;
}

TEST_F(ChartHeader, HeaderLogCollectsEveryChartWhenTheUserCreatedIt)
{
    core::TheProgramFiles().ProgramFolder = dir.Path();
    dir.Write("a.kap", "BSB/NA=A,RA=10,10\r\n    DU=254\r\n\x1a");
    h.ChartFileName = dir.File("a.kap");
    ASSERT_TRUE(ReadKapHeader(h));
    EXPECT_FALSE(core::FileExists(dir.File("kapheaders.dat")));  // never created by the program
    // An empty file of this name in the program folder is enough to switch the log on.
    dir.Write("kapheaders.dat", "");
    ReadKapHeader(h);
    ReadKapHeader(h);
    // One entry is the chart's path between line breaks, followed by the header text up to but
    // excluding Ctrl-Z. Two reads of the same chart give two entries, so the log is appended to
    // and repeats are kept.
    const std::string block =
        "\r\n" + platform::PathToFileText(dir.File("a.kap")) + "\r\n\r\nBSB/NA=A,RA=10,10\r\n    DU=254\r\n";
    EXPECT_EQ(testing_support::ReadFileBytes(dir.File("kapheaders.dat")), block + block);
}

// A chart written from the format: GDAL's reader gives the same size and reference points.
TEST_F(ChartHeader, AgreesWithGdalOnAChartWrittenFromTheFormat)
{
    REQUIRE_TOOLS("gdalinfo");
    const std::string header = "! test chart\r\nVER/2.0\r\nBSB/NA=TEST BAY,NU=12221\r\n    RA=40,150,DU=254\r\n"
                               "KNP/SC=20000,GD=NAD83,PR=GNOMONIC,PP=-76.0\r\n"
                               "REF/1,0,0,38.0,-76.5\r\nREF/2,40,0,38.0,-76.4\r\n"
                               "REF/3,40,150,37.75,-76.4\r\nREF/4,0,150,37.75,-76.5\r\nRGB/1,0,0,0\r\n";
    // The size passed here must match RA=40,150 in the header, or the raster and its description
    // would disagree.
    dir.Write("t.kap", KapFile(header, 40, 150));
    h.ChartFileName = dir.File("t.kap");
    ASSERT_TRUE(ReadKapHeader(h));

    const std::string info = mapmakingtest::Capture("gdalinfo " + mapmakingtest::Quoted(h.ChartFileName));
    ASSERT_NE(info.find("Size is 40, 150"), std::string::npos) << info;
    EXPECT_EQ(h.Width, 40);
    EXPECT_EQ(h.Height, 150);
    // "GCP[  0]: Id=GCP_1, Info=\n          (0,0) -> (-76.5,38,0)"
    std::istringstream lines(info);
    int found = 0;
    for (std::string line; std::getline(lines, line);) {
        int n = 0;
        // The coordinates stand on the line after the GCP heading. The second getline runs only
        // once a heading has matched, and then replaces line with that coordinate line.
        if (std::sscanf(line.c_str(), " GCP[ %d]", &n) != 1 || !std::getline(lines, line)) continue;
        double px = 0, py = 0, lon = 0, lat = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), " (%lf,%lf) -> (%lf,%lf", &px, &py, &lon, &lat), 4) << line;
        // GDAL counts its control points from 0 and the REF records count from 1, so GCP 0 is
        // compared with REF/1.
        const std::size_t i = std::size_t(n) + 1;
        EXPECT_EQ(std::stod(data::Calibration().CalPoints[i].x), px);
        EXPECT_EQ(std::stod(data::Calibration().CalPoints[i].y), py);
        // gdalinfo prints longitude before latitude, the reverse of the REF record, so the scanned
        // pair is matched by meaning and not by position.
        EXPECT_DOUBLE_EQ(h.RefLat[i], lat);
        EXPECT_DOUBLE_EQ(h.RefLon[i], lon);
        ++found;
    }
    // Without this count, output in which no heading matched would pass, as the loop would have
    // compared nothing.
    EXPECT_EQ(found, 4);
}

}  // namespace
}  // namespace mapmaking
