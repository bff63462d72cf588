// The program's cursors by number (the screen's cursor table), and the busy cursor of
// the map during long operations.
#pragma once

class QCursor;

namespace mapview {

// The class library's built-in cursor numbers that the program uses.
constexpr int crDefault = 0, crArrow = -2, crCross = -3, crIBeam = -4, crSizeNESW = -6, crSizeNS = -7,
              crSizeNWSE = -8, crSizeWE = -9, crUpArrow = -10, crHourGlass = -11, crDrag = -12,
              crNoDrop = -13, crHSplit = -14, crVSplit = -15, crMultiDrag = -16, crSQLWait = -17,
              crNo = -18, crAppStart = -19, crHelp = -20, crHandPoint = -21, crSizeAll = -22;

// The program's cursor of a dragged object on the map ("DRAGCURSOR").
constexpr int crObjectDrag = 81;

// Draws the program's own cursors (71 to 91) and enters them in the cursor table.
void LoadProgramCursors();
// The cursor of a number: a built-in one, a program cursor once loaded, else the arrow.
QCursor CursorByNumber(int number);
bool ProgramCursorLoaded(int number);

// The cursor the map had before SetBusyCursor; one slot, not a stack.
extern int SavedMapCursor;
// Remembers the map's cursor (unless it already shows the hourglass) and shows the
// hourglass over the map.
void SetBusyCursor();
// Gives the map the remembered cursor again.
void RestoreMapCursor();

// The screen's hourglass while a long step runs, over every window.
class Hourglass {
public:
    Hourglass();
    ~Hourglass();
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

}  // namespace mapview
