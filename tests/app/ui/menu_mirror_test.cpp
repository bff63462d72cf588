// Menu items that mirror a tool button act as the button does, and the two stay in step.
#include "core/ui/form_registry.h"
#include "app/ui/form_catalogue.h"
#include "app/ui/main_form.h"
#include "core/command_registry.h"
#include "core/globals.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/program_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <gtest/gtest.h>

namespace {

// Both helpers read the checked state through the form by object name, so a test can compare the
// two sides of a mirrored pair after running one command.
struct MenuMirrorTest : testsupport::DemoMapTest {
    bool Down(const char* button) { return form->Button(button)->isChecked(); }
    bool Checked(const char* item) { return form->Item(item)->isChecked(); }
};

TEST_F(MenuMirrorTest, ToolItemsPressTheirButtonAndSetTheToolMode)
{
    // Nothing releases a tool between cases, so each command after the first runs with the
    // previous tool still down. TrackPoint1 must stay last: the release step below relies on its
    // tool being the one left down.
    const struct {
        const char* item;
        const char* button;
        int mode;
    } cases[] = {{"Waypoint1", "bWaypoint", 1}, {"Event1", "bEvent", 5}, {"TrackPoint1", "bTrackPoint", 3}};
    for (const auto& c : cases) {
        // The command name is the item name plus "Click", so "Event1" runs "Event1Click".
        ASSERT_TRUE(core::RunCommand(std::string(c.item) + "Click")) << c.item;
        EXPECT_TRUE(Down(c.button)) << c.item;
        EXPECT_TRUE(Checked(c.item)) << c.item;
        EXPECT_EQ(core::TheMapSession().MapToolMode, c.mode) << c.item;
    }
    // The second press of the same item releases its tool.
    ASSERT_TRUE(core::RunCommand("TrackPoint1Click"));
    EXPECT_FALSE(Down("bTrackPoint"));
    EXPECT_FALSE(Checked("TrackPoint1"));
    EXPECT_EQ(core::TheMapSession().MapToolMode, 0);
}

TEST_F(MenuMirrorTest, DragItemAndMapFindLockFollowTheirButtons)
{
    ASSERT_TRUE(core::RunCommand("DragMap1Click"));
    EXPECT_TRUE(Down("bDragMap"));
    EXPECT_TRUE(Checked("DragMap1"));

    // The starting value is read, not assumed: from false, one command must leave the setting,
    // button and item all true.
    const bool locked = core::TheSettings().MapFindLockDir;
    ASSERT_TRUE(core::RunCommand("LocktoCurrentmapPath1Click"));
    EXPECT_EQ(core::TheSettings().MapFindLockDir, !locked);
    EXPECT_EQ(Down("bMapFindCurDir"), !locked);
    EXPECT_EQ(Checked("LocktoCurrentmapPath1"), !locked);
}

TEST_F(MenuMirrorTest, TrackControlItemShowsTheWindowAndPressesItsButton)
{
    ASSERT_TRUE(core::RunCommand("TrackControl1Click"));
    EXPECT_TRUE(Down("bShowTrackControl"));
    QWidget* window = core::FindForm("fmTrackControl");
    ASSERT_NE(window, nullptr);
    // A form can exist while hidden, so finding it does not prove it is shown.
    EXPECT_TRUE(window->isVisible());
}

}  // namespace
