// State of start-up and of the main window that other units read.
#pragma once

namespace core {

// The rubber-band line last drawn between the position and the cursor (0 = none).
struct TCursorLine {
    double Lat1 = 0, Lon1 = 0, Lat2 = 0, Lon2 = 0;
};

struct StartupState {
    bool StartingUp = false;  // true until the message loop runs; the program interface ignores commands meanwhile
    // The main window has agreed to close: a load that lets events run reads no more map
    // feature cells, and the window's own updates stop.
    bool ProgramClosing = false;
    int EffectiveScreenWidth = 0;  // screen width scaled to 96 pixels per inch
    bool MmStartSwitch = false;
    bool MmControlSwitch = false;
    bool NavControlSwitch = false;
    bool GpsFixSwitch = false;
    bool DuzMode = false;
    bool ShowCornerMarkers = false;  // the overview marks the map corners (marker file)
    int RegisteredMessageId = 0;
    int ScreenPixelsPerInch = 96;
    int ScreenBitsPerPixel = 24;
    int ScreenPlanes = 1;
    int ScreenColourBits = 24;
    int CursorImageX = 0;
    int CursorImageY = 0;
    TCursorLine CursorLine{};
    bool CursorLineUpward = false;
};

namespace detail {
extern StartupState startupState;
}

inline StartupState& Startup() { return detail::startupState; }
// Every field back to its start value.
void ResetStartupState();

}  // namespace core
