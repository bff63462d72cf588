// WP+ text files: the position formats worked by hand, the defaults of short lines, and
// waypoints and tracks written and read back.
#include "data/wp_text_file.h"

#include "core/globals.h"
#include "data/object_tables.h"
#include "data/track_store.h"
#include "geodesy/datums.h"
#include "tests/support/object_store_fixture.h"
#include "tests/support/user_locales.h"

#include <gtest/gtest.h>

namespace {

// Checks the WP+ text format in three layers: the packed degree texts, single lines parsed and
// formatted, and whole files written and imported through the dialogs. The line tests pass the
// current time in as a fixed number, so a fallback to "now" can be compared exactly. The file
// tests go through the global waypoint and track tables, so they remove the original data or rely
// on the import to replace it before they look at what came back.
TEST(WpTextPositions, DegreesMinutesAndSeconds)
{
    // The digits after the point are minutes with two decimals: 33.3045 is 33 degrees 30.45
    // minutes, and 30.45 / 60 gives 0.5075.
    EXPECT_NEAR(data::ParseDegMinText("-33.3045"), -33.5075, 1e-12);
    EXPECT_NEAR(data::ParseDegMinText("151.1230"), 151.205, 1e-12);
    // Here two digits of minutes are followed by seconds and their decimals, so 304530 means 30
    // minutes 45.30 seconds. The sign applies to the whole sum.
    EXPECT_NEAR(data::ParseDegMinSecText("-33.304530"), -(33 + 30 / 60.0 + 45.3 / 3600), 1e-12);
    EXPECT_NEAR(data::ParseDegMinSecText("10.3000"), 10.5, 1e-12);
}

TEST(WpTextLines, WaypointDefaultsAndKeywords)
{
    const double now = 45000.25;
    data::WpTextWaypoint w;
    // A line that stops after the longitude gets a fixed date, not now, and -1 as its display.
    ASSERT_TRUE(data::ParseWpTextWaypoint("WP,DM,CAMP,-33.3045,151.1230", now, w));
    EXPECT_EQ(w.Name, "CAMP");
    EXPECT_NEAR(w.Lat, -33.5075, 1e-12);
    EXPECT_NEAR(w.Lon, 151.205, 1e-12);
    EXPECT_DOUBLE_EQ(w.Date, 35431.5);  // 01/01/1997 12:00:00
    EXPECT_EQ(w.Symbol, 0);
    EXPECT_EQ(w.Display, -1);
    // The keyword is accepted in lower case. The struct is reused, so the empty name also shows
    // that CAMP was overwritten; the letters C and S read as symbol 2 and display 1.
    ASSERT_TRUE(data::ParseWpTextWaypoint("wp,D,,10.5,20.25,13/45/2001,25:00:00,note,C,S", now, w));
    EXPECT_EQ(w.Name, "");
    EXPECT_DOUBLE_EQ(w.Date, now);  // impossible date and time: now
    EXPECT_EQ(w.Symbol, 2);
    EXPECT_EQ(w.Display, 1);
    // Parts beyond the int range are no date or time either, not the remainder past 2^32
    // (4294967297 is 2^32 + 1, 4294967308 is 2^32 + 12).
    ASSERT_TRUE(data::ParseWpTextWaypoint("WP,D,A,10.5,20.25,4294967297/01/2000,4294967308:00:00", now, w));
    EXPECT_DOUBLE_EQ(w.Date, now);
    EXPECT_FALSE(data::ParseWpTextWaypoint(data::kWpTextHeader, now, w));
    data::WpTextTrackPoint p;
    // Date and time fields that are present but empty give now.
    ASSERT_TRUE(data::ParseWpTextTrackPoint("TRACKPOINT,D,1.5,2.5,,,1", now, p));
    EXPECT_DOUBLE_EQ(p.Date, now);
    EXPECT_EQ(p.NewSegment, 1);
}

// The coordinates are comma-separated fields: with the user's decimal comma they would
// split, and the line would read back as a position beyond 90 degrees.
TEST(WpTextLines, CoordinatesKeepThePointUnderEveryLocale)
{
    testsupport::UnderEachUserLocale([] {
        const double now = 45000.25;
        data::WayPoints w = data::ClearedWaypoint();
        w.Name = "A";
        // The position comes from the two arguments; w carries only the name. Each coordinate
        // fills 13 columns with eight decimals.
        const std::string line = data::FormatWpTextWaypoint(w, 45.235, -29.48);
        EXPECT_NE(line.find(",  45.23500000, -29.48000000,"), std::string::npos) << line;
        data::WpTextWaypoint back;
        ASSERT_TRUE(data::ParseWpTextWaypoint(line, now, back)) << line;
        EXPECT_DOUBLE_EQ(back.Lat, 45.235);
        EXPECT_DOUBLE_EQ(back.Lon, -29.48);

        const data::TTrackPointRec p;
        const std::string point = data::FormatWpTextTrackPoint(p, -0.5, 179.125, true);
        EXPECT_NE(point.find(",  -0.50000000, 179.12500000,"), std::string::npos) << point;
        data::WpTextTrackPoint backPoint;
        ASSERT_TRUE(data::ParseWpTextTrackPoint(point, now, backPoint)) << point;
        EXPECT_DOUBLE_EQ(backPoint.Lat, -0.5);
        EXPECT_DOUBLE_EQ(backPoint.Lon, 179.125);
    });
}

class WpTextFileTest : public testsupport::ObjectStoreTest {
protected:
    // The dialogs are installed after the base set-up, so file and message prompts take the queued
    // answers. With WGS 84 as the working datum the coordinates in the text can be compared
    // directly with the table.
    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        platform::InstallDialogs(&dialogs);
        core::TheMapSession().SourceDatumIndex = geodesy::FindDatumIndex("WGS 84");
        data::ClearAllTracks(false);
    }
    // Undoes SetUp in reverse: the global track store is emptied and the pointer to this fixture's
    // dialogs is withdrawn before the base is torn down.
    void TearDown() override
    {
        data::ClearAllTracks(false);
        platform::InstallDialogs(nullptr);
        ObjectStoreTest::TearDown();
    }
    void Answer(const std::string& path) { dialogs.fileAnswers.push_back({true, {path}, 1}); }
};

TEST_F(WpTextFileTest, WaypointsRoundTrip)
{
    data::WayPoints& w = data::WaypointTable[3];
    w.Name = " Camp ";
    w.Lat = -33.12345678;
    w.Lon = 151.87654321;
    // 36962 is 12 March 2001, and the fraction is 14:05:09 in seconds of a day; the file shows it
    // month first.
    const double date = 36962.0 + (14 * 3600 + 5 * 60 + 9) / 86400.0;
    w.Date = date;
    w.Description = "near, river";
    w.Symbol = 5;
    w.GarminDisplayFormat = 2;
    const std::string path = TempPath("wp");
    Answer(path);
    data::WriteWaypointTextFile(true);
    const std::string text = ReadFile(path + ".txt");
    // The name without an extension got ".txt". The leading blank of " Camp " is dropped, and the
    // comma in the description becomes a blank, since it would otherwise split the field.
    EXPECT_EQ(text, std::string(data::kWpTextHeader) + "\r\n" +
                        "WP,D,Camp , -33.12345678, 151.87654321,03/12/2001,14:05:09,near  river,F,C\r\n");

    // Slot 3 is emptied so that the values can only come from the file; the import then uses slot
    // 1.
    data::WaypointTable[3] = data::ClearedWaypoint();
    dialogs.messageAnswers.push_back(platform::ModalResult::Ok);
    Answer(path + ".txt");
    data::ImportWaypointTextFile();
    const data::WayPoints& r = data::WaypointTable[1];
    EXPECT_EQ(r.Name, "Camp");
    EXPECT_DOUBLE_EQ(r.Lat, -33.12345678);
    EXPECT_DOUBLE_EQ(r.Lon, 151.87654321);
    EXPECT_NEAR(r.Date, date, 1e-8);
    EXPECT_EQ(r.Description, "near  river");
    EXPECT_EQ(r.Symbol, 5);
    EXPECT_EQ(r.GarminDisplayFormat, 2);
    EXPECT_EQ(hooks.status[0], "Waypoints Loaded");
}

TEST_F(WpTextFileTest, TrackRoundTripStartsASegment)
{
    data::AddTrackPoint(1, 0, 40000.5, 100, 10.5, 45.25);
    data::AddTrackPoint(1, 0, 40000.6, 100, 10.6, 45.35);
    data::TrackTable[1].PointCount = 2;
    const std::string path = TempPath("track.txt");
    Answer(path);
    data::WriteTrackTextFile(true);
    dialogs.messageAnswers.push_back(platform::ModalResult::Yes);
    Answer(path);
    data::ImportTrackTextFile();
    ASSERT_EQ(data::TrackTable[1].PointCount, 2);
    // Both points were added with 0, but the first imported point has to open a segment.
    EXPECT_EQ(data::TrackTable[1].Head->NewSegment, 1);
    EXPECT_DOUBLE_EQ(data::TrackTable[1].Tail->Lat, 45.35);
    EXPECT_NEAR(data::TrackTable[1].Tail->Date, 40000.6, 1e-5);
    // The altitude of 100 does not survive the text file, so the point comes back with the unset
    // value.
    EXPECT_EQ(data::TrackTable[1].Head->Altitude, -777.0f);

    data::ClearTrack(1, false);
    data::TrackTable[1].PointCount = 0;
    // With no points the writer reports that and needs no file name; none is queued.
    data::WriteTrackTextFile(true);
    EXPECT_EQ(dialogs.Texts().back(), "There is no Track loaded");
}

}  // namespace
