// What the program decides by the receiver make alone, one row per make keyword
// (GpsMake). The layers above read these facts instead of comparing make names; the gps
// layer's driver rows add how each make's link and transfers run.
#pragma once

#include <string>
#include <vector>

namespace core {

// The "Simulated GPS" menu item while the make is in force.
enum class SimulatedMenu { Enabled, Disabled, Unchanged };

struct ReceiverMake {
    const char* keyword;  // GpsMake
    const char* menu;     // the make's menu in the main window
    SimulatedMenu simulatedMenu;
    bool routesFromZero;       // its routes are numbered from 0, otherwise from 1
    bool sendsSingleWaypoint;  // one waypoint can be sent from the map's popup
    bool nmeaOnly;             // it only sends NMEA sentences: no moving-map button, no route transfers
    bool createsSymbolSets;    // the user's own symbol sets can be created for it
    bool wgs84Transfers;       // it uploads and downloads positions in WGS 84
    // The baud rates its transfers use; a rate not among them becomes the first (empty: any).
    std::vector<const char*> transferBaudRates;
};

const std::vector<ReceiverMake>& ReceiverMakes();
// The row of a keyword; nullptr for none (a make setting that names no make).
const ReceiverMake* FindReceiverMake(const std::string& keyword);
// The row of the configured make (GpsMake); nullptr for none.
const ReceiverMake* ConfiguredMake();

}  // namespace core
