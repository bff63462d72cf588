// Position text: exact strings for every format and grid code (degree sign 176, minute
// sign 180), the carries, the edit groups and the readers back.
#include "geodesy/position_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <string>

#include "core/globals.h"
#include "core/string_helpers.h"
#include "geodesy/datum_conversion.h"
#include "geodesy/datums.h"
#include "geodesy/transverse_mercator.h"
#include "tests/support/hemisphere_words.h"

namespace app {
namespace {

// Compares position text character by character with what the formatters must produce, and reads
// the text of the edit boxes back into degrees. The formatters take their format, grid code and
// datums from the shared map session and their decimal sign from a global, so a test sets these
// first and calls afterwards. The fixture gives each test the same starting settings and puts the
// session back when it ends. The hook that translates hemisphere letters is shared too but is not
// part of the fixture, so the tests that install it also remove it.
class PositionText : public testing::Test {
protected:
    void SetUp() override {
        // The values are listed in the order of the members of Saved. Its neighbours have the same
        // type, so a swapped pair would compile and restore the wrong setting.
        saved_ = {core::TheMapSession().LatLonFormat, core::TheMapSession().PositionFormat,
                  core::TheMapSession().SourceDatumIndex, core::TheMapSession().DisplayDatumIndex};
        core::TheMapSession().LatLonFormat = "dm";
        core::TheMapSession().PositionFormat = "";
        core::TheMapSession().SourceDatumIndex = 118;
        // Zero means that no separate display datum is set, so positions are shown on the source
        // datum.
        core::TheMapSession().DisplayDatumIndex = 0;
        core::DecimalSeparatorChar = '.';
    }
    // Runs after a failed assertion as well, so changed settings do not reach the next test. The
    // decimal sign is not saved but set back to a point, which lets tests change it freely.
    void TearDown() override {
        core::TheMapSession().LatLonFormat = saved_.latLon;
        core::TheMapSession().PositionFormat = saved_.position;
        core::TheMapSession().SourceDatumIndex = saved_.source;
        core::TheMapSession().DisplayDatumIndex = saved_.display;
        core::DecimalSeparatorChar = '.';
    }
    struct Saved {
        std::string latLon, position;
        int source, display;
    } saved_;
};

// 51.5 N 0.1 W in degrees and minutes.
const std::string London = "    51\xB0 30.000\xB4 N      0\xB0 06.000\xB4 W";
// At exactly zero neither hemisphere applies, so a space stands where the letter would be and the
// columns keep their width. In these literals the space after a hex escape also ends it; a digit
// there would be read as part of the escape.
const std::string Origin = "     0\xB0 00.000\xB4       0\xB0 00.000\xB4 ";
// 52 39 27.2531 N, 1 43 4.5177 E: the Ordnance Survey's worked example.
const double OsLat = 52 + 39 / 60.0 + 27.2531 / 3600, OsLon = 1 + 43 / 60.0 + 4.5177 / 3600;

// One position in the three formats: 0.1 degrees west is 6 minutes, and the minus sign appears
// only as the letter W.
TEST_F(PositionText, LatLonFormats) {
    EXPECT_EQ(geodesy::FormatPosition(false, false, 51.5, -0.1), London);
    core::TheMapSession().LatLonFormat = "d";
    EXPECT_EQ(geodesy::FormatPosition(false, false, 51.5, -0.1), "   51.500000\xB0 N    0.100000\xB0 W");
    core::TheMapSession().LatLonFormat = "dms";
    EXPECT_EQ(geodesy::FormatPosition(false, false, 51.5, -0.1),
              "    51\xB0 30\xB4 00.0\" N      0\xB0 06\xB4 00.0\" W");
    core::TheMapSession().LatLonFormat = "xyz";  // any other code reads as degrees and minutes
    EXPECT_EQ(geodesy::FormatPosition(false, false, 51.5, -0.1), London);
    // The value -777 stands for a missing coordinate. The full text then says "Error", while the
    // functions for a single coordinate say "Error #1".
    EXPECT_EQ(geodesy::FormatPosition(false, false, -777, 5), "Error");
}

// Rounding has to come before the split into parts. 10.99999 degrees has 59.9994 minutes and shows
// 59.999, but 10.999995 has 59.9997, which rounds to 60 and must become 11 degrees 0 minutes. The
// seconds do the same at 59.96 against 59.94.
TEST_F(PositionText, CarriesNeverShowSixty) {
    struct Case {
        const char* format;
        double value;
        const char* text;
    };
    for (const Case& c : {Case{"dm", 10.99999, "  10\xB0 59.999\xB4 N"},
                          Case{"dm", 10.999995, "  11\xB0 00.000\xB4 N"},
                          Case{"dm", -10.999995, "  11\xB0 00.000\xB4 S"},
                          Case{"dms", 10 + 59 / 60.0 + 59.96 / 3600, "  11\xB0 00\xB4 00.0\" N"},
                          Case{"dms", 10 + 59 / 60.0 + 59.94 / 3600, "  10\xB0 59\xB4 59.9\" N"},
                          Case{"d", 0, " 0.000000\xB0 "}}) {
        core::TheMapSession().LatLonFormat = c.format;
        EXPECT_EQ(geodesy::FormatLatitudeText(c.value), c.text) << c.format << " " << c.value;
    }
    core::TheMapSession().LatLonFormat = "dm";
    EXPECT_EQ(geodesy::FormatLongitudeText(-0.1), "   0\xB0 06.000\xB4 W");
    EXPECT_EQ(geodesy::FormatLongitudeText(-777), "Error #1");
}

// The expected text is built from two parts, the latitude and longitude in lead and the grid
// reference in grid, so that the same row can check both ways of joining them. The code "deg" has
// no grid part.
TEST_F(PositionText, EveryGridCodeInTheFullText) {
    struct Case {
        const char* code;
        int datum;
        double lat, lon;
        std::string lead, grid;
    };
    const std::string os = "    52\xB0 39.454\xB4 N      1\xB0 43.075\xB4 E";
    const Case cases[] = {
        {"utm", 118, 51.5, -0.1, London, "   30U    7 01 278E    57 09 417N"},
        {"bng", 88, OsLat, OsLon, os, "   TG     51410E      13177N"},
        {"bng", 88, 40, -2, "    40\xB0 00.000\xB4 N      2\xB0 00.000\xB4 W",
         "   --     00000E      00000N"},
        {"mgrs", 118, OsLat, OsLon, os, "   31UDU 13281 34950"},
        {"mh", 118, 0, 0, Origin, "   JJ00AA 00AA00"},
        {"nzg", 118, -41, 173, "    41\xB0 00.000\xB4 S    173\xB0 00.000\xB4 E",
         "    2510000E    6023150N"},
        {"user", 118, 0, 0, Origin, "   0E   0N"},
        {"italy1", 118, 0, 9, "     0\xB0 00.000\xB4       9\xB0 00.000\xB4 E",
         "  ITALY1  1500000E     000000N"},
        {"deg", 118, 0, 0, Origin, ""},
    };
    for (const Case& c : cases) {
        core::TheMapSession().PositionFormat = c.code;
        core::TheMapSession().SourceDatumIndex = c.datum;
        EXPECT_EQ(geodesy::FormatPosition(false, false, c.lat, c.lon), c.lead + c.grid) << c.code;
        if (!c.grid.empty()) {
            // The first argument puts a tab between the two parts, for output in columns. The row
            // without a grid part is left out, as there is nothing to separate.
            EXPECT_EQ(geodesy::FormatPosition(true, false, c.lat, c.lon), c.lead + "\t" + c.grid) << c.code;
        }
    }
}

// The panel shows the grid alone with its name in front, and its spacing differs from the full
// text: Italy 1 pads a zero northing to seven digits here and to six there. An unknown code gives
// an empty string, and a missing coordinate gives the error text.
TEST_F(PositionText, EveryGridCodeInThePanel) {
    struct Case {
        const char* code;
        int datum;
        double lat, lon;
        const char* text;
    };
    for (const Case& c : {
             Case{"utm", 118, 51.5, -0.1, " UTM  30U    7 01 278E    57 09 417N"},
             Case{"bng", 88, OsLat, OsLon, " BNG  TG     51410E      13177N"},
             Case{"ig", 49, 53.35, -6.26, " IG  O     15855E      34719N"},
             Case{"nzg", 118, -41, 173, " NZG   2510000E    6023150N"},
             Case{"user", 118, 0, 0, " User  0E   0N"},
             Case{"italy1", 118, 0, 9, " ITALY1   1500000E    0000000N"},
             Case{"mgrs", 118, OsLat, OsLon, " MGRS 31UDU  13281 34950"},
             Case{"mh", 118, 0, 0, " MH  JJ00AA 00AA00"},
             Case{"xyz", 118, 0, 0, ""},
             Case{"utm", 118, -777, 0, "Error #1"},
         }) {
        core::TheMapSession().PositionFormat = c.code;
        core::TheMapSession().SourceDatumIndex = c.datum;
        EXPECT_EQ(geodesy::FormatGridPositionText(c.lat, c.lon), c.text) << c.code;
    }
    // The panel uses the display datum without converting the position.
    core::TheMapSession().PositionFormat = "bng";
    // The same text as the "bng" row above, although the source datum is now 118. The display
    // datum picks the datum used for the grid, and the figures of the position go in unchanged.
    core::TheMapSession().SourceDatumIndex = 118;
    core::TheMapSession().DisplayDatumIndex = 88;
    EXPECT_EQ(geodesy::FormatGridPositionText(OsLat, OsLon), " BNG  TG     51410E      13177N");
}

TEST_F(PositionText, DisplayDatumConvertsBeforeFormatting) {
    core::TheMapSession().PositionFormat = "utm";
    core::TheMapSession().DisplayDatumIndex = 32;
    // The text with conversion is taken first, since the settings it depends on are changed below.
    const std::string shown = geodesy::FormatPosition(false, true, 48.0, 7.0);
    double lat = 48.0, lon = 7.0;
    geodesy::ConvertDatum(118, 32, lat, lon);
    // The converted position is now described as being on datum 32 already and the display datum
    // is switched off, so formatting it must give the same text with no further conversion.
    core::TheMapSession().SourceDatumIndex = 32;
    core::TheMapSession().DisplayDatumIndex = 0;
    EXPECT_EQ(shown, geodesy::FormatPosition(false, true, lat, lon));
    // Guards the comparison above: if the datum shift were too small to show in the text, equality
    // would prove nothing.
    EXPECT_NE(shown, geodesy::FormatPosition(false, true, 48.0, 7.0));
}

// These short forms drop trailing zeros but keep one decimal, so 0 degrees reads "0.0". Unlike the
// padded forms they give zero a letter, N for a latitude. The kind chooses the pair of letters, an
// unknown kind gives none, and an unknown format gives an empty string.
TEST_F(PositionText, CompactAndSignedForms) {
    struct Case {
        const char* format;
        const char* kind;
        double value;
        const char* text;
    };
    // The carry in "dm" comes before four decimals would need it: 10.999992 degrees has 59.99952
    // minutes and already becomes 11 degrees, while 59.9994 stays.
    for (const Case& c : {Case{"d", "lat", 51.5, "51.5\xB0 N"}, Case{"d", "lat", 0, "0.0\xB0 N"},
                          Case{"d", "lon", -0.125, "0.125\xB0 W"}, Case{"d", "x", 51.5, "51.5\xB0"},
                          Case{"dm", "lon", -0.1, "0\xB0 06.0\xB4 W"},
                          Case{"dm", "lat", 10.99999, "10\xB0 59.9994\xB4 N"},
                          Case{"dm", "lat", 10.999992, "11\xB0 00.0\xB4 N"},
                          Case{"dms", "lat", 51.5, "51\xB0 30\xB4 00\" N"},
                          Case{"dms", "lat", 10 + 59 / 60.0 + 59.6 / 3600, "11\xB0 00\xB4 00\" N"},
                          Case{"xx", "lat", 51.5, ""}}) {
        core::TheMapSession().LatLonFormat = c.format;
        EXPECT_EQ(geodesy::FormatLatLonValue(c.kind, c.value), c.text) << c.format << " " << c.value;
    }
    // The minus sign must survive when the whole degrees are zero, or half a degree south would
    // read as north.
    EXPECT_EQ(geodesy::FormatDegMin3(-0.5), "-0 30.000");
    EXPECT_EQ(geodesy::FormatDegMin3(10.999995), "11 00.000");
    EXPECT_EQ(geodesy::FormatDegMin4(51.5), "51 30.0000");
    EXPECT_EQ(geodesy::FormatDegMin4(10.99999), "10 59.9994");
    EXPECT_EQ(geodesy::FormatDegMin4(10.9999999), "11 00.0000");
    // 0.345 degrees is 20.7 minutes, and 0.7 minutes is 42 seconds.
    EXPECT_EQ(geodesy::FormatDegMinSec(-12.345), "-12 20 42.0");
    EXPECT_EQ(geodesy::FormatDegMinSec(10 + 59 / 60.0 + 59.96 / 3600), "11 00 00.0");
    // Cut toward zero and without a sign: 12.9 gives 12, not 13, because the minutes are shown
    // beside it.
    EXPECT_EQ(geodesy::FormatWholeDegrees(-12.9), "12");
    EXPECT_EQ(geodesy::FormatMinutesOnly(12.999999), "59.9999");  // no carry here
}

TEST_F(PositionText, EditGroups) {
    // The members are given in the order degrees, minutes, minutes label, hemisphere.
    geodesy::TLatLonEdits edits{"", "", "Minutes", ""};
    geodesy::ShowLatLonInEdits("lat", edits, -51.5);
    EXPECT_EQ(edits.Hemisphere, "S");
    EXPECT_EQ(edits.Degrees, "51");
    EXPECT_EQ(edits.Minutes, "30.0000");
    EXPECT_EQ(edits.MinutesLabel, "Minutes.m");
    core::TheMapSession().LatLonFormat = "d";
    // In the "d" format the minutes box holds the decimal fraction of the degree with its leading
    // point, and the label says so. A longitude of zero gets E here, since the box needs a letter
    // to be read back.
    geodesy::ShowLatLonInEdits("lon", edits, 0);
    EXPECT_EQ(edits.Hemisphere, "E");
    EXPECT_EQ(edits.Minutes, ".000000");
    EXPECT_EQ(edits.MinutesLabel, ".dddddd");
    core::TheMapSession().LatLonFormat = "dms";
    geodesy::ShowLatLonInEdits("lon", edits, -0.1);
    // In the "dms" format one box holds minutes and seconds with a space between them: 0.1 degrees
    // is 6 minutes 0 seconds.
    EXPECT_EQ(edits.Minutes, "6 0.0000");
    EXPECT_EQ(edits.MinutesLabel, "Min Secs.s");

    geodesy::TLatLonEdits kept{"12", "34.5", "x", "N"};
    core::TheMapSession().LatLonFormat = "dm";
    // 777 marks a position that is not set. The three value boxes keep what they held, but the
    // label still follows the format.
    geodesy::ShowLatLonInEdits("lat", kept, 777);
    EXPECT_EQ(kept.Degrees, "12");
    EXPECT_EQ(kept.Minutes, "34.5");
    EXPECT_EQ(kept.Hemisphere, "N");
    EXPECT_EQ(kept.MinutesLabel, "Minutes.m");
    // A label of a single space belongs to a group shown without one, and it must stay blank
    // whatever the format.
    geodesy::TLatLonEdits unlabelled{"", "", " ", ""};
    geodesy::ShowLatLonInEdits("lat", unlabelled, 1.5);
    EXPECT_EQ(unlabelled.MinutesLabel, " ");
}

// Under a language that writes West "O" and South "Z": the boxes get the language's letters,
// and a box's letter or a stored fixed one reads as the same hemisphere.
TEST_F(PositionText, EditGroupsUnderALanguage) {
    // The hook stands in for the translation tables. Words other than W and S come back in
    // English, so N and E keep their letters here.
    core::SetResourceStringHook([](const std::string& english) {
        return english == "W" ? std::string("O") : english == "S" ? std::string("Z") : english;
    });
    geodesy::TLatLonEdits latitude, longitude;
    geodesy::ShowLatLonInEdits("lat", latitude, -33.5);
    geodesy::ShowLatLonInEdits("lon", longitude, -29.5);
    EXPECT_EQ(latitude.Hemisphere, "Z");
    EXPECT_EQ(longitude.Hemisphere, "O");
    // Reads back the very texts the boxes were filled with, so writer and reader have to agree on
    // the language's letters. The sign comes from the letter alone.
    EXPECT_DOUBLE_EQ(
        geodesy::DegMinTextToDegrees(core::Axis::Latitude, latitude.Degrees, latitude.Minutes, latitude.Hemisphere),
        -33.5);
    EXPECT_DOUBLE_EQ(
        geodesy::DegMinTextToDegrees(core::Axis::Longitude, longitude.Degrees, longitude.Minutes, longitude.Hemisphere),
        -29.5);
    // The text is 1 degree 0 minutes throughout, so the value shows just the sign the letter gave.
    // Either case is accepted, the English letter still works under another language, and an empty
    // box counts as north or east.
    const struct {
        core::Axis axis;
        const char* hemisphere;
        double value;
    } reads[] = {{core::Axis::Latitude, "Z", -1},  {core::Axis::Latitude, "z", -1},  {core::Axis::Latitude, "S", -1},
                 {core::Axis::Latitude, "N", 1},   {core::Axis::Latitude, "n", 1},   {core::Axis::Latitude, "", 1},
                 {core::Axis::Longitude, "O", -1}, {core::Axis::Longitude, "o", -1}, {core::Axis::Longitude, "W", -1},
                 {core::Axis::Longitude, "E", 1},  {core::Axis::Longitude, "", 1}};
    for (const auto& r : reads)
        EXPECT_EQ(geodesy::DegMinTextToDegrees(r.axis, "1", "0", r.hemisphere), r.value) << r.hemisphere;
    // The UTM inverse takes the letter of a box as it takes the file's: 6 300 000 N in the
    // south is the mirror of 3 700 000 N in the north (false northing 10 000 000).
    double north = 0, lon = 0;
    // The northern latitude is worked out first as the reference. In the south the false northing
    // comes off, 10000000 - 6300000 = 3700000 m from the equator, so the result must be its
    // negative.
    geodesy::UtmToLatLon("35", "N", north, 500000, 3700000, lon, geodesy::Wgs84DatumIndex);
    // Makes sure the reference is a real latitude, about 33 degrees. With zero on both sides the
    // mirrored comparison would pass without showing anything.
    ASSERT_GT(north, 30);
    for (const char* south : {"Z", "S", "z"}) {
        double lat = 0;
        geodesy::UtmToLatLon("35", south, lat, 500000, 6300000, lon, geodesy::Wgs84DatumIndex);
        EXPECT_NEAR(lat, -north, 1e-5) << south;
    }
    // Back to the English words. The fixture does not do this, and later tests expect N, S, E and
    // W.
    core::SetResourceStringHook(nullptr);
}

// Under each language of the position tests (East written with South's letter, Welsh "G" for
// both North and West among them), a position in each quarter of the world shown in the
// edit groups reads back as itself: each letter by its own axis.
TEST_F(PositionText, EveryQuarterReadsBackUnderEachLanguage) {
    for (const auto& [name, words] : testsupport::AllHemisphereWords) {
        SCOPED_TRACE(name);
        // A copy for the hook to hold by value. It cannot capture the loop's structured binding
        // directly before C++20, and a copy does not depend on the loop variable.
        const testsupport::HemisphereWords w = words;
        core::SetResourceStringHook([w](const std::string& english) -> std::string {
            if (english == "N") return w.north;
            if (english == "S") return w.south;
            if (english == "E") return w.east;
            if (english == "W") return w.west;
            return english;
        });
        // Two latitudes by two longitudes give one position in each quarter. Their fractions are
        // whole minutes (30, 15, 45 and 30), so the boxes hold them without rounding and the
        // values can be compared as exact doubles.
        for (const double lat : {-33.5, 45.25})
            for (const double lon : {-29.75, 12.5}) {
                geodesy::TLatLonEdits latitude, longitude;
                geodesy::ShowLatLonInEdits("lat", latitude, lat);
                geodesy::ShowLatLonInEdits("lon", longitude, lon);
                // The axis has to be passed along because one letter can mean two things: the
                // Welsh G is north, and positive, on latitude but west, and negative, on
                // longitude.
                EXPECT_DOUBLE_EQ(geodesy::DegMinTextToDegrees(core::Axis::Latitude, latitude.Degrees, latitude.Minutes,
                                                              latitude.Hemisphere),
                                 lat)
                    << latitude.Hemisphere;
                EXPECT_DOUBLE_EQ(geodesy::DegMinTextToDegrees(core::Axis::Longitude, longitude.Degrees,
                                                              longitude.Minutes, longitude.Hemisphere),
                                 lon)
                    << longitude.Hemisphere;
            }
    }
    core::SetResourceStringHook(nullptr);
}

// The hemisphere decides the sign and a sign typed in the degrees is dropped, so "-51" with N is
// north. A blank degrees or minutes box makes the whole value zero, not an error, while text that
// is only partly a number throws.
TEST_F(PositionText, ReadingEditGroupsBack) {
    EXPECT_NEAR(geodesy::DegMinTextToDegrees(core::Axis::Latitude, "51", "30.5", "s"), -51.508333333, 1e-9);
    EXPECT_NEAR(geodesy::DegMinTextToDegrees(core::Axis::Latitude, "-51", "30.5", "N"), 51.508333333, 1e-9);
    EXPECT_NEAR(geodesy::DegMinTextToDegrees(core::Axis::Longitude, "2", "6", "W"), -2.1, 1e-12);
    EXPECT_EQ(geodesy::DegMinTextToDegrees(core::Axis::Latitude, " ", "30", "N"), 0);
    EXPECT_EQ(geodesy::DegMinTextToDegrees(core::Axis::Latitude, "51", "", "N"), 0);
    EXPECT_THROW(geodesy::DegMinTextToDegrees(core::Axis::Latitude, "5x", "1", "N"), core::ConversionError);
    EXPECT_THROW(geodesy::DegMinTextToDegrees(core::Axis::Latitude, "5", "1.2.3", "N"), core::ConversionError);
    EXPECT_NEAR(geodesy::DegMinTextToDegrees(core::Axis::Latitude, "+51", "+30", "N"), 51.5, 1e-12);
    // Number parsers often accept "nan", "inf" or an overflowing exponent. Here they must throw,
    // or a value that is no position would pass into later calculations.
    for (const char* bad : {"nan", "inf", "+", "+-5", "1e999"})
        EXPECT_THROW(geodesy::DegMinTextToDegrees(core::Axis::Latitude, bad, "1", "N"), core::ConversionError) << bad;
    core::DecimalSeparatorChar = ',';
    EXPECT_NEAR(geodesy::DegMinTextToDegrees(core::Axis::Latitude, "51", "30,5", "N"), 51.508333333, 1e-9);
}

// What a user types into a minutes box: minutes, "minutes seconds", or a fraction of a
// degree begun with either decimal sign, each written as plain decimal minutes.
TEST_F(PositionText, MinutesTextsAsTyped) {
    // Each row gives the decimal sign in force, the text as typed and the plain minutes expected.
    // A leading sign of either kind marks a fraction of a degree, so ".5" and ",5" are both 30
    // minutes. The result is written with the sign in force.
    const struct {
        char separator;
        const char* typed;
        const char* minutes;
    } cases[] = {
        {'.', "30 30", "30.5"},         {'.', ".5", "30"},          {'.', ",25", "15"},
        {'.', ".25", "15"},             {'.', " 12.25 ", "12.25"},  {'.', "", ""},
        {'.', "0 0.005", "0.0000833333"}, {'.', "0 0", "0"},        {'.', "59 59.9999999999", "60"},
        {',', ",5", "30"},              {',', ".25", "15"},         {',', "30 30", "30,5"},
        {',', "0 0,005", "0,0000833333"},
    };
    for (const auto& c : cases) {
        core::DecimalSeparatorChar = c.separator;
        // Minutes and seconds combine as minutes + seconds / 60: "30 30" gives 30.5, and "0 0.005"
        // gives 0.0000833333, cut at ten decimals. With 59.9999999999 seconds the rounding reaches
        // a full 60 minutes, which is left as it is and not carried into degrees.
        EXPECT_EQ(geodesy::NormalizeMinutesText(c.typed), c.minutes) << c.typed << " with " << c.separator;
    }
    core::DecimalSeparatorChar = '.';
    // This reader takes the minutes as typed: ",25" becomes 15 minutes, and S makes the result
    // negative.
    EXPECT_NEAR(geodesy::DegMinEditsToDegrees(core::Axis::Latitude, "51", ",25", "S"), -51.25, 1e-12);
}

// Texts that are no minutes are refused, not read as another number: no digit at all (once
// 0 minutes), a signed part of "minutes seconds" (once 29.833 for both), a pasted comma
// inside a number (once "30,5 10" read as 30 minutes 10 seconds).
TEST_F(PositionText, MinutesTextsThatAreNoMinutesAreRefused) {
    // Both decimal signs are tried, since the refusals must not depend on which one is in force.
    // In the last text both numbers are finite doubles, but 1.79e308 + 1e308 / 60 overflows.
    for (const char separator : {'.', ','}) {
        core::DecimalSeparatorChar = separator;
        for (const char* typed : {".", "-", ",", " . ", "-30 10", "30 -10", "+30 10", "30 +10", "30  -10", ". 5",
                                  "30 10 5", "1.79e308 1e308"})
            EXPECT_THROW(geodesy::DegMinEditsToDegrees(core::Axis::Latitude, "51", typed, "N"), core::ConversionError)
                << typed << " with " << separator;
    }
    core::DecimalSeparatorChar = '.';
    // With a point in force, a comma is accepted only at the start as the mark of a fraction, not
    // inside a number.
    for (const char* pasted : {"30,5 10", "30 10,5"})
        EXPECT_THROW(geodesy::DegMinEditsToDegrees(core::Axis::Latitude, "51", pasted, "N"), core::ConversionError)
            << pasted;
}

// Minutes and seconds of every size, tiny seconds above all, come out in plain decimal form
// (no exponent that a field cut to its width would read as another number), short enough
// for a calibration point's 15 characters, and read back as minutes + seconds / 60 to 9
// significant digits or 1e-10 minutes.
TEST_F(PositionText, MinutesAndSecondsComeOutPlainAndReadBackAsTyped) {
    // A fixed seed gives the same 2000 texts on each run, so a failure can be repeated. The trace
    // below shows the typed text and the result.
    std::mt19937 random(20261217);
    std::uniform_int_distribution<int> wholeMinutes(0, 59), decimals(0, 14);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 2000; ++i) {
        const int minutes = wholeMinutes(random);
        // Seconds from 59.99 down to 1e-14: their decimals are what an exponent form hid.
        const double seconds = 60.0 * unit(random) * std::pow(10.0, -decimals(random));
        char typed[64];
        // Seventeen significant digits are enough to carry a double exactly. Small values come out
        // in exponent form, such as 6e-13, so this also feeds the reader exponents that the result
        // must not contain.
        std::snprintf(typed, sizeof typed, "%d %.17g", minutes, seconds);
        const std::string text = geodesy::NormalizeMinutesText(typed);
        SCOPED_TRACE(std::string(typed) + " -> " + text);
        EXPECT_EQ(text.find_first_not_of("0123456789."), std::string::npos);
        EXPECT_LE(text.size(), 15u);
        const double exact = minutes + seconds / 60.0;
        // The limit is half a unit in the last place kept: the tenth decimal for small values, the
        // ninth significant digit for larger ones. The two meet at 0.01 minutes, where both are
        // 0.5e-10. The last factor allows for floating-point error in the comparison itself.
        EXPECT_NEAR(core::StrToFloat(text), exact, std::max(0.5e-10, 0.5e-8 * exact) * (1 + 1e-9));
    }
}

// The boxes as each lat/lon format fills them (a fraction of a degree in "d", minutes and
// seconds in "dms") read back as the position they show, with either decimal mark.
TEST_F(PositionText, EditGroupsOfEachFormatReadBack) {
    // The three texts are one value: 0.268 degrees is 16.08 minutes, and 0.08 minutes is 4.8
    // seconds.
    const struct {
        const char* format;
        const char* minutes;  // of 45.268, with a point
    } formats[] = {{"d", ".268000"}, {"dm", "16.0800"}, {"dms", "16 4.8000"}};
    for (const char separator : {'.', ','}) {
        core::DecimalSeparatorChar = separator;
        for (const auto& f : formats) {
            SCOPED_TRACE(std::string(f.format) + " " + separator);
            core::TheMapSession().LatLonFormat = f.format;
            geodesy::TLatLonEdits shown;
            geodesy::ShowLatLonInEdits("lat", shown, 45.268);
            std::string minutes = f.minutes;
            // The expected text is written with a point, so its one decimal sign is replaced when
            // the comma is in force.
            if (separator == ',') minutes[minutes.find('.')] = ',';
            EXPECT_EQ(shown.Minutes, minutes);
            // The smallest value has zero whole degrees, so its sign lives only in the hemisphere
            // letter, and 0.0001 degrees is just 0.006 minutes.
            for (const double value : {45.268, -29.4175, 0.5, -0.0001}) {
                geodesy::TLatLonEdits e;
                geodesy::ShowLatLonInEdits("lon", e, value);
                // The boxes round what they show: six decimals of a degree lose up to 0.5e-6, and
                // four decimals of a minute up to about 0.83e-6 degrees. A limit of 1e-6 covers
                // both.
                EXPECT_NEAR(geodesy::DegMinEditsToDegrees(core::Axis::Longitude, e.Degrees, e.Minutes, e.Hemisphere),
                            value, 1e-6)
                    << e.Degrees << " " << e.Minutes << " " << e.Hemisphere;
            }
        }
    }
}

}  // namespace
}  // namespace app
