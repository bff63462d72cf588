// Fuzz target: received lines through the NMEA decoders with every option on. Each input
// is a run of lines from a receiver that has just been connected: the decoders' state
// starts afresh, so an RMC of one input does not keep GGA, GLL and VTG of later inputs
// from being decoded. With bit 1 of the first byte set, the rest of the input is what
// another program left in the program folder instead: the position exchange file
// "mmfile.dat" and the depth file "mmDepth.dat", each with its flag file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/globals.h"
#include "fuzz/fuzz_files.h"
#include "fuzz/moving_map_nmea_host.h"
#include "gps/nmea_input.h"

namespace {

// The moving map started with "mmDepth.d1" in the program folder when depth files are fed.
struct DepthFileHost : MovingMapNmeaHost {
    bool depthFile = false;
    bool DepthFileFound() override { return depthFile; }
};

void ReadExchangeFiles(std::string_view content)
{
    static const std::string folder = FuzzScratchSubfolder("exchange");
    core::TheProgramFiles().ProgramFolder = folder;
    for (const char* name : {"mmfile.dat", "mmDepth.dat"}) WriteFuzzFile(folder + "/" + name, content);
    for (const char* name : {"mmfile.flg", "mmDepth.flg"}) WriteFuzzFile(folder + "/" + name, "");
    gps::ReadPositionExchangeFile();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static DepthFileHost host;
    gps::InstallNmeaInputHost(&host);
    gps::ResetState();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    core::TheSettings().CheckNmeaChecksum = size > 0 && (data[0] & 1);
    core::TheSettings().UseDepthSentence = true;
    core::TheSettings().GpsMake = size > 1 && (data[1] & 1) ? "magellan" : "nmea";
    host.depthFile = size > 0 && (data[0] & 2);
    if (host.depthFile) {
        ReadExchangeFiles(input.substr(1));
        return 0;
    }
    for (std::size_t start = 0; start < input.size();) {
        const std::size_t end = std::min(input.find('\n', start), input.size());
        const std::string line(input.substr(start, end + 1 - start));
        start = end + 1;
        gps::ProcessNmeaLine(line);
        gps::ProcessExternalNmeaSentence(line);
        gps::NmeaChecksumOk(line);
        gps::NmeaTimeToDateTime(line.substr(0, 8));
    }
    return 0;
}
