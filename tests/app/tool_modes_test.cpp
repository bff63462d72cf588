// The map tool commands against a fake window side: click tools and their mirror items,
// one tool at a time, the selection modes as a radio group that clear the other kinds'
// marks, the cursor line and the drag lock.
#include "app/tool_modes.h"

#include "core/globals.h"
#include "core/startup_state.h"
#include "app/object_commands.h"
#include "navigation/nmea_simulator.h"
#include "data/object_tables.h"
#include "tests/support/object_store_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace app {
namespace {

// Stands in for the window side so that the tool commands run without a form, and remembers what
// they asked of it. Button and item states live in maps keyed by control name, which the commands
// read and write; repaint and release requests are logged as text, and the cursor and key state
// keep the last value set. A test presses a button, through Click or by writing its down state,
// runs the command, then compares the host with the global map session and simulator state. Those
// globals outlive a test, so the fixture resets them and gives each test a fresh host.
class FakeToolHost final : public ToolHost {
public:
    // Reading a missing name through [] adds it as false, so a control no command has touched
    // reads as up and disabled. A check for false therefore proves a release only if the control
    // was down before. Controls in a tool window are keyed as "window.button".
    std::map<std::string, bool> down, enabled;
    std::set<std::string> windows;
    // Nothing in the class empties this log, so a test clears it before a step whose own requests
    // it wants to tell apart.
    std::vector<std::string> calls;
    // Starts at a value that the tests never expect, so a check for 0 or -1 fails if the command
    // set no cursor at all.
    int cursor = -99;  // tool mode of the cursor; -1 the cross
    bool keysReleased = false;

    bool Down(const std::string& c) override { return down[c]; }
    void SetDown(const std::string& c, bool d) override { down[c] = d; }
    void SetEnabled(const std::string& c, bool e) override { enabled[c] = e; }
    bool WindowExists(const std::string& f) override { return windows.count(f) > 0; }
    void ReleaseToolWindowTools() override { calls.push_back("ReleaseToolWindowTools"); }
    void EndElevationSectionSelect() override { calls.push_back("EndElevationSectionSelect"); }
    void ClearTrackDragMode() override { calls.push_back("ClearTrackDragMode"); }
    void SetToolCursor(int mode) override { cursor = mode; }
    void SetCrossCursor() override { cursor = -1; }
    void ShowDistanceDisplay() override { calls.push_back("ShowDistanceDisplay"); }
    void RepaintMarks() override { calls.push_back("RepaintMarks"); }
    void RepaintImage() override { calls.push_back("RepaintImage"); }
    void RepaintOverlays() override { calls.push_back("RepaintOverlays"); }
    void SetKeysReleased(bool r) override { keysReleased = r; }
    void RemoveCursorLine() override { calls.push_back("RemoveCursorLine"); }
    bool ShowWindow(const std::string& f) override
    {
        // Logged even when the window is missing and the answer is false.
        calls.push_back("ShowWindow " + f);
        return windows.count(f) > 0;
    }
    bool Called(const std::string& what) const
    {
        // Compares the whole entry, so a ShowWindow request is found only together with its window
        // name.
        for (const std::string& c : calls)
            if (c == what) return true;
        return false;
    }
    // A button clicked: its down state toggles first, as a tool button's does.
    void Click(const ClickToolDef& tool)
    {
        // The command must find the new state: a first click turns up into down and chooses the
        // tool, a second turns it back and releases it, with the same mode number passed both
        // times.
        down[tool.button] = !down[tool.button];
        ClickToolCommand(*this, tool.mode);
    }
};

class ToolModes : public testsupport::ObjectStoreTest {
protected:
    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        // No map pane: the marks show on no control.
        app::ObjectMarkHooks().ShowMarked = [](data::MapObjectControl&, bool) {};
        core::TheMapSession().MapToolMode = 0;
        core::TheMapSession().CursorLineMode = false;
        navigation::SimulatorStateOf().SimStartPick = false;
    }
    void TearDown() override
    {
        // Takes the SetUp lambda out again, since the hooks are shared beyond this fixture.
        app::ObjectMarkHooks() = {};
        core::TheMapSession().MapToolMode = 0;
        core::TheMapSession().CursorLineMode = false;
        ObjectStoreTest::TearDown();
    }
    FakeToolHost host;
};

TEST_F(ToolModes, EachClickToolSetsItsModeMirrorAndCursorAndAClickOnTheDownButtonReleasesIt)
{
    const std::map<std::string, int> expectedMode = {{"bWaypoint", 1}, {"bEvent", 5},       {"bMapFeature", 2},
                                                     {"bMapComment", 6}, {"bTrackPoint", 3}, {"bCreatePoint", 7},
                                                     {"bGPScenter2", 4}};
    // With the sizes equal, a tool added to the table without an expected mode here stops the
    // test; a renamed button makes at() throw below.
    ASSERT_EQ(ClickTools().size(), expectedMode.size());
    for (const ClickToolDef& tool : ClickTools()) {
        SCOPED_TRACE(tool.button);
        host.calls.clear();
        // Set anew for each tool, because choosing the previous one has already cleared it.
        navigation::SimulatorStateOf().SimStartPick = true;
        host.Click(tool);
        EXPECT_EQ(core::TheMapSession().MapToolMode, expectedMode.at(tool.button));
        EXPECT_EQ(host.cursor, core::TheMapSession().MapToolMode);
        EXPECT_TRUE(host.down[tool.item]);
        EXPECT_FALSE(navigation::SimulatorStateOf().SimStartPick);  // choosing a tool cancels the simulator's pick
        EXPECT_TRUE(host.Called("ReleaseToolWindowTools"));
        EXPECT_TRUE(host.Called("EndElevationSectionSelect"));
        // Second click on the same tool: its button is up when the command runs, so mode, cursor
        // and mirror item all go back.
        host.Click(tool);
        EXPECT_EQ(core::TheMapSession().MapToolMode, 0);
        EXPECT_EQ(host.cursor, 0);
        EXPECT_FALSE(host.down[tool.item]);
    }
}

TEST_F(ToolModes, OneClickToolAtATimeAndToolWindowButtonsFollow)
{
    const auto tool = [](const char* button) {
        for (const ClickToolDef& t : ClickTools())
            if (std::string(t.button) == button) return t;
        return ClickToolDef{};
    };
    // The buttons checked below belong to these two windows, so both have to exist before the
    // clicks.
    host.windows = {"fmTrackControl", "fmPointControl"};
    host.Click(tool("bWaypoint"));
    // The waypoint tool is still down here; the command itself has to lift it.
    host.Click(tool("bTrackPoint"));
    EXPECT_FALSE(host.down["bWaypoint"]);
    EXPECT_TRUE(host.down["fmTrackControl.bTrackPoint"]);
    EXPECT_EQ(core::TheMapSession().MapToolMode, 3);
    host.Click(tool("bCreatePoint"));
    EXPECT_FALSE(host.down["bTrackPoint"]);
    EXPECT_TRUE(host.down["fmPointControl.bpcCreatePoint"]);

    host.calls.clear();
    host.Click(tool("bGPScenter2"));
    EXPECT_TRUE(host.Called("ShowDistanceDisplay"));
    EXPECT_TRUE(host.Called("RepaintMarks"));
    host.calls.clear();
    // This click releases the tool: the marks are repainted again, but the distance display must
    // not be shown.
    host.Click(tool("bGPScenter2"));
    EXPECT_FALSE(host.Called("ShowDistanceDisplay"));
    EXPECT_TRUE(host.Called("RepaintMarks"));

    // Pressed once more so that the reset has a tool to release; the log is cleared afterwards so
    // that the repaint can only come from the reset.
    host.Click(tool("bGPScenter2"));
    host.calls.clear();
    ResetToolModes(host);
    EXPECT_FALSE(host.down["bGPScenter2"]);
    EXPECT_TRUE(host.Called("RepaintOverlays"));  // the distance line drawn there goes

    host.Click(tool("bEvent"));
    navigation::SimulatorStateOf().SimStartPick = true;
    SelectArrowCommand(host);
    EXPECT_EQ(core::TheMapSession().MapToolMode, 0);
    EXPECT_EQ(host.cursor, 0);
    EXPECT_FALSE(navigation::SimulatorStateOf().SimStartPick);
    for (const ClickToolDef& t : ClickTools()) EXPECT_FALSE(host.down[t.button]) << t.button;
}

TEST_F(ToolModes, SelectionModesAreARadioGroupThatClearTheOtherKindsMarks)
{
    // The tables hold plain pointers to these locals, so the pointers are set back to null at the
    // end of the test, before the controls go out of scope.
    testsupport::FakeControl wpControl(data::MapObjectKind::Waypoint, 1), evControl(data::MapObjectKind::Event, 1);
    data::WaypointTable[1].Control = &wpControl;
    data::EventTable[1].Control = &evControl;
    data::WaypointTable[1].Selected = 1;
    data::EventTable[1].Marked = 1;

    host.windows = {"fmMarkControl"};
    // SelectionCommand is called directly, without Click, so the test sets the item's new state
    // first.
    host.down["MarkWaypoints1"] = true;
    SelectionCommand(host, SelectKind::Waypoints);
    EXPECT_EQ(data::WaypointTable[1].Selected, 1);  // its own kind keeps its marks
    EXPECT_EQ(data::EventTable[1].Marked, 0);
    EXPECT_TRUE(host.down["fmMarkControl.bCutWp"]);
    EXPECT_TRUE(host.enabled["fmMarkControl.bDeleteObjects"]);

    // "Select Events" while "Select Waypoints" is on.
    data::EventTable[1].Marked = 1;
    // A click tool, the cursor line and the waypoint selection are now all on, buttons and session
    // state alike, so the one command has to end all three.
    host.down["bWaypoint"] = true;
    host.down["bLine"] = true;
    core::TheMapSession().CursorLineMode = true;
    core::TheMapSession().MapToolMode = 1;
    host.down["MarkEvents1"] = true;
    SelectionCommand(host, SelectKind::Events);
    EXPECT_FALSE(host.down["MarkWaypoints1"]);
    EXPECT_EQ(data::WaypointTable[1].Selected, 0);
    EXPECT_EQ(data::EventTable[1].Marked, 1);
    EXPECT_FALSE(host.down["bWaypoint"]);
    EXPECT_EQ(core::TheMapSession().MapToolMode, 0);
    EXPECT_FALSE(host.down["bLine"]);
    EXPECT_FALSE(core::TheMapSession().CursorLineMode);
    EXPECT_EQ(host.cursor, -1);
    EXPECT_TRUE(host.Called("ClearTrackDragMode"));

    // Unchecked again: normal cursor, its own marks cleared, its window button up.
    host.down["MarkEvents1"] = false;
    SelectionCommand(host, SelectKind::Events);
    EXPECT_EQ(host.cursor, 0);
    EXPECT_EQ(data::EventTable[1].Marked, 0);
    EXPECT_FALSE(host.down["fmMarkControl.bCutEvent"]);
    EXPECT_FALSE(host.enabled["fmMarkControl.bSaveObjects"]);

    // A click tool ends the selection altogether.
    host.down["MarkWaypoints1"] = true;
    // Selects again, since the events were just unchecked and the click tool needs a selection to
    // end.
    SelectionCommand(host, SelectKind::Waypoints);
    host.down["bMapFeature"] = true;
    ClickToolCommand(host, 2);
    EXPECT_FALSE(host.down["MarkWaypoints1"]);
    data::WaypointTable[1].Control = nullptr;
    data::EventTable[1].Control = nullptr;
}

TEST_F(ToolModes, CursorLineMenuPopupKeyUpAndDragLock)
{
    // Nonzero corners, so that the zeros checked below show that the command reset the line.
    core::Startup().CursorLine = {1, 2, 3, 4};
    host.down["bLine"] = true;
    CursorLineCommand(host);
    EXPECT_TRUE(core::TheMapSession().CursorLineMode);
    EXPECT_TRUE(host.keysReleased);
    EXPECT_EQ(core::Startup().CursorLine.Lat1, 0);
    EXPECT_EQ(core::Startup().CursorLine.Lon2, 0);
    EXPECT_TRUE(host.Called("ReleaseToolWindowTools"));

    MapMenuPopup(host);
    EXPECT_TRUE(host.Called("RemoveCursorLine"));
    // Tries both edges of the range 37 to 40: 36 and 41 just outside it must leave the flag false.
    for (auto [key, released] : {std::pair{36, false}, {37, true}, {40, true}, {41, false}}) {
        host.keysReleased = false;
        FormKeyUp(host, key);
        EXPECT_EQ(host.keysReleased, released) << key;
    }

    // Drops the RemoveCursorLine logged while the mode was on, which would otherwise fail the
    // check after the second popup.
    host.calls.clear();
    host.down["bLine"] = false;
    CursorLineCommand(host);
    EXPECT_FALSE(core::TheMapSession().CursorLineMode);
    EXPECT_TRUE(host.Called("RepaintImage"));
    MapMenuPopup(host);
    EXPECT_FALSE(host.Called("RemoveCursorLine"));
    host.keysReleased = false;
    // The same key released the keys above; with the cursor line off it must do nothing.
    FormKeyUp(host, 37);
    EXPECT_FALSE(host.keysReleased);

    host.down["bDragMap"] = true;
    DragLockCommand(host);
    EXPECT_TRUE(host.down["DragMap1"]);
    host.down["bDragMap"] = false;
    DragLockCommand(host);
    EXPECT_FALSE(host.down["DragMap1"]);
}

TEST_F(ToolModes, AreaCalculationPressesTheTrackPointToolOnlyWithItsWindow)
{
    // Without the window the command reports false and leaves the mode at 0, so no tool stays
    // pressed.
    EXPECT_FALSE(AreaCalculationCommand(host));
    EXPECT_EQ(core::TheMapSession().MapToolMode, 0);
    host.windows = {"fmAreaCalc"};
    EXPECT_TRUE(AreaCalculationCommand(host));
    EXPECT_EQ(core::TheMapSession().MapToolMode, 3);
    EXPECT_TRUE(host.down["TrackPoint1"]);
}

}  // namespace
}  // namespace app
