// The map scroller: clamped positions, positions held apart from the scroll bars, and
// scroll requests reported before they act.
#include "mapview/ui/map_scroll_box.h"

#include <QScrollBar>
#include <gtest/gtest.h>

using mapview::TScrollBox1;

namespace {

// A scroller whose client area is 800 x 400 pixels.
struct ScrollBoxFixture : ::testing::Test {
    TScrollBox1 box;
    void SetUp() override
    {
        // With no scroll bars and no frame the viewport fills the whole widget. Otherwise the
        // client area would be smaller than 800 x 400, and the limits worked out in the tests
        // below would shift.
        box.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box.setFrameStyle(0);
        box.resize(800, 400);
        box.show();
        ASSERT_EQ(box.ClientHeight(), 400);
        ASSERT_EQ(box.ClientWidth(), 800);
    }
};

}  // namespace

TEST_F(ScrollBoxFixture, PositionsAreClampedToRangeLessClient)
{
    struct Case {
        int range, wanted, stored;
    };
    // The highest position is the range less the client height of 400, and not below 0. A range of
    // 1000 gives 600, so 700 is cut to 600 and 250 stays; a range of 300 fits in the window, so
    // 200 becomes 0.
    for (const Case c : {Case{1000, 700, 600}, Case{1000, -5, 0}, Case{1000, 250, 250}, Case{300, 200, 0}}) {
        box.setVRange(c.range);
        box.setVPosition(c.wanted);
        EXPECT_EQ(box.vPosition(), c.stored) << c.range << " " << c.wanted;
        EXPECT_EQ(box.verticalScrollBar()->value(), c.stored);
    }
}

TEST_F(ScrollBoxFixture, NoScrollKeepsValuesApartFromTheBars)
{
    box.setHRange(1000);
    box.setHPosition(100);
    box.setNoScroll(true);
    box.setHRange(5000);
    // 5000 less the client width of 800 allows 4200, so 4000 is stored unclamped.
    box.setHPosition(4000);
    EXPECT_EQ(box.hRange(), 5000);
    EXPECT_EQ(box.hPosition(), 4000);
    EXPECT_EQ(box.horizontalScrollBar()->value(), 100);  // bars untouched
    // Leaving the mode drops the held 5000 and 4000; they are not written to the bars.
    box.setNoScroll(false);
    EXPECT_EQ(box.hPosition(), 100);  // read from the bar again
    EXPECT_EQ(box.hRange(), 1000);
}

TEST_F(ScrollBoxFixture, HandlerMayChangeTheRequestedPosition)
{
    box.setVRange(100000);
    std::vector<std::pair<mapview::TScrollCode, int>> seen;
    // The position comes by reference, and what the handler leaves in it is where the box goes.
    // Here only thumb tracking is redirected, to 0.
    box.OnVScroll = [&](TScrollBox1*, mapview::TScrollCode code, int& pos) {
        seen.emplace_back(code, pos);
        if (code == mapview::scTrack) pos = 0;
    };
    box.SetLineStep(200);
    // One line of 200 down from 0: the handler is given the target 200, not the old position.
    box.Scroll(Qt::Vertical, mapview::scLineDown);
    EXPECT_EQ(box.vPosition(), 200);
    box.verticalScrollBar()->setSliderPosition(40000);  // thumb tracking past 32767
    EXPECT_EQ(box.vPosition(), 0);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(mapview::scLineDown, 200));
    EXPECT_EQ(seen[1], std::make_pair(mapview::scTrack, 40000));  // whole, not cut to 16 bits
}

TEST_F(ScrollBoxFixture, BackgroundIsLeftUnpaintedUntilAsked)
{
    EXPECT_FALSE(box.EraseBackground());
    EXPECT_FALSE(box.viewport()->autoFillBackground());
    box.setEraseBackground(true);
    EXPECT_TRUE(box.viewport()->autoFillBackground());
}
