// The MLR link layer: sentences, the line and frame reader, the fast-dump reopenings.
#include "gps/mlr_link.h"

#include "core/globals.h"
#include "gps/receiver_link_host.h"
#include "core/string_helpers.h"
#include "gps/gps_window_links.h"
#include "gps/magellan_link.h"
#include "gps/serial_link.h"
#include "gps/transfer_frame.h"
#include "platform/clock.h"
#include "platform/dialogs.h"

#include <cctype>
#include <cstdlib>

namespace gps {

namespace {

constexpr int kPollMs = 2;
constexpr int kReadTimeoutMs = 10000;
constexpr unsigned char kFrameStart = 0x8B;
const char* const kSymbols = "0123456789ABCDEFGHIJ";

std::int32_t BigEndian(std::string_view bytes, std::size_t count)
{
    if (bytes.size() < count) return 0;
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < count; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[i]);
    return static_cast<std::int32_t>(v);
}

// Upper case, blank, hyphen, digits and letters only, padded or cut to the width.
std::string MlrText(const std::string& text, std::size_t width)
{
    std::string out = core::UpperCaseText(text);
    for (char& c : out)
        if (!(c == ' ' || c == '-' || std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'Z'))) c = ' ';
    return core::PadRightSpaces(out, static_cast<int>(width));
}

bool Write(const std::string& bytes, const char* description)
{
    return CheckedGpsWrite(bytes, core::ResourceString(description));
}

bool ReadText(const char* end, const std::string& operation, std::string& line)
{
    MlrLinkState& s = MlrLink();
    s.StartMarker = "$GPWPL";
    s.EndMarker = end;
    const bool ok = MlrReceive(operation, 0);
    line = ok ? s.Received : std::string();
    return ok;
}

std::string Hinted(const char* operation, const char* output)
{
    return core::ResourceString(operation) + "\r\n\r\n" +
           core::ResourceString("You may need to configure the GPS Data Output to") + " " + output;
}

bool ReadBlock(char kind, std::string& frame)
{
    MlrLinkState& s = MlrLink();
    s.StartMarker = std::string(1, static_cast<char>(kFrameStart));
    s.EndMarker = "#$%";
    const bool ok = MlrReceive(
        core::ResourceString(kind == 'W' ? "Get WayPoint from the GPS" : "Get TrackPoint from the GPS"), kind);
    frame = ok ? s.Received : std::string();
    return ok;
}

}  // namespace

std::int32_t MlrBigEndian32(std::string_view bytes) { return BigEndian(bytes, 4); }
std::int32_t MlrBigEndian24(std::string_view bytes) { return BigEndian(bytes, 3); }
std::int32_t MlrBigEndian16(std::string_view bytes) { return BigEndian(bytes, 2); }

std::string MlrWaypointBody(const std::string& name, const std::string& comment, int symbol, double lat, double lon)
{
    const char symbolChar = symbol >= 0 && symbol <= 19 ? kSymbols[symbol] : '0';
    return "GPWPL," + FormatMagellanLatLon(lon, lat) + "," +
           MlrText(name.substr(0, static_cast<std::size_t>(std::max(core::TheSettings().WaypointNameLength, 0))), 6) +
           symbolChar + MlrText(core::TrimTrailingBlanks(comment.substr(0, 22)), 22);
}

std::string MlrRouteBody(int sentenceCount, int sentenceNumber, int routeNumber, const std::string (&names)[5])
{
    std::string route = std::to_string(routeNumber);
    if (routeNumber <= 9) route = "0" + route;
    std::string body =
        "GPRTE," + std::to_string(sentenceCount) + "," + std::to_string(sentenceNumber) + ",C," + route.substr(0, 2);
    for (const std::string& name : names) {
        const std::string text = MlrText(name.substr(0, 6), 6);
        if (!core::IsBlank(text)) body += "," + text;
    }
    return body;
}

std::string MlrMapProfileBody(int newSegment, double lat, double lon)
{
    return "GPWPL," + FormatMagellanLatLon(lon, lat) + ",-------" + (newSegment > 0 ? "C" : "A") + std::string(21, '-');
}

MlrLinkState& MlrLink()
{
    static MlrLinkState state;
    return state;
}

void ResetMlrLinkState() { MlrLink() = MlrLinkState{}; }

void InitMlrLink()
{
    ResetMlrLinkState();
    SetTransferAbortRequest("mlr", RequestMlrAbort);
}

bool MlrOpenPort(bool useNmeaBaud)
{
    ReceiverLinkHostOf().StopMovingMap();
    MlrLink().Abort = false;
    const int baud = useNmeaBaud && core::TheSettings().NmeaBaudRate > 0 ? core::TheSettings().NmeaBaudRate
                                                                        : core::TheSettings().GpsBaudRate;
    if (!OpenSerialPort(core::TheSettings().GpsComPort, baud, core::TheSettings().GpsParity,
                        core::TheSettings().GpsStopBits))
        return false;
    core::WaitMilliseconds(200);
    return true;
}

void MlrClosePort()
{
    core::WaitMilliseconds(200);
    CloseGpsSerial();
}

void RequestMlrAbort() { MlrLink().Abort = true; }

bool MlrReceive(const std::string& operationText, char recordKind)
{
    MlrLinkState& s = MlrLink();
    platform::Clock& clock = platform::GetClock();
    const std::int64_t start = clock.TickCount();
    const bool binary = s.StartMarker.size() == 1 && static_cast<unsigned char>(s.StartMarker[0]) == kFrameStart;
    const std::size_t recordSize = recordKind == 'W' ? kMlrWaypointRecordSize : kMlrTrackRecordSize;
    // The largest frame: 255 records, the header and the trailer.
    const std::size_t maxFrame = 6 + 255 * recordSize + 4;
    s.ReceiveState = 1;
    s.Received.clear();
    std::string buffer;
    bool headerSeen = false, overlong = false;
    std::size_t expected = 0;
    for (;;) {
        const int b = GpsBytesWaiting() ? ReadGpsByte() : -1;
        if (b < 0) {
            core::WaitMilliseconds(kPollMs);
        } else if (!binary) {
            if (b == '\n') {
                const std::string head = buffer.substr(0, 6);
                if (!overlong && (head == s.StartMarker || head == s.EndMarker)) {
                    s.Received = buffer;
                    s.ReceiveState = 0;
                }
                buffer.clear();
                overlong = false;
            } else if (b != '\r') {
                if (buffer.size() >= kMlrMaxLineLength) {  // noise: dropped up to the line end
                    overlong = true;
                    buffer.clear();
                }
                if (!overlong) buffer += static_cast<char>(b);
            }
        } else if (!buffer.empty() || b == kFrameStart) {  // noise before a frame is dropped
            buffer += static_cast<char>(b);
            auto at = [&](std::size_t i) { return static_cast<unsigned char>(buffer[i]); };
            if (buffer.size() > 5 && !headerSeen && at(0) == kFrameStart &&
                at(2) == static_cast<unsigned char>(recordKind) && at(3) == 1 && at(4) == 0) {
                headerSeen = true;
                expected = 6 + at(5) * recordSize + 4;
            }
            if (headerSeen && buffer.size() == expected) {
                s.Received = buffer;
                s.ReceiveState = 0;
            }
            const bool debut = buffer.size() == 13 && buffer.find("DEBUT") != std::string::npos;
            const bool fin = buffer.size() == 11 && buffer.find("FIN") != std::string::npos;
            if (s.ReceiveState == 1 && (debut || fin)) {
                headerSeen = false;
                s.Received = buffer;
                s.ReceiveState = 0;
                buffer.clear();
            } else if (!headerSeen && buffer.size() >= maxFrame) {
                buffer.clear();  // no frame start in sight: resynchronise
            }
        }
        const bool timedOut = std::llabs(clock.TickCount() - start) > kReadTimeoutMs;
        if (s.Abort) {
            platform::Dialogs().MessageDlg(core::ResourceString("GPS Transfer Aborted at User Request"),
                                           platform::MsgDlgType::Information, platform::mbOK,
                                           core::ResourceString("GPS User Abort"));
            s.ReceiveState = 0;
            return false;
        }
        if (s.ReceiveState == 0) return true;
        if (timedOut) {
            s.ReceiveState = 0;
            ShowFailureTo(operationText);
            return false;
        }
    }
}

bool MlrReadWaypointText(std::string& line)
{
    return ReadText("#$%", Hinted("Get WayPoint from the GPS", "WPTS+ROUTES"), line);
}
bool MlrReadRouteText(std::string& line)
{
    return ReadText("$GPRTE", Hinted("Get Route from the GPS", "WPTS+ROUTES"), line);
}
bool MlrReadTrackText(std::string& line)
{
    return ReadText("#$%", Hinted("Get TrackPoint from the GPS", "TRACK"), line);
}
bool MlrReadMapProfileText(std::string& line)
{
    return ReadText("#$%", Hinted("Get Map Profile Point from the GPS", "MAP PROFILE"), line);
}
bool MlrReadWaypointBlock(std::string& frame) { return ReadBlock('W', frame); }
bool MlrReadTrackBlock(std::string& frame) { return ReadBlock('T', frame); }

bool MlrSendWaypoint(const std::string& name, const std::string& comment, int symbol, double lat, double lon)
{
    return Write(MagellanSentence(MlrWaypointBody(name, comment, symbol, lat, lon)), "Send Waypoint to the GPS");
}

bool MlrSendRouteSentence(int sentenceCount, int sentenceNumber, int routeNumber, const std::string (&names)[5])
{
    MlrLink().StartMarker.clear();
    return Write(MagellanSentence(MlrRouteBody(sentenceCount, sentenceNumber, routeNumber, names)),
                 "Send Route Record to the GPS");
}

bool MlrSendMapProfilePoint(int newSegment, double lat, double lon)
{
    return Write(MagellanSentence(MlrMapProfileBody(newSegment, lat, lon)), "Send Map Profile Point to the GPS");
}

bool MlrSendFactoryReset() { return Write("$PML4,\r\n", "Communicate with the GPS"); }

bool MlrStartFastDump(const char* request)
{
    if (!Write(request, "Communicate with the GPS")) return false;
    core::WaitMilliseconds(100);
    MlrClosePort();
    return OpenSerialPort(core::TheSettings().GpsComPort, kMlrFastBaud, core::TheSettings().GpsParity,
                          core::TheSettings().GpsStopBits);
}

bool MlrEndFastDump()
{
    CloseGpsSerial();
    core::WaitMilliseconds(100);
    if (!OpenSerialPort(core::TheSettings().GpsComPort, kMlrEndBaud, core::TheSettings().GpsParity,
                        core::TheSettings().GpsStopBits))
        return false;
    return Write(kMlrFastDumpEnd, "Communicate with the GPS");
}

}  // namespace gps
