// The lookup against GDAL: fixtures written by gdal_translate from one rough surface
// (voids and negative cells included), read back by gdallocationinfo at the same places.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>

#include <sys/stat.h>

#include "app/program_state.h"
#include "elevation/dem_files.h"
#include "elevation/dem_scan.h"
#include "elevation/elevation_lookup.h"
#include "geodesy/datums.h"
#include "geodesy/transverse_mercator.h"
#include "platform/folder_walk.h"
#include "tests/support/looping_folder_tree.h"
#include "tests/support/tool_output.h"

namespace {

namespace fs = std::filesystem;
using namespace elevation;

// Voids are written as -9999 in the text grids. The lookup reports them as -777, so comparisons
// with GDAL have to translate one into the other.
constexpr int kCols = 60, kRows = 48, kVoid = -9999;
// A cell is 1/120 degree, or 30 seconds of arc, so 60 x 48 cells cover 6.0 to 6.5 east and 49.0 to
// 49.4 north.
constexpr double kCell = 1.0 / 120, kWest = 6.0, kSouth = 49.0;

// The surface, row 0 north; a few voids and cells below sea level.
int Surface(int row, int col)
{
    // About one cell in 97 is void, spread over the grid: row 0, column 34 gives 102 % 97 = 5. The
    // formula also holds for columns past kCols, which the DTED fixtures use.
    if ((row * 7 + col * 3) % 97 == 5) return kVoid;
    // The south-west corner runs from -5 in column 0 to -40 in column 5, so sign handling is
    // exercised. Elsewhere heights stay above zero.
    if (row > 40 && col < 6) return -5 - 7 * col;
    // The remainder term adds 0 to 22 on top of the waves, which makes neighbouring cells differ
    // and exposes a lookup that is one row or column off.
    return int(400 + 250 * std::sin(col * 0.37) * std::cos(row * 0.29) + (row * 13 + col * 7) % 23);
}

// The caller must pass the coordinate that fits the flag: the corner of the south-west cell, or
// its centre when centre is true, half a cell further north and east. A captureless lambda also
// converts to the value pointer.
std::string AsciiGrid(int cols, int rows, double xll, double yll, bool centre, int (*value)(int, int))
{
    std::ostringstream s;
    // The default of six digits would round the cell size and shift the far columns against the
    // true positions.
    s.precision(12);
    s << "ncols " << cols << "\nnrows " << rows << "\n"
      << (centre ? "xllcenter " : "xllcorner ") << xll << "\n"
      << (centre ? "yllcenter " : "yllcorner ") << yll << "\ncellsize " << kCell << "\nNODATA_value " << kVoid << "\n";
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) s << (c ? " " : "") << value(r, c);  // no blank after the last value
        s << "\n";
    }
    return s.str();
}

// The files are built once for the whole suite and shared by its tests, so a test that needs to
// alter a tile makes its own folder for it.
class ElevationLookupTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Returning before root is set leaves it empty, and SetUp takes that as the sign to skip.
        if (!testsupport::HaveTool("gdal_translate")) return;
        // The process number keeps test processes running at the same time out of each other's
        // files.
        root = fs::temp_directory_path() / ("dem-" + std::to_string(getpid()));
        for (const char* d : {"src", "gtopo", "globe", "grid", "centre", "dted/e006", "usgs250", "usgs24k", "motorola"})
            fs::create_directories(root / d);
        // The temporary stream closes at the end of the statement, so the grid is complete on disk
        // before gdal_translate reads it.
        std::ofstream(root / "src/surface.asc") << AsciiGrid(kCols, kRows, kWest, kSouth, false, Surface);
        std::ofstream(root / "centre/tile.asc")
            << AsciiGrid(kCols, kRows, kWest + kCell / 2, kSouth + kCell / 2, true, Surface);
        // DTED level 0: 121 x 121 posts on the whole degree, the first on the corner.
        std::ofstream(root / "src/dted.asc")
            << AsciiGrid(121, 121, kWest - kCell / 2, kSouth - kCell / 2, false, Surface);
        // The next cell east, its first posts shared with the last of the first.
        std::ofstream(root / "src/dted7.asc") << AsciiGrid(121, 121, kWest + 1 - kCell / 2, kSouth - kCell / 2, false,
                                                           [](int r, int c) { return Surface(r, c + 120); });
        // The folder has to exist before gdal_translate writes the eastern cell into it.
        fs::create_directories(root / "dted/e007");
        const std::string src = testsupport::ShellWord((root / "src/surface.asc").string());
        const auto at = [](const char* file) { return testsupport::ShellWord((root / file).string()); };
        // The same posts as a geographic USGS DEM, read as either USGS kind.
        ASSERT_TRUE(testsupport::RunSideBySide({
            "gdal_translate -q -of EHdr -ot Int16 " + src + " " + at("gtopo/tile.bil"),
            "gdal_translate -q -of EHdr -ot Float32 " + src + " " + at("globe/tile.bil"),
            "gdal_translate -q -of AAIGrid " + src + " " + at("grid/tile.asc"),
            "gdal_translate -q -of DTED -a_srs EPSG:4326 " + at("src/dted.asc") + " " + at("dted/e006/n49.dt0"),
            "gdal_translate -q -of DTED -a_srs EPSG:4326 " + at("src/dted7.asc") + " " + at("dted/e007/n49.dt0"),
            "gdal_translate -q -of USGSDEM -a_srs EPSG:4326 " + at("src/dted.asc") + " " + at("usgs250/n49e006.dem"),
        }));
        // The lookup wants Gtopo30 samples under .dem, while the header keeps its name. The copies
        // further down read the renamed files, so the renames must come first.
        fs::rename(root / "gtopo/tile.bil", root / "gtopo/tile.dem");
        // A big-endian copy as Gtopo30 tiles come: the samples swapped, "BYTEORDER M".
        {
            std::ifstream in(root / "gtopo/tile.dem", std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // Swaps the two bytes of a 16-bit sample: 400, stored as 90 01, becomes 01 90. The
            // bound i + 1 keeps a stray last byte from being paired past the end.
            for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
            std::ofstream(root / "motorola/tile.dem", std::ios::binary) << bytes;
            std::ifstream hdr(root / "gtopo/tile.hdr");
            std::ofstream out(root / "motorola/tile.hdr");
            // Only the byte order line is replaced; the other header lines are copied as they are,
            // so both tiles describe the same geometry.
            for (std::string line; std::getline(hdr, line);)
                out << (line.rfind("BYTEORDER", 0) == 0 ? std::string("BYTEORDER      M") : line) << "\n";
        }
        fs::rename(root / "globe/tile.bil", root / "globe/tile.flt");
        fs::copy_file(root / "usgs250/n49e006.dem", root / "usgs24k/n49e006.dem");
        // The same tiles with names as their discs spell them: upper case throughout.
        for (const char* d : {"UPPER/GTOPO", "UPPER/GLOBE", "UPPER/DTED/E006"}) fs::create_directories(root / d);
        fs::copy_file(root / "motorola/tile.hdr", root / "UPPER/GTOPO/W006N49.HDR");
        fs::copy_file(root / "motorola/tile.dem", root / "UPPER/GTOPO/W006N49.DEM");
        fs::copy_file(root / "globe/tile.hdr", root / "UPPER/GLOBE/TILE.HDR");
        fs::copy_file(root / "globe/tile.flt", root / "UPPER/GLOBE/TILE.FLT");
        fs::copy_file(root / "dted/e006/n49.dt0", root / "UPPER/DTED/E006/N49.DT0");
    }
    static void TearDownTestSuite()
    {
        // root is still empty when the tool was missing, and then there is nothing to remove.
        if (!root.empty()) fs::remove_all(root);
    }
    // A failed ASSERT returns from this helper only; the test that called it carries on.
    static void Run(const std::string& command) { ASSERT_TRUE(testsupport::Shell(command)) << command; }

    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp and the test body is then not run, so the tests can rely
        // on root being filled.
        if (root.empty()) GTEST_SKIP() << "gdal_translate is not installed";
        // Scanned tile lists and settings are program-wide state; clearing them keeps one test's
        // folders from answering in the next.
        app::ResetAllState();
    }

    // Enables a single kind with a single folder, so a height can come from nowhere else. The kind
    // serves directly as the index into ByKind.
    DemDataSets Only(int kind, const std::string& folder)
    {
        DemDataSets sets;
        sets.UseElevation = true;
        sets.ByKind[std::size_t(kind)] = {(root / folder).string(), true};
        return sets;
    }

    // Asks for metres with no offset added, and gives -777 where there is no elevation. kindOut,
    // when passed, receives the kind that the lookup reported.
    float Lookup(const DemDataSets& sets, bool filter, double lat, double lon, int* kindOut = nullptr)
    {
        int kind = 0;
        std::string file, resolution;
        const float v = GetElevation(Dem(), sets, {true, filter, 0}, kind, 118, 'm', lat, lon, file, resolution, false);
        if (kindOut) *kindOut = kind;
        return v;
    }

    // Positions near post centres (never within 0.1 cell of a half-cell edge), never north or
    // west of the first post: a grid's cover starts at its first post.
    static std::vector<std::pair<double, double>> Positions(int count, int rows, int cols, double north, double west)
    {
        // A fixed seed repeats the same places for the same arguments, so failures can be
        // reproduced and Gdal can recognise a set it has already answered.
        std::mt19937 random(42);
        std::uniform_int_distribution<int> row(0, rows - 1), col(0, cols - 1);
        std::uniform_real_distribution<double> offset(-0.4, 0.4);
        std::vector<std::pair<double, double>> at;
        // Rows count southward from north and columns eastward from west. The floor of 0.05
        // catches the first row and column: row 0 with offset -0.3 becomes 0.05, just inside the
        // cover.
        for (int i = 0; i < count; ++i)
            at.emplace_back(north - std::max(0.05, row(random) + offset(random)) * kCell,
                            west + std::max(0.05, col(random) + offset(random)) * kCell);
        return at;
    }

    // gdallocationinfo's values at lat/lon pairs; asked once for each file and set of places.
    static std::vector<double> Gdal(const std::string& file, const std::vector<std::pair<double, double>>& at)
    {
        // Several cases compare with the same source file, so the tool runs once for them. The
        // answers last for the whole process: a file must not change after it was first asked
        // about.
        static std::map<std::pair<std::string, std::vector<std::pair<double, double>>>, std::vector<double>> answers;
        const auto known = answers.find({file, at});
        if (known != answers.end()) return known->second;
        const fs::path input = root / "positions.txt";
        {
            // The inner block closes the stream, so the places are on disk before the tool reads
            // them.
            std::ofstream out(input);
            out.precision(12);
            // gdallocationinfo takes x before y, so longitude goes first although the pairs hold
            // latitude first.
            for (auto [lat, lon] : at) out << lon << " " << lat << "\n";
        }
        std::istringstream in(
            testsupport::ToolOutput("gdallocationinfo -valonly -geoloc " + testsupport::ShellWord(file) + " < " +
                                    testsupport::ShellWord(input.string())));
        std::vector<double> values;
        // The tool prints an empty line for a place outside the raster. Turning it into kVoid
        // keeps the values aligned with the places, one for one.
        for (std::string line; std::getline(in, line);) values.push_back(line.empty() ? kVoid : std::stod(line));
        answers[{file, at}] = values;
        return values;
    }

    // Empty until SetUpTestSuite has found the tool; the other members test it for that.
    static inline fs::path root;
};

// Pairs the folder that the lookup scans with the file that GDAL reads for the expected values.
// The two differ where the fixture was renamed, swapped or copied.
struct KindCase {
    int kind;
    const char* folder;
    const char* gdalFile;
};

TEST_F(ElevationLookupTest, NearestPostEqualsGdalForEveryKind)
{
    const KindCase cases[] = {
        {kGtopo30, "gtopo", "src/surface.asc"},  {kGtopo30, "motorola", "src/surface.asc"},
        {kGlobe, "globe", "src/surface.asc"},    {kGridAscii, "grid", "grid/tile.asc"},
        {kGridAscii, "centre", "grid/tile.asc"}, {kGtopo30, "UPPER/GTOPO", "src/surface.asc"},
        {kGlobe, "UPPER/GLOBE", "src/surface.asc"},
    };
    // These are the centre of the first post, half a cell inside the grid's corner: 49.4 - 1/240
    // north and 6 + 1/240 east.
    const double north = kSouth + kRows * kCell - kCell / 2, west = kWest + kCell / 2;
    const auto at = Positions(1000, kRows, kCols, north, west);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        // Without this, tiles listed for the previous folder could answer for this one. No scan is
        // called here: the first Lookup does it.
        ResetDemState();
        const auto sets = Only(c.kind, c.folder);
        const auto expected = Gdal((root / c.gdalFile).string(), at);
        // The loop indexes both lists together, so a short answer from the tool has to stop the
        // test first.
        ASSERT_EQ(expected.size(), at.size());
        int kind = 0;
        for (std::size_t i = 0; i < at.size(); ++i) {
            const double want = expected[i] == kVoid ? -777.0 : expected[i];
            // Exact equality is right here: the heights are small whole numbers, which a float
            // holds without rounding.
            ASSERT_EQ(Lookup(sets, false, at[i].first, at[i].second, &kind), want)
                << at[i].first << " " << at[i].second;
        }
        EXPECT_EQ(kind, c.kind);
    }
}

TEST_F(ElevationLookupTest, DtedAndUsgsPostsEqualGdal)
{
    const KindCase cases[] = {
        {kDted, "dted", "dted/e006/n49.dt0"},
        {kDted, "UPPER/DTED", "dted/e006/n49.dt0"},
        {kUsaDem250, "usgs250", "usgs250/n49e006.dem"},
        {kUsaDem24K, "usgs24k", "usgs250/n49e006.dem"},
    };
    // DTED posts lie on the whole degree itself, so the first post is at 50 north, 6 east with no
    // half-cell shift.
    const auto at = Positions(1000, 121, 121, kSouth + 1, kWest);
    std::vector<std::pair<double, double>> inside;
    // A place near the last row or column can fall up to 0.4 cell beyond the degree, such as row
    // 120.3 at a latitude below 49. Those are dropped, since the cell does not hold them.
    for (auto p : at)
        if (p.first > kSouth && p.first < kSouth + 1 && p.second > kWest && p.second < kWest + 1) inside.push_back(p);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        ResetDemState();
        const auto sets = Only(c.kind, c.folder);
        const auto expected = Gdal((root / c.gdalFile).string(), inside);
        ASSERT_EQ(expected.size(), inside.size());
        int negatives = 0, kind = 0;
        for (std::size_t i = 0; i < inside.size(); ++i) {
            // In these formats GDAL reports a void as -32767, not as the -9999 of the source grid.
            const double want = expected[i] <= -32767 ? -777.0 : expected[i];
            // Voids also come out negative as -777, so they are left out of the count.
            negatives += want < 0 && want != -777;
            ASSERT_EQ(Lookup(sets, false, inside[i].first, inside[i].second, &kind), want)
                << inside[i].first << " " << inside[i].second;
        }
        EXPECT_EQ(kind, c.kind);
        // Posts below zero fill 80 rows of 6 columns, about 3 in 100 of the cell, so a thousand
        // places should meet some. Without this check a sign error could go unseen.
        EXPECT_GT(negatives, 0);  // below sea level (DTED: signed magnitude)
    }
    const auto sets = Only(kDted, "dted");
    int kind = 0;
    std::string file, resolution;
    GetElevation(Dem(), sets, {true, false, 0}, kind, 118, 'm', 49.5, 6.5, file, resolution, true);
    // DTED file names repeat from one longitude folder to the next, so the folder is given in
    // brackets to tell them apart.
    EXPECT_EQ(file, "n49.dt0   (e006)");
    EXPECT_EQ(resolution, "30 secs");
    EXPECT_EQ(Lookup(sets, false, 48.5, 6.5), -777.0f);  // no such cell
}

// The spline of the lookup, written from its definition (knots 1..n).
double DefinitionSpline(const double x[4], const double v[4], double t)
{
    // Slot 0 is unused. Until the backward pass y2 holds elimination factors, after it the second
    // derivatives at the knots; u holds the right-hand sides as they are reduced.
    double y2[5], u[5];
    // Shifting both pointers by one lets the formulas count from 1: X[1] is x[0] and X[4] is x[3].
    // Index 0 must not be read.
    const double* X = x - 1;
    const double* V = v - 1;
    y2[1] = 0.5;
    u[1] = (3 / (X[2] - X[1])) * ((V[2] - V[1]) / (X[2] - X[1]));
    // Forward elimination over the two inner knots. With unit spacing sig is 0.5, so p is 0.5 *
    // 0.5 + 2 = 2.25 and y2[2] is -0.5 / 2.25, about -0.222.
    for (int i = 2; i <= 3; ++i) {
        const double sig = (X[i] - X[i - 1]) / (X[i + 1] - X[i - 1]);
        const double p = sig * y2[i - 1] + 2;
        y2[i] = (sig - 1) / p;
        u[i] = (6 * ((V[i + 1] - V[i]) / (X[i + 1] - X[i]) - (V[i] - V[i - 1]) / (X[i] - X[i - 1])) /
                    (X[i + 1] - X[i - 1]) -
                sig * u[i - 1]) /
               p;
    }
    // The 0 is the slope asked for at the last knot, from which the last segment's own slope is
    // taken.
    const double un = (3 / (X[4] - X[3])) * (0 - (V[4] - V[3]) / (X[4] - X[3]));
    y2[4] = (un - 0.5 * u[3]) / (0.5 * y2[3] + 1);
    // Must run downward: y2[k + 1] has to be final already, while y2[k] is still the factor from
    // the forward pass.
    for (int k = 3; k >= 1; --k) y2[k] = y2[k] * y2[k + 1] + u[k];
    int lo = 1, hi = 4;
    // Bisects to the segment around t; the knots must ascend. For t = 0.6 on -1, 0, 1, 2 the
    // middle knot 0 becomes lo and then 1 becomes hi. A t equal to an inner knot goes to the
    // segment above it.
    while (hi - lo > 1) {
        const int mid = (hi + lo) / 2;
        (t < X[mid] ? hi : lo) = mid;
    }
    // a and b are the weights of the two ends and add up to 1. At a knot one is 1 and the other 0,
    // the cubic terms vanish, and the curve passes through the value itself.
    const double h = X[hi] - X[lo], a = (X[hi] - t) / h, b = (t - X[lo]) / h;
    return a * V[lo] + b * V[hi] + ((a * a * a - a) * y2[lo] + (b * b * b - b) * y2[hi]) * h * h / 6;
}

TEST_F(ElevationLookupTest, FilteredValueIsTheBicubicSplineOfTheSurface)
{
    const auto sets = Only(kGtopo30, "gtopo");
    std::mt19937 random(7);
    // Leaves room for the 4 x 4 window from one post before the position to two after it: the last
    // start row is 44, and its window ends at row 46 of 47.
    std::uniform_real_distribution<double> rowPos(2, kRows - 3), colPos(2, kCols - 3);
    int checked = 0;
    for (int n = 0; n < 300; ++n) {
        const double r = rowPos(random), c = colPos(random);
        const int r0 = int(r), c0 = int(c);
        double rows[4], knots[4] = {-1, 0, 1, 2}, lo = 1e9, hi = -1e9;
        bool voids = false;
        for (int i = 0; i < 4; ++i) {
            double v[4];
            for (int j = 0; j < 4; ++j) {
                v[j] = Surface(r0 - 1 + i, c0 - 1 + j);
                voids |= v[j] == kVoid;
                // Collects the extremes of the two rows enclosing the position; their spread
                // scales the bilinear tolerance below.
                if (i == 1 || i == 2) lo = std::min(lo, v[j]), hi = std::max(hi, v[j]);
            }
            // First pass, along the row: four posts give one value at the wanted column. The
            // second pass runs across these four values.
            rows[i] = DefinitionSpline(knots, v, c - c0);
        }
        // A window touching a void has no plain spline value to compare with, so it is passed over
        // and not counted.
        if (voids) continue;
        // Rows run south to north as knots ascend.
        double south[4] = {rows[3], rows[2], rows[1], rows[0]}, up[4] = {-1, 0, 1, 2};
        // Knot 0 is now row r0 + 1 and knot 1 is row r0, so the fraction is turned round: a
        // quarter row south of r0 becomes 0.75.
        const double expected = DefinitionSpline(up, south, 1 - (r - r0));
        const double lat = kSouth + kRows * kCell - kCell / 2 - r * kCell, lon = kWest + kCell / 2 + c * kCell;
        const float ours = Lookup(sets, true, lat, lon);
        // The tolerance is relative for high ground, 0.008 at a height of 400, and does not drop
        // below 0.002 near sea level.
        EXPECT_NEAR(ours, expected, 2e-3 * std::max(1.0, std::fabs(expected) / 100)) << r << " " << c;
        // Close to the bilinear value: a shifted or transposed grid is not.
        const double fr = r - r0, fc = c - c0;
        const double bilinear = (1 - fr) * ((1 - fc) * Surface(r0, c0) + fc * Surface(r0, c0 + 1)) +
                                fr * ((1 - fc) * Surface(r0 + 1, c0) + fc * Surface(r0 + 1, c0 + 1));
        // The spline may swing away from the bilinear value by a quarter of the local spread plus
        // one: 51 where the rows range over 200. This guards against the definition above and the
        // lookup sharing one wrong orientation.
        EXPECT_NEAR(ours, bilinear, 0.25 * (hi - lo) + 1) << r << " " << c;
        ++checked;
    }
    // Roughly one window in six holds a void, leaving about 250 of the 300. The bound makes sure
    // that the test did compare and did not skip its way through.
    EXPECT_GT(checked, 200);
}

TEST_F(ElevationLookupTest, DtedInterpolationReachesIntoTheNextCell)
{
    const auto sets = Only(kDted, "dted");
    // Lat index 60.3, lon index 119.6 from the first cell's south-west post: the window's
    // last column is the next cell's second post.
    auto post = [](int latIndex, int lonIndex) { return double(Surface(120 - latIndex, lonIndex)); };
    // Moves the window north one post at a time until it holds no void. With this surface the
    // first try, rows 78 to 81 and columns 118 to 121, is already clear, so the comparison is made
    // at latitude index 40.3.
    for (int shift = 0; shift < 30; ++shift) {
        const int a = 40 + shift;
        double rows[4], knots[4] = {-1, 0, 1, 2};
        bool voids = false;
        for (int i = 0; i < 4; ++i) {
            double v[4];
            // Columns 118 to 120 belong to the first cell, 120 being shared with the next one, and
            // 121 exists only in the next cell.
            for (int j = 0; j < 4; ++j) voids |= (v[j] = post(a - 1 + i, 118 + j)) == kVoid;
            rows[i] = DefinitionSpline(knots, v, 0.6);
        }
        if (voids) continue;
        // Here the rows already run south to north, so the fraction is used as it is, without a
        // flip.
        const double expected = DefinitionSpline(knots, rows, 0.3);
        EXPECT_NEAR(Lookup(sets, true, kSouth + (a + 0.3) / 120, kWest + 119.6 / 120), expected, 0.01);
        // One clear window is enough. Falling out of the loop fails the test, so it cannot pass
        // without a comparison.
        return;
    }
    FAIL() << "no window without voids";
}

TEST_F(ElevationLookupTest, SettingsApplyAndNothingReadsWithoutData)
{
    auto sets = Only(kGtopo30, "gtopo");
    // The centre of row 3, column 4, which is not a void.
    const double lat = kSouth + kRows * kCell - kCell / 2 - 3 * kCell, lon = kWest + kCell / 2 + 4 * kCell;
    int kind = 0;
    std::string file, resolution;
    // The third setting is an offset in metres and is added to the height found.
    const float metres = GetElevation(Dem(), sets, {true, false, 10}, kind, 118, 'm', lat, lon, file, resolution, true);
    EXPECT_EQ(metres, Surface(3, 4) + 10);
    EXPECT_EQ(file, "tile.hdr");
    EXPECT_EQ(resolution, "30 secs");
    EXPECT_NEAR(GetElevation(Dem(), sets, {true, false, 0}, kind, 118, 'f', lat, lon, file, resolution, false),
                Surface(3, 4) * 3.2808398950131233596, 1e-3);
    // A place well outside the tile gives -777 in feet as well: the marker is not converted.
    EXPECT_EQ(GetElevation(Dem(), sets, {true, false, 0}, kind, 118, 'f', 10, 10, file, resolution, false), -777.0f);
    // With the first setting off nothing is looked up, although the data set is there and covers
    // the place.
    EXPECT_EQ(GetElevation(Dem(), sets, {false, false, 0}, kind, 118, 'm', lat, lon, file, resolution, false), -777.0f);
    ResetDemState();
    // The data set still names its folder, but an inactive one must not be used.
    sets.ByKind[kGtopo30].Active = false;
    EXPECT_EQ(Lookup(sets, false, lat, lon), -777.0f);
}

TEST_F(ElevationLookupTest, AFileThatCannotBeReadGivesNothingFromThenOn)
{
    const auto sets = Only(kGtopo30, "gtopo");
    ScanDemFolders(Dem(), sets);
    ASSERT_EQ(Dem().DemFileList.size(), 1u);
    // Changed after a good scan, so the entry is listed and the failure comes only when the lookup
    // opens the file.
    Dem().DemFileList[0]->DataFileName = (root / "gtopo/missing.hdr").string();
    EXPECT_EQ(Lookup(sets, false, 49.2, 6.2), -777.0f);
    EXPECT_TRUE(Dem().DemFileList[0]->Failed);
}

// Whole tiles held in memory answer what reading line by line answers: two tiles side by
// side, looked up at random across both (each step across the seam drops the other tile
// when only one fits), at every void and along every edge, filtered and not; and tiles cut
// short after the scan, which cannot be held whole.
TEST_F(ElevationLookupTest, TileCacheAnswersWhatLineReadsAnswer)
{
    const double north = kSouth + kRows * kCell - kCell / 2, west = kWest + kCell / 2;
    std::mt19937 random(7);
    // Reaches one cell beyond the two tiles on all four sides, so places without elevation are
    // compared too.
    std::uniform_real_distribution<double> lat(kSouth - kCell, north + kCell),
        lon(kWest - kCell, kWest + 2 * kCols * kCell + kCell);
    std::vector<std::pair<double, double>> at;
    for (int i = 0; i < 400; ++i) at.emplace_back(lat(random), lon(random));
    // Random places would seldom hit these posts exactly, and they are where filtering and the
    // seam between the tiles matter most.
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < 2 * kCols; ++c)
            if (Surface(r, c % kCols) == kVoid || r == 0 || r == kRows - 1 || c % kCols == 0 || c % kCols == kCols - 1)
                at.emplace_back(north - r * kCell, west + c * kCell);

    struct Case {
        int kind;
        const char* folder;
        const char* data;
        bool cut;
    };
    for (const Case& c : {Case{kGtopo30, "gtopo", ".dem", false}, Case{kGtopo30, "motorola", ".dem", false},
                          Case{kGlobe, "globe", ".flt", false}, Case{kGtopo30, "gtopo", ".dem", true}}) {
        SCOPED_TRACE(std::string(c.folder) + (c.cut ? " cut" : ""));
        // The cut tiles get a folder of their own, apart from the whole pair made from the same
        // source.
        const std::string pair = std::string(c.folder) + (c.cut ? "-cut" : "-pair");
        fs::create_directories(root / pair);
        const char* names[] = {"west", "east"};
        // Both tiles hold the same samples; only the header's first longitude differs. The eastern
        // tile starts 60 cells further on, at 6.5 + 1/240.
        for (int i = 0; i < 2; ++i) {
            std::ifstream in(root / c.folder / "tile.hdr");
            std::ofstream out(root / pair / (std::string(names[i]) + ".hdr"));
            out.precision(15);
            for (std::string line; std::getline(in, line);)
                if (line.rfind("ULXMAP", 0) == 0)
                    out << "ULXMAP " << west + i * kCols * kCell << "\n";
                else
                    out << line << "\n";
        }
        // Copies over whatever is there, so a second call restores tiles that an earlier pass cut
        // short.
        auto layData = [&](bool cut) {
            for (const char* name : names) {
                const fs::path data = root / pair / (std::string(name) + c.data);
                fs::copy_file(root / c.folder / (std::string("tile") + c.data), data,
                              fs::copy_options::overwrite_existing);
                // A 16-bit tile has 48 lines of 120 bytes, 5760 in all; 2881 bytes leave 24 whole
                // lines and one byte of the next.
                if (cut) fs::resize_file(data, fs::file_size(data) / 2 + 1);
            }
        };
        const auto sets = Only(c.kind, pair);
        // 5760 bytes for 16-bit samples and 11520 for floats, the exact size of one tile, so the
        // second one does not fit beside it.
        const std::size_t tileBytes = std::size_t(kRows) * kCols * (c.kind == kGlobe ? 4 : 2);
        // The cut tiles fail at their first missing line: the lines they hold are read first.
        auto order = at;
        // Descending latitude asks for the northern lines first. A failed file gives nothing
        // afterwards, so another order would leave few values to compare.
        if (c.cut) std::sort(order.begin(), order.end(), std::greater<>());
        std::vector<float> lineReads;
        // The run with no room must come first: it records the line-by-line answers that the other
        // two are held to.
        for (std::size_t room : {std::size_t(0), tileBytes, TileCache{}.MaxBytes}) {
            SCOPED_TRACE(room);
            ResetDemState();
            Dem().Tiles.MaxBytes = room;
            // The scan refuses a short file: this one is cut after it.
            layData(false);
            ScanDemFolders(Dem(), sets);
            layData(c.cut);
            std::vector<float> values;
            for (bool filter : {false, true})
                for (auto [la, lo] : order) values.push_back(Lookup(sets, filter, la, lo));
            if (room == 0)
                lineReads = values;
            else
                ASSERT_EQ(values, lineReads);
        }
        // These two counts show that the places met both missing and real heights; equal lists of
        // nothing but -777 would otherwise pass.
        EXPECT_GT(std::count(lineReads.begin(), lineReads.end(), -777.0f), 0);
        EXPECT_GT(std::count_if(lineReads.begin(), lineReads.end(), [](float v) { return v > 0; }), 200);
    }
}

TEST_F(ElevationLookupTest, ScanReadsTheGeometryOfEveryKind)
{
    DemDataSets sets;
    sets.UseElevation = true;
    for (auto [kind, folder] : {std::pair{kGtopo30, "gtopo"}, {kGlobe, "globe"}, {kGridAscii, "grid"}})
        sets.ByKind[std::size_t(kind)] = {(root / folder).string(), true};
    int maximum = 0, steps = 0;
    DemScanProgress progress;
    progress.SetMaximum = [&](int n) { maximum = n; };
    // Returning true lets the scan go on. The call counts the files, and the scan makes one step
    // for each of the three.
    progress.Step = [&](const std::string&, int) { return ++steps > 0; };
    const DemScanOutcome outcome = ScanDemFolders(Dem(), sets, progress);
    EXPECT_TRUE(outcome.rejected.empty());
    EXPECT_FALSE(outcome.stopped);
    EXPECT_TRUE(Dem().DemScanDone);
    EXPECT_EQ(maximum, 0);  // three files: no progress bar range
    EXPECT_EQ(steps, 3);
    ASSERT_EQ(Dem().DemFileList.size(), 3u);
    // Scan order: Gtopo30, Globe, GridAscii.
    const int kinds[] = {kGtopo30, kGlobe, kGridAscii};
    for (std::size_t i = 0; i < 3; ++i) {
        const HdrRecord& e = *Dem().DemFileList[i];
        SCOPED_TRACE(e.FileName);
        EXPECT_EQ(e.Kind, kinds[i]);
        EXPECT_EQ(e.LineCount, kRows);
        EXPECT_EQ(e.SamplesPerLine, kCols);
        EXPECT_NEAR(e.SpacingX, kCell, 1e-12);
        // Negative because lines run from north to south while latitude grows northward.
        EXPECT_NEAR(e.SpacingY, -kCell, 1e-12);
    }
    // The origin is the centre of the first post, not the corner of the grid.
    EXPECT_NEAR(Dem().DemFileList[0]->OriginX, kWest + kCell / 2, 1e-9);
    EXPECT_NEAR(Dem().DemFileList[0]->OriginY, kSouth + kRows * kCell - kCell / 2, 1e-9);
    EXPECT_EQ(Dem().DemFileList[1]->SampleFormat, 1);
    EXPECT_EQ(Dem().DemFileList[1]->DataExt, ".flt");
}

// A Globe header with more than one sample file beside it reads the last of .flt, .hgt and
// .bil found: the 16-bit .bil over the float .flt, the .hgt over the .flt.
TEST_F(ElevationLookupTest, GlobeSampleFileIsTheLastOfFltHgtBil)
{
    struct Case {
        std::vector<const char*> present;
        const char* used;
    };
    for (const Case& c : {Case{{".flt", ".bil"}, ".bil"}, Case{{".flt", ".hgt"}, ".hgt"}, Case{{".flt"}, ".flt"}}) {
        SCOPED_TRACE(c.used);
        app::ResetAllState();
        const fs::path folder = root / "globe_pick";
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::copy_file(root / "globe/tile.hdr", folder / "tile.hdr");
        // The .bil and .hgt files are filled with the 16-bit Gtopo30 samples of the same surface,
        // so the expected height is the same whichever file is chosen and only the format tells
        // them apart.
        for (const char* ext : c.present)
            fs::copy_file(std::string(ext) == ".flt" ? root / "globe/tile.flt" : root / "gtopo/tile.dem",
                          folder / (std::string("tile") + ext));
        ScanDemFolders(Dem(), Only(kGlobe, "globe_pick"));
        ASSERT_EQ(Dem().DemFileList.size(), 1u);
        const HdrRecord& e = *Dem().DemFileList[0];
        EXPECT_EQ(e.DataExt, c.used);
        const bool floats = std::string(c.used) == ".flt";
        EXPECT_EQ(e.SampleFormat, floats ? 1 : 0);
        // A line takes 120 bytes with 16-bit samples and 240 with floats. Reading the wrong width
        // would give wrong heights below.
        EXPECT_EQ(e.RecordSize, kCols * (floats ? 4 : 2));
        // Either sample file holds the surface: a post reads its value.
        const double lat = kSouth + (kRows - 1 - 10) * kCell + kCell / 2, lon = kWest + 20 * kCell + kCell / 2;
        ASSERT_NE(Surface(10, 20), kVoid);
        EXPECT_EQ(Lookup(Only(kGlobe, "globe_pick"), false, lat, lon), Surface(10, 20));
    }
}

TEST_F(ElevationLookupTest, LineIndexIsReusedAndRebuiltAfterAChange)
{
    const fs::path folder = root / "index";
    fs::create_directories(folder);
    std::ofstream(folder / "a.asc") << AsciiGrid(kCols, kRows, kWest, kSouth, false, Surface);
    const auto sets = Only(kGridAscii, "index");
    ScanDemFolders(Dem(), sets);
    const fs::path index = folder / "a.kvline2";
    ASSERT_TRUE(fs::exists(index));
    // 98 words of four bytes, 392 in all: two for each of the 48 rows and one more at either end.
    EXPECT_EQ(fs::file_size(index), 4u * (1 + 2 * kRows + 1));
    // A planted offset in a valid index is believed...
    std::fstream patch(index, std::ios::in | std::ios::out | std::ios::binary);
    // Skips the first word; the next one holds the offset of the first row. Zero cannot be its
    // true value, since the header lines come before the rows, so reading it back proves that the
    // index was taken from disk.
    patch.seekp(4);
    patch.write("\0\0\0\0", 4);
    // Closing writes the change out before the index is read again.
    patch.close();
    std::vector<std::int64_t> offsets;
    std::vector<std::int32_t> lengths;
    ASSERT_TRUE(ReadLineIndex((folder / "a.asc").string(), kRows, true, offsets, lengths));
    EXPECT_EQ(offsets[0], 0);
    // ... until the grid changes size: then it is rebuilt.
    std::ofstream(folder / "a.asc", std::ios::app) << "\n";
    ResetDemState();
    ScanDemFolders(Dem(), sets);
    ASSERT_TRUE(ReadLineIndex((folder / "a.asc").string(), kRows, true, offsets, lengths));
    EXPECT_GT(offsets[0], 0);
    EXPECT_EQ(Lookup(sets, false, kSouth + kRows * kCell - kCell / 2, kWest + kCell / 2), Surface(0, 0));
    // The last value of a row without a blank after it is read.
    EXPECT_EQ(Lookup(sets, false, kSouth + kRows * kCell - kCell / 2, kWest + kCols * kCell - kCell / 2),
              Surface(0, kCols - 1));
}

TEST_F(ElevationLookupTest, RejectedUsaDemFilesAreListedAndTheScanGoesOn)
{
    const fs::path folder = root / "usgs";
    fs::create_directories(folder);
    std::string lines;
    // Two ways to be unusable: twenty full lines that hold no numbers, and a file far shorter than
    // a header.
    for (int i = 0; i < 20; ++i) lines += std::string(80, 'x') + "\n";
    std::ofstream(folder / "broken.dem") << lines;
    std::ofstream(folder / "short.dem") << "abc";
    const std::vector<std::string> rejected = ScanDemFolders(Dem(), Only(kUsaDem24K, "usgs")).rejected;
    ASSERT_EQ(rejected.size(), 2u);
    EXPECT_EQ(rejected[0], (folder / "broken.dem").string());
    // Bad files do not leave the scan unfinished: it counts as done.
    EXPECT_TRUE(Dem().DemScanDone);
}

TEST_F(ElevationLookupTest, UtmGridThroughItsProjectionFileEqualsGdal)
{
    // The surface as a UTM zone 32 grid of 100 m cells; the folder's projection file names it.
    const fs::path folder = root / "utm";
    fs::create_directories(folder);
    std::ostringstream grid;
    grid << "ncols 60\nnrows 48\nxllcorner 340000\nyllcorner 5430000\ncellsize 100\nNODATA_value -9999\n";
    for (int r = 0; r < 48; ++r) {
        for (int c = 0; c < 60; ++c) grid << " " << Surface(r, c);
        grid << "\n";
    }
    std::ofstream(root / "src/utm.asc") << grid.str();
    Run("gdal_translate -q -of AAIGrid -a_srs EPSG:32632 " + testsupport::ShellWord((root / "src/utm.asc").string()) +
        " " + testsupport::ShellWord((folder / "utm.asc").string()));
    // The grid's coordinates are metres, which mean nothing as degrees; this file is what tells
    // the scan how to read them.
    std::ofstream(folder / "default.kvproj") << "GRID 1\nZONE 32\n";
    const auto sets = Only(kGridAscii, "utm");
    // Positions inside the grid, a cell's width from its edges.
    std::mt19937 random(3);
    // The grid spans 340000 to 346000 east and 5430000 to 5434800 north; the limits lie 100 m
    // inside it.
    std::uniform_real_distribution<double> east(340100, 345900), north(5430100, 5434700);
    std::vector<std::pair<double, double>> at;
    for (int i = 0; i < 400; ++i) {
        double la = 0, lo = 0;
        // Latitude and longitude come back through the third and sixth arguments, on either side
        // of the metres passed in.
        geodesy::UtmToLatLon("32U", "N", la, east(random), north(random), lo, geodesy::Wgs84DatumIndex);
        at.emplace_back(la, lo);
    }
    const fs::path input = root / "wgs84.txt";
    {
        std::ofstream out(input);
        out.precision(12);
        for (auto [la, lo] : at) out << lo << " " << la << "\n";
    }
    // With -wgs84 the tool projects the longitude and latitude into the grid's own coordinates
    // itself, so the comparison covers the projection as well as the reading.
    std::istringstream in(testsupport::ToolOutput("gdallocationinfo -valonly -wgs84 " +
                                                  testsupport::ShellWord((folder / "utm.asc").string()) + " < " +
                                                  testsupport::ShellWord(input.string())));
    int compared = 0, misses = 0;
    for (auto [la, lo] : at) {
        // Declared afresh for each place, so if the output ends early the line stays empty and the
        // place is not counted.
        std::string line;
        std::getline(in, line);
        if (line.empty()) continue;  // outside the grid
        const double want = std::stod(line) == kVoid ? -777.0 : std::stod(line);
        // Our UTM and PROJ's agree to well under a metre; a post within a metre of a cell edge
        // may fall either way.
        const float ours = Lookup(sets, false, la, lo);
        misses += ours != want;
        ++compared;
    }
    EXPECT_GT(compared, 100);
    // Integer division: with all 400 places compared, four may differ.
    EXPECT_LE(misses, compared / 100);
}

TEST_F(ElevationLookupTest, MsiPlanetTilesFromTheirIndex)
{
    // Two 100 m tiles in UTM zone 32 as the index lays them out: big-endian rows, north first.
    const fs::path folder = root / "msi";
    fs::create_directories(folder);
    std::ofstream(folder / "projection") << "WGS 84\n32\n";
    // An index line gives the name, west, east, south, north and cell size: 1000 m at 100 m makes
    // 10 samples a side. The second tile has no file on disk and must not be listed.
    std::ofstream(folder / "INDEX") << "a.til 340000 341000 5430000 5431000 100\nmissing.til 0 1000 0 1000 100\n";
    std::string bytes;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) {
            // Values run from -50 to 49. The high byte goes first, so -50, which is FFCE, is
            // written as FF CE.
            const int v = 10 * r + c - 50;
            bytes += char((v >> 8) & 0xFF);
            bytes += char(v & 0xFF);
        }
    std::ofstream(folder / "a.til", std::ios::binary) << bytes;
    DemDataSets sets;
    sets.UseElevation = true;
    sets.ByKind[kMsiPlanet] = {folder.string(), true};
    ScanDemFolders(Dem(), sets);
    ASSERT_EQ(Dem().DemFileList.size(), 1u);
    EXPECT_EQ(Dem().DemFileList[0]->LineCount, 10);
    // The post of row 3, column 7 lies 300 m south of the north edge and 700 m east of the west.
    double lat = 0, lon = 0;
    // Posts sit at the tile's corner and at whole steps from it, not at cell centres, so no half
    // cell is added here.
    geodesy::UtmToLatLon("32U", "N", lat, 340700, 5431000 - 300, lon, geodesy::Wgs84DatumIndex);
    int kind = 0;
    EXPECT_EQ(Lookup(sets, false, lat, lon, &kind), 10 * 3 + 7 - 50);
    EXPECT_EQ(kind, kMsiPlanet);
    geodesy::UtmToLatLon("32U", "N", lat, 340000, 5431000, lon, geodesy::Wgs84DatumIndex);
    // A nudge of about a centimetre north and east of the first post, which must still answer for
    // the place.
    EXPECT_EQ(Lookup(sets, false, lat + 0.0000001, lon + 0.0000001), -50);
    // The tiles' void value is 0, yet a post of 0 (row 5, column 0) is sea level, not "no elevation".
    geodesy::UtmToLatLon("32U", "N", lat, 340000 + 1, 5431000 - 500, lon, geodesy::Wgs84DatumIndex);
    EXPECT_EQ(Lookup(sets, false, lat, lon), 0);
}

TEST_F(ElevationLookupTest, ProjectionFileKeys)
{
    const fs::path folder = root / "proj";
    fs::create_directories(folder);
    // Covers a comment, a blank line and keys in lower case; the UTM test above writes its keys in
    // upper case.
    std::ofstream(folder / "default.kvproj") << "; a comment\n\ngrid 8\nzone 31\ndelta_x 3.5\n";
    const DemProjection p = ReadProjectionFile(folder.string());
    EXPECT_EQ(p.GridCode, "f1");
    // The file names no datum, which leaves 0. Only a folder without a projection file gets the
    // default of 118.
    EXPECT_EQ(p.Datum, 0);
    EXPECT_EQ(p.Zone, "31");
    EXPECT_EQ(p.DeltaX, 3.5);
    const DemProjection none = ReadProjectionFile((root / "nothing").string());
    EXPECT_EQ(none.GridCode, "ll");
    EXPECT_EQ(none.Datum, 118);
}

// A Gtopo30 tile of 2 x 2 samples of 100 m: its header and, beside it, its samples.
void WriteTile(const fs::path& header)
{
    std::ofstream(header) << "BYTEORDER M\nNROWS 2\nNCOLS 2\nULXMAP 6\nULYMAP 50\nXDIM 1\nYDIM 1\n";
    // The length is given because the samples contain zero bytes, which would end a C string. Each
    // pair 00 64 is 100 with the high byte first, as the header's byte order says.
    std::ofstream(fs::path(header).replace_extension(".dem"), std::ios::binary).write("\0\x64\0\x64\0\x64\0\x64", 8);
}

// These tests write their own small tiles, so they run without gdal_translate as well.
struct DemScanWalk : ::testing::Test {
    void SetUp() override
    {
        std::string pattern = ::testing::TempDir() + "demwalkXXXXXX";
        // mkdtemp replaces the X's in the buffer itself, so it needs a writable string that
        // outlives the call.
        base = mkdtemp(pattern.data());
        tree = testsupport::MakeLoopingFolderTree(base, ".hdr", WriteTile);
        sets.UseElevation = true;
        sets.ByKind[kGtopo30] = {tree.root.string(), true};
    }
    // remove_all deletes links without following them, so the loops in the tree do no harm here.
    void TearDown() override { fs::remove_all(base); }
    std::vector<std::string> Listed() const
    {
        std::vector<std::string> files;
        for (const auto& entry : Dem().DemFileList) files.push_back(entry->DataFileName);
        return files;
    }

    fs::path base;
    testsupport::LoopingFolderTree tree;
    DemDataSets sets;
};

// Links back into the data set's folder: the scan ends and lists each tile once, where the
// walk first reaches it; a pipe named like a header is no tile and is never opened.
TEST_F(DemScanWalk, ATreeWhoseLinksLeadBackIntoItListsEachTileOnce)
{
    // Opening a pipe for reading waits for a writer, and none comes: a scan that opened it would
    // hang here.
    ASSERT_EQ(::mkfifo((tree.root / "pipe.hdr").c_str(), 0600), 0);
    const DemScanOutcome outcome = ScanDemFolders(Dem(), sets);
    EXPECT_FALSE(outcome.stopped);
    EXPECT_TRUE(outcome.rejected.empty());
    std::vector<std::string> expected;
    for (const fs::path& file : tree.files) expected.push_back(file.string());
    std::vector<std::string> listed = Listed();
    // The order of the walk is not under test. Sorting keeps duplicates, so a tile listed twice
    // still makes the lists differ.
    std::sort(listed.begin(), listed.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
}

// The end of the session or the user's Cancel, while the folders are walked and while the
// files are read: the scan stops at once and lists none of its files, so that no lookup
// takes the data sets for holding no more than it reached; the list keeps what it held.
TEST_F(DemScanWalk, AStoppedScanListsNoneOfItsFiles)
{
    ScanDemFolders(Dem(), sets);
    // A full scan first, so that the stopped ones have a list which they could damage.
    const std::vector<std::string> before = Listed();
    ASSERT_EQ(before.size(), 4u);

    class StoppedWalk final : public platform::WalkProgress {
    public:
        void Begin() override {}
        // Refuses at the first step, so the scan is stopped while still walking the folders,
        // before any file is read.
        bool Step(const std::string&) override { return false; }
        void End() override {}
    } stoppedWalk;
    platform::InstallWalkProgress(&stoppedWalk);
    const DemScanOutcome inWalk = ScanDemFolders(Dem(), sets);
    // Taken out again before the next scan, which has to get through its walk, and before the
    // object goes out of scope.
    platform::InstallWalkProgress(nullptr);
    EXPECT_TRUE(inWalk.stopped);

    int read = 0;
    DemScanProgress progress;
    // Agrees twice and refuses the third of four files, so the scan has already read some tiles
    // when it stops.
    progress.Step = [&read](const std::string&, int) { return ++read < 3; };
    const DemScanOutcome inReading = ScanDemFolders(Dem(), sets, progress);
    EXPECT_TRUE(inReading.stopped);
    // No further step may follow the refusal.
    EXPECT_EQ(read, 3);

    for (const DemScanOutcome* outcome : {&inWalk, &inReading}) EXPECT_TRUE(outcome->rejected.empty());
    EXPECT_EQ(Listed(), before);
    // Still set from the first full scan: a stopped one does not take it back.
    EXPECT_TRUE(Dem().DemScanDone);
}

}  // namespace
