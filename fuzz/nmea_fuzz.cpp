// Fuzz target: received lines through the NMEA decoders with every option on.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/globals.h"
#include "gps/nmea_host.h"
#include "gps/nmea_input.h"
#include "tests/support/nmea_host_stub.h"

namespace {
struct Host : testsupport::NmeaHostStub {
    std::string panel;
    bool MovingMapOn() override { return true; }
    std::string StatusPanelText(int) override { return panel; }
    void SetStatusPanelText(int, const std::string& t) override { panel = t.substr(0, 200); }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Host host;
    gps::InstallNmeaInputHost(&host);
    const std::string input(reinterpret_cast<const char*>(data), size);
    core::TheSettings().CheckNmeaChecksum = size > 0 && (data[0] & 1);
    core::TheSettings().UseDepthSentence = true;
    core::TheSettings().GpsMake = size > 1 && (data[1] & 1) ? "magellan" : "nmea";
    gps::ProcessNmeaLine(input);
    gps::ProcessExternalNmeaSentence(input);
    gps::NmeaChecksumOk(input);
    gps::NmeaTimeToDateTime(input.substr(0, 8));
    gps::NmeaPositionToDegrees(input, "S");
    return 0;
}
