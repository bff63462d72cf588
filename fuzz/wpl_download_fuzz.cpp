// Fuzz target: receiver bytes through the plain NMEA waypoint download ($GPWPL): while the
// download window is open the bytes go through the received-line assembly to the
// configured make's line decoder, as the receive thread hands them over, then the
// received waypoints are refreshed. The receive thread itself is stopped: the target
// feeds the bytes on its own thread.
#include "gps/receiver_drivers.h"
#include "gps/received_line_sink.h"
#include "gps/serial_link.h"
#include "gps/wpl_transfer.h"
#include "fuzz/serial_fuzz_input.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

std::string& Pending()
{
    static std::string bytes;
    return bytes;
}

class FeedingView final : public gps::WplDownloadView {
public:
    void RunModal() override
    {
        gps::StopReadThread();
        for (char c : Pending()) gps::AddReceivedByte(static_cast<unsigned char>(c));
    }
    void ShowSentence(const std::string&) override {}
};

class DecodingSink final : public gps::ReceivedLineSink {
public:
    void LineReceived(std::string line) override { gps::ConfiguredReceiver()->decodeLine(line); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FeedingView view;
    static DecodingSink sink;
    fuzzinput::StartReceiverRun("nmea", data, 0, fuzzinput::Serving::AllAtOnce);  // the port stays silent
    Pending().assign(reinterpret_cast<const char*>(data), size);
    gps::InstallWplDownloadView(&view);
    gps::InstallReceivedLineSink(&sink);
    gps::GetWplWaypoints();
    return 0;
}
