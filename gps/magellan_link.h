// The Magellan link: "$PMGN..." sentences with their XOR checksum, the position and
// name texts they carry, the receive loop that collects the receiver's lines and
// acknowledges them in handshake mode, and the waits for the receiver's
// acknowledgement of each uploaded sentence.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace gps {

// XOR of the body's character codes as two upper-case hexadecimal digits.
std::string MagellanChecksumHex(std::string_view body);
// "$" + body + "*" + checksum + CR LF.
std::string MagellanSentence(std::string_view body);
// The sentence a received line holds, from its last "$" on: what comes before is line
// noise. A line without "$" comes back as it is. Shared by every make that reads them.
std::string ReceivedSentence(const std::string& line);
// A received sentence is sound when its checksum holds, if it carries one, and it has at
// least minFields fields (the header counted); without a checksum field minFields must
// not be empty either, as the line may have been cut right after a separator.
bool SoundSentence(const std::string& sentence, int minFields);
// "ddmm.mmm,H,dddmm.mmm,H". Minutes that round to 60.000 carry into the degrees; the
// degrees are zero-padded to 2 and 3 digits. Shared by every make that speaks it.
std::string FormatMagellanLatLon(double lon, double lat);
// A name or comment for a sentence: upper case unless the receiver's character set has
// lower-case letters, characters outside the set blanked, and never a field separator,
// checksum mark, sentence start or line end, whatever the set allows. maxLength < 0: no cut.
std::string SentenceText(const std::string& text, int maxLength);
// The text as it stands, but with a blank for each field separator, checksum mark,
// sentence start or line end, so that it stays one field of its sentence.
std::string SentenceFieldText(std::string text);
// The Magellan name text (cut to WaypointNameLength) and comment text (trailing blanks removed).
std::string MagellanNameText(const std::string& name);
std::string MagellanCommentText(const std::string& comment);
// Icon 0..25 "a".."z", 26 and more "a" + "a".."z".
std::string MagellanIconText(int icon);

// Sentence bodies (without "$" and checksum). Altitudes in feet, -777 none; positions WGS 84.
std::string MagellanWaypointBody(double lat, double lon, double altitudeFeet, const std::string& name,
                                 const std::string& comment, int icon);
std::string MagellanRouteBody(const std::string& productId, int sentenceCount, int sentenceNumber, int routeNumber,
                              const std::string& name1, int icon1, const std::string& name2, int icon2);
// The time is written as stored; a fraction that rounds past .994 s carries into the
// next second (and on into the minute, hour and date).
std::string MagellanTrackBody(double lat, double lon, double altitudeFeet, double dateTime);

// Received lines and sentences are bounded: a longer line is dropped up to its line end,
// and a request stops collecting (and fails) past this many lines.
inline constexpr std::size_t kMagellanMaxLineLength = 250;
inline constexpr std::size_t kMagellanMaxReceivedLines = 200000;
inline constexpr int kMagellanTimeoutMs = 10000;

struct MagellanLinkState {
    std::vector<std::string> Received;
    std::string ExpectedHeader;
    int ReceiveState = 0;
    long long LastActivity = 0;
    int SentenceCount = 0;
    int DamagedSentences = 0;  // of the last request: failed their checksum or cut short, not kept
    bool Handshake = true;
    bool UserAbort = false;
    bool ReceiverUnable = false;
};
MagellanLinkState& MagellanLink();
void ResetMagellanLinkState();

bool MagellanOpenPort(bool useNmeaBaud);
void MagellanClosePort();
// Commands answer false (after "Failure to Communicate with the GPS") when the write fell short.
bool MagellanSendCommand(const std::string& command);
bool MagellanHandshakeOff();
bool MagellanHandshakeOn();
void MagellanCmdDeleteWaypoints();
void MagellanCmdDeleteRoutes();
void MagellanCmdDeleteTrack();
void MagellanCmdDeleteFixes();
void MagellanClearReceived();
bool MagellanRequestVersion();
bool MagellanRequestWaypoints();
bool MagellanRequestTrack();
bool MagellanRequestRoutes();
void MagellanSendEnd();
bool MagellanSendWaypoint(int icon, const std::string& name, double lat, double lon, const std::string& comment,
                          double altitudeFeet);
bool MagellanSendRouteRecord(const std::string& productId, int sentenceCount, int sentenceNumber, int routeNumber,
                             const std::string& name1, int icon1, const std::string& name2, int icon2);
bool MagellanSendTrackPoint(double altitudeFeet, double dateTime, double lon, double lat);
// Collects lines until the request's end. A sentence is kept from its "$" on; one that
// is not sound (SoundSentence with the fields its kind needs) is neither kept nor
// acknowledged but counted in DamagedSentences.
bool MagellanReceiveSentence(const std::string& operationText);
void MagellanSendCsm(const std::string& line);
void MagellanReportProgress(const std::string& header);
void RequestMagellanAbort();

}  // namespace gps
