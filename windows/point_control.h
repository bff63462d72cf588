// The Point Control window's work without its window: the cells of a set's row and what the
// window tells the map (box selection of set 1's points, options of new points).
#pragma once

#include <string>

namespace windows {

struct PointSetRowCells {
    std::string Number;       // " " + the set number
    std::string Description;  // the name, "- - - -" for a set not in use
    std::string Points;       // blank when empty
};
PointSetRowCells PointSetRow(int set);

struct PointControlState {
    bool PointBoxSelectMode = false;  // bDragPoints down
    bool NewPointActive = false;      // bNewTpActive down
    bool OpenPointProp = false;       // bOpenPointProp down
    int ShownSet = 0;                 // the point list's set while it is open
};
PointControlState& PointControl();
void ResetPointControlState();

}  // namespace windows
