// The track point list's rows (sections, legs against PROJ's geod -I on the sphere of radius
// 6366707.0195 m, equal times, missing dates and altitudes), the summary of selected points,
// rows after deletions made elsewhere, and the selected points saved as a track file.
#include "windows/track_point_list.h"

#include "core/globals.h"
#include "data/track_file.h"
#include "data/track_store.h"
#include "tests/support/object_store_fixture.h"

#include <gtest/gtest.h>

namespace windows {
namespace {

// Builds one track of five points in two sections and checks how it reads as list rows, as a
// summary text and as a saved file. FillTrackListRows takes the points from the track store and
// works out sections and legs; the text functions then turn a row into cells by the units set at
// the moment of the call, so a test can change units after filling the rows. Summary and saving
// take the point pointers held by the rows, so the track must outlive them.
constexpr double kNoon = 45000.5;  // 15 March 2023 12:00
// Dates count in days, so a minute is 1/1440 of one; the second point's 45000.5 + 0.0006944 shows
// up as 45000.5006944 in the saved file.
constexpr double kMinute = 1.0 / 1440;

class TrackPointListTest : public testsupport::ObjectStoreTest {
protected:
    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        data::InitTrackLists();
        // The expected legs were worked out on a sphere; with another earth model the metres and
        // headings would differ.
        core::TheMapSession().SphericalDistances = true;
        core::TheSettings().DistanceUnit = "Kilometers";
        core::TheSettings().SpeedUnit = "KPH";
        core::TheSettings().AltitudeUnit = "Feet";
        core::TheMapSession().LatLonFormat = "d";
        core::TheProgramFiles().TimeZoneOffset = 0;
        // Two sections; geod -I: 1 -> 2 52.111464 deg 1809.708 m, 2 -> 3 0 deg 1111.200 m,
        // 4 -> 5 89.992336 deg 1427.640 m.
        Add(0, 50.00, 10.00, kNoon, 120);
        // An altitude of -777 stands for none: its cell stays blank, the summary passes over it
        // and the file keeps the number.
        Add(0, 50.01, 10.02, kNoon + kMinute, -777);
        Add(0, 50.02, 10.02, kNoon + kMinute, 130);  // no time passed: no speed
        Add(1, 50.03, 10.03, kNoon + 10 * kMinute, -777);
        Add(0, 50.03, 10.05, kNoon + 11 * kMinute, 90);
    }
    void TearDown() override
    {
        data::ClearAllTracks(false);
        ObjectStoreTest::TearDown();
    }
    // Appends to track 2 and counts the point by hand. The count decides the flag of the next
    // call: at 0 the point starts a segment whatever the argument says, so the first Add(0, ...)
    // still opens section 1.
    static void Add(int segment, double lat, double lon, double date, float altitude)
    {
        data::AddTrackPoint(2, data::TrackTable[2].PointCount == 0 ? 1 : segment, date, altitude, lon, lat);
        ++data::TrackTable[2].PointCount;
    }
};

TEST_F(TrackPointListTest, RowsCarrySectionsAndLegsWithinEachSection)
{
    const auto rows = FillTrackListRows(2, {});
    // The loop below indexes expected by row number, so a different count has to stop the test
    // here.
    ASSERT_EQ(rows.size(), 5u);
    struct Expected {
        int section;
        const char* dist;
        const char* speed;
        const char* hdg;
        const char* alt;
    };
    // The first point of a section has no leg. Point 3 has a distance and a heading but no speed,
    // as no time passed; the last leg gives 1.42764 km x 60 = 85.66, shown as 85.7.
    const Expected expected[] = {{1, "", "", "", "120"},
                                 {1, "1809.7", "108.6", "52.1", ""},  // 1.809708 km in a minute
                                 {1, "1111.2", "", "0.0", "130"},
                                 {2, "", "", "", ""},
                                 {2, "1427.6", "85.7", "90.0", "90"}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].Section, expected[i].section);
        EXPECT_EQ(LegDistanceText(rows[i]), expected[i].dist);
        EXPECT_EQ(LegSpeedText(rows[i]), expected[i].speed);
        EXPECT_EQ(LegHeadingText(rows[i]), expected[i].hdg);
        EXPECT_EQ(AltitudeText(rows[i].Altitude), expected[i].alt);
    }
    std::string lat, lon;
    PositionCells(rows[1].Lat, rows[1].Lon, {}, lat, lon);
    EXPECT_EQ(lat, "50.010000");
    EXPECT_EQ(lon, "10.020000");

    // Feet and miles an hour.
    core::TheSettings().DistanceUnit = "Miles";
    // The rows are not filled again: 108.58 km/h / 1.609344 = 67.47 gives 67.5, and 120 ft x
    // 0.3048 = 36.58 gives 37.
    core::TheSettings().SpeedUnit = "MPH";
    core::TheSettings().AltitudeUnit = "Meters";
    EXPECT_EQ(LegDistanceText(rows[1]), "5937.4");  // 1809.708 m x 3.280839895
    EXPECT_EQ(LegSpeedText(rows[1]), "67.5");
    EXPECT_EQ(AltitudeText(rows[0].Altitude), "37");
    EXPECT_EQ(DistanceCaption(), "Dist(ft)");
    EXPECT_EQ(SpeedCaption(), "MPH");
    EXPECT_EQ(AltitudeCaption(), "Alt(m)");
}

// The settings hold the units as the language's lists show them: the read-outs are the
// same as with the built-in names.
TEST_F(TrackPointListTest, UnitsInTheLanguagesTextsReadTheSame)
{
    // Plays the translated texts for three unit names and hands other strings back unchanged.
    core::SetResourceStringHook([](const std::string& english) {
        if (english == "Kilometers") return std::string("Kilometros");
        if (english == "MPH") return std::string("MPH ingl");
        if (english == "Meters") return std::string("Metros");
        return english;
    });
    const auto rows = FillTrackListRows(2, {});
    ASSERT_EQ(rows.size(), 5u);
    core::TheSettings().DistanceUnit = "Kilometros";
    core::TheSettings().SpeedUnit = "MPH ingl";
    core::TheSettings().AltitudeUnit = "Metros";
    EXPECT_EQ(DistanceCaption(), "Dist(m)");
    EXPECT_EQ(LegDistanceText(rows[1]), "1809.7");
    EXPECT_EQ(LegSpeedText(rows[1]), "67.5");
    EXPECT_EQ(AltitudeText(rows[0].Altitude), "37");
    core::SetResourceStringHook(nullptr);
}

TEST_F(TrackPointListTest, SummaryOfSelectedPoints)
{
    const auto rows = FillTrackListRows(2, {});
    // One point makes no leg: distance and time are zero, and the speeds read No Time because
    // there is nothing to divide by.
    const std::string single = TrackPointsSummary({rows[0].Point.Get()});
    EXPECT_NE(single.find("From : 15-Mar-23 12:00:00\r\n"), std::string::npos);
    EXPECT_NE(single.find("Time taken : 0:00:00\r\n"), std::string::npos);
    EXPECT_NE(single.find("Total Distance : 0.000 Km\r\n"), std::string::npos);
    EXPECT_NE(single.find("Minimum Speed : No Time\r\n"), std::string::npos);
    EXPECT_NE(single.find("Average Speed : No Time\r\n"), std::string::npos);
    EXPECT_NE(single.find("Maximum Altitude : 120 ft\r\n"), std::string::npos);

    // The average is the whole distance over the whole time, so here it exceeds the maximum: the
    // 1111.2 m leg adds distance but no time, and has no speed of its own.
    const std::string three = TrackPointsSummary({rows[0].Point.Get(), rows[1].Point.Get(), rows[2].Point.Get()});
    EXPECT_NE(three.find("Total Distance : 2.921 Km\r\n"), std::string::npos);  // 1809.708 + 1111.2 m
    EXPECT_NE(three.find("Maximum Speed : 108.582 KPH\r\n"), std::string::npos);
    EXPECT_NE(three.find("Average Speed : 175.254 KPH\r\n"), std::string::npos);  // 2.920908 km in a minute
    EXPECT_NE(three.find("Minimum Altitude : 120 ft\r\n"), std::string::npos);
}

TEST_F(TrackPointListTest, SelectedPointsAreSavedAsAVersionTwoFileThatReadsBack)
{
    data::TrackTable[2].TrackName = "HILL";
    data::TrackTable[2].TrackColor = 255;
    const auto rows = FillTrackListRows(2, {});
    const std::string path = TempPath("part.plt");
    dialogs.AcceptFile(path);
    // Row 1 was stored without a segment start but is written with 1, being first in the file. Row
    // 4 keeps 0: the point that opened its section is left out, so it joins the segment before it.
    ASSERT_TRUE(data::WriteTrackPointsFile(2, {rows[1].Point.Get(), rows[2].Point.Get(), rows[4].Point.Get()}));
    // Written from the layout: header, datum, two fixed lines, attributes, count, points
    // with the first one starting a segment.
    const std::string expected =
        "Trovimapper Track Point File Version 2.0\r\nWGS 84\r\nAltitude is in Feet\r\nReserved 3\r\n"
        "0,2,255,HILL                               ,0,0,2,8421376\r\n3\r\n"
        "  50.010000,  10.020000,1,   -777,45000.5006944, 15-Mar-23, 12:01:00\r\n"
        "  50.020000,  10.020000,0,    130,45000.5006944, 15-Mar-23, 12:01:00\r\n"
        "  50.030000,  10.050000,0,     90,45000.5076389, 15-Mar-23, 12:11:00\r\n";
    EXPECT_EQ(ReadFile(path), expected);
    // Reading into slot 5 shows that the values come from the file and not from track 2.
    ASSERT_TRUE(data::ReadTrackFile(5, path, false));
    EXPECT_EQ(data::TrackTable[5].PointCount, 3);
    EXPECT_EQ(data::TrackTable[5].TrackName, "HILL");
    EXPECT_EQ(data::TrackTable[5].Head->NewSegment, 1);
    EXPECT_DOUBLE_EQ(data::TrackTable[5].Tail->Lon, 10.05);
}

}  // namespace
}  // namespace windows
