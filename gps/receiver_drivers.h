// One driver row per receiver make: how the program opens and closes the make's link for
// the moving map, decodes the lines it receives, sends and merges what the user picks,
// and the few ways in which the make's receivers differ. Each row refers to its make's
// row of core's make table (keyword, menu and the facts the lower layers read).
#pragma once

#include "core/receiver_makes.h"
#include "gps/received_refresh.h"

#include <string>
#include <vector>

namespace gps {

// Which answers of the merge window give the merge key.
enum class MergeKeys {
    NameOrPosition,          // "name" or "position"
    NumberNameOrPosition,    // "number", "name" or "position"
};

// The simulated GPS screen a make shows, and the zoom ranges the simulator offers.
enum class SimulatedScreen { None, Lowrance, Garmin };

struct ReceiverDriver {
    const core::ReceiverMake* make;
    // Opens the link for the moving map (the GPS port has been closed); false when it could not.
    bool (*openLink)();
    // Ends what openLink started beyond the port, before the port is closed.
    void (*closeLink)();
    // Decodes one line (NMEA sentence or Garmin frame) received on the open link.
    void (*decodeLine)(const std::string& line);
    // Sends the waypoint list; the source names the list it is sent from ("wplist").
    void (*sendWaypoints)(const std::string& source);
    void (*sendSingleWaypoint)(int waypoint);  // nullptr: none
    // The route editor's transfers of one route; nullptr: none. sendRoute is true on success;
    // getRoute replaces the route only with one that came whole, and says how it ended.
    bool (*sendRoute)(int route);
    RouteGet (*getRoute)(int route);
    void (*mergeWaypoints)(const std::string& key, const std::string& discard);  // nullptr: none
    void (*mergeEvents)(const std::string& key, const std::string& discard);     // nullptr: none
    // Asks the running transfer to stop at its next step; nullptr: the make has none.
    void (*requestAbort)();
    MergeKeys mergeKeys;
    SimulatedScreen simScreen;
    SimulatedScreen simZoomRanges;
    bool framesWithPvt;         // with "Use PVT" the link carries Garmin frames, not NMEA
    bool linesOutsideMovingMap;  // its waypoints arrive as lines while the moving map is off
    bool courseZeroAtRest;      // reports course 0 when stopped: the last course is kept
    bool reservedWaypoints;     // the reserved waypoint range applies
    // The route editor asks before getRoute (Garmin, Lowrance); the Magellan, Silva and MLR
    // downloads of one route go ahead at once, as their own routines do.
    bool routeGetAskedFirst;
};

const std::vector<ReceiverDriver>& ReceiverDrivers();
// The row of a keyword; nullptr for none (a make setting that names no make).
const ReceiverDriver* FindReceiverDriver(const std::string& keyword);
// The row of the configured make (GpsMake); nullptr for none.
const ReceiverDriver* ConfiguredReceiver();

// Opens the configured make's link for the moving map after closing the GPS port; an
// unknown make is named in a message and fails.
bool OpenReceiverLink();
// Ends the configured make's link and closes the GPS port.
void CloseReceiverLink();
// Hands a received line to the configured make's decoder (NMEA without a make).
void DecodeReceivedLine(const std::string& line);

// The configured make's link carries Garmin frames.
bool GarminFramesConfigured();

}  // namespace gps
