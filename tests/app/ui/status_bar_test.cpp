// The status bar's drawn panels: the grey "Indexing Maps" message, panel 1's text with and
// without the receiver dots, and the dots following the receiver on every line.
#include "app/program_state.h"
#include "app/ui/status_bar.h"

#include "core/globals.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QStatusBar>
#include <gtest/gtest.h>

namespace {

// The panels ask for the receiver's state through hooks that read the members below, so a test
// changes a member and the next paint shows it.
struct StatusBarFixture : ::testing::Test {
    QStatusBar bar;
    std::array<app::TStatusPanel*, 4> panels{};
    bool running = false;
    core::TColor receive = core::clBlack, fix = core::clBlack;

    void SetUp() override
    {
        app::ResetAllState();
        panels = app::BuildStatusPanels(bar, 96);
        app::Indicators().Running = [this] { return running; };
        app::Indicators().ReceiveColour = [this] { return receive; };
        app::Indicators().FixColour = [this] { return fix; };
        // The height of 19 fixes the row in which the dots are looked for. The bar is shown and
        // its events run so that the panels have their final sizes before a picture is taken.
        bar.resize(700, 19);
        bar.show();
        QApplication::processEvents();
    }
    // The hooks hold this fixture's address, so they are emptied before it goes.
    void TearDown() override { app::Indicators() = {}; }
    QImage Picture(int panel) { return panels[panel]->grab().toImage(); }
    // The first column holding a pixel darker than mid grey (the text's left edge).
    static int FirstDarkColumn(const QImage& image, int from)
    {
        // Pure blue and red have qGray values of 39 and 87, so the dots count as dark too; a
        // search for text beside them must start to their right.
        for (int x = from; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (qGray(image.pixel(x, y)) < 100) return x;
        return -1;
    }
};

struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) ++paints;
        // Returning false lets the event go on to the panel, so counting does not stop the
        // painting.
        return false;
    }
};

}  // namespace

TEST_F(StatusBarFixture, IndexingMessageIsWhiteOnGreyOthersKeepTheBackground)
{
    EXPECT_EQ(panels[0]->width(), 250);
    EXPECT_EQ(panels[1]->width(), 160);
    EXPECT_EQ(panels[3]->width(), 50);
    panels[0]->SetText("Indexing Maps ...");
    const QImage indexing = Picture(0);
    // Column 200 lies inside the 250-pixel panel but well to the right of the text, so it shows
    // the background.
    EXPECT_EQ(QColor(indexing.pixel(200, 10)), QColor(Qt::gray));
    panels[0]->SetText("Scanning Maps");
    const QImage scanning = Picture(0);
    EXPECT_NE(QColor(scanning.pixel(200, 10)), QColor(Qt::gray));
    EXPECT_GE(FirstDarkColumn(scanning, 0), 2);  // black text after the 2-pixel margin
}

TEST_F(StatusBarFixture, ReceiverPanelTextMovesRightOfTheDotsWhileTheMovingMapRuns)
{
    panels[1]->SetText("<nmea> ");
    const int flush = FirstDarkColumn(Picture(1), 0);
    // A result of -1, no text found, would pass the check below, so it is ruled out first.
    ASSERT_GE(flush, 0);
    EXPECT_LT(flush, 3);
    running = true;
    receive = core::clBlue;
    fix = core::clRed;
    panels[1]->update();
    const QImage dots = Picture(1);
    const int mid = (0 + 19) / 2;
    EXPECT_EQ(QColor(dots.pixel(4, mid)), QColor(Qt::blue));
    EXPECT_EQ(QColor(dots.pixel(10, mid)), QColor(Qt::red));
    // The search starts at 14, past the dots at 4 and 10. The text moves by exactly 15 pixels:
    // from column 1, say, to 16.
    EXPECT_EQ(FirstDarkColumn(dots, 14), flush + 15);
}

TEST_F(StatusBarFixture, SameTextWrittenAgainRedrawsTheDots)
{
    running = true;
    panels[1]->SetText("<nmea> ");
    // Paints still waiting from the first text are finished before counting begins.
    QApplication::processEvents();
    PaintCounter counter;
    panels[1]->installEventFilter(&counter);
    // Only the colour changes, never the text, so a SetText that skipped equal text would leave
    // the old dot standing.
    receive = receive == core::clWhite ? core::clBlue : core::clWhite;
    panels[1]->SetText("<nmea> ");
    QApplication::processEvents();
    EXPECT_GT(counter.paints, 0);
    // Plain and message panels do not redraw for an unchanged text.
    panels[2]->installEventFilter(&counter);
    panels[2]->SetText("x");
    QApplication::processEvents();
    // The first "x" was a real change and may have painted, and the counter also holds panel 1's
    // paints, so it restarts at zero for the repeated text.
    counter.paints = 0;
    panels[2]->SetText("x");
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);
}
