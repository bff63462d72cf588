// The posting of assembled lines, with the optional traffic log.
#include "gps/received_line_sink.h"
#include "platform/hook.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "gps/nmea_input.h"

#include <atomic>
#include <mutex>

namespace gps {

namespace {
std::atomic<ReceivedLineSink*> installedSink{nullptr};
// No reset: a lock, free between tests
std::mutex logLock;
}  // namespace

namespace {
const platform::HostWatch watchedReceivedLineSink{"InstallReceivedLineSink", installedSink};
}  // namespace
void InstallReceivedLineSink(ReceivedLineSink* sink) { installedSink = sink; }

bool PostReceivedLine(std::string line)
{
    if (core::TheSettings().LogNmea) {
        // One text line per received line: its own line end is not logged twice.
        std::string text = line;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        try {
            std::lock_guard<std::mutex> guard(logLock);
            core::AppendLineToProgramFile("nmea.log", text, IsChecksummedSentence);
        } catch (const std::exception&) {
            // A log that cannot be written must not stop the receiver.
        }
    }
    if (line.empty()) return false;
    ReceivedLineSink* sink = installedSink.load();
    if (!sink) return false;
    sink->LineReceived(std::move(line));
    return true;
}

}  // namespace gps
