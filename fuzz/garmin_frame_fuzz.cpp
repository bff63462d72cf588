// Fuzz target: receiver bytes through the Garmin exchange loop (frame assembly, DLE
// pairs, checksums, NAK retries, the record-length limit) on a port that serves the input.
#include "app/program_state.h"
#include "core/globals.h"
#include "core/string_helpers.h"
#include "gps/garmin_link.h"
#include "gps/serial_link.h"
#include "platform/clock.h"
#include "platform/serial_port.h"
#include "fuzz/serial_fuzz_input.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static platform::FakeClock clock;
    static const bool initialised = [] {
        app::ResetAllState();
        core::TheSettings().SerialDriver = 1;
        platform::InstallClock(&clock);
        platform::InstallSerialPortFactory([] { return std::make_unique<fuzzinput::InputPort>(); });
        return gps::OpenGpsSerial();
    }();
    if (!initialised || size < 2) return 0;
    gps::ResetGarminLinkState();
    gps::GarminLink().Expected = {data[0], data[1], 0};
    fuzzinput::ReceiverBytes().assign(reinterpret_cast<const char*>(data) + 2, size - 2);
    if (gps::GarminTransact("fuzz", gps::GarminAckFrame(27), true)) {
        gps::GarminChecksumOk();
        gps::TGarminProtocolInfo info;
        gps::ApplyGarminProtocolArray(gps::GarminReceivedData(), info);
    }
    return 0;
}
