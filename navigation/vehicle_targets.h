// What the vehicle target dialogs need of the vehicle tracking: one vehicle's fields and
// its symbol on the map. The vehicle tracking installs an implementation; until then
// there are no vehicles.
#pragma once

#include <string>

namespace navigation {

struct VehicleTarget {
    std::string Id;    // at most 10 characters; its section in "MultiTrack.ini"
    std::string Name;  // at most 35 characters
    bool TrackIt = false;
    bool HasSymbol = false;   // a symbol control on the map (tracked vehicles)
    std::string SymbolFile;   // the control's bitmap file name
    double Lat = 0, Lon = 0;  // last position
};

class VehicleTargets {
public:
    virtual ~VehicleTargets() = default;
    virtual bool Get(int slot, VehicleTarget& vehicle) const = 0;
    // Tracking switched on: the vehicle is listed again at its next report, and a symbol
    // control is made on the map. Off: the control is freed.
    virtual void StartTracking(int slot) = 0;
    virtual void StopTracking(int slot) = 0;
    // The control takes the file, is rebuilt, gets a red back colour and is centred on
    // the vehicle's position.
    virtual void PlaceSymbol(int slot, const std::string& file) = 0;
    virtual void SetNameAndTracking(int slot, const std::string& name, bool trackIt) = 0;
};
VehicleTargets* TheVehicleTargets();
void InstallVehicleTargets(VehicleTargets* targets);  // not owned; nullptr: none

// The symbol file of a vehicle: its control's for a tracked vehicle, else "Symbol" of its
// section in "MultiTrack.ini" of the program folder ("default.bmp" when absent).
std::string VehicleSymbolFile(const VehicleTarget& vehicle);

// Save of the property dialog: tracking switched as asked, the symbol placed, name (cut to
// 35 characters) and tracking stored, and the vehicle's section of "MultiTrack.ini"
// written. False when the file could not be written (the message was shown).
bool SaveVehicleTarget(int slot, const std::string& name, bool trackIt, const std::string& symbolFile);

}  // namespace navigation
