// The map window while a waypoint file is read: the paints that the reader lets through
// leave out the user's tracks, which come back when the file is in.
#include "core/command_registry.h"
#include "data/map_pixel.h"
#include "data/track_store.h"
#include "data/waypoint_file.h"
#include "mapview/ui/map_pane.h"
#include "tests/support/program_fixture.h"

#include <QAction>
#include <QImage>
#include <QTimer>

#include <tuple>

#include <gtest/gtest.h>

namespace {

struct WaypointLoadPaint : testsupport::DemoMapTest {};

// Pixels of track 1's colour, a green no other overlay of the demo map uses.
constexpr QRgb kTrackGreen = qRgb(1, 254, 3);

int TrackPixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == kTrackGreen;
    return n;
}

TEST_F(WaypointLoadPaint, TracksWaitWhileAWaypointFileIsRead)
{
    // Track 1 across the visible map, shown.
    const mapview::PaneView view = mapview::ActiveMapPane()->View();
    data::ClearTrack(1, false);
    for (const auto& [x, y, start] : {std::tuple{view.h + 50, view.v + 50, true}, {view.h + 300, view.v + 250, false}})
        data::AddTrackPoint(1, start, 45000, -777, data::MapPixelToLon(x, y), data::MapPixelToLat(x, y));
    data::TTrackSlot& track = data::TrackTable[1];
    track.PointCount = 2;
    track.TrackShown = true;
    track.TrackColor = 0x03FE01;
    track.TrackWidth = 3;
    QAction* showTracks = form->Item("MenuShowTrack");
    ASSERT_NE(showTracks, nullptr);
    if (!showTracks->isChecked()) showTracks->trigger();
    ASSERT_GT(TrackPixels(form->Map3->grab().toImage()), 0);

    // A paint that comes while the file is being read, as the reader lets messages run.
    bool loading = false;
    QImage during;
    QTimer::singleShot(0, form, [&] {
        loading = data::WaypointsLoading;
        during = form->Map3->grab().toImage();
    });
    dialogs.AcceptFile(Path("demo/demo.wpt"));
    dialogs.messageAnswers = {platform::ModalResult::No};  // no saving of the loaded waypoints
    ASSERT_TRUE(core::RunCommand("LoadWayPoints1Click"));
    ASSERT_TRUE(loading);
    EXPECT_EQ(TrackPixels(during), 0);
    EXPECT_GT(TrackPixels(form->Map3->grab().toImage()), 0);
}

}  // namespace
