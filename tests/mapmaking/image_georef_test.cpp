// The image georeference readers: file lines to record fields as one table, and the
// GeoTIFF listing our TIFF reader writes checked against listgeo and gdalsrsinfo on
// GeoTIFFs made by GDAL.
#include "mapmaking/image_georef.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "core/globals.h"
#include "core/string_helpers.h"
#include "images/tiff.h"
#include "tests/mapmaking/reference_tools.h"
#include "tests/support/map_open_recorder.h"

namespace mapmaking {
namespace {

using Parser = void (*)(const std::string&, TImageGeoref&);

// One row of the table: parse runs over text into a fresh record, after before (where given) has
// filled it, and check looks only at the fields that the row is about.
struct Case {
    const char* what;
    Parser parse;
    std::string text;
    std::function<void(TImageGeoref&)> before;  // an earlier source's values
    std::function<void(const TImageGeoref&)> check;
};

// The six numbers in the order of TImageGeoref::World: easting per column, two terms that stay 0
// in these tests, northing per row, then easting and northing of the reference point. A call also
// keeps the commas inside parentheses, which a bare braced list in EXPECT_EQ would not.
std::array<double, 6> W(double a, double b, double c, double d, double e, double f) { return {a, b, c, d, e, f}; }

TEST(ImageGeoref, FileLinesToFields)
{
    const Case cases[] = {
        {"world file", ParseWorldFile, "0.001\r\n0\r\n0\r\n-0.001\r\n-122.5\r\n37.75\r\n", nullptr,
         [](const TImageGeoref& g) { EXPECT_EQ(g.World, W(0.001, 0, 0, -0.001, -122.5, 37.75)); }},
        {"exponents are read whole", ParseWorldFile, "2.5E-4\n0\n0\n-2.5e-4\n1.5E+5\n4000000\n", nullptr,
         [](const TImageGeoref& g) { EXPECT_EQ(g.World, W(0.00025, 0, 0, -0.00025, 150000, 4000000)); }},
        {"rotation terms", ParseWorldFile, "2\n0.5\n-0.25\n-2\n100\n200", nullptr,
         [](const TImageGeoref& g) {
             // The second and third lines of the file, 0.5 and -0.25, land in fields of their own;
             // World[1] and World[2] stay 0 even for a rotated sheet.
             EXPECT_EQ(g.World, W(2, 0, 0, -2, 100, 200));
             EXPECT_EQ(g.NorthingPerColumn, 0.5);
             EXPECT_EQ(g.EastingPerRow, -0.25);
         }},
        {"short world file", ParseWorldFile, "3\n0\n0", nullptr,
         [](const TImageGeoref& g) { EXPECT_EQ(g.World, W(3, 0, 0, 0, 0, 0)); }},
        {"sdw with AMG zone", ParseSdwFile, "25\n0\n0\n-25\n300000\n6000000\nAMG zone 55 \nzone 56\n", nullptr,
         [](const TImageGeoref& g) {
             EXPECT_EQ(g.World, W(25, 0, 0, -25, 300000, 6000000));
             // The line "AMG zone 55 " alone yields datum, hemisphere and zone, and the "zone 56"
             // after it does not replace the 55.
             EXPECT_EQ(g.DatumText, "Australian Geodetic 1966");
             EXPECT_EQ(g.HemisphereLetter, "S");
             EXPECT_EQ(g.ZoneText, "55");
         }},
        {"fgd", ParseFgdcText,
         "Title: First\n  Title: Menlo Park, CA\nSource_Scale_Denominator: 24000\n"
         "UTM_Zone_Number: 10\nHorizontal_Datum_Name: North American Datum of 1927\n"
         "Abscissa_Resolution: 2.44\nOrdinate_Resolution: 2.44\n"
         "West_Bounding_Coordinate: -122.25\nEast_Bounding_Coordinate: -122.125\n"
         "North_Bounding_Coordinate: 37.5\nSouth_Bounding_Coordinate: 37.375\n",
         nullptr,
         [](const TImageGeoref& g) {
             // Of two Title lines the later one wins here, and its indent does not matter.
             EXPECT_EQ(g.Title, "Menlo Park, CA");
             EXPECT_EQ(g.ScaleText, "24000");
             EXPECT_EQ(g.ZoneText, "10");
             // The datum comes back in capitals, whatever the case in the file.
             EXPECT_EQ(g.DatumText, "NORTH AMERICAN DATUM OF 1927");
             EXPECT_EQ(g.World[0], 2.44);
             EXPECT_EQ(g.World[3], -2.44);  // rows run south
             EXPECT_EQ(g.West, -122.25);
             EXPECT_EQ(g.East, -122.125);
             EXPECT_EQ(g.North, 37.5);
             EXPECT_EQ(g.South, 37.375);
         }},
        {"fgd tie point lines", ParseFgdcText, "UTM X,Y of upper left\n  555000.5, 4150000.25\n", nullptr,
         [](const TImageGeoref& g) { EXPECT_EQ(g.World, W(0, 0, 0, 0, 555000.5, 4150000.25)); }},
        {"fgd leaves earlier world data and zone", ParseFgdcText,
         "Abscissa_Resolution: 9\nUTM_Zone_Number: 11\n",
         [](TImageGeoref& g) {
             // An earlier source has already given a cell size and a zone; the 9 and 11 in the
             // text must not replace them.
             g.World[0] = 1;
             g.ZoneText = "10";
         },
         [](const TImageGeoref& g) {
             EXPECT_EQ(g.World[0], 1);
             EXPECT_EQ(g.ZoneText, "10");
         }},
        {"xml", ParseFgdcTagged,
         "<title>lower</title>\n<TITLE>Upper One</TITLE>\n<TITLE>Upper Two</TITLE>\n<srcscale>1</srcscale>\n"
         "<SRCSCALE>62500</SRCSCALE>\nLongitude_of_Central_Meridian: -117\n<westbc>-117.5</westbc>\n"
         "Horizontal_Datum_Name: NAD83\n",
         nullptr,
         [](const TImageGeoref& g) {
             // In the tagged form the first <TITLE> wins, and the lower-case <title> before it is
             // passed over. The scale follows the same rule on case, while <westbc> below is read
             // in lower case.
             EXPECT_EQ(g.Title, "Upper One");
             EXPECT_EQ(g.ScaleText, "62500");
             // No zone is stated, so it follows from the central meridian: zone z is centred on 6z
             // - 183, and -117 gives 11.
             EXPECT_EQ(g.ZoneText, "11");
             EXPECT_EQ(g.West, -117.5);
             EXPECT_EQ(g.DatumText, "NAD83");
         }},
        {"met", ParseFgdcKeyValue,
         "TITLE = Some Sheet\nSOURCE_SCALE_DENOMINATOR = 100000\nLONGITUDE_OF_CENTRAL_MERIDIAN = -123\n"
         "HORIZONTAL_DATUM_NAME = North American Datum 1983\nSOUTH_BOUNDING_COORDINATE = 36.5\n",
         nullptr,
         [](const TImageGeoref& g) {
             EXPECT_EQ(g.Title, "Some Sheet");
             EXPECT_EQ(g.ScaleText, "100000");
             // Worked out from the meridian again: 6 * 10 - 183 = -123.
             EXPECT_EQ(g.ZoneText, "10");
             EXPECT_EQ(g.DatumText, "NORTH AMERICAN DATUM 1983");
             EXPECT_EQ(g.South, 36.5);
         }},
        {"GeoTIFF listing", ParseGeoTiffListing,
         "      ModelTiepointTag (2,3):\n         0 0 0\n         123456.5 4567890.5 0\n"
         "      ModelPixelScaleTag (1,3):\n         2.4 2.4 1\n"
         "      ProjectedCSTypeGeoKey (Short,1): PCS_NAD27_UTM_zone_10N\n",
         nullptr,
         [](const TImageGeoref& g) {
             // The tie point's second row gives the last two numbers, the pixel scale the first
             // and fourth. The scale is listed as positive, so the northing step gets its minus
             // sign from the parser.
             EXPECT_EQ(g.World, W(2.4, 0, 0, -2.4, 123456.5, 4567890.5));
             EXPECT_EQ(g.ZoneText, "10");
             EXPECT_EQ(g.HemisphereLetter, "N");
             EXPECT_EQ(g.DatumText, "NAD27 CONUS");
         }},
        {"GeoTIFF zone below 10", ParseGeoTiffListing, "ProjectedCSTypeGeoKey (Short,1): PCS_WGS84_UTM_zone_9N\n",
         [](TImageGeoref& g) { g.HemisphereLetter = "S"; },
         [](const TImageGeoref& g) {
             EXPECT_EQ(g.ZoneText, "9N");
             EXPECT_EQ(g.HemisphereLetter, "S");
             EXPECT_EQ(g.DatumText, "WGS 84");
         }},
        {"GeoTIFF NZ map grid", ParseGeoTiffListing, "ProjectedCSTypeGeoKey (Short,1): PCS_NZGD49_New_Zealand_Map_Grid\n",
         nullptr,
         [](const TImageGeoref& g) {
             // This grid has no UTM zones: the key's name sets the grid kind, and the zone text is
             // "0".
             EXPECT_EQ(g.GridKind, NzGridKind);
             EXPECT_EQ(g.ZoneText, "0");
         }},
        {"GeoTIFF citation", ParseGeoTiffListing, "PCSCitationGeoKey (Ascii,25): \"NAD83 / UTM zone 17N\"\n", nullptr,
         [](const TImageGeoref& g) {
             EXPECT_EQ(g.ZoneText, "17N\"");
             EXPECT_EQ(g.DatumText, "NAD83");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new record for each row, so that no row sees values left by the one before.
        TImageGeoref g;
        // A nullptr in the table makes an empty std::function, and calling that would throw.
        if (c.before) c.before(g);
        c.parse(c.text, g);
        c.check(g);
    }
    EXPECT_EQ(TextBeforeTag("abc</x>"), "abc");
    // Without a tag the whole text comes back.
    EXPECT_EQ(TextBeforeTag("abc"), "abc");
}

TEST(ImageGeoref, WorldFileReadsOnlyItsHead)
{
    testing_support::TempFolder dir;
    // The first four lines take 9 bytes and the blanks 300, so the 5 stands at offset 309, past
    // the part that is read. The last two numbers therefore stay 0.
    dir.Write("a.tfw", "1\n0\n0\n-1\n" + std::string(300, ' ') + "5\n6\n");
    TImageGeoref g;
    ReadWorldFile(dir.File("a.tfw"), g);
    EXPECT_EQ(g.World, W(1, 0, 0, -1, 0, 0));
    ReadWorldFile(dir.File("missing.tfw"), g);  // adds nothing
    EXPECT_EQ(g.World[0], 1);
}

// The lines of a listing that the reader uses, from the tag or key line on.
std::vector<std::string> UsedLines(const std::string& listing)
{
    // All lines are collected first, because a tag's values stand on the lines after it and are
    // fetched by index.
    std::vector<std::string> lines, used;
    std::istringstream in(listing);
    // The indent has to go before the prefix tests below, which match only at the start of a line.
    for (std::string line; std::getline(in, line);) lines.push_back(core::TrimBlanks(line));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        // rfind from position 0 is a prefix test. A tie point tag has two value rows after it, a
        // pixel scale tag one.
        const int follow = l.rfind("ModelTiepointTag", 0) == 0 ? 2 : l.rfind("ModelPixelScaleTag", 0) == 0 ? 1 : 0;
        if (follow == 0 && l.find("CSTypeGeoKey") == std::string::npos && l.find("CitationGeoKey") == std::string::npos)
            continue;
        // k = 0 takes the tag or key line itself. The bound on i + k keeps a listing that ends
        // right after a tag from being read past its end.
        for (int k = 0; k <= follow && i + k < lines.size(); ++k) used.push_back(lines[i + std::size_t(k)]);
    }
    return used;
}

// Checks in two stages: the listing text against listgeo's, then the fields read from it against
// the table and GDAL's own statement. A fault in the writer thus shows apart from one in the
// reader.
TEST(ImageGeoref, GeoTiffListingMatchesListgeoAndGdal)
{
    REQUIRE_TOOLS("gdal_translate", "listgeo", "gdalsrsinfo");
    testing_support::TempFolder dir;
    const std::string base = dir.File("base.tif");
    // A plain 50 x 40 raster without a position; each sheet below is a copy of it with its own
    // reference system and corners.
    ASSERT_TRUE(mapmakingtest::Run("gdal_create -of GTiff -outsize 50 40 -bands 1 " + mapmakingtest::Quoted(base)));
    struct Sheet {
        const char* srs;
        // Upper-left x and y, then lower-right x and y. The first sheet spans 120 by 96 over 50 x
        // 40 pixels, which makes its pixels 2.4 wide and high.
        const char* ullr;
        const char* zone;
        const char* hemisphere;
        const char* datum;
    };
    const Sheet sheets[] = {
        {"EPSG:26710", "500000 4000000 500120 3999904", "10", "N", "NAD27 CONUS"},
        {"EPSG:32733", "400000 7000000 400250 6999800", "33", "S", "WGS 84"},
        {"EPSG:26917", "300000 4500000 300100 4499920", "17", "N", "NAD83"},
    };
    for (const Sheet& s : sheets) {
        SCOPED_TRACE(s.srs);
        const std::string tif = dir.File("sheet.tif"), listing = dir.File("geotiff.$$$");
        ASSERT_TRUE(mapmakingtest::Run(std::string("gdal_translate -q -a_srs ") + s.srs + " -a_ullr " + s.ullr + " " +
                                       mapmakingtest::Quoted(base) + " " + mapmakingtest::Quoted(tif)));
        ASSERT_TRUE(images::WriteGeoTiffListing(tif, listing));
        // Must come before ReadGeoTiffListing, which deletes the file.
        const std::string ours = testing_support::ReadFileBytes(listing);
        // With -no_norm listgeo leaves out its normalized summary and lists the tags and keys.
        const std::string theirs = mapmakingtest::Capture("listgeo -no_norm " + mapmakingtest::Quoted(tif));
        // Two empty lists would compare equal and prove nothing.
        EXPECT_FALSE(UsedLines(ours).empty());
        EXPECT_EQ(UsedLines(ours), UsedLines(theirs));

        TImageGeoref g;
        ReadGeoTiffListing(listing, g);
        EXPECT_FALSE(core::FileExists(listing));  // deleted after reading
        EXPECT_EQ(g.ZoneText, s.zone);
        EXPECT_EQ(g.HemisphereLetter, s.hemisphere);
        EXPECT_EQ(g.DatumText, s.datum);
        // Zone and hemisphere as GDAL states them.
        const std::string proj4 = mapmakingtest::Capture("gdalsrsinfo -o proj4 " + mapmakingtest::Quoted(tif));
        // The blank after the number makes it match whole, so that zone 1 could not pass for 10.
        EXPECT_NE(proj4.find(std::string("+zone=") + s.zone + " "), std::string::npos) << proj4;
        // PROJ marks only southern zones, so a northern sheet is checked by the absence of
        // "+south".
        EXPECT_EQ(proj4.find("+south") != std::string::npos, std::string(s.hemisphere) == "S") << proj4;
    }
}

}  // namespace
}  // namespace mapmaking
