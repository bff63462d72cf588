// Fuzz target: receiver bytes through the MLR downloads: the text method ($GPWPL, $GPRTE
// and the track and map profile sentences through MlrReceive) and the fast-dump frames
// with their big-endian records, on a port that serves the input. The first byte picks
// the download.
#include "gps/mlr_commands.h"
#include "fuzz/serial_fuzz_input.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    fuzzinput::StartReceiverRun("mlr", data + 1, size - 1, fuzzinput::Serving::AllAtOnce);
    switch (data[0] % 7) {
        case 0:
            gps::MlrGetWaypoints();
            break;
        case 1:
            gps::MlrGetWaypointsFast();
            break;
        case 2:
            gps::MlrGetTrackFast();
            break;
        case 3:
            gps::MlrGetTrack();
            break;
        case 4:
            gps::MlrGetMapProfile();
            break;
        case 5:
            gps::MlrGetRoutes(-1);
            break;
        default:
            gps::MlrGetRoutes((data[0] >> 3) % 20);
            break;
    }
    return 0;
}
