// The map's click tools, the box selection modes, the distance line and the drag lock:
// the state they keep and what each tool command changes. The window side answers
// through ToolHost by control name, so the rules run without a display.
#pragma once

#include <span>
#include <string>

namespace app {

// One click tool: its handler, button, mirror menu item and the tool mode it sets.
struct ClickToolDef {
    const char* handler;
    const char* button;
    const char* item;
    int mode;
};
std::span<const ClickToolDef> ClickTools();

// The three box selection modes of the Select menu.
enum class SelectKind { Waypoints, Events, TrackPoints };
struct SelectModeDef {
    const char* handler;  // "MarkWaypoints1Click"
    const char* item;     // "MarkWaypoints1"
    const char* markButton;  // its button in the selection control window
};
const SelectModeDef& SelectMode(SelectKind kind);

// What the tool commands ask of the windows. Control names are those of the main window
// (tool buttons, menu items); "fmTrackControl.bTrackPoint" names a button of a tool window.
class ToolHost {
public:
    virtual ~ToolHost() = default;
    // Down state of a button or check mark of an item; false when it does not exist.
    virtual bool Down(const std::string& control) = 0;
    virtual void SetDown(const std::string& control, bool down) = 0;
    virtual void SetEnabled(const std::string& control, bool enabled) = 0;
    virtual bool WindowExists(const std::string& form) = 0;
    // The click, select and drag-box tools of the track control and point control windows.
    virtual void ReleaseToolWindowTools() = 0;
    virtual void EndElevationSectionSelect() = 0;
    // The track control's drag and find-section mode.
    virtual void ClearTrackDragMode() = 0;
    // The map cursor of a tool mode (0 the normal cursor), or the cross of the selection modes.
    virtual void SetToolCursor(int mode) = 0;
    virtual void SetCrossCursor() = 0;
    // The distance display with the running total, and its leg window, shown.
    virtual void ShowDistanceDisplay() = 0;
    virtual void RepaintMarks() = 0;  // the paint box of the marks (map2a)
    virtual void RepaintImage() = 0;  // the map image (map1), which drops the cursor line
    virtual void RepaintOverlays() = 0;  // the paint box of the overlays (Map3): the distance line among them
    virtual void SetKeysReleased(bool released) = 0;
    virtual void RemoveCursorLine() = 0;
    // Opens a tool window by form name; false when this version has none.
    virtual bool ShowWindow(const std::string& form) = 0;
};

// A click tool button changed (its down state already toggled): mode, mirror, cursor and
// the tools it ends.
void ClickToolCommand(ToolHost& host, int mode);
// "Reset Mouse Pointer": every click tool released.
void SelectArrowCommand(ToolHost& host);
// Every click tool released, in the main window and the tool windows (not their box
// tools): no tool mode, the normal cursor.
void ResetToolModes(ToolHost& host);
// A selection item chosen (its check mark already toggled, as a menu does).
void SelectionCommand(ToolHost& host, SelectKind kind);
// Ends the box selection: its items unchecked, its window's buttons up, every mark removed.
void ClearObjectSelection(ToolHost& host);
// "Show Line from Position to Cursor" changed.
void CursorLineCommand(ToolHost& host);
// The map popup opens: no cursor line is left under it.
void MapMenuPopup(ToolHost& host);
// A key was released over the main window (Windows key codes: arrows 37..40).
void FormKeyUp(ToolHost& host, int key);
// "Lock/Unlock the dragging of Map Objects" changed.
void DragLockCommand(ToolHost& host);
// "Area Calculation": its window shown and the track point tool pressed; false when this
// version has no such window.
bool AreaCalculationCommand(ToolHost& host);

}  // namespace app
