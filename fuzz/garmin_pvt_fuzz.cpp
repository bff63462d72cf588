// Fuzz target: received lines through the Garmin position stream decoder.
#include "core/globals.h"
#include "gps/garmin_sequences.h"
#include "gps/nmea_host.h"
#include "tests/support/nmea_host_stub.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {
struct Host : testsupport::NmeaHostStub {
    std::string panel;
    bool MovingMapOn() override { return true; }
    std::string StatusPanelText(int) override { return panel; }
    void SetStatusPanelText(int, const std::string& t) override { panel = t.substr(0, 200); }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Host host;
    gps::InstallNmeaInputHost(&host);
    gps::DecodeGarminPvtPacket(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
