// The Brunton/Silva link: the "$PSIL" text sentences that identify the receiver and
// switch it into packet mode, the packets of that mode (header, data, XOR check byte),
// the record indexes and fields of its memory, and the request-and-reply exchange.
#pragma once

#include <string>
#include <string_view>

namespace gps {

inline constexpr double kSilvaEpoch = 33604.0;  // 1992-01-01 00:00, the receiver's time zero
inline constexpr int kSilvaReplyTimeoutMs = 3500;
inline constexpr int kSilvaResendAfterMs = 150;
inline constexpr int kSilvaMaxAttempts = 10;
inline constexpr std::size_t kSilvaMaxLineLength = 250;
inline constexpr int kSilvaFastBaud = 19200;

// Two upper-case hexadecimal digits: the NMEA 0183 checksum of the text.
std::string SilvaChecksumHex(std::string_view text);
// XOR of the bytes.
unsigned char SilvaXorByte(std::string_view bytes);
// 0x81, command, length, command XOR length, the data, its XOR.
std::string SilvaPacket(unsigned char command, std::string_view data);
// The 4 header bytes of a packet of that command and data length.
std::string SilvaHeader(unsigned char command, unsigned char length);
std::string SilvaLittleEndian(long value, int size);
long SilvaSigned16(std::string_view bytes);
long SilvaSigned32(std::string_view bytes);

// Record indexes of waypoint 1..999, route 1..10's header and its records from 0.
int SilvaWaypointIndex(int number);
int SilvaRouteHeaderIndex(int route);
int SilvaRouteRecordIndex(int route, int record);

// 3 bytes: whole degrees of the absolute value, thousandths of a minute little-endian.
// The sign goes in the flag byte: 0x20 north (or 0), 0x40 east (or 0).
std::string SilvaEncodeLatitude(double lat);
std::string SilvaEncodeLongitude(double lon);
unsigned char SilvaSignFlags(double lat, double lon);
double SilvaDecodeLatitude(std::string_view field, unsigned char flags);
double SilvaDecodeLongitude(std::string_view field, unsigned char flags);
// Up to 8 characters, upper case; anything but blank, hyphen, digit, letter and
// underscore blanked; padded with blanks to 8.
std::string SilvaNameText(const std::string& name);
// The data of the two waypoint packets (index first): record and second part.
std::string SilvaWaypointRecord(int number, const std::string& name, double lat, double lon);
std::string SilvaWaypointSecondPart(int number, double utcDateTime, double altitudeFeet);

struct SilvaLinkState {
    std::string Expected;        // "$PSILDID"-like text start, or the 4 header bytes
    std::string SecondExpected;  // empty, or the record index the reply must carry
    std::string Reply;           // the accepted line, or the data of the accepted packet
    int ReceiveState = 0;
    bool Abort = false;
    bool Debug = false;  // traffic log "silva.txt" on
};
SilvaLinkState& SilvaLink();
void ResetSilvaLinkState();
// Start of the program: the link state; the traffic log is on, and "silva.txt" made empty,
// when "silvadebug.dat" is in the program folder.
void InitSilvaLink();
void RequestSilvaAbort();

// One exchange: the request (none when empty) and the awaited reply of
// SilvaLink().Expected. A wrong reply (other header or index, bad check byte, other
// text line) is answered by sending the request again once 150 ms have passed, at most
// 10 attempts; no reply within 3.5 s of an attempt fails at once.
bool SilvaReceive(const std::string& operationText, const std::string& request, const std::string& label);

bool SilvaOpenLink(bool unused);
bool SilvaStopLink();
void SilvaClosePort();

// Start exchanges: the count from the reply, -1 when it holds 5 bytes or fewer.
bool SilvaStartWaypointUpload(int& count);
bool SilvaStartWaypointDownload(int& count);
bool SilvaStartTrackDownload(int& count);
bool SilvaStartRouteDownload(int& count);

// Waypoint numbers outside 1..999 and routes outside 1..10 answer true without an exchange.
bool SilvaSendWaypoint(int number, const std::string& name, double altitudeFeet, double dateTime, double lon,
                       double lat);
bool SilvaReceiveWaypoint(int& number, std::string& name, double& lat, double& altitudeFeet, double& dateTime,
                          double& lon);
bool SilvaReceiveTrackPoint(double& lat, double& lon, bool& newSegment, double& altitudeFeet, double& dateTime);
bool SilvaReceiveRouteHeader(int route, int& points);
bool SilvaReceiveRouteRecord(int route, int record, int (&numbers)[8]);
bool SilvaSendRouteHeader(int route, int points);
bool SilvaSendRouteRecord(int route, int record, const int (&numbers)[8]);
bool SilvaDeleteRoute(int route);
bool SilvaDeleteWaypoint(int number);

std::string SilvaDebugLogPath();
// Appends an empty line, the label line and the bytes in hexadecimal (a new line at
// every 0x81 and after every 32 bytes) to the traffic log when it is on.
void SilvaDebugLog(const std::string& label, std::string_view bytes);

}  // namespace gps
