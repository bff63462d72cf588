// The Point Control window's rows and state.
#include "windows/point_control.h"

#include "data/point_sets.h"
#include "platform/state_reset.h"

namespace windows {

namespace {
// Keeps the window's state in one object, handed out by reference and put back to its defaults by
// the reset, and builds a set's row from the point set table.
PointControlState state;
}  // namespace

PointControlState& PointControl() { return state; }
void ResetPointControlState() { state = {}; }
const platform::StateReset pointControlReset{"windows/point_control", ResetPointControlState};

PointSetRowCells PointSetRow(int set)
{
    PointSetRowCells cells;
    cells.Number = " " + std::to_string(set);
    // A number outside the table still gets its number cell.
    if (set < 1 || set > data::PointSetCount) return cells;
    const data::TPointSet& s = data::PointSetTable[set];
    const bool used = s.PointCount != 0;
    cells.Description = used ? s.SetName : "- - - -";
    if (s.PointCount > 0) cells.Points = std::to_string(s.PointCount);
    return cells;
}

}  // namespace windows
