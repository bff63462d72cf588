// The Garmin serial packet link: frames and checksums, the send-and-wait exchange with
// its time-out, negative acknowledgements, retries and abort, the identification of the
// receiver, opening and closing the link, the single-packet device commands and the
// traffic log "GpsDebug.log".
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace gps {

inline constexpr unsigned char kDle = 16;
inline constexpr unsigned char kEtx = 3;

// Packet ids the program sends or expects.
enum GarminPid : unsigned char {
    pidAck = 6,
    pidCommand = 10,
    pidXferComplete = 12,
    pidBacklight = 15,
    pidNak = 21,
    pidRecords = 27,
    pidRouteHeader = 29,
    pidRouteWaypoint = 30,
    pidAlmanac = 31,
    pidTrackPoint = 34,
    pidWaypoint = 35,
    pidPvt = 51,
    pidRouteLink = 98,
    pidTrackHeader = 99,
    pidProtocolArray = 253,
    pidProductRequest = 254,
    pidProductData = 255,
};

// Command numbers (data of a command packet).
enum GarminCommandNumber : int {
    cmdTransferAlmanac = 1,
    cmdTransferRoutes = 4,
    cmdTransferTrack = 6,
    cmdTransferWaypoints = 7,
    cmdTurnOff = 8,
    cmdStartPvt = 49,
    cmdStopPvt = 50,
};

// Largest number of data bytes in one packet.
inline constexpr int kGarminMaxDataBytes = 255;
inline constexpr int kGarminReplyTimeoutMs = 3500;
inline constexpr int kGarminTableReplyTimeoutMs = 600;

// Two's complement of the 8-bit sum of the bytes (id, size and data).
unsigned char GarminChecksum(std::string_view bytes);
// The low `size` bytes (1, 2 or 4) of the value, least significant first; else empty.
std::string IntToGarminBytes(long long value, int size);
// A whole frame: DLE, id, size, data, checksum (every 16 among these doubled), DLE ETX.
// Data longer than 255 bytes is cut.
std::string BuildGarminFrame(unsigned char id, std::string_view data);
std::string GarminAckFrame(unsigned char ackedId);
std::string GarminNakFrame(unsigned char rejectedId);
std::string GarminCommandFrame(int command);

// What the attached receiver reported (empty text: not offered).
struct TGarminProtocolInfo {
    int ProductId = 0;
    int SoftwareVersion = 0;  // hundredths
    std::string ProductDescription;
    std::string LinkProtocol, WaypointProtocol, WaypointType, RouteProtocol, RouteHeaderType1, RouteHeaderType2,
        RouteWaypointType, TrackProtocol, TrackType1, TrackType2, PvtProtocol, PvtType;
};

// Receivers that answer the product request but not the protocol array request.
struct TGarminProductRow {
    int ProductId;
    int MinVersion, MaxVersion;  // inclusive
    const char* LinkProtocol;
    const char* WaypointType;
    const char* TrackType;  // "" when the receiver has no track protocol
    const char* RouteHeaderType;
};
std::span<const TGarminProductRow> GarminProductTable();
// The first row for the product whose version range holds the version; nullptr when none.
const TGarminProductRow* FindGarminProduct(int productId, int softwareVersion);
// Fills the capabilities from a protocol array (30 records of tag and 16-bit number).
void ApplyGarminProtocolArray(std::string_view data, TGarminProtocolInfo& info);
// Fills the capabilities of a table-only receiver.
void ApplyGarminProductRow(const TGarminProductRow& row, TGarminProtocolInfo& info);

// The link state, one for the program.
struct GarminLinkState {
    int ReplyTimeoutMs = kGarminReplyTimeoutMs;
    std::string Received;  // id, size and data of the last accepted packet
    unsigned char ReceivedChecksum = 0;
    std::array<unsigned char, 3> Expected{};  // expected packet ids; 0 never matches
    int WaitingStatus = 0;
    bool Abort = false;
    bool LogOn = false;
    bool FirstRecord = true;
    std::string LastRecordKind;
    bool PvtOn = false;
    TGarminProtocolInfo Info;
};
GarminLinkState& GarminLink();
void ResetGarminLinkState();

// The data bytes of the received packet (after id and size).
std::string_view GarminReceivedData();
unsigned char GarminReceivedId();

// Sets expected slot 1, logs, sends the frame and waits for the reply.
bool GarminSendAndWait(unsigned char expected, const std::string& frame, const std::string& logMessage,
                       const std::string& description, bool silent = false);
// Waits for one of the expected replies; the request is sent again after a NAK.
bool GarminTransact(const std::string& description, const std::string& request, bool silent);
bool GarminChecksumOk();
// The same, with "The Data returned from the GPS fails the Checksum" on a mismatch.
bool GarminVerifyChecksum();

// Stops a running moving map, then opens the link (GarminOpenLink).
bool GarminOpenPort(bool useNmeaBaud);
// Opens the port and identifies the receiver; at the NMEA baud rate only opens the port.
// The moving map's own receiver start opens the link this way, leaving itself running.
bool GarminOpenLink(bool useNmeaBaud);
void GarminClosePort();
bool GarminReadProductData();
void RequestGarminAbort();
// The text shown by "Show GPS Protocol Info" for the reported capabilities.
std::string GarminProtocolInfoText(const TGarminProtocolInfo& info);
void GarminShowProtocolInfo();
void GarminSendTurnOff();
void GarminSendLightOn();
void GarminSendLightOff();

// ---- traffic log
std::string GarminDebugLogPath();
// The bytes as two-digit hexadecimal numbers, "- " after every 8th, a line break after
// every 16th, and a final line break.
std::string GarminHexDump(std::string_view bytes);
void GarminDebugLog(const std::string& message, std::string_view bytes);
void SetGpsDebugLog(bool wasOn, bool on);

}  // namespace gps
