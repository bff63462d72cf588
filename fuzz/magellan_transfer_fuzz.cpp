// Fuzz target: receiver bytes through the Magellan receive loop (line bounds, checksums,
// the end and unable sentences, acknowledgements) and the downloads that decode what it
// collected, on a port that serves the input. The first byte picks the download and
// whether the link runs with handshake.
#include "gps/magellan_commands.h"
#include "gps/magellan_link.h"
#include "fuzz/serial_fuzz_input.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    fuzzinput::StartReceiverRun("magellan", data + 1, size - 1, fuzzinput::Serving::AllAtOnce);
    static const char* const kHeaders[] = {"$PMGNWPL", "$PMGNTRK", "$PMGNRTE", "$PMGNVER", "$PMGNCSM"};
    switch (data[0] % 5) {
        case 0:
            gps::MagellanGetWaypoints();
            break;
        case 1:
            gps::MagellanGetTrack();
            break;
        case 2:
            gps::MagellanGetRoutes(0);
            break;
        case 3:
            gps::MagellanGetRoutes(1 + (data[0] >> 3) % 20);
            break;
        default:
            // The bare loop with an awaited header of its own.
            if (!gps::OpenGpsSerial()) return 0;
            gps::MagellanLink().Handshake = data[0] & 0x80;
            gps::MagellanLink().ExpectedHeader = kHeaders[(data[0] >> 3) % 5];
            gps::MagellanReceiveSentence("Get WayPoint from the GPS");
            break;
    }
    return 0;
}
