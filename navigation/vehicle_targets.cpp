// The vehicle target dialogs' engine.
#include "navigation/vehicle_targets.h"
#include "platform/hook.h"

#include "core/string_helpers.h"
#include "navigation/vehicle_tracking.h"
#include "platform/dialogs.h"
#include "platform/profile_file.h"

namespace navigation {
namespace {
// Saves what a vehicle property dialog asks for and finds a vehicle's symbol file. One installed
// VehicleTargets holds the live records; a save changes them through it first and then writes the
// same values into the vehicle's ini section. With none installed, a save returns false and
// touches nothing.
VehicleTargets* installed = nullptr;
}  // namespace

VehicleTargets* TheVehicleTargets() { return installed; }
namespace {
const platform::HostWatch watchedVehicleTargets{"InstallVehicleTargets", installed};
}  // namespace
void InstallVehicleTargets(VehicleTargets* targets) { installed = targets; }

std::string VehicleSymbolFile(const VehicleTarget& vehicle)
{
    if (vehicle.TrackIt && vehicle.HasSymbol) return vehicle.SymbolFile;
    return platform::ProfileFile(MultiTrackIniPath()).ReadString(vehicle.Id, "Symbol", "default.bmp");
}

bool SaveVehicleTarget(int slot, const std::string& name, bool trackIt, const std::string& symbolFile)
{
    VehicleTargets* targets = TheVehicleTargets();
    VehicleTarget vehicle;
    if (!targets || !targets->Get(slot, vehicle)) return false;
    if (trackIt != vehicle.TrackIt) {
        if (trackIt)
            targets->StartTracking(slot);
        else
            targets->StopTracking(slot);
        // Starting or stopping changes HasSymbol and may fill in the symbol file, so the copy is
        // read again; the next test would otherwise use the state before the switch.
        targets->Get(slot, vehicle);
    }
    if (vehicle.HasSymbol) targets->PlaceSymbol(slot, symbolFile);
    const std::string kept = name.substr(0, 35);
    targets->SetNameAndTracking(slot, kept, trackIt);
    // The live record has already changed and stays changed when this write fails.
    try {
        platform::ProfileFile file(MultiTrackIniPath());
        file.WriteString(vehicle.Id, "ID", vehicle.Id);
        file.WriteString(vehicle.Id, "Name", kept);
        file.WriteBool(vehicle.Id, "TrackIt", trackIt);
        file.WriteString(vehicle.Id, "Symbol", symbolFile);
    } catch (const platform::ProfileWriteError& error) {
        platform::MessageDlg(core::UnableToWriteText(error.path), platform::MsgDlgType::Error, platform::mbOK);
        return false;
    }
    return true;
}

}  // namespace navigation
