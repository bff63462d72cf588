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
#include "platform/state_reset.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <span>
#include <utility>

namespace gps {

namespace {

constexpr int kMlrPollMs = 2;
constexpr int kReadTimeoutMs = 10000;
constexpr unsigned char kFrameStart = 0x8B;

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

// 0x8B, a byte not checked, the record kind, 1, 0: the start of a frame of records.
bool IsRecordHeader(std::string_view bytes, char recordKind)
{
    return bytes.size() >= 5 && static_cast<unsigned char>(bytes[0]) == kFrameStart && bytes[2] == recordKind &&
           bytes[3] == 1 && bytes[4] == 0;
}

// A whole frame of records taken at the wrong length shows itself in latitudes beyond
// 90 degrees; where a frame ends is told by its length alone, never by record bytes.
bool LatitudesPossible(std::string_view frame, char recordKind)
{
    const std::size_t size = recordKind == 'W' ? kMlrWaypointRecordSize : kMlrTrackRecordSize;
    const std::size_t latitude = recordKind == 'W' ? 10 : 6;
    constexpr std::int32_t kRightAngle = 1 << 30;  // 90 degrees in units of 360 / 2^32
    for (std::size_t at = 6; at + size + 4 <= frame.size(); at += size) {
        const std::int32_t lat = MlrBigEndian32(frame.substr(at + latitude));
        if (lat > kRightAngle || lat < -kRightAngle) return false;
    }
    return true;
}

// The heads of the sentences a receiver sends besides its records: a whole one is passed
// over, and a damaged one hides none of them.
constexpr std::string_view kOtherHeads[] = {"GPAAM", "GPALM", "GPAPA", "GPAPB", "GPBOD", "GPBWC", "GPBWR", "GPBWW",
                                            "GPDBT", "GPDPT", "GPGGA", "GPGLL", "GPGRS", "GPGSA", "GPGST", "GPGSV",
                                            "GPHDG", "GPHDM", "GPHDT", "GPMSK", "GPMSS", "GPRMA", "GPRMB", "GPRMC",
                                            "GPVTG", "GPXTE", "GPZDA", "PMLR"};
constexpr std::string_view kRecordHeads[] = {"GPWPL", "GPRTE"};

// The letters or digits from `at` up to a comma, four to eight of them: the name in a
// sentence's head, or empty.
std::string_view HeadName(std::string_view line, std::size_t at)
{
    std::size_t end = at;
    while (end < line.size() && end - at < 8 &&
           (std::isupper(static_cast<unsigned char>(line[end])) || std::isdigit(static_cast<unsigned char>(line[end]))))
        ++end;
    return end - at >= 4 && end < line.size() && line[end] == ',' ? line.substr(at, end - at) : std::string_view();
}

// Where sentences start on a line: "$" and a head, or a known head whose "$" was lost (the
// end of the line before it, or bytes of noise, ran it into this one).
std::vector<std::size_t> SentenceHeads(std::string_view line)
{
    std::vector<std::size_t> heads;
    for (std::size_t at = 0; at < line.size(); ++at) {
        if (line[at] == '$' ? !HeadName(line, at + 1).empty()
                            : (at == 0 || line[at - 1] != '$') && !MlrKnownSentenceName(HeadName(line, at)).empty())
            heads.push_back(at);
    }
    return heads;
}

// Text that holds what only a sentence holds: a field separator or a sentence start. Bytes
// of noise without them are no sentence.
bool SentenceLike(std::string_view text)
{
    if (text.find(',') != std::string_view::npos) return true;
    for (std::size_t at = text.find('$'); at != std::string_view::npos; at = text.find('$', at + 1))
        if (at + 1 < text.size() && std::isupper(static_cast<unsigned char>(text[at + 1]))) return true;
    return false;
}

// A sentence that ends where its checksum ends and whose checksum holds; without a
// checksum only one that the line's end closes, with the fields its kind needs.
bool WholeSentence(const std::string& sentence, bool lineEnds, int minFields)
{
    const std::size_t star = sentence.find('*');
    if (star == std::string::npos) return lineEnds && SoundSentence(sentence, minFields);
    return star + 3 == sentence.size() && SoundSentence(sentence, minFields);
}

// A received line. It is a sound sentence only when it holds exactly one: a whole
// sentence of an awaited kind is accepted, a whole one of another known kind passed over.
// Every other part of it that has the form of a sentence is damaged, and listed by its
// first six characters: with its head when that head starts it, empty when bytes after
// a checksum may hide the head of a sentence run into it.
void TakeLine(const std::string& line, MlrLinkState& s)
{
    const std::vector<std::size_t> heads = SentenceHeads(line);
    const std::string_view before = std::string_view(line).substr(0, heads.empty() ? line.size() : heads.front());
    if (SentenceLike(before)) {
        const std::size_t dollar = before.find('$');
        s.DamagedHeads.emplace_back(heads.empty() ? before.substr(dollar == std::string_view::npos ? 0 : dollar, 6)
                                                  : std::string_view());
    }
    for (std::size_t i = 0; i < heads.size(); ++i) {
        const bool last = i + 1 == heads.size();
        const std::string sentence = line.substr(heads[i], last ? std::string::npos : heads[i + 1] - heads[i]);
        const std::string head = sentence.substr(0, 6);
        const bool dollar = sentence[0] == '$';
        const bool awaited = dollar && (head == s.StartMarker || head == s.EndMarker);
        // A waypoint needs its identifier field, a route sentence its route number.
        if (WholeSentence(sentence, last, awaited ? (head == "$GPRTE" ? 5 : 6) : 0)) {
            if (awaited && last) {
                s.Received = sentence;
                s.ReceiveState = 0;
                continue;
            }
            if (!awaited && dollar && !MlrKnownSentenceName(sentence).empty()) continue;
        }
        const std::size_t star = sentence.find('*');
        const bool trailing = star != std::string::npos && sentence.size() > star + 3;
        s.DamagedHeads.push_back(trailing && last ? std::string() : head);
    }
}

void ShowDamaged()
{
    platform::Dialogs().MessageDlg(core::ResourceString("The Data returned from the GPS is damaged"),
                                   platform::MsgDlgType::Information, platform::mbOK,
                                   core::ResourceString("GPS Communication Failure"));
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

MlrFrameKind ClassifyMlrFrame(std::string_view frame, char recordKind)
{
    if (frame.size() >= 6 && IsRecordHeader(frame, recordKind)) return MlrFrameKind::Records;
    if (frame.empty() || static_cast<unsigned char>(frame[0]) != kFrameStart) return MlrFrameKind::Other;
    if (frame.size() == 13 && frame.find("DEBUT") != std::string_view::npos) return MlrFrameKind::Start;
    if (frame.size() == 11 && frame.find("FIN") != std::string_view::npos) return MlrFrameKind::End;
    return MlrFrameKind::Other;
}

std::string_view MlrKnownSentenceName(std::string_view head)
{
    if (head.starts_with('$')) head.remove_prefix(1);
    head = head.substr(0, head.find(','));
    for (const auto& heads : {std::span<const std::string_view>(kRecordHeads), std::span<const std::string_view>(kOtherHeads)})
        for (std::string_view name : heads)
            if (name == head) return name;
    return {};
}

std::int32_t MlrBigEndian32(std::string_view bytes) { return BigEndian(bytes, 4); }
std::int32_t MlrBigEndian24(std::string_view bytes) { return BigEndian(bytes, 3); }
std::int32_t MlrBigEndian16(std::string_view bytes) { return BigEndian(bytes, 2); }

std::string MlrWaypointBody(const std::string& name, const std::string& comment, int symbol, double lat, double lon)
{
    const char symbolChar = symbol >= 0 && symbol < static_cast<int>(kMlrSymbols.size()) ? kMlrSymbols[static_cast<std::size_t>(symbol)] : '0';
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
const platform::StateReset mlrLinkReset{"gps/mlr_link", ResetMlrLinkState};

void InitMlrLink()
{
    ResetMlrLinkState();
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
    s.ReceiveState = 1;
    s.Received.clear();
    s.DamagedHeads.clear();
    // After a frame the next one follows at once: nothing may stand between them. Before
    // the first, noise and false starts are passed over.
    const bool strict = std::exchange(s.FrameBefore, false);
    s.FrameBeforeEnded = true;
    std::string buffer, replay;  // replay: bytes after a false start, read again
    bool overlong = false, damaged = false;
    std::size_t expected = 0;  // the length of the frame under way, once known
    for (;;) {
        int b = -1;
        if (!replay.empty()) {
            b = static_cast<unsigned char>(replay.front());
            replay.erase(0, 1);
        } else if (GpsBytesWaiting()) {
            b = ReadGpsByte();
        }
        if (b < 0) {
            core::WaitMilliseconds(kMlrPollMs);
        } else if (!binary) {
            if (b == '\n') {
                if (overlong) s.DamagedHeads.emplace_back();  // no sentence is that long: run together or noise
                else TakeLine(buffer, s);
                buffer.clear();
                overlong = false;
            } else if (b != '\r') {
                if (buffer.size() >= kMlrMaxLineLength) {  // noise: dropped up to the line end
                    overlong = true;
                    buffer.clear();
                }
                if (!overlong) buffer += static_cast<char>(b);
            }
        } else if (buffer.empty() && b != kFrameStart) {
            if (strict) {  // the frame before did not end where its length said
                damaged = true;
                s.FrameBeforeEnded = false;
            }  // before the first frame: noise, dropped
        } else {
            buffer += static_cast<char>(b);
            if (expected == 0) {
                switch (ClassifyMlrFrame(buffer, recordKind)) {
                case MlrFrameKind::Records:
                    expected = 6 + static_cast<unsigned char>(buffer[5]) * recordSize + 4;
                    break;
                case MlrFrameKind::Start:
                case MlrFrameKind::End:
                    expected = buffer.size();
                    break;
                case MlrFrameKind::Other:
                    if (buffer.size() < 13) break;  // not told yet
                    if (strict) {
                        damaged = true;
                        s.FrameBeforeEnded = false;
                    } else {  // a false start: resynchronised at the next frame start
                        const std::size_t next = buffer.find(static_cast<char>(kFrameStart), 1);
                        replay = (next == std::string::npos ? std::string() : buffer.substr(next)) + replay;
                        buffer.clear();
                    }
                    break;
                }
            }
            if (expected != 0 && buffer.size() == expected) {
                if (LatitudesPossible(buffer, recordKind)) {
                    s.Received = buffer;
                    s.ReceiveState = 0;
                    s.FrameBefore = true;
                } else {
                    damaged = true;
                }
            }
        }
        // A line or frame that came whole is handed over even when Stop was pressed or
        // the time ran out with it: the next read reports those.
        if (s.ReceiveState == 0) return true;
        if (s.Abort) {
            platform::Dialogs().MessageDlg(core::ResourceString("GPS Transfer Aborted at User Request"),
                                           platform::MsgDlgType::Information, platform::mbOK,
                                           core::ResourceString("GPS User Abort"));
            s.ReceiveState = 0;
            return false;
        }
        if (damaged) {
            s.ReceiveState = 0;
            ShowDamaged();
            return false;
        }
        if (std::llabs(clock.TickCount() - start) > kReadTimeoutMs) {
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
    MlrLink().FrameBefore = false;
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
