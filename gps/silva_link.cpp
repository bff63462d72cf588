// The Brunton/Silva link layer: packets, fields, the exchange and the link start and end.
#include "gps/silva_link.h"

#include "core/globals.h"
#include "gps/receiver_link_host.h"
#include "core/string_helpers.h"
#include "core/units.h"
#include "core/unknown_values.h"
#include "gps/gps_window_links.h"
#include "gps/magellan_link.h"
#include "gps/serial_link.h"
#include "gps/transfer_frame.h"
#include "platform/ascii.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/program_folder.h"
#include "platform/state_reset.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>

namespace gps {

namespace {

// Pause between two looks at the serial port while no byte is waiting, so the receive loop does
// not spin.
constexpr int kSilvaPollMs = 2;
// Opens every binary packet. SilvaReceive also chooses between packets and text lines by checking
// whether the expected header begins with this byte.
constexpr unsigned char kPacketStart = 0x81;
constexpr unsigned char kCmdControl = 0x2B, kCmdStarted = 0x5D, kCmdRead = 0x3C, kCmdRecord = 0x3D, kCmdWrite = 0x3E,
                        kCmdSecondOut = 0x5C, kCmdSecondIn = 0x5B, kCmdTrackPoint = 0x5E;
constexpr double kFeetPerMetre = 3.28084;

// Packs an angle into three bytes: whole degrees, then thousandths of a minute, low byte first.
// 47.5 gives 47 and 30000, so the bytes are 2F 30 75. The sign is dropped here and has to travel
// in the flags from SilvaSignFlags.
std::string Field(double value)
{
    const double a = std::fabs(value);
    int degrees = static_cast<int>(a);
    long thousandths = std::lround((a - degrees) * 60000.0);
    // 9.999999 leaves a fraction that rounds to 60000. The carry turns it into 10 degrees and 0,
    // so the second part stays below a full degree.
    if (thousandths >= 60000) {  // rounds to a whole degree
        ++degrees;
        thousandths -= 60000;
    }
    return std::string(1, static_cast<char>(degrees)) + SilvaLittleEndian(thousandths, 2);
}

// Reverses Field. The caller takes the sign from the record's flag byte, and a field shorter than
// three bytes gives 0.
double Decode(std::string_view field, bool positive)
{
    if (field.size() < 3) return 0;
    const double v = static_cast<unsigned char>(field[0]) +
                     (static_cast<unsigned char>(field[1]) | static_cast<unsigned char>(field[2]) << 8) / 60000.0;
    return positive ? v : -v;
}

// Sets what the next reply must look like, then sends and waits. The header is either the four
// bytes of a packet header or the eight characters that open a text sentence. A non-empty second
// must equal the first two data bytes of the packet. The reply stays in SilvaLink().Reply only
// until the next exchange clears it.
bool SilvaExchange(const std::string& header, const std::string& second, const char* operation,
                   const std::string& request, const char* label)
{
    SilvaLinkState& s = SilvaLink();
    s.Expected = header;
    s.SecondExpected = second;
    return SilvaReceive(core::ResourceString(operation), request, label);
}

// Begins a transfer and reads a record count from the nine-byte answer. countAt is the offset of
// the two-byte count in that answer, which differs by kind of transfer. The count stays -1 when
// the exchange fails.
bool Start(const char* sub, const char* operation, const char* label, std::size_t countAt, int& count)
{
    count = -1;
    const bool ok = SilvaExchange(SilvaHeader(kCmdStarted, 9), "", operation,
                                  SilvaPacket(kCmdControl, std::string("\x0C", 1) + sub), label);
    const std::string& r = SilvaLink().Reply;
    // The mask turns the signed value back into 0 to 65535. More than five bytes are enough for
    // the largest offset in use, 4.
    if (ok && r.size() > 5) count = static_cast<int>(SilvaSigned16(r.substr(countAt)) & 0xFFFF);
    return ok;
}

// Writes one 16-byte record at an index. Two index bytes and the record make 18 data bytes, and
// the receiver answers with a record packet of the same length.
bool WriteRecord(int index, const std::string& record, const char* operation, const char* label)
{
    return SilvaExchange(SilvaHeader(kCmdRecord, 18), "", operation,
                         SilvaPacket(kCmdWrite, SilvaLittleEndian(index, 2) + record), label);
}

// Byte 0 carries the in-use bit 0x80 and byte 10 the number of points. Once WriteRecord has put
// the index in front, the points are at offset 12, where SilvaReceiveRouteHeader reads them.
std::string RouteHeaderRecord(bool used, int points)
{
    std::string record(16, '\0');
    record[0] = used ? static_cast<char>(0x80) : 0;
    record[10] = static_cast<char>(points);
    return record;
}

// The send, receive and delete functions return true without any traffic for numbers outside these
// ranges, so a loop over mixed numbers goes on.
bool ValidRoute(int route) { return route >= 1 && route <= 10; }
bool ValidWaypoint(int number) { return number >= 1 && number <= 999; }

// The checksum covers only the text between the dollar sign and the asterisk.
std::string SentenceFor(const std::string& body) { return "$" + body + "*" + SilvaChecksumHex(body) + "\r\n"; }

// One log block: an empty line, the label line, the bytes as "XX " with a new line at
// every packet start (0x81) and, for requests, after every 32 bytes.
void AppendLogBlock(const std::string& label, std::string_view bytes, bool wrapAt32)
{
    if (!SilvaLink().Debug) return;
    static const char* const kDigits = "0123456789ABCDEF";
    std::string text = "\r\n" + label + "\r\n";
    bool lineEmpty = true;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == kPacketStart && !lineEmpty) text += "\r\n";
        text += {kDigits[b >> 4], kDigits[b & 15], ' '};
        lineEmpty = false;
        if (wrapAt32 && (i + 1) % 32 == 0) {
            text += "\r\n";
            lineEmpty = true;
        }
    }
    if (!lineEmpty || bytes.empty()) text += "\r\n";
    // The file is opened and closed for each block, so earlier blocks are already on disk if the
    // program stops during a transfer.
    std::ofstream(SilvaDebugLogPath(), std::ios::binary | std::ios::app) << text;
}

}  // namespace

std::string SilvaChecksumHex(std::string_view text) { return MagellanChecksumHex(text); }

unsigned char SilvaXorByte(std::string_view bytes)
{
    unsigned char x = 0;
    for (char c : bytes) x ^= static_cast<unsigned char>(c);
    return x;
}

// The fourth byte is the XOR of command and length. Command 5D with length 9 gives 81 5D 09 54.
std::string SilvaHeader(unsigned char command, unsigned char length)
{
    return {static_cast<char>(kPacketStart), static_cast<char>(command), static_cast<char>(length),
            static_cast<char>(command ^ length)};
}

// The length counts the data alone, not the checksum byte after it, and has to fit in one byte, so
// data may be at most 255 bytes. The stop request with data 0C 2C becomes 81 2B 02 29 0C 2C 20.
std::string SilvaPacket(unsigned char command, std::string_view data)
{
    return SilvaHeader(command, static_cast<unsigned char>(data.size())) + std::string(data) +
           static_cast<char>(SilvaXorByte(data));
}

// Low byte first: 29 in two bytes is 1D 00. Negative values come out in two's complement.
std::string SilvaLittleEndian(long value, int size)
{
    std::string out;
    const auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < size; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}

// Fewer than two bytes give 0. Callers that need an unsigned value mask the result with 0xFFFF.
long SilvaSigned16(std::string_view bytes)
{
    if (bytes.size() < 2) return 0;
    return static_cast<std::int16_t>(static_cast<unsigned char>(bytes[0]) | static_cast<unsigned char>(bytes[1]) << 8);
}

long SilvaSigned32(std::string_view bytes)
{
    if (bytes.size() < 4) return 0;
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
    return static_cast<std::int32_t>(v);
}

// Waypoints 1 to 999 occupy indexes 29 to 1027. SilvaReceiveWaypoint subtracts the same 28.
int SilvaWaypointIndex(int number) { return number + 28; }
int SilvaRouteHeaderIndex(int route) { return 4 * route + 10028; }
// Each route has four neighbouring slots, the header and records 0 to 2, and a separate block of
// ten for later records. Route 1 has its header at 10032, records 0 to 2 at 10033 to 10035 and
// record 3 at 11062. Route 2 begins at 10036 and its record 3 is at 11072.
int SilvaRouteRecordIndex(int route, int record)
{
    return record <= 2 ? 4 * route + 10029 + record : 10 * route + 11049 + record;
}

std::string SilvaEncodeLatitude(double lat) { return Field(lat); }
std::string SilvaEncodeLongitude(double lon) { return Field(lon); }
// A set bit means zero or positive: 0x20 for latitude, 0x40 for longitude. The decoders test the
// same bits.
unsigned char SilvaSignFlags(double lat, double lon) { return (lat >= 0 ? 0x20 : 0) | (lon >= 0 ? 0x40 : 0); }
double SilvaDecodeLatitude(std::string_view field, unsigned char flags) { return Decode(field, flags & 0x20); }
double SilvaDecodeLongitude(std::string_view field, unsigned char flags) { return Decode(field, flags & 0x40); }

// Gives exactly eight characters, as the fixed record layout needs. Characters outside A to Z,
// digits, space, hyphen and underscore become spaces, so "camp#1" is sent as "CAMP 1" and two
// spaces.
std::string SilvaNameText(const std::string& name)
{
    std::string out = core::UpperCaseText(name.substr(0, 8));
    for (char& c : out)
        if (!(c == ' ' || c == '-' || c == '_' || platform::IsAsciiDigit(c) || (c >= 'A' && c <= 'Z'))) c = ' ';
    return core::PadRightSpaces(out, 8);
}

// Adds up to 18 bytes: index 2, latitude 3, longitude 3, flags 1, name 8 and a closing zero. Bit
// 0x80 is set in the flags here and clear in the all-zero record that SilvaDeleteWaypoint writes.
std::string SilvaWaypointRecord(int number, const std::string& name, double lat, double lon)
{
    return SilvaLittleEndian(SilvaWaypointIndex(number), 2) + SilvaEncodeLatitude(lat) + SilvaEncodeLongitude(lon) +
           static_cast<char>(0x80 | SilvaSignFlags(lat, lon)) + SilvaNameText(name) + '\0';
}

// Nine bytes: index, a fixed 07, seconds since kSilvaEpoch and the altitude in half metres. 1000
// feet are 304.8 metres and are sent as 610. An unknown altitude is sent as 0.
std::string SilvaWaypointSecondPart(int number, double utcDateTime, double altitudeFeet)
{
    const long halfMetres = altitudeFeet == core::NoAltitude ? 0 : std::lround(altitudeFeet * 0.3048 * 2);
    const long seconds = std::lround((utcDateTime - kSilvaEpoch) * 86400.0);
    return SilvaLittleEndian(SilvaWaypointIndex(number), 2) + '\x07' + SilvaLittleEndian(seconds, 4) +
           SilvaLittleEndian(halfMetres, 2);
}

SilvaLinkState& SilvaLink()
{
    static SilvaLinkState state;
    return state;
}

void ResetSilvaLinkState() { SilvaLink() = SilvaLinkState{}; }
const platform::StateReset silvaLinkReset{"gps/silva_link", ResetSilvaLinkState};

void InitSilvaLink()
{
    ResetSilvaLinkState();
    SilvaLink().Debug = platform::FileExistsNoCase(core::TheProgramFiles().ProgramFolder, "silvadebug.dat");
    if (SilvaLink().Debug) std::ofstream(SilvaDebugLogPath(), std::ios::binary | std::ios::trunc);
}

// Only raises a flag. The loop in SilvaReceive tests it on each pass and ends the exchange there.
void RequestSilvaAbort() { SilvaLink().Abort = true; }

std::string SilvaDebugLogPath()
{
    return platform::ResolveFileNoCase(core::TheProgramFiles().ProgramFolder, "silva.txt");
}

void SilvaDebugLog(const std::string& label, std::string_view bytes) { AppendLogBlock(label, bytes, true); }

// Sends the request, if there is one, and collects bytes until the reply set in Expected arrives.
// With an empty request it only listens, which suits downloads where the receiver sends by itself.
// True means that Reply holds the packet data without header and checksum, or the whole text line.
// A failed write, a user abort or a missing reply gives false.
bool SilvaReceive(const std::string& operationText, const std::string& request, const std::string& label)
{
    SilvaLinkState& s = SilvaLink();
    platform::Clock& clock = platform::GetClock();
    const bool packetMode = !s.Expected.empty() && static_cast<unsigned char>(s.Expected[0]) == kPacketStart;
    s.Abort = false;
    bool retry = false, timedOut = false;
    // Another attempt follows only when something wrong has arrived and the resend time has
    // passed. A silent line is not asked again but runs into the timeout.
    for (int attempts = 1;; ++attempts) {
        SilvaDebugLog(std::to_string(attempts) + " ** " + label, request);
        if (!request.empty() && !CheckedGpsWrite(request, operationText)) return false;
        retry = timedOut = false;
        bool wrongSeen = false;
        s.ReceiveState = 1;
        s.Reply.clear();
        const std::int64_t start = clock.TickCount();
        // The question marks keep the window from matching before eight real characters have
        // passed through it.
        std::string buffer, window(8, '?'), received;
        int length = -1;
        bool matched = false;
        while (!retry && !timedOut && s.ReceiveState == 1) {
            const int b = GpsBytesWaiting() ? ReadGpsByte() : -1;
            if (b >= 0) received += static_cast<char>(b);
            if (b < 0) {
                core::WaitMilliseconds(kSilvaPollMs);
            } else if (packetMode) {
                // Bytes before a packet start are dropped. Once a packet has begun, 0x81 counts as
                // ordinary content.
                if (!buffer.empty() || length >= 0 || b == kPacketStart) buffer += static_cast<char>(b);
                // The length is taken from a header that does not match too, so the whole foreign
                // packet is consumed and an 0x81 inside its data is not mistaken for a new start.
                if (length < 0 && buffer.size() == 4) {
                    matched = buffer == s.Expected;
                    length = static_cast<unsigned char>(buffer[2]);
                    buffer.clear();
                }
                // One byte more than the length, because the checksum follows the data.
                if (length >= 0 && buffer.size() == static_cast<std::size_t>(length) + 1) {
                    const unsigned char check = static_cast<unsigned char>(buffer.back());
                    buffer.pop_back();
                    // A damaged packet is as wrong as another one.
                    if (check != SilvaXorByte(buffer)) matched = false;
                    // Rejects a good record that belongs to another index than the one asked for.
                    if (!s.SecondExpected.empty() && buffer.compare(0, 2, s.SecondExpected) != 0) matched = false;
                    if (matched) {
                        s.Reply = buffer;
                        s.ReceiveState = 0;
                    } else {
                        // Listening goes on after a wrong packet, as the right one may still
                        // follow within the same attempt.
                        wrongSeen = true;
                        buffer.clear();
                        length = -1;
                    }
                }
            } else if (b != '\r' && b != '\n') {
                if (buffer.size() >= kSilvaMaxLineLength) buffer.clear();  // noise: resynchronised by the window
                buffer += static_cast<char>(b);
                // The window holds the last eight characters of the line. When they equal the
                // expected opening, the line restarts there, so "x7$PSILDID" is cut to "$PSILDID"
                // and noise in front does no harm.
                window = window.substr(1) + static_cast<char>(b);
                if (window == s.Expected) buffer = window;
            } else if (b == '\n') {
                if (buffer.compare(0, 8, s.Expected) == 0 && s.Expected.size() == 8) {
                    s.Reply = buffer;
                    s.ReceiveState = 0;
                } else {
                    wrongSeen = true;
                }
                buffer.clear();
            }
            // Counted from the start of this attempt, not from the last byte, so steady unrelated
            // traffic cannot put off the resend or the timeout.
            const std::int64_t elapsed = std::llabs(clock.TickCount() - start);
            if (s.ReceiveState == 1 && wrongSeen && elapsed > kSilvaResendAfterMs) retry = true;
            if (s.ReceiveState == 1 && elapsed > kSilvaReplyTimeoutMs) timedOut = true;
            if (s.Abort) {
                platform::Dialogs().MessageDlg(core::ResourceString("GPS Transfer Aborted at User Request"),
                                               platform::MsgDlgType::Information, platform::mbOK,
                                               core::ResourceString("GPS User Abort"));
                s.ReceiveState = 0;
                AppendLogBlock("GPS response", received, false);
                return false;
            }
        }
        AppendLogBlock("GPS response", received, false);
        if (!retry || attempts >= kSilvaMaxAttempts) break;
    }
    s.ReceiveState = 0;
    // retry is still set when the attempts have run out, so that case is reported like a timeout.
    if (retry || timedOut) {
        ShowFailureTo(operationText);
        return false;
    }
    return true;
}

// Talks at 4800 baud first, identifies the receiver, then settles the speed for the transfer. Only
// the fast setting changes the port. With any other setting the link stays at 4800, whatever
// GpsBaudRate says.
bool SilvaOpenLink(bool /*unused*/)
{
    ReceiverLinkHostOf().StopMovingMap();
    SilvaLink().Abort = false;
    if (!OpenSerialPort(core::TheSettings().GpsComPort, 4800, core::TheSettings().GpsParity,
                        core::TheSettings().GpsStopBits))
        return false;
    if (!SilvaExchange("$PSILDID", "", "Communicate with the GPS", "$PSILSID*58\r\n",
                       "Get ID ($PSILDID)(24 50 53 49 4C 44 49 44)"))
        return false;
    if (core::TheSettings().GpsBaudRate == kSilvaFastBaud) {
        // The request and its answer still travel at 4800. Only after the answer is the port
        // closed and opened again at the new speed.
        if (!SilvaExchange("$PSILNPA", "", "Communicate with the GPS", SentenceFor("PSILNPP,19200"),
                           "Set Baudrate 19200 ($PSILNPA)(24 50 53 49 4C 4E 50 41)"))
            return false;
        core::WaitMilliseconds(20);
        SilvaClosePort();
        core::WaitMilliseconds(20);
        if (!OpenSerialPort(core::TheSettings().GpsComPort, core::TheSettings().GpsBaudRate,
                            core::TheSettings().GpsParity, core::TheSettings().GpsStopBits))
            return false;
        core::WaitMilliseconds(20);
        core::WaitMilliseconds(100);
        return true;
    }
    if (!SilvaExchange("$PSILNPA", "", "Communicate with the GPS", SentenceFor("PSILNPP,4800"),
                       "Set Baudrate 4800 ($PSILNPA)(24 50 53 49 4C 4E 50 41)"))
        return false;
    core::WaitMilliseconds(100);
    return true;
}

// Ends a transfer. The receiver confirms with a control packet of two data bytes, and the pause
// follows only a confirmed stop.
bool SilvaStopLink()
{
    const bool ok = SilvaExchange(SilvaHeader(kCmdControl, 2), "", "Acknowledge Terminate NPP",
                                  SilvaPacket(kCmdControl, "\x0C\x2C"), "Stop Download");
    if (ok) core::WaitMilliseconds(100);
    return ok;
}

// The wait before closing leaves time for bytes already written to go out.
void SilvaClosePort()
{
    core::WaitMilliseconds(200);
    CloseGpsSerial();
}

// Upload and route download send the same request byte 2D. They differ in where the count is read:
// offset 0 here, offset 2 for routes.
bool SilvaStartWaypointUpload(int& count)
{
    return Start("\x2D", "Send the Waypoints to the GPS", "Start WP upload (81 5D 09 54)", 0, count);
}
bool SilvaStartWaypointDownload(int& count)
{
    return Start("\x22", "Get WayPoint from the GPS", "Start WP download (81 5D 09 54)", 0, count);
}
// The number of track points is at offset 4 of the start answer.
bool SilvaStartTrackDownload(int& count)
{
    return Start("\x2B", "Get the Number of TrackPoints from the GPS", "Start Track Download", 4, count);
}
bool SilvaStartRouteDownload(int& count)
{
    return Start("\x2D", "Get Route Numbers from the GPS", "Start Route download (81 5D 09 54)", 2, count);
}

// A waypoint goes out as two packets, position and name first, then time and altitude, and each
// must be answered before the next step. dateTime is local time and is converted to UTC for
// sending.
bool SilvaSendWaypoint(int number, const std::string& name, double altitudeFeet, double dateTime, double lon,
                       double lat)
{
    if (!ValidWaypoint(number)) return true;
    // substr(2) removes the index from the record, because WriteRecord puts it in front itself.
    if (!WriteRecord(SilvaWaypointIndex(number), SilvaWaypointRecord(number, name, lat, lon).substr(2),
                     "Send the Waypoint to the GPS", "Sending next WP S1"))
        return false;
    return SilvaExchange(
        SilvaHeader(kCmdSecondIn, 9), "", "Send the Waypoint to the GPS",
        SilvaPacket(kCmdSecondOut, SilvaWaypointSecondPart(number, core::LocalTimeToUtc(dateTime), altitudeFeet)),
        "Sending next WP S2");
}

// Sends nothing and waits for the two packets of the next waypoint, so SilvaStartWaypointDownload
// has to come before it. If the second packet fails, number, name and position are already filled
// although the result is false.
bool SilvaReceiveWaypoint(int& number, std::string& name, double& lat, double& altitudeFeet, double& dateTime,
                          double& lon)
{
    altitudeFeet = core::NoAltitude;
    if (!SilvaExchange(SilvaHeader(kCmdRecord, 18), "", "Get WayPoint from the GPS", "", "Waiting for next WP S1"))
        return false;
    // A copy, because the second exchange below overwrites Reply.
    const std::string r = SilvaLink().Reply;  // 18 bytes: the header announced them
    number = static_cast<int>(SilvaSigned16(r) & 0xFFFF) - 28;
    const auto flags = static_cast<unsigned char>(r[8]);
    lat = SilvaDecodeLatitude(std::string_view(r).substr(2, 3), flags);
    lon = SilvaDecodeLongitude(std::string_view(r).substr(5, 3), flags);
    // The name ends at the first zero byte, or after all nine bytes if there is none.
    const std::string raw = r.substr(9, 9);
    name = core::TrimTrailingBlanks(raw.substr(0, raw.find('\0')));
    if (!SilvaExchange(SilvaHeader(kCmdSecondIn, 9), "", "Get WayPoint from the GPS", "", "Waiting for next WP S2"))
        return false;
    const std::string& second = SilvaLink().Reply;
    // The seconds begin at offset 3, after the index and one further byte, and the altitude at
    // offset 7.
    dateTime = core::UtcToLocalTime(kSilvaEpoch + SilvaSigned32(second.substr(3)) / 86400.0);
    // Half metres to feet: 610 is 305 metres, about 1000.7 feet.
    if (second.size() > 8) altitudeFeet = SilvaSigned16(second.substr(7)) * 0.5 * kFeetPerMetre;
    return true;
}

// Waits for one 15-byte point: time at 0, flags at 4, latitude at 5, longitude at 8 and two
// altitudes at 11 and 13. The time stays in UTC here, unlike that of a received waypoint.
bool SilvaReceiveTrackPoint(double& lat, double& lon, bool& newSegment, double& altitudeFeet, double& dateTime)
{
    if (!SilvaExchange(SilvaHeader(kCmdTrackPoint, 15), "", "Get TrackPoint from the GPS", "", "Waiting for next TP"))
        return false;
    const std::string& r = SilvaLink().Reply;
    const auto flags = static_cast<unsigned char>(r[4]);
    lat = lon = 0;
    // Without bit 0x80 the point has no position. The result is still true, with latitude and
    // longitude 0 and the other outputs left as the caller had them.
    if (!(flags & 0x80)) return true;
    lat = SilvaDecodeLatitude(std::string_view(r).substr(5, 3), flags);
    lon = SilvaDecodeLongitude(std::string_view(r).substr(8, 3), flags);
    newSegment = flags & 0x10;
    dateTime = kSilvaEpoch + SilvaSigned32(r) / 86400.0;
    // 00 80 is -32768 and marks the second altitude as absent. The one at offset 11 is used
    // instead.
    const bool none = static_cast<unsigned char>(r[13]) == 0x00 && static_cast<unsigned char>(r[14]) == 0x80;
    altitudeFeet = SilvaSigned16(r.substr(none ? 11 : 13)) * 0.5 * kFeetPerMetre;
    return true;
}

// Asks for one header by index and has the same index checked in the reply. points is -1 for a
// route outside 1 to 10 or a failed exchange.
bool SilvaReceiveRouteHeader(int route, int& points)
{
    points = -1;
    if (!ValidRoute(route)) return true;
    const std::string index = SilvaLittleEndian(SilvaRouteHeaderIndex(route), 2);
    if (!SilvaExchange(SilvaHeader(kCmdRecord, 18), index, "Get Route Header from the GPS",
                       SilvaPacket(kCmdRead, index), "Waiting for Route Header"))
        return false;
    const std::string& r = SilvaLink().Reply;
    if (r.size() > 17) points = static_cast<unsigned char>(r[12]);
    return true;
}

// Reads eight two-byte numbers after the index. They are handed over as received, without the
// offset of 28 that waypoint indexes carry. On failure the array is not touched.
bool SilvaReceiveRouteRecord(int route, int record, int (&numbers)[8])
{
    if (!ValidRoute(route)) return true;
    const std::string index = SilvaLittleEndian(SilvaRouteRecordIndex(route, record), 2);
    if (!SilvaExchange(SilvaHeader(kCmdRecord, 18), index, "Get Route from the GPS", SilvaPacket(kCmdRead, index),
                       "Waiting for Route Record"))
        return false;
    const std::string& r = SilvaLink().Reply;
    for (int i = 0; i < 8; ++i)
        numbers[i] = static_cast<int>(SilvaSigned16(r.substr(2 + 2 * static_cast<std::size_t>(i))) & 0xFFFF);
    return true;
}

// The number of points is stored in a single byte, so it must not exceed 255.
bool SilvaSendRouteHeader(int route, int points)
{
    if (!ValidRoute(route)) return true;
    return WriteRecord(SilvaRouteHeaderIndex(route), RouteHeaderRecord(true, points), "Send Route Header to the GPS",
                       "Sending Route Header");
}

// Eight numbers of two bytes fill the 16-byte record exactly, so all eight entries must be set,
// including unused ones.
bool SilvaSendRouteRecord(int route, int record, const int (&numbers)[8])
{
    if (!ValidRoute(route)) return true;
    std::string data;
    for (int n : numbers) data += SilvaLittleEndian(n, 2);
    return WriteRecord(SilvaRouteRecordIndex(route, record), data, "Send Route Record to the GPS",
                       "Sending next Route Record");
}

// Overwrites only the header, with the in-use bit clear and no points. The route's records are not
// written.
bool SilvaDeleteRoute(int route)
{
    if (!ValidRoute(route)) return true;
    return WriteRecord(SilvaRouteHeaderIndex(route), RouteHeaderRecord(false, 0), "Send Route Header to the GPS",
                       "Deleting Route");
}

// An all-zero record clears the position, the name and the 0x80 bit in one write. No second packet
// is sent, unlike in SilvaSendWaypoint.
bool SilvaDeleteWaypoint(int number)
{
    if (!ValidWaypoint(number)) return true;
    return WriteRecord(SilvaWaypointIndex(number), std::string(16, '\0'), "Delete Waypoint", "Deleting next WP");
}

}  // namespace gps
