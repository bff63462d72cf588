// The receiver makes' rows.
#include "core/receiver_makes.h"

#include "core/globals.h"

namespace core {

// Built on the first call and never changed, so the row pointers handed out below stay valid until
// the program ends.
const std::vector<ReceiverMake>& ReceiverMakes()
{
    using SM = SimulatedMenu;
    static const std::vector<ReceiverMake> makes = {
        {"garmin", "Garmin1", SM::Enabled, true, true, false, true, true, {"9600"}},
        {"lowrance", "Lowrance", SM::Enabled, false, true, false, false, false, {}},
        {"magellan", "Magellan1", SM::Disabled, false, true, false, false, false, {}},
        {"mlr", "MLR1", SM::Disabled, true, true, false, false, false, {"4800"}},
        {"silva", "BruntonSilva1", SM::Disabled, false, true, false, false, false, {"4800", "19200"}},
        {"nmea", "nmea_only1", SM::Unchanged, false, false, true, false, false, {}},
    };
    return makes;
}

// The comparison is exact, case included: "garmin" finds its row, "Garmin" gives nullptr.
const ReceiverMake* FindReceiverMake(const std::string& keyword)
{
    for (const ReceiverMake& make : ReceiverMakes())
        if (keyword == make.keyword) return &make;
    return nullptr;
}

// Reads the setting on each call; a pointer kept from earlier still names the old make after
// GpsMake changes.
const ReceiverMake* ConfiguredMake() { return FindReceiverMake(TheSettings().GpsMake); }

}  // namespace core
