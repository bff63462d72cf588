// GDM clipboard text: the bytes written for a track, the coordinate forms read back, the
// reading rules at the text's ends, and the 1384-point limit.
#include "data/gdm_text.h"

#include "core/globals.h"
#include "data/track_store.h"
#include "geodesy/datums.h"
#include "tests/support/object_store_fixture.h"

namespace {

using data::TrackTable;
using testsupport::ObjectStoreTest;

TEST(GdmText, WrittenLineAndItsReading)
{
    data::ParsedTrackPoint p;
    // The fraction of a degree becomes minutes with three decimals: 0.508333 * 60 = 30.49998 is
    // written 30.500, and 0.120833 * 60 = 7.24998 is written 07.250. The sign turns into the
    // letter W.
    p.Lat = 51.508333, p.Lon = -0.120833;
    const std::string text = data::FormatGdmText({p});
    // The literals are split after \xB0 because the digits that follow would otherwise be read as
    // part of the escape. The closing zero byte belongs to the text and is added separately, since
    // a string built from a literal stops at the first zero.
    EXPECT_EQ(text, std::string("Plot Trail #\r\n1.  \tLat: N 51\xB0" "30.500'  \tLon: W 0\xB0" "07.250'\r\n") + '\0');
    std::vector<data::ParsedTrackPoint> back;
    data::OffEarthLines offEarth;
    ASSERT_TRUE(data::ParseGdmText(text, back, offEarth));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_NEAR(back[0].Lat, 51.508333, 1e-5);
    EXPECT_NEAR(back[0].Lon, -0.120833, 1e-5);
}

TEST(GdmText, CoordinateForms)
{
    // Degrees, minutes and seconds: 33 + 52/60 + 10.5/3600 = 33.869583, negative for S.
    EXPECT_NEAR(data::ParseGdmCoordinate("S 33\xB0" "52'10.5\""), -33.869583, 1e-6);
    EXPECT_DOUBLE_EQ(data::ParseGdmCoordinate("N 51.5"), 51.5);
    EXPECT_DOUBLE_EQ(data::ParseGdmCoordinate("\tW\t2\xB0" "30'"), -2.5);
}

TEST(GdmText, LinesBetweenTheTitleAndTheFirstEmptyLine)
{
    const std::string text = "header\r\nPlot Trail 3\r\n1. Lat: N 10.5 Lon: E 20.25\r\nnot a point\r\n"
                             "2. Lat: N 95 Lon: E 1\r\n3. Lat: S 1 Lon: W 2\r\n4. Lat: S 1 Lon: W 181\r\n\r\n"
                             "5. Lat: N 5 Lon: E 5\r\n";
    std::vector<data::ParsedTrackPoint> points;
    data::OffEarthLines offEarth;
    ASSERT_TRUE(data::ParseGdmText(text, points, offEarth));
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(offEarth.count, 2);
    EXPECT_DOUBLE_EQ(points[1].Lat, -1.0);
    EXPECT_DOUBLE_EQ(points[1].Lon, -2.0);
    // The title alone makes the result true, even with no point read. The vector still held two
    // points, so finding it empty also shows that the parser clears it.
    ASSERT_TRUE(data::ParseGdmText("Plot Trail\r\n1. Lat: N 1 Lon: E 1", points, offEarth));
    EXPECT_TRUE(points.empty());  // a last line without CR is not read
    EXPECT_FALSE(data::ParseGdmText("1. Lat: N 1 Lon: E 1\r\n", points, offEarth));
}

class GdmTrackTest : public ObjectStoreTest {
protected:
    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        core::TheMapSession().SourceDatumIndex = core::TheMapSession().GpsDatumIndex = geodesy::Wgs84DatumIndex;
        data::ClearAllTracks(false);
    }
    void TearDown() override
    {
        data::ClearAllTracks(false);
        ObjectStoreTest::TearDown();
    }
};

TEST_F(GdmTrackTest, SendsAtMost1384PointsAndReadsThemBack)
{
    // One point more than the limit. Each latitude is 0.001 above the last, so a position tells
    // which point it belongs to.
    for (int i = 0; i < 1385; ++i) {
        data::AddTrackPoint(1, i == 0, 40000, -777, 0.001 * i, 45 + 0.001 * i);
        // The fixture keeps the count itself, next to the list that AddTrackPoint extends.
        ++TrackTable[1].PointCount;
    }
    const std::string text = data::CopyTrackToGdmClipboard();
    EXPECT_NE(dialogs.Texts().back().find("more than 1384"), std::string::npos);
    EXPECT_NE(text.find("\r\n1384."), std::string::npos);
    EXPECT_EQ(text.find("\r\n1385."), std::string::npos);
    EXPECT_EQ(hooks.status[0], "Track Sent (1384) Points");

    // No must leave all 1385 points in place. Only the Yes below lets the 1384 points of the text
    // replace them.
    dialogs.messageAnswers.push_back(platform::ModalResult::No);
    EXPECT_FALSE(data::ReadGdmTrackFromClipboard(text));
    EXPECT_EQ(TrackTable[1].PointCount, 1385);
    dialogs.messageAnswers.push_back(platform::ModalResult::Yes);
    ASSERT_TRUE(data::ReadGdmTrackFromClipboard(text));
    EXPECT_EQ(TrackTable[1].PointCount, 1384);
    // The last point sent has index 1383, hence 45 + 1.383: it is the end of the track that is cut
    // off, not the start.
    EXPECT_NEAR(TrackTable[1].Tail->Lat, 45 + 1.383, 1e-5);
    EXPECT_FALSE(TrackTable[1].TrackSaved);
    EXPECT_EQ(hooks.status[0], "Track Received (1384) Points");

    // Even with Yes, a text without the title must leave the loaded track as it is.
    dialogs.messageAnswers.push_back(platform::ModalResult::Yes);
    EXPECT_FALSE(data::ReadGdmTrackFromClipboard("nothing here"));
    EXPECT_EQ(TrackTable[1].PointCount, 1384);  // nothing lost
}

}  // namespace
