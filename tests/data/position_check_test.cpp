// Positions off the earth in other programs' files: every text reader skips such a line and
// counts it, keeps the lines around it, and a read names the count in one message.
#include "data/position_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "data/compegps_track.h"
#include "data/gdm_text.h"
#include "data/igc_file.h"
#include "data/mapinfo_import.h"
#include "data/pcx5_file.h"
#include "data/text_exchange_file.h"
#include "geodesy/datums.h"
#include "platform/scripted_dialogs.h"

namespace {

// Tests the latitude and longitude limits by themselves, then the parsers that apply them, then
// the message built from their counts. Short in-memory texts run through a table of lambdas, which
// reduce the parsers' different results to one pair: points kept and lines counted. The message
// test starts from counts given by hand, so it does not depend on the parsers. This datum index
// goes to those parsers that take one.
constexpr int Wgs84 = geodesy::Wgs84DatumIndex;

TEST(PositionCheck, PlacesOnEarth)
{
    const double nan = std::nan("");
    // The limits belong to the earth: exactly 90 and 180 pass, with either sign.
    EXPECT_TRUE(data::PositionOnEarth(90, -180));
    EXPECT_TRUE(data::PositionOnEarth(-90, 180));
    // There is no tolerance, so 90.000001 already fails. NaN compares false with everything, so a
    // test written as "reject when above 90" would let it through.
    for (const auto& [lat, lon] : {std::pair{90.000001, 0.0}, std::pair{530.0, 0.0}, std::pair{0.0, -180.5},
                                   std::pair{nan, 0.0}, std::pair{0.0, nan}, std::pair{0.0, HUGE_VAL}})
        EXPECT_FALSE(data::PositionOnEarth(lat, lon)) << lat << "," << lon;
}

// Each reader: a good line, one or two off the earth, a good line; the points kept and the
// lines counted.
TEST(PositionCheck, EveryTextReaderSkipsAndCountsTheLine)
{
    struct Case {
        const char* reader;
        std::string text;
        std::function<std::pair<std::size_t, int>(const std::string&)> read;  // kept, counted
        std::size_t kept;
        int counted;
    };
    const Case cases[] = {
        {"PCX5 waypoints",
         "U  LAT LON DEG\r\nW  GOOD1  N51.5000000   E000.1000000   01-MAR-05 10:00:00 -9999\r\n"
         "W  FAR    N530.000000   E000.1000000   01-MAR-05 10:00:00 -9999\r\n"
         "W  GOOD2  S51.5000000   W000.1000000   01-MAR-05 10:00:00 -9999\r\n",
         [](const std::string& t) {
             const data::Pcx5Parse p = data::ParsePcx5File(t, false, Wgs84, 0);
             return std::pair{p.Waypoints.size(), p.OffEarth.count};
         },
         2, 1},
        {"PCX5 track",
         "U  LAT LON DEG\r\nT  N51.5000000   E000.1000000   01-MAR-05 10:00:00 0\r\n"
         "T  N51.5000000   E190.0000000   01-MAR-05 10:00:01 0\r\n"
         "T  N51.5000000   E000.2000000   01-MAR-05 10:00:02 0\r\n",
         [](const std::string& t) {
             // The flag is true for a track, and the positions arrive in Points instead of
             // Waypoints. The bad line fails by longitude, E190.
             const data::Pcx5Parse p = data::ParsePcx5File(t, true, Wgs84, 0);
             return std::pair{p.Points.size(), p.OffEarth.count};
         },
         2, 1},
        {"IGC",
         "B0905074707407N00015000WA0000000000\r\nB0905079507407N00015000WA0000000000\r\n"
         "B0905074707407N99915000WA0000000000\r\nB0905084707407N00015000WA0000000000\r\n",
         [](const std::string& t) {
             // The second line has latitude 95 degrees 07.407 minutes, the third longitude 999
             // degrees 15.000 minutes, so both coordinates are checked.
             const data::IgcParse p = data::ParseIgcFile(t);
             return std::pair{p.Points.size(), p.OffEarth.count};
         },
         2, 2},
        {"CompeGPS",
         "G  WGS 84\r\nT  31U 448251 5411932 21-OCT-05 10:11:12 s 100\r\n"
         "T  31U 448251 99999999999 21-OCT-05 10:11:13 s 100\r\n"
         "T  31U 448300 5412000 21-OCT-05 10:11:14 s 100\r\n",
         [](const std::string& t) {
             // The bad line holds a grid position, so it is off the earth by its northing and has
             // no degrees in the text to compare.
             const data::CompeGpsParse p = data::ParseCompeGpsTrack(t, Wgs84, 0);
             return std::pair{p.Points.size(), p.OffEarth.count};
         },
         2, 1},
        {"text exchange",
         "WP,D,A,10,20\r\nWP,D,B,91,20\r\nWP,D,C,10,-180.5\r\nWP,D,D,-10,-20\r\n",
         [](const std::string& t) {
             // B fails by latitude 91 and C by longitude -180.5; D shows that plain negative
             // values are kept.
             const data::TextParse p = data::ParseTextFile(t, false, Wgs84, 0);
             return std::pair{p.Waypoints.size(), p.OffEarth.count};
         },
         2, 2},
        {"MapGen", "# -b\n150 -30\n350 -31\n151 -31\n",
         [](const std::string& t) {
             data::VectorImport in;
             // Longitude comes first in these pairs. Read the other way round, 150 would be a
             // latitude off the earth and no line would be kept.
             data::ParseMapGen(t, Wgs84, in);
             return std::pair{in.Vertices.size(), in.OffEarth.count};
         },
         2, 1},
        {"GDM clipboard", "Plot Trail\r\n1. Lat: N 10 Lon: E 5\r\n2. Lat: S 100 Lon: E 5\r\n3. Lat: N 11 Lon: E 5\r\n",
         [](const std::string& t) {
             std::vector<data::ParsedTrackPoint> points;
             data::OffEarthLines offEarth;
             data::ParseGdmText(t, points, offEarth);
             return std::pair{points.size(), offEarth.count};
         },
         2, 1},
    };
    for (const Case& c : cases) {
        const auto [kept, counted] = c.read(c.text);
        EXPECT_EQ(kept, c.kept) << c.reader;
        EXPECT_EQ(counted, c.counted) << c.reader;
    }
}

TEST(PositionCheck, OneMessageNamesEveryReasonWithItsCount)
{
    platform::ScriptedDialogs dialogs;
    // When the counts add up to zero no message may appear, or a clean read would stop for the
    // user.
    data::ReportSkippedLines("f.txt", {{0, "without a zone"}, {0, data::OffEarthReason}});
    EXPECT_TRUE(dialogs.Texts().empty());
    // The total is the sum of the reasons, 2 + 1 = 3, and takes the plural.
    data::ReportSkippedLines("f.txt", {{2, "without a zone"}, {1, data::OffEarthReason}});
    // A reason with count 0 is left out of the text, and a total of 1 takes the singular.
    data::ReportSkippedLines("g.txt", {{0, "without a zone"}, {1, data::OffEarthReason}});
    ASSERT_EQ(dialogs.Texts().size(), 2u);
    EXPECT_EQ(dialogs.Texts()[0], "3 lines were skipped in f.txt: 2 without a zone, 1 with a position beyond 90 "
                                  "degrees latitude or 180 longitude");
    EXPECT_EQ(dialogs.Texts()[1], "1 line was skipped in g.txt: 1 with a position beyond 90 degrees latitude or 180 "
                                  "longitude");
}

}  // namespace
