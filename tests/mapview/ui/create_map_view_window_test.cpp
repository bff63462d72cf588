// The overview image progress window: rows shown while the job runs, Cancel ending it after
// the current tile and turning into OK, and the window refusing to close until then.
#include "mapview/ui/create_map_view_window.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace mapview {
namespace {

// Lets the window's timer run until the job has ended (at most two seconds).
void WaitUntilFinished(TfmCrMapView& window)
{
    QElapsedTimer clock;
    clock.start();
    while (!window.Finished() && clock.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

TEST(CreateMapViewWindow, CancelEndsTheJobAfterItsTileAndBecomesOk)
{
    TfmCrMapView window;
    images::Bitmap target;
    int tiles = 0;
    QString seen;
    images::MapViewImageJob job{"", 5000, 5000, {}};
    job.draw = [&](images::Bitmap&, double, images::TileProgress& progress) {
        for (int row = 1; row <= 10; ++row) {
            progress.ShowRow(row, 10);
            ++tiles;
            if (row == 3) {
                seen = window.Label2->text();
                window.bClose->click();  // the user presses Cancel while row 3 is drawn
            }
            if (progress.Cancelled()) return;
        }
    };
    window.Start(job, target, 16.7);
    EXPECT_FALSE(window.close());  // refused while the job runs
    WaitUntilFinished(window);
    ASSERT_TRUE(window.Finished());
    EXPECT_EQ(tiles, 3);
    EXPECT_EQ(seen, "3 of 10");
    EXPECT_EQ(window.Label2->text(), "Cancelled ...");
    EXPECT_EQ(window.bClose->text(), "OK");
    EXPECT_TRUE(window.Cancelled());
    window.bClose->click();
    EXPECT_FALSE(window.isVisible());
}

TEST(CreateMapViewWindow, ACompletedJobSaysDone)
{
    TfmCrMapView window;
    images::Bitmap target;
    double scaleSeen = 0;
    images::MapViewImageJob job{"", 5000, 5000, {}};
    job.draw = [&](images::Bitmap&, double scale, images::TileProgress& progress) {
        scaleSeen = scale;
        progress.ShowRow(1, 1);
    };
    window.Start(job, target, 16.7);
    WaitUntilFinished(window);
    EXPECT_EQ(scaleSeen, 16.7);
    EXPECT_EQ(window.Label2->text(), "Done ...");
    EXPECT_FALSE(window.Cancelled());
    EXPECT_TRUE(window.close());
}

}  // namespace
}  // namespace mapview
