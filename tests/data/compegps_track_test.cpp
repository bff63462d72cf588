// CompeGPS track files: the datum preselection, the T line's words with PROJ's UTM as the
// reference for positions, segments and altitudes, and the command's datum question.
#include "data/compegps_track.h"

#include "core/globals.h"
#include "data/track_dates.h"
#include "data/track_store.h"
#include "geodesy/datums.h"
#include "tests/support/object_store_fixture.h"

namespace {

using data::TrackTable;
using testsupport::ObjectStoreTest;

TEST(CompeGpsDatum, Preselection)
{
    // The "G" text is matched to a datum name: "European 1950" gets its regional form, "European
    // 1979" stays as it is, and a text naming both ED50 and WGS84 gives "WGS 84".
    EXPECT_EQ(data::CompeGpsPreselectedDatum("WGS 84"), "WGS 84");
    EXPECT_EQ(data::CompeGpsPreselectedDatum("European 1950"), "European 1950 (Spain and Portugal)");
    EXPECT_EQ(data::CompeGpsPreselectedDatum("European 1979"), "European 1979");
    EXPECT_EQ(data::CompeGpsPreselectedDatum("ED50 / WGS84"), "WGS 84");
    EXPECT_EQ(data::CompeGpsDatumText("G  European 1950\r\nP x\r\n"), "European 1950");
}

// Four T lines, of which three become points: the zone "A1" cannot be read, while the unreadable
// hour "xx" costs its line only the date.
const char* const kFile =
    "G  WGS 84\r\n"
    "U  1\r\n"
    "P  Sierra  crossing \r\n"
    // 31U 448251 5411932 is 48.8581938 N 2.2944892 E (PROJ cs2cs).
    "T  31U 448251 5411932 21-OCT-05 10:11:12 s 100\r\n"
    "T  31U 448300 5412000 21-Oct-05 10:11:13 N\r\n"
    "T  A1 448300 5412000 21-OCT-05 10:11:14 s 5\r\n"
    "T  31U 448400 5412100 21-OCT-2005 xx:11:15 s -777\r\n";

TEST(CompeGpsParse, WordsOfTheTrackLines)
{
    // Passed in rather than read from the clock, so the date a point falls back to can be compared
    // exactly.
    const double now = 45000.5;
    const data::CompeGpsParse p = data::ParseCompeGpsTrack(kFile, geodesy::Wgs84DatumIndex, now);
    EXPECT_EQ(p.Name, "Sierra  crossing");
    EXPECT_EQ(p.BadLines, 1);
    ASSERT_EQ(p.Points.size(), 3u);
    EXPECT_NEAR(p.Points[0].Lat, 48.8581938, 1e-5);
    EXPECT_NEAR(p.Points[0].Lon, 2.2944892, 1e-5);
    // The file's altitudes are metres and the point's are feet: 100 / 0.3048 = 328.084.
    EXPECT_NEAR(p.Points[0].Altitude, 328.084f, 1e-3);
    // The first point starts a segment although its line says "s"; the second does so through its
    // "N".
    EXPECT_EQ(p.Points[0].NewSegment, 1);
    double date = 0;
    ASSERT_TRUE(data::EncodeDayNumber(2005, 10, 21, 10, 11, 12, date));
    EXPECT_DOUBLE_EQ(p.Points[0].Date, date);
    ASSERT_TRUE(data::EncodeDayNumber(2005, 1, 21, 10, 11, 13, date));
    EXPECT_DOUBLE_EQ(p.Points[1].Date, date);  // "Oct" is no month in upper case
    EXPECT_EQ(p.Points[1].NewSegment, 1);
    // A line that ends before its altitude gives -777, the value for none.
    EXPECT_EQ(p.Points[1].Altitude, -777.0f);
    EXPECT_EQ(p.Points[2].NewSegment, 0);
    EXPECT_DOUBLE_EQ(p.Points[2].Date, now);
    // The -777 in the file is kept as the mark for no altitude; converted as metres it would be
    // about -2549 feet.
    EXPECT_EQ(p.Points[2].Altitude, -777.0f);
}

class CompeGpsTrackTest : public ObjectStoreTest {
protected:
    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        core::TheMapSession().SourceDatumIndex = geodesy::Wgs84DatumIndex;
        data::ClearAllTracks(false);
        data::AddTrackPoint(1, 1, 40000, -777, 1, 1);
        // Slot 1 starts with one point, so a read that changed nothing (1) differs from one that
        // replaced the track (3).
        ++TrackTable[1].PointCount;
    }
    void TearDown() override
    {
        // The track table is global, so the points are cleared before the next test can see them.
        data::ClearAllTracks(false);
        ObjectStoreTest::TearDown();
    }
};

TEST_F(CompeGpsTrackTest, DatumQuestionThenTheSlotIsReplaced)
{
    const std::string path = TempPath("walk.trk");
    WriteFile(path, kFile);
    struct Asked {
        std::string caption, fileText, preselected;
    };
    std::vector<Asked> asked;
    bool answer = false;
    // The datum arrives preselected and is left alone, so answering true accepts it; answer is
    // captured by reference and can be switched between the reads.
    data::SetCompeGpsDatumQuestion([&](const std::string& caption, const std::string& fileText, std::string& datum) {
        asked.push_back({caption, fileText, datum});
        return answer;
    });
    dialogs.AcceptFile(path);  // the datum question is cancelled: nothing changes
    EXPECT_FALSE(data::ReadCompeGpsTrackFile(1));
    EXPECT_EQ(TrackTable[1].PointCount, 1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].caption, "Select the Datum of the points in the File");
    EXPECT_EQ(asked[0].fileText, "WGS 84");
    EXPECT_EQ(asked[0].preselected, "WGS 84");
    answer = true;
    dialogs.AcceptFile(path);
    ASSERT_TRUE(data::ReadCompeGpsTrackFile(1));
    // Three, not four: the old point is gone and the "A1" line added none.
    EXPECT_EQ(TrackTable[1].PointCount, 3);
    EXPECT_EQ(TrackTable[1].TrackName, "Sierra  crossing");
    EXPECT_NE(dialogs.Texts().back().find("walk.trk"), std::string::npos);  // the skipped line
}

}  // namespace
