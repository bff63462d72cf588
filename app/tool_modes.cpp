// Rules of the map's tool commands.
#include "app/tool_modes.h"

#include "core/globals.h"
#include "core/startup_state.h"
#include "app/object_commands.h"
#include "navigation/moving_map.h"
#include "navigation/nmea_simulator.h"

namespace app {

namespace {

// The mode numbers are unique and need not follow the row order, because ClickToolCommand searches
// by mode: 5 finds bEvent and Event1.
constexpr ClickToolDef kClickTools[] = {
    {"bWaypointClick", "bWaypoint", "Waypoint1", 1},
    {"bEventClick", "bEvent", "Event1", 5},
    {"bMapFeatureClick", "bMapFeature", "MapFeature1", 2},
    {"bMapCommentClick", "bMapComment", "MapComment1", 6},
    {"bTrackPointClick", "bTrackPoint", "TrackPoint1", 3},
    {"bCreatePointClick", "bCreatePoint", "CreatePoints", 7},
    {"bGPSCenterClick", "bGPScenter2", "Mark1", 4},
};
// Modes with extra steps in ClickToolCommand; each must equal its row's mode in kClickTools, or
// those steps run for another tool.
constexpr int kTrackPointMode = 3, kPointMode = 7, kMarkMode = 4;

// SelectMode indexes this table by the SelectKind value, so the rows must keep the enum's order:
// Events is 1 and gives MarkEvents1.
constexpr SelectModeDef kSelectModes[] = {
    {"MarkWaypoints1Click", "MarkWaypoints1", "fmMarkControl.bCutWp"},
    {"MarkEvents1Click", "MarkEvents1", "fmMarkControl.bCutEvent"},
    {"SelectTrackPoints1Click", "SelectTrackPoints1", "fmMarkControl.bCutTrackPoint"},
};

void Unmark(SelectKind kind)
{
    switch (kind) {
    case SelectKind::Waypoints: UnmarkAllWaypoints(); break;
    case SelectKind::Events: UnmarkAllEvents(); break;
    case SelectKind::TrackPoints: UnmarkAllTrackPoints(); break;
    }
}

// The tools of the tool windows end whenever a main-window tool starts.
void EndToolWindowTools(ToolHost& host)
{
    host.ReleaseToolWindowTools();
    ClearObjectSelection(host);
    host.EndElevationSectionSelect();
}

}  // namespace

std::span<const ClickToolDef> ClickTools() { return kClickTools; }

const SelectModeDef& SelectMode(SelectKind kind) { return kSelectModes[static_cast<int>(kind)]; }

// The button's state is read here, not toggled, so a caller that presses a tool itself must set
// the button first. With mode 3 and bTrackPoint down, TrackPoint1 is checked, the other tool
// buttons go up and MapToolMode becomes 3; with it up, MapToolMode and the cursor go back to 0.
void ClickToolCommand(ToolHost& host, int mode)
{
    const ClickToolDef* tool = nullptr;
    for (const ClickToolDef& t : kClickTools)
        if (t.mode == mode) tool = &t;
    // An unknown mode leaves everything as it was, a pending simulator start pick included.
    if (!tool) return;
    navigation::SimulatorStateOf().SimStartPick = false;  // a tool chosen: no start position is picked
    const bool down = host.Down(tool->button);
    host.SetDown(tool->item, down);
    if (mode == kTrackPointMode && host.WindowExists("fmTrackControl"))
        host.SetDown("fmTrackControl.bTrackPoint", down);
    if (mode == kMarkMode && down) host.ShowDistanceDisplay();
    if (down) {
        // One click tool at a time.
        for (const ClickToolDef& t : kClickTools)
            if (&t != tool && host.Down(t.button)) host.SetDown(t.button, false);
        core::TheMapSession().MapToolMode = mode;
        EndToolWindowTools(host);
        host.SetToolCursor(mode);
    } else {
        core::TheMapSession().MapToolMode = 0;
        host.SetToolCursor(0);
    }
    if (mode == kPointMode && host.WindowExists("fmPointControl"))
        host.SetDown("fmPointControl.bpcCreatePoint", down);
    // Runs on press and release alike, unlike the distance display, which is asked for on press
    // only.
    if (mode == kMarkMode) host.RepaintMarks();
}

// Puts every button up without asking which was down, and leaves the box selection and its marks
// alone; SelectionCommand relies on that.
void ResetToolModes(ToolHost& host)
{
    for (const ClickToolDef& t : kClickTools) {
        host.SetDown(t.button, false);
        host.SetDown(t.item, false);
    }
    // The tool windows' buttons of the same tools.
    if (host.WindowExists("fmTrackControl")) host.SetDown("fmTrackControl.bTrackPoint", false);
    if (host.WindowExists("fmPointControl")) host.SetDown("fmPointControl.bpcCreatePoint", false);
    core::TheMapSession().MapToolMode = 0;
    host.SetToolCursor(0);
    // The mark tool's distance line goes with its button.
    host.RepaintOverlays();
}

void SelectArrowCommand(ToolHost& host)
{
    navigation::SimulatorStateOf().SimStartPick = false;
    EndToolWindowTools(host);
    ResetToolModes(host);
    core::TheMapSession().MapToolMode = 0;
    host.SetToolCursor(0);
}

void SelectionCommand(ToolHost& host, SelectKind kind)
{
    const SelectModeDef& own = SelectMode(kind);
    const bool on = host.Down(own.item);
    if (host.WindowExists("fmMarkControl")) {
        host.SetDown(own.markButton, on);
        host.SetEnabled("fmMarkControl.bDeleteObjects", on);
        host.SetEnabled("fmMarkControl.bSaveObjects", on);
    }
    // Switching off ends here: only this kind's marks go, and the click tools keep their state.
    if (!on) {
        host.SetToolCursor(0);
        Unmark(kind);
        return;
    }
    // The three items are one radio group.
    for (const SelectModeDef& m : kSelectModes)
        if (&m != &own) host.SetDown(m.item, false);
    // EndToolWindowTools is not used here, since its ClearObjectSelection would uncheck the item
    // just chosen and remove its marks.
    ResetToolModes(host);
    core::TheMapSession().MapToolMode = 0;
    host.ReleaseToolWindowTools();
    host.EndElevationSectionSelect();
    // bLine must be up before the call: CursorLineCommand would otherwise take its on branch and
    // clear this selection through EndToolWindowTools.
    host.SetDown("bLine", false);
    CursorLineCommand(host);
    host.ClearTrackDragMode();
    // Must come after ResetToolModes, which sets the normal cursor.
    host.SetCrossCursor();
    for (SelectKind other : {SelectKind::Waypoints, SelectKind::Events, SelectKind::TrackPoints})
        if (other != kind) Unmark(other);
}

void ClearObjectSelection(ToolHost& host)
{
    if (host.WindowExists("fmMarkControl"))
        for (const SelectModeDef& m : kSelectModes) host.SetDown(m.markButton, false);
    for (const SelectModeDef& m : kSelectModes) host.SetDown(m.item, false);
    UnmarkAllWaypoints();
    UnmarkAllEvents();
    UnmarkAllTrackPoints();
}

void CursorLineCommand(ToolHost& host)
{
    core::Startup().CursorLine = {};
    host.SetKeysReleased(true);
    if (host.Down("bLine")) {
        EndToolWindowTools(host);
        core::TheMapSession().CursorLineMode = true;
    } else {
        core::TheMapSession().CursorLineMode = false;
        host.RepaintImage();
    }
}

void MapMenuPopup(ToolHost& host)
{
    if (core::TheMapSession().CursorLineMode) host.RemoveCursorLine();
}

void FormKeyUp(ToolHost& host, int key)
{
    // Releasing key 38 with the line mode on sets the flag; key 41, or an arrow with the mode off,
    // does nothing.
    if (key >= 37 && key <= 40 && core::TheMapSession().CursorLineMode) host.SetKeysReleased(true);
}

void DragLockCommand(ToolHost& host) { host.SetDown("DragMap1", host.Down("bDragMap")); }

bool AreaCalculationCommand(ToolHost& host)
{
    // It puts the manual track-point tool down, which stays off while the moving map logs
    // track 1; its menu item is disabled then, and its function key does nothing.
    if (navigation::MovingMapStateOf().MovingMapOn) return true;
    if (!host.ShowWindow("fmAreaCalc")) return false;
    // Pressed first because ClickToolCommand reads this button; left up, it would take the release
    // path and set mode 0.
    host.SetDown("bTrackPoint", true);
    ClickToolCommand(host, kTrackPointMode);
    return true;
}

}  // namespace app
