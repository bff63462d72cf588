// The Magellan sentences and texts, worked by hand from the sentence grammar: checksums,
// positions (with the minute carry), altitude and icon fields, route bodies with and
// without product "018", and track point times.
#include "gps/magellan_link.h"

#include "core/globals.h"
#include "data/track_dates.h"

#include <gtest/gtest.h>

namespace {

// Compares the text builders' results with exact strings, with no port or receiver involved. The
// builders read the name length and the permitted characters from the global settings, so SetUp
// restores both before each test; one test replaces the character set.
class MagellanTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        core::TheSettings().WaypointNameLength = 8;
        core::TheSettings().WaypointNameChars.reset();
        // Lowercase letters are left out, so "home" can only pass as HOME. The cast keeps the
        // index from being negative where char is signed.
        for (char c : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -"))
            core::TheSettings().WaypointNameChars.set(static_cast<unsigned char>(c));
    }
};

TEST_F(MagellanTextTest, ChecksumsOfTheFixedCommands)
{
    // The checksum is the XOR of the characters: the body up to its comma gives 72 hex, then E, N
    // and D turn that into 37, 79 and 3D.
    EXPECT_EQ(gps::MagellanChecksumHex("PMGNCMD,END"), "3D");
    EXPECT_EQ(gps::MagellanChecksumHex("PMGNCMD,VERSION"), "28");
    EXPECT_EQ(gps::MagellanChecksumHex("PMGNCMD,WAYPOINT"), "71");
    EXPECT_EQ(gps::MagellanSentence("PMGNCMD,END"), "$PMGNCMD,END*3D\r\n");
}

TEST_F(MagellanTextTest, PositionText)
{
    // The fraction of a degree times 60 gives the minutes: 0.6648 becomes 39.888. The sign moves
    // into the letter, and zero counts as N and E.
    struct Case {
        double lat, lon;
        const char* text;
    } cases[] = {
        {-33.6648, 151.01977, "3339.888,S,15101.186,E"},
        {0, 0, "0000.000,N,00000.000,E"},
        {5.5, -7.25, "0530.000,N,00715.000,W"},
        // 59.99997' rounds to a whole degree, not to 60.000 minutes.
        {10.9999995, -0.9999995, "1100.000,N,00100.000,W"},
    };
    // The function takes longitude first, the reverse of the order in the table.
    for (const Case& c : cases) EXPECT_EQ(gps::FormatMagellanLatLon(c.lon, c.lat), c.text) << c.lat << " " << c.lon;
}

TEST_F(MagellanTextTest, WaypointBody)
{
    EXPECT_EQ(gps::MagellanWaypointBody(-33.6648, 151.01977, 123, "home", "Front gate  ", 2),
              "PMGNWPL,3339.888,S,15101.186,E,0000123,F,HOME,FRONT GATE,c");
    // The minus sign uses one of the seven altitude places. Symbol 27 is past the 26 single
    // letters, so it becomes "ab".
    EXPECT_EQ(gps::MagellanWaypointBody(0, 0, -12, "A", "", 27), "PMGNWPL,0000.000,N,00000.000,E,-000012,F,A,,ab");
    EXPECT_EQ(gps::MagellanWaypointBody(0, 0, -1411, "A", "", 0), "PMGNWPL,0000.000,N,00000.000,E,-001411,F,A,,a");
    // Unlike the other negative altitudes, -777 is written as zeros. The name is cut to eight
    // characters.
    EXPECT_EQ(gps::MagellanWaypointBody(0, 0, -777, "TOOLONGNAME", "", 0),
              "PMGNWPL,0000.000,N,00000.000,E,0000000,F,TOOLONGN,,a");
}

TEST_F(MagellanTextTest, NamesNeverCarrySentenceFramingWhateverTheSetAllows)
{
    core::TheSettings().WaypointNameChars.set();
    // Each of these characters would split, start or end a sentence, so it becomes a blank even
    // when the set permits it.
    EXPECT_EQ(gps::SentenceText("a,b*c$d\re\nf", -1), "a b c d e f");
    core::TheSettings().WaypointNameChars.reset();
    core::TheSettings().WaypointNameChars.set('A');
    // The capital of "a" is in the set, but neither form of "b" is, which leaves a blank.
    EXPECT_EQ(gps::SentenceText("ab", -1), "A ");
}

TEST_F(MagellanTextTest, RouteBodies)
{
    EXPECT_EQ(gps::MagellanRouteBody("009", 3, 1, 1, "HOME", 0, "SHOP", 1), "PMGNRTE,3,1,c,01,HOME,SHOP");
    // Product "018" gets an icon letter after each name: 0 is a, 1 is b.
    EXPECT_EQ(gps::MagellanRouteBody("018", 3, 1, 1, "HOME", 0, "SHOP", 1), "PMGNRTE,3,1,c,01,HOME,a,SHOP,b");
    EXPECT_EQ(gps::MagellanRouteBody("018", 2, 2, 12, "END", 3, "", 0), "PMGNRTE,2,2,c,12,END,d,");
    // A blank second name counts as no point, just like an empty one.
    EXPECT_EQ(gps::MagellanRouteBody("009", 2, 2, 100, "END", 3, " ", 0), "PMGNRTE,2,2,c,10,END,");
}

TEST_F(MagellanTextTest, TrackBodyTimes)
{
    double day = 0;
    ASSERT_TRUE(data::EncodeDayNumber(2004, 7, 14, 8, 30, 15, day));
    const double ms = 1.0 / 86400000.0;
    EXPECT_EQ(gps::MagellanTrackBody(-33.6648, 151.01977, 121.4, day + 500 * ms),
              "PMGNTRK,3339.888,S,15101.186,E,37,M,083015.50,A,,140704");
    // 15.997 s rounds to 16.00 in hundredths.
    EXPECT_EQ(gps::MagellanTrackBody(0, 0, -777, day + 997 * ms),
              "PMGNTRK,0000.000,N,00000.000,E,00000,M,083016.00,A,,140704");
    // 59.996 s carries into the minute, and 23:59:59.996 into the next day.
    ASSERT_TRUE(data::EncodeDayNumber(2004, 7, 14, 23, 59, 59, day));
    // A real altitude of 0 is written "0", while -777 above gives "00000".
    EXPECT_EQ(gps::MagellanTrackBody(0, 0, 0, day + 996 * ms),
              "PMGNTRK,0000.000,N,00000.000,E,0,M,000000.00,A,,150704");
}

}  // namespace
