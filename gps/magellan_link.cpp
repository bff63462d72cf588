// The Magellan link layer: sentences, texts, the receive loop and the acknowledgements.
#include "gps/magellan_link.h"
#include "core/unknown_values.h"

#include "core/globals.h"
#include "gps/receiver_link_host.h"
#include "core/string_helpers.h"
#include "data/object_stores.h"
#include "data/object_tables.h"
#include "data/track_dates.h"
#include "gps/serial_link.h"
#include "gps/transfer_frame.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/state_reset.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace gps {

namespace {

// A pass without a byte blocks this long in the event loop (a byte lasts ~1 ms at 9600 baud).
constexpr int kMagellanPollMs = 2;

// Builds and checks Magellan sentences and carries them over the serial port. One
// MagellanLinkState, reached through MagellanLink(), holds the expected header, the handshake
// flag, the received lines and the counters. Downloads go through Request and uploads through
// SendAwaited; both set the expected header, write, and may then run MagellanReceiveSentence, the
// single receive loop. That loop ends on an awaited acknowledgement, an END or UNA command, a
// version sentence, an abort or a timeout. The port must be open and the handshake chosen before a
// transfer starts.
void ShowLinkMessage(const std::string& text, const char* caption)
{
    platform::Dialogs().MessageDlg(text, platform::MsgDlgType::Information, platform::mbOK,
                                   core::ResourceString(caption));
}

// Degrees and minutes of one coordinate, the minutes rounded to thousandths first so
// that 59.9996' becomes the next whole degree rather than "60.000".
std::string DegreesMinutes(double value, int degreeDigits)
{
    // Counts in thousandths of a minute, 60000 to a degree, so one rounding settles all parts.
    // 37.508333 gives 2250500: 37 degrees, 30 minutes, 500 thousandths, written "3730.500". The
    // sign is dropped here, as the hemisphere letter carries it.
    const long long thousandths = std::llround(std::fabs(value) * 60000.0);
    char text[32];
    std::snprintf(text, sizeof text, "%0*lld%02lld.%03lld", degreeDigits, thousandths / 60000,
                  thousandths % 60000 / 1000, thousandths % 1000);
    return text;
}

std::string AltitudeFeetText(double altitudeFeet)
{
    // No altitude goes out as zeros, the same text as an altitude of 0. MagellanGetWaypoints reads
    // 0 back as no altitude.
    if (altitudeFeet == core::NoAltitude) return "0000000";
    const long long feet = std::llround(altitudeFeet);
    // Seven characters; the zeros of a negative altitude go after its sign.
    if (feet < 0) return "-" + core::PadLeftZeros(std::to_string(-feet), 6);
    return core::PadLeftZeros(std::to_string(feet), 7);
}

bool WriteSentence(const std::string& body, const std::string& description)
{
    return CheckedGpsWrite(MagellanSentence(body), description);
}

// Writes an uploaded sentence and, in handshake mode, waits for its acknowledgement.
bool SendAwaited(const std::string& body, const char* operation)
{
    MagellanLinkState& s = MagellanLink();
    // Makes the receive loop wait for an acknowledgement instead of collecting data lines. The
    // loop looks at the header only, not at which sentence is acknowledged, which is why old bytes
    // are drained below.
    s.ExpectedHeader = "$PMGNCSM";
    const std::string text = core::ResourceString(operation);
    // Acknowledgements of earlier commands must not pass for this sentence's.
    while (GpsBytesWaiting() && ReadGpsByte() >= 0) {
    }
    if (!WriteSentence(body, text)) return false;
    // With the handshake off, a successful write is all that can be known.
    return !s.Handshake || MagellanReceiveSentence(text);
}

bool Request(const char* header, const std::string& body, const char* operation)
{
    MagellanLinkState& s = MagellanLink();
    s.ExpectedHeader = header;
    // Old lines and the old damage count must go before the write, since the answer is added to
    // both.
    MagellanClearReceived();
    s.DamagedSentences = 0;
    const std::string text = core::ResourceString(operation);
    // A body that begins with '$' is already a whole sentence with checksum and line end; others
    // are framed here. The body must not be empty, as its first character is read.
    if (!CheckedGpsWrite(body.front() == '$' ? body : MagellanSentence(body), text)) return false;
    return MagellanReceiveSentence(text);
}

// The fields each data sentence needs: up to the name, the altitude unit and the
// first route point.
struct SentenceLayout {
    const char* header;
    // Counted from the header as field 1, the same numbering core::GetCommaField uses.
    int fields;
};
constexpr SentenceLayout kSentenceLayouts[] = {{"$PMGNWPL", 8}, {"$PMGNTRK", 7}, {"$PMGNRTE", 6}};

// The sentence a received line holds; false for a damaged one.
bool TakeSentence(std::string& line)
{
    // Changes the caller's line, so that the receive loop stores and acknowledges the trimmed
    // sentence. Lines of other kinds need no fields, and even a blank one passes, so readers of
    // Received must filter by header.
    line = ReceivedSentence(line);
    for (const SentenceLayout& layout : kSentenceLayouts)
        if (line.starts_with(layout.header)) return SoundSentence(line, layout.fields);
    return SoundSentence(line, 0);
}

}  // namespace

// XOR of the characters between '$' and '*', neither included, as two upper-case hex digits: "AB"
// gives 41 xor 42 = "03".
std::string MagellanChecksumHex(std::string_view body)
{
    unsigned char sum = 0;
    for (unsigned char c : body) sum ^= c;
    char text[3];
    std::snprintf(text, sizeof text, "%02X", sum);
    return text;
}

std::string ReceivedSentence(const std::string& line)
{
    // Searches from the end, so a sentence cut short and run into the next is dropped:
    // "$PMGNWPL,37$PMGNCMD,END*3D" leaves "$PMGNCMD,END*3D". A line without '$' is returned whole.
    const std::size_t start = line.rfind('$');
    return start == std::string::npos ? line : line.substr(start);
}

bool SoundSentence(const std::string& sentence, int minFields)
{
    const std::size_t star = sentence.find('*');
    // A star needs two digits after it. The hex digits match in either case, because they are
    // upper-cased before the comparison.
    if (star != std::string::npos && (sentence.size() < star + 3 ||
                                      core::UpperCaseText(sentence.substr(star + 1, 2)) !=
                                          MagellanChecksumHex(std::string_view(sentence).substr(1, star - 1))))
        return false;
    const std::string body = sentence.substr(0, star);
    // There is one field more than there are commas, so the 8 fields of a waypoint need 7 commas.
    // This holds with a matching checksum too.
    if (std::count(body.begin(), body.end(), ',') + 1 < minFields) return false;
    // Without a checksum only the fields tell a whole sentence: one that ends at an
    // empty needed field was cut right after its separator.
    return star != std::string::npos || minFields <= 1 || !core::GetCommaFieldRaw(body, minFields, "").empty();
}

// Takes the body without '$'. "PMGNCMD,END" becomes "$PMGNCMD,END*3D" and a line end. A body that
// already has its '$' would get a second one and a different checksum.
std::string MagellanSentence(std::string_view body)
{
    std::string s = "$";
    s += body;
    s += "*" + MagellanChecksumHex(body) + "\r\n";
    return s;
}

// Takes longitude first but writes latitude first. For lon -122.25 and lat 37.5 the text is
// "3730.000,N,12215.000,W". Zero counts as N and E.
std::string FormatMagellanLatLon(double lon, double lat)
{
    return DegreesMinutes(lat, 2) + (lat >= 0 ? ",N," : ",S,") + DegreesMinutes(lon, 3) + (lon >= 0 ? ",E" : ",W");
}

namespace {
// These characters split or end a sentence, so free text must not contain them.
bool IsSentenceFraming(char c) { return c == ',' || c == '*' || c == '$' || c == '\r' || c == '\n'; }
}  // namespace

std::string SentenceText(const std::string& text, int maxLength)
{
    std::string out = maxLength >= 0 ? text.substr(0, static_cast<std::size_t>(maxLength)) : text;
    // A receiver whose set lacks 'a' is treated as upper-case only. This has to come before the
    // filter below, which would otherwise turn each lower-case letter into a blank.
    if (!core::TheSettings().WaypointNameChars.test('a')) out = core::UpperCaseText(out);
    // Replaces rather than removes, so the text keeps its length and the following fields keep
    // their place.
    for (char& c : out)
        if (IsSentenceFraming(c) || !core::TheSettings().WaypointNameChars.test(static_cast<unsigned char>(c))) c = ' ';
    return out;
}

// Milder than SentenceText: only the framing characters become blanks, while case, length and
// characters outside the receiver's set stay.
std::string SentenceFieldText(std::string text)
{
    for (char& c : text)
        if (IsSentenceFraming(c)) c = ' ';
    return text;
}

std::string MagellanNameText(const std::string& name)
{
    return SentenceText(name, core::TheSettings().WaypointNameLength);
}

std::string MagellanCommentText(const std::string& comment)
{
    // A negative length means no cut: only names are limited by WaypointNameLength.
    return SentenceText(core::TrimTrailingBlanks(comment), -1);
}

std::string MagellanIconText(int icon)
{
    // 0 to 25 give "a" to "z" and 26 to 51 give "aa" to "az"; 27 becomes "ab", which
    // MagellanIconSymbol reads back as 27. Negative icons end up as "a" and anything above 51 as
    // "az".
    icon = std::max(icon, 0);
    if (icon <= 25) return std::string(1, static_cast<char>('a' + icon));
    return "a" + std::string(1, static_cast<char>('a' + std::min(icon - 26, 25)));
}

std::string MagellanWaypointBody(double lat, double lon, double altitudeFeet, const std::string& name,
                                 const std::string& comment, int icon)
{
    // The altitude goes out in feet with unit F, so no conversion is needed. Counted with the
    // header, the name is field 8, the comment 9 and the icon 10, where MagellanGetWaypoints looks
    // for them.
    return "PMGNWPL," + FormatMagellanLatLon(lon, lat) + "," + AltitudeFeetText(altitudeFeet) + ",F," +
           MagellanNameText(name) + "," + MagellanCommentText(comment) + "," + MagellanIconText(icon);
}

std::string MagellanRouteBody(const std::string& productId, int sentenceCount, int sentenceNumber, int routeNumber,
                              const std::string& name1, int icon1, const std::string& name2, int icon2)
{
    std::string route = std::to_string(routeNumber);
    if (routeNumber <= 9) route = "0" + route;
    route = route.substr(0, 2);
    // The "018" product takes one icon letter after each point name.
    auto iconText = [](int icon) {
        const int c = 'a' + icon;
        return std::string(1, icon >= 0 && c <= 'z' ? static_cast<char>(c) : 'a');
    };
    const bool withIcons = productId == "018";
    const bool second = !core::IsBlank(name2);
    std::string body = "PMGNRTE," + std::to_string(sentenceCount) + "," + std::to_string(sentenceNumber) + ",c," +
                       route + "," + MagellanNameText(name1);
    if (withIcons) body += "," + iconText(icon1);
    if (second) {
        body += "," + MagellanNameText(name2);
        if (withIcons) body += "," + iconText(icon2);
    } else {
        // Without a second point an empty name field closes the sentence, as in
        // "PMGNRTE,3,3,c,05,HOME,". MagellanGetRoutes stops at such an empty name.
        body += ",";
    }
    return body;
}

std::string MagellanTrackBody(double lat, double lon, double altitudeFeet, double dateTime)
{
    // Tracks carry metres, unlike waypoints: 328 feet times 0.3048 is 99.97, sent as 100.
    const std::string altitude =
        altitudeFeet == core::NoAltitude ? "00000" : std::to_string(std::llround(altitudeFeet * 0.3048));
    long long ms = std::llround(dateTime * 86400000.0);
    long long hundredths = ms % 1000 / 10;
    // The hundredths above are cut, not rounded. From 995 ms on, the time moves to the next full
    // second instead: 10:59:59.997 becomes 110000.00, with minute and hour carried along because
    // the change is made before decoding.
    if (ms % 1000 > 994) {
        ms += 1000 - ms % 1000;
        hundredths = 0;
    }
    // Only whole seconds are decoded, since the hundredths are already held apart. 15 June 2024,
    // 12:30:05.25 is written "123005.25,A,,150624"; the empty field keeps the date in field 11.
    const data::CalendarTime t = data::DecodeDayNumber(static_cast<double>(ms - ms % 1000) / 86400000.0);
    char when[40];
    std::snprintf(when, sizeof when, "%02d%02d%02d.%02lld,A,,%02d%02d%02d", t.hour, t.minute, t.second, hundredths,
                  t.day, t.month, t.year % 100);
    return "PMGNTRK," + FormatMagellanLatLon(lon, lat) + "," + altitude + ",M," + when;
}

MagellanLinkState& MagellanLink()
{
    static MagellanLinkState state;
    return state;
}

// Assigns a fresh state to the same object, so references from MagellanLink() stay valid.
void ResetMagellanLinkState() { MagellanLink() = MagellanLinkState{}; }
const platform::StateReset magellanLinkReset{"gps/magellan_link", ResetMagellanLinkState};

bool MagellanOpenPort(bool useNmeaBaud)
{
    ReceiverLinkHostOf().StopMovingMap();
    MagellanLinkState& s = MagellanLink();
    // Flags left by an earlier transfer would end the first receive loop of this one at once.
    s.UserAbort = false;
    s.ReceiverUnable = false;
    const int baud = useNmeaBaud && core::TheSettings().NmeaBaudRate > 0 ? core::TheSettings().NmeaBaudRate
                                                                        : core::TheSettings().GpsBaudRate;
    if (!OpenSerialPort(core::TheSettings().GpsComPort, baud, core::TheSettings().GpsParity,
                        core::TheSettings().GpsStopBits))
        return false;
    // Reached only with an open port, so that no partial line from before is joined to the new
    // input.
    ResetReceivedLine();
    return true;
}

void MagellanClosePort()
{
    core::WaitMilliseconds(200);
    CloseGpsSerial();
}

bool MagellanSendCommand(const std::string& command)
{
    // No answer is awaited here, so the result tells only whether the write succeeded.
    MagellanLink().ExpectedHeader.clear();
    return WriteSentence("PMGNCMD," + command, core::ResourceString("Communicate with the GPS"));
}

bool MagellanHandshakeOff()
{
    const bool sent = MagellanSendCommand("HANDOFF");
    // Set even if the write failed. From here on MagellanSendCsm sends nothing and SendAwaited
    // returns after its write.
    MagellanLink().Handshake = false;
    return sent;
}

bool MagellanHandshakeOn()
{
    MagellanLink().Handshake = true;
    return MagellanSendCommand("HANDON");
}

void MagellanCmdDeleteWaypoints() { MagellanSendCommand("DELETE,WAYPOINTS"); }
void MagellanCmdDeleteRoutes() { MagellanSendCommand("DELETE,ROUTES"); }
void MagellanCmdDeleteTrack() { MagellanSendCommand("DELETE,TRACK"); }
void MagellanCmdDeleteFixes() { MagellanSendCommand("DELETE,FIX"); }

void MagellanClearReceived()
{
    // DamagedSentences is left alone on purpose of its readers: the commands show it after
    // clearing the lines.
    MagellanLink().Received.clear();
    MagellanLink().SentenceCount = 0;
}

// This request ends at the version sentence itself; the three below end at the receiver's END
// command.
bool MagellanRequestVersion() { return Request("$PMGNVER", "$PMGNCMD,VERSION*28\r\n", "Get Version from the GPS"); }
bool MagellanRequestWaypoints() { return Request("$PMGNWPL", "$PMGNCMD,WAYPOINT*71\r\n", "Get WayPoint from the GPS"); }
bool MagellanRequestTrack() { return Request("$PMGNTRK", "PMGNCMD,TRACK,2", "Get Track from the GPS"); }
bool MagellanRequestRoutes() { return Request("$PMGNRTE", "PMGNCMD,ROUTE", "Get Route from the GPS"); }

void MagellanSendEnd()
{
    MagellanLink().ExpectedHeader.clear();
    CheckedGpsWrite("$PMGNCMD,END*3D\r\n\r\n", core::ResourceString("Communicate with the GPS"));
}

bool MagellanSendWaypoint(int icon, const std::string& name, double lat, double lon, const std::string& comment,
                          double altitudeFeet)
{
    return SendAwaited(MagellanWaypointBody(lat, lon, altitudeFeet, name, comment, icon), "Send Waypoint to the GPS");
}

bool MagellanSendRouteRecord(const std::string& productId, int sentenceCount, int sentenceNumber, int routeNumber,
                             const std::string& name1, int icon1, const std::string& name2, int icon2)
{
    return SendAwaited(
        MagellanRouteBody(productId, sentenceCount, sentenceNumber, routeNumber, name1, icon1, name2, icon2),
        "Send Route Record to the GPS");
}

// Takes longitude before latitude, while MagellanSendWaypoint takes latitude first. All are
// doubles, so the compiler does not notice a swap.
bool MagellanSendTrackPoint(double altitudeFeet, double dateTime, double lon, double lat)
{
    return SendAwaited(MagellanTrackBody(lat, lon, altitudeFeet, dateTime), "Send TrackPoint to the GPS");
}

bool MagellanReceiveSentence(const std::string& operationText)
{
    MagellanLinkState& s = MagellanLink();
    platform::Clock& clock = platform::GetClock();
    bool result = true, timedOut = false, overlong = false;
    s.ReceiveState = 1;
    // Renewed only by MagellanReportProgress, so the timeout runs from the last expected data
    // sentence, not from the last byte. An awaited acknowledgement is timed from here.
    s.LastActivity = clock.TickCount();
    std::string line;
    const bool awaitingCsm = s.ExpectedHeader.find("CSM") != std::string::npos;
    for (;;) {
        const int b = GpsBytesWaiting() ? ReadGpsByte() : -1;
        if (b < 0) {
            core::WaitMilliseconds(kMagellanPollMs);  // processes window messages while it blocks
        } else if (b == '\n') {
            if (overlong) {
                overlong = false;  // resynchronised at the line end
            } else if (!TakeSentence(line)) {
                ++s.DamagedSentences;
            } else {
                const std::string head = line.substr(0, 8);
                if (!awaitingCsm) {
                    // Bounds the memory a download can take. Setting timedOut sends it down the
                    // failure path below, even though ReceiveState is 0.
                    if (s.Received.size() >= kMagellanMaxReceivedLines) {
                        s.ReceiveState = 0;
                        timedOut = true;  // reported as a failure of the step
                    } else {
                        s.Received.push_back(line);
                    }
                }
                // The test for an empty header matters: a blank line has an empty head and would
                // otherwise match when nothing is expected.
                if (head == s.ExpectedHeader && !s.ExpectedHeader.empty()) {
                    if (awaitingCsm) {
                        s.ReceiveState = 0;
                    } else {
                        MagellanReportProgress(s.ExpectedHeader);
                        MagellanSendCsm(line);
                    }
                }
                if (head == "$PMGNCMD") {
                    if (line.find(",END") != std::string::npos) {
                        s.ReceiveState = 0;
                        MagellanSendCsm(line);
                    } else if (line.find(",UNA") != std::string::npos) {
                        s.ReceiveState = 0;
                        // Evaluated further down in the same pass, ahead of the normal end, so a
                        // refusal is not taken for completion.
                        s.ReceiverUnable = true;
                    }
                }
                if (head == "$PMGNVER") {
                    MagellanSendCsm(line);
                    s.ReceiveState = 0;
                }
            }
            line.clear();
        } else if (b != '\r') {
            if (line.size() >= kMagellanMaxLineLength) {
                // The text so far is dropped and the bytes that follow are ignored until the next
                // line end, where collecting starts afresh.
                overlong = true;
                line.clear();
            }
            if (!overlong) line += static_cast<char>(b);
        }
        if (std::llabs(clock.TickCount() - s.LastActivity) > kMagellanTimeoutMs) timedOut = true;
        if (s.ReceiverUnable) {
            s.ReceiverUnable = false;
            const std::string upper = core::UpperCaseText(operationText.substr(0, 50));
            std::string text = "GPS Transfer Aborted due to GPS being unable to process the command";
            if (upper.find("ROUTE") != std::string::npos) text = "The GPS is unable to process the uploaded Route";
            // Tested after the route, so a text naming both gets the waypoint message. An
            // operation text with neither word keeps the general one.
            if (upper.find("WAYPOINT") != std::string::npos)
                text = "The GPS is unable to process the uploaded Waypoint";
            ShowLinkMessage(core::ResourceString(text), "GPS Message Error");
            result = false;
            break;
        }
        // The flag is not cleared here but by the next MagellanOpenPort, so a further receive step
        // on the same link also ends at once.
        if (s.UserAbort) {
            ShowLinkMessage(core::ResourceString("GPS Transfer Aborted at User Request"), "GPS User Abort");
            result = false;
            break;
        }
        if (s.ReceiveState == 1 && !timedOut) continue;
        if (timedOut) {
            ShowFailureTo(operationText);
            result = false;
        }
        break;
    }
    s.ReceiveState = 0;
    return result;
}

// Acknowledges a sentence by sending back its own checksum digits: one ending in "*3D" is answered
// with the body "PMGNCSM,3D". Without the handshake, a star or any digits, nothing is sent.
void MagellanSendCsm(const std::string& line)
{
    if (!MagellanLink().Handshake) return;
    const std::size_t star = line.find('*');
    if (star == std::string::npos) return;
    const std::string sum = line.substr(star + 1, 2);
    if (core::IsBlank(sum)) return;
    CheckedGpsWrite(MagellanSentence("PMGNCSM," + sum), core::ResourceString("Communicate with the GPS"), true);
}

void MagellanReportProgress(const std::string& header)
{
    MagellanLinkState& s = MagellanLink();
    ++s.SentenceCount;
    // Restarts the timeout, so a long download may last beyond the limit as long as expected
    // sentences keep coming.
    s.LastActivity = platform::GetClock().TickCount();
    const char* what = header.find("WPL") != std::string::npos   ? "Waypoint"
                       : header.find("TRK") != std::string::npos ? "Track Point"
                       : header.find("RTE") != std::string::npos ? "Route"
                                                                 : nullptr;
    // A version sentence is counted but shows no status, as its header matches none of the three
    // kinds.
    if (what)
        data::StoreStatus().SetStatusText(
            0,
            core::ResourceString("%1 No. %2 Received", {core::ResourceString(what), std::to_string(s.SentenceCount)}));
}

// Takes effect in the receive loop, which handles window messages while it waits and checks the
// flag on each pass.
void RequestMagellanAbort() { MagellanLink().UserAbort = true; }

}  // namespace gps
