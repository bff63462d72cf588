// The live overlays drawn on offscreen images: the pointer solid and ANDed with the map,
// the ring of an unknown course, range-ring radii from metres per pixel, the dotted
// projected line, the navigation line hidden while the replay window shows, the start
// mark and the placement of leg labels.
#include "navigation/ui/navigation_overlays.h"

#include "data/object_stores.h"
#include "app/program_state.h"
#include "core/globals.h"
#include "data/map_file.h"
#include "data/object_tables.h"
#include "gps/nmea_input.h"
#include "navigation/moving_map.h"
#include "navigation/navigation.h"
#include "tests/support/lat_lon_map.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

class NavigationOverlays : public ::testing::Test {
protected:
    void SetUp() override
    {
        app::ResetAllState();
        gps::FixStateOf().Lat = 0.5;
        gps::FixStateOf().Lon = 0.5;
        navigation::TMovingMapState& s = navigation::MovingMapStateOf();
        s.MapX = s.MapY = 50;
        s.PointerBitmap = true;
        s.PointerSize = 20;
        // A square pointer 16 pixels wide round the centre of its bitmap.
        const navigation::TPoint corners[] = {{2, 2}, {18, 2}, {18, 18}, {2, 18}};
        for (std::size_t i = 0; i < s.PointerPolygon.size(); ++i)
            s.PointerPolygon[i] = corners[std::min<std::size_t>(i, 3)];
        s.ProjectedLineEnd = {50, 50};
        core::TheSettings().PointerColor = 0x0000FF;  // red
        core::TheMapSession().ProjectTrackLine = false;
        // One degree is 100 pixels; pixel = (lon * 100, (1 - lat) * 100).
        ASSERT_TRUE(testsupport::LoadDegreeGridMap(100, 1, 0, 10, 10));
        links.ReplayWindowVisible = [this] { return replayShowing; };
    }
    static QImage Canvas(QColor fill)
    {
        QImage image(100, 100, QImage::Format_RGB32);
        image.fill(fill);
        return image;
    }
    void DrawPosition(QImage& image, double zoom = 100)
    {
        QPainter p(&image);
        navigation::DrawMovingMapPosition(p, 0, 0, zoom);
    }

    void TearDown() override { app::ResetAllState(); }

    navigation::OverlayLinks links;
    bool replayShowing = false;
};

TEST_F(NavigationOverlays, PointerSolidOrAndedWithTheMap)
{
    const struct {
        bool solid;
        QColor map, expected;
    } cases[] = {
        {false, Qt::white, Qt::red},    // the pointer's colour where the map is white
        {false, Qt::black, Qt::black},  // a dark map stays dark
        {true, Qt::black, Qt::red},
    };
    for (const auto& c : cases) {
        core::TheSettings().PointerSolidColor = c.solid;
        QImage image = Canvas(c.map);
        DrawPosition(image);
        EXPECT_EQ(image.pixelColor(50, 50), c.expected) << c.solid << " " << c.map.name().toStdString();
        EXPECT_EQ(image.pixelColor(5, 5), c.map);
    }
}

TEST_F(NavigationOverlays, RingWhenTheCourseIsUnknownAndRangeRingRadii)
{
    navigation::MovingMapStateOf().PointerPolygon[0].x = 777;
    core::TheSettings().PointerSolidColor = true;
    QImage image = Canvas(Qt::white);
    DrawPosition(image);
    EXPECT_EQ(image.pixelColor(61, 50), QColor(Qt::red));    // radius 11, pen 6
    EXPECT_EQ(image.pixelColor(50, 50), QColor(Qt::white));  // hollow

    navigation::MovingMapStateOf().PointerPolygon.fill({10, 10});  // a pointer of one dot
    core::TheSettings().RangeRings = {true, 2, 0xFF0000, 1, 100.0};               // blue, 100 m apart
    data::MapFile().MapMetresPerPixelX = 5;                                  // 20 pixels at 100 %
    for (const double zoom : {100.0, 50.0}) {
        QImage rings = Canvas(Qt::white);
        DrawPosition(rings, zoom);
        const int r = static_cast<int>(20 * zoom / 100);
        EXPECT_EQ(rings.pixelColor(50, 50 - r), QColor(Qt::blue)) << zoom;
        EXPECT_EQ(rings.pixelColor(50, 50 - 2 * r), QColor(Qt::blue)) << zoom;
        EXPECT_EQ(rings.pixelColor(50, 50 - r - r / 2), QColor(Qt::white)) << zoom;
    }
}

TEST_F(NavigationOverlays, ProjectedLineIsDotted)
{
    core::TheMapSession().ProjectTrackLine = true;
    core::TheMapSession().ProjectTrackLineColor = 0x0000FF;
    core::TheMapSession().ProjectTrackLineWidth = 1;
    navigation::MovingMapStateOf().ProjectedLineEnd = {99, 50};
    QImage image = Canvas(Qt::black);
    DrawPosition(image);
    int red = 0, white = 0;
    for (int x = 70; x < 99; ++x) {
        const QColor c = image.pixelColor(x, 50);
        red += c == QColor(Qt::red);
        white += c == QColor(Qt::white);  // the gaps show the white brush
    }
    EXPECT_GT(red, 5);
    EXPECT_GT(white, 5);
}

TEST_F(NavigationOverlays, NavigationLineAndStartMark)
{
    data::WaypointTable[3].Lat = 0.5;
    data::WaypointTable[3].Lon = 0.9;
    navigation::StartWaypointNavigation(3);
    navigation::SetStartPoints(0.5, 0.2);  // origin, 70 pixels from the target
    core::TheSettings().ShowLegDetails = false;
    for (const bool replay : {false, true}) {
        replayShowing = replay;
        QImage image = Canvas(Qt::white);
        QPainter p(&image);
        navigation::DrawNavigationLine(p, links, 0, 0);
        navigation::DrawNavigationStartMark(p, 0, 0, 100);
        p.end();
        EXPECT_EQ(image.pixelColor(70, 50) == QColor(Qt::magenta), !replay);
        EXPECT_EQ(image.pixelColor(20, 45), QColor(Qt::blue));  // the cross
        EXPECT_EQ(image.pixelColor(30, 50), QColor(Qt::blue));  // the circle, radius 10
    }
}

TEST(LegLabels, PlacementByDirection)
{
    navigation::LegLabelPlace place;
    // Straight down the screen: 90 degrees, turned to read along the leg, centred.
    ASSERT_TRUE(navigation::PlaceLegLabel(100, 100, 100, 200, 40, place));
    EXPECT_EQ(place.angle, 270);
    EXPECT_EQ(place.x, 95);
    EXPECT_EQ(place.y, 135);
    ASSERT_TRUE(navigation::PlaceLegLabel(100, 100, 200, 100, 40, place));
    EXPECT_EQ(place.angle, 360);
    EXPECT_EQ(place.x, 125);
    EXPECT_EQ(place.y, 105);
    // Up and to the right at 45 degrees.
    ASSERT_TRUE(navigation::PlaceLegLabel(100, 200, 200, 100, 40, place));
    EXPECT_DOUBLE_EQ(place.angle, 45);
}

}  // namespace
