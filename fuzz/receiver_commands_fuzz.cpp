// Fuzz target: receiver bytes through the Lowrance transfer commands (downloads into the
// stores, the merges, the deletes, and the uploads of what a download brought, which read
// the receiver's replies) and through the Garmin almanac download, whose save dialog is
// given a file in the scratch folder. The first byte picks the command, the rest is what
// the receiver sends: its replies, each put on the line by the program's next request
// (fuzzinput::kReplySeparator between them).
#include "core/globals.h"
#include "fuzz/answering_dialogs.h"
#include "fuzz/fuzz_files.h"
#include "fuzz/serial_fuzz_input.h"
#include "gps/garmin_commands.h"
#include "gps/lowrance_commands.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static AnsweringDialogs dialogs;
    static const std::string folder = FuzzScratchSubfolder("receiver");
    if (size == 0) return 0;
    const unsigned pick = data[0] % 12;
    fuzzinput::StartReceiverRun(pick == 11 ? "garmin" : "lowrance", data + 1, size - 1,
                                fuzzinput::Serving::RepliesToRequests);
    // The receiver run installs its own user; this one also answers the save dialogs.
    platform::InstallDialogs(&dialogs);
    dialogs.saveFile = folder + "/saved.txt";
    dialogs.folder = folder;
    gps::SetLowranceTrailNumberAsker([] { return 1; });
    // Only the first waypoint reserved: a few received waypoints reach the sends and deletes
    // of both kinds (by default the first 20 are reserved).
    core::TheSettings().ReservedWaypointRange = {1, 1};
    switch (pick) {
        case 0:
            gps::LowranceGetWaypoints();
            gps::LowranceSendWaypoints("");
            break;
        case 1: gps::LowranceMergeWaypoints("position", "map mf"); break;
        case 2: gps::LowranceMergeWaypoints("name", ""); break;
        case 3: gps::LowranceMergeWaypoints("number", "map"); break;
        case 4:
            gps::LowranceDeleteUnreservedWaypoints();
            gps::LowranceDeleteReservedWaypoints();
            break;
        case 5:
            gps::LowranceGetEvents();
            gps::LowranceSendEvents();
            break;
        case 6: gps::LowranceMergeEvents("position", "map"); break;
        case 7: gps::LowranceMergeEvents("number", ""); break;
        case 8:
            gps::LowranceGetRoutes();
            gps::LowranceSendRoutes();
            break;
        case 9:
            if (gps::LowranceGetSelectedRoute(1 + (data[0] >> 4) % 20)) gps::LowranceSendSelectedRoute(1);
            break;
        case 10:
            gps::LowranceGetTrack();
            gps::LowranceSendTrack();
            break;
        default: gps::GarminGetAlmanac(); break;
    }
    return 0;
}
