// The simulated receiver screens rendered offscreen: the initial range of each make, the
// beep at the ends of the zoom table, waypoint labels by "Waypoint Show Format", events
// drawn in black, and the dispatch on the configured make.
#include "gps/ui/sim_gps_windows.h"

#include "core/globals.h"
#include "data/object_tables.h"
#include "tests/support/object_store_fixture.h"

#include <QApplication>
#include <QPushButton>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// The screen closed by its close box, as the user closes it.
void CloseScreen()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (dynamic_cast<gps::SimGpsWindow*>(w)) w->close();
}

class SimGpsWindowsTest : public testsupport::ObjectStoreTest {
protected:
    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        core::TheSettings().SimInitialZoomRange = "100";
        core::TheSettings().SimUnits = "Kilometers";
        core::TheSettings().SimWaypointShowFormat = 0;
        core::TheSettings().WaypointCapacity = 250;
        core::TheSettings().EventCapacity = 500;
        // A 17 x 17 symbol: white ground, black 5 x 5 block in the middle, aqua rim.
        gps::SetSimSymbolSource([](int) {
            QImage image(17, 17, QImage::Format_RGB32);
            image.fill(Qt::white);
            for (int r = 6; r < 11; ++r)
                for (int c = 6; c < 11; ++c) image.setPixel(c, r, qRgb(0, 0, 0));
            image.setPixel(0, 0, qRgb(0, 255, 255));
            return image;
        });
        gps::SetSimScreenClosedHook([this] { ++closed; });
    }
    void TearDown() override
    {
        CloseScreen();
        gps::SetSimSymbolSource({});
        gps::SetSimScreenClosedHook({});
        ObjectStoreTest::TearDown();
    }
    gps::SimGpsWindow* Open(const char* make)
    {
        core::TheSettings().GpsMake = make;
        gps::SimGpsShow(nullptr);
        return qobject_cast<gps::SimGpsWindow*>(FindScreen());
    }
    static QWidget* FindScreen()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && (w->objectName() == "fmSimLowrance" || w->objectName() == "fmSimGarmin")) return w;
        return nullptr;
    }
    static int Count(const QImage& image, QRgb colour)
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
        return n;
    }
    int closed = 0;
};

TEST_F(SimGpsWindowsTest, EachMakeOpensAtItsRangeAndBeepsAtTheEnds)
{
    gps::SimGpsWindow* garmin = Open("garmin");
    ASSERT_NE(garmin, nullptr);
    EXPECT_EQ(garmin->objectName(), "fmSimGarmin");
    EXPECT_EQ(garmin->Screen().RangeText(), "150");  // no Garmin entry is "100"
    EXPECT_TRUE(gps::SimScreenOpen());
    CloseScreen();
    EXPECT_FALSE(gps::SimScreenOpen());
    EXPECT_EQ(closed, 1);

    gps::SimGpsWindow* lowrance = Open("lowrance");
    ASSERT_NE(lowrance, nullptr);
    EXPECT_EQ(lowrance->Screen().RangeText(), "100");
    EXPECT_EQ(lowrance->Plot().size(), QSize(65, 100));
    for (int k = 0; k < 10; ++k) lowrance->bZout->pressed();
    EXPECT_EQ(lowrance->Screen().RangeText(), "2000");
    EXPECT_EQ(std::count(hooks.calls.begin(), hooks.calls.end(), "Beep"), 1);
    lowrance->bZin->pressed();
    EXPECT_EQ(lowrance->Screen().RangeText(), "1500");
}

TEST_F(SimGpsWindowsTest, LowranceLabelsFollowTheShowFormat)
{
    gps::SimGpsWindow* screen = Open("lowrance");
    ASSERT_NE(screen, nullptr);
    gps::SimGpsCentreAt(45.0, 10.0);
    const QImage empty = screen->Plot();

    data::WaypointTable[7].Lat = 45.0;
    data::WaypointTable[7].Lon = 10.0;
    auto render = [&](int format, const std::string& name) {
        core::TheSettings().SimWaypointShowFormat = format;
        data::WaypointTable[7].Name = name;
        gps::SimGpsRefresh();
        return screen->Plot();
    };
    const QImage number = render(0, "ABCDEFGH");
    const QImage name8 = render(1, "ABCDEFGH");
    const QImage name10 = render(1, "ABCDEFGHIJ");
    const QImage dot = render(2, "ABCDEFGH");
    EXPECT_NE(number, empty);
    EXPECT_NE(name8, number);
    EXPECT_EQ(name10, name8);  // only the first eight characters are shown
    EXPECT_EQ(dot, empty);     // an aqua dot on the aqua screen
    EXPECT_GT(Count(name8, qRgb(0, 0, 0)), Count(number, qRgb(0, 0, 0)));

    // At 0,0 a waypoint is never drawn.
    data::WaypointTable[7] = data::WayPoints{};
    data::WaypointTable[8].Name = "ZERO";
    EXPECT_EQ(render(0, ""), empty);
}

TEST_F(SimGpsWindowsTest, LowranceNumberBoxesSpanTheirDigits)
{
    gps::SimGpsWindow* screen = Open("lowrance");
    ASSERT_NE(screen, nullptr);
    gps::SimGpsCentreAt(45.0, 10.0);
    // The waypoint at the centre pixel (32, 50): the outline runs from x - left to
    // x + right, rows y - 5 to y + 3, and the column and row beyond stay aqua.
    struct Case {
        int slot, left, right;
    };
    for (const Case c : {Case{7, 3, 3}, Case{42, 6, 6}, Case{123, 8, 8}}) {
        SCOPED_TRACE(c.slot);
        data::WayPoints& w = data::WaypointTable[static_cast<std::size_t>(c.slot)];
        w.Lat = 45.0;
        w.Lon = 10.0;
        gps::SimGpsRefresh();
        const QImage plot = screen->Plot();
        auto black = [&](int x, int y) { return (plot.pixel(32 + x, 50 + y) & 0xFFFFFF) == 0; };
        EXPECT_TRUE(black(-c.left, 0));
        EXPECT_TRUE(black(c.right, 0));
        EXPECT_FALSE(black(c.right + 1, 0));
        EXPECT_TRUE(black(0, -5));
        EXPECT_TRUE(black(0, 3));
        EXPECT_FALSE(black(0, 4));
        w = data::WayPoints{};
    }
}

TEST_F(SimGpsWindowsTest, GarminTextsFollowEachWaypointsDisplayFormat)
{
    gps::SimGpsWindow* screen = Open("garmin");
    ASSERT_NE(screen, nullptr);
    gps::SimGpsCentreAt(45.0, 10.0);
    data::WayPoints& w = data::WaypointTable[4];
    w.Lat = 45.0;
    w.Lon = 10.0;
    w.Name = "SUMMIT";
    auto render = [&](int format, const std::string& description) {
        w.GarminDisplayFormat = format;
        w.Description = description;
        gps::SimGpsRefresh();
        return screen->Plot();
    };
    const QImage symbolOnly = render(1, "");
    const QImage named = render(0, "");
    EXPECT_NE(named, symbolOnly);
    // The symbol's black block is copied in colour, every other pixel but white too.
    EXPECT_EQ(symbolOnly.pixel(30, 50) & 0xFFFFFF, 0u);
    // The description in upper case, cut to 16 characters.
    EXPECT_EQ(render(2, "lakeside camp ground"), render(2, "LAKESIDE CAMP GROUND EXTRA"));
    EXPECT_NE(render(2, "lakeside"), symbolOnly);
}

TEST_F(SimGpsWindowsTest, EventsAreDrawnInBlackFromTheirSymbol)
{
    gps::SimGpsWindow* screen = Open("lowrance");
    ASSERT_NE(screen, nullptr);
    gps::SimGpsCentreAt(-20.0, 150.0);
    const int before = Count(screen->Plot(), qRgb(0, 0, 0));
    data::EventTable[3].Lat = -20.0;
    data::EventTable[3].Lon = 150.0;
    gps::SimGpsPlotEvent(3);
    // The 5 x 5 black block lands at (32 - 8 + 6, 50 - 6 + 6) .. (+4, +4); the rim is not copied.
    const QImage plot = screen->Plot();
    EXPECT_EQ(Count(plot, qRgb(0, 0, 0)), before + 25);
    EXPECT_EQ(plot.pixel(30, 50) & 0xFFFFFF, 0u);
    EXPECT_EQ(plot.pixel(34, 54) & 0xFFFFFF, 0u);
    EXPECT_EQ(plot.pixel(24, 44) & 0xFFFFFF, 0x00FFFFu);
}

}  // namespace
