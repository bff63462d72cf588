// The key commands that have an action of their own (not a menu item's handler), run
// from a function key on the running main window: each switches its state one way and
// a second press switches it back.
#include "core/globals.h"
#include "core/ui/form_registry.h"
#include "data/track_store.h"
#include "tests/support/program_fixture.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct OwnKeyCommands : testsupport::ProgramTest {
    void PressF6()
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F6, Qt::NoModifier);
        QCoreApplication::sendEvent(form, &press);
    }
};

bool WindowShown(const char* name)
{
    const QWidget* w = core::FindForm(name);
    return w && w->isVisible();
}

TEST_F(OwnKeyCommands, ToggleTheirStateBothWays)
{
    struct Case {
        int code;
        const char* what;
        std::function<bool()> state;
    };
    const Case cases[] = {
        {5, "track control window", [] { return WindowShown("fmTrackControl"); }},
        {37, "point control window", [] { return WindowShown("fmPointControl"); }},
        {34, "check for a more detailed map", [] { return core::TheSettings().AlwaysCheckForNewMap; }},
        {47, "lat/lon grid", [] { return core::TheMapSession().LatLonGridSettings.GridOn; }},
        {48, "other grid", [] { return core::TheMapSession().OtherGridSettings.GridOn; }},
        {49, "waypoints shown", [] { return core::TheSettings().WaypointsShown; }},
        {50, "events shown", [] { return core::TheSettings().EventsShown; }},
    };
    for (const Case& c : cases) {
        core::TheSettings().FunctionKeyCommands[6] = c.code;
        const bool before = c.state();
        PressF6();
        EXPECT_NE(c.state(), before) << c.what;
        PressF6();
        EXPECT_EQ(c.state(), before) << c.what;
    }
    // The tool buttons of the two control windows follow their windows.
    EXPECT_FALSE(form->Button("bShowTrackControl")->isChecked());
    EXPECT_FALSE(form->Button("bShowPointControl")->isChecked());
}

// Quick clear empties track 1 without asking to save it first.
TEST_F(OwnKeyCommands, TrackOneQuickClearDropsUnsavedPointsWithoutAsking)
{
    data::AddTrackPoint(1, 1, 45000, -777, -0.12, 51.5);
    data::AddTrackPoint(1, 0, 45000, -777, 2.5, -33.8);
    data::TrackTable[1].PointCount = 2;
    data::TrackTable[1].TrackSaved = false;
    data::AddTrackPoint(2, 1, 45000, -777, 3.0, 40.0);
    data::TrackTable[2].PointCount = 1;

    core::TheSettings().FunctionKeyCommands[6] = 73;  // "Other - Track 1 Quick Clear"
    PressF6();
    EXPECT_EQ(data::TrackTable[1].PointCount, 0);
    EXPECT_EQ(data::TrackTable[1].Head, nullptr);
    EXPECT_TRUE(data::TrackTable[1].TrackSaved);
    EXPECT_EQ(data::TrackTable[2].PointCount, 1);  // other tracks stay
}

}  // namespace
