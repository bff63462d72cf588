// The Lowrance/Eagle serial protocol: packets and checksums, the reply reader with its
// time-out, abort and resynchronisation, the receiver's limits from its product
// information, and every get and set operation with its range check, messages and
// traffic log "debug.log".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gps {

enum LowranceCommand : unsigned char {
    lowGetWaypoint = 0x03,
    lowSetWaypoint = 0x04,
    lowGetRoute = 0x05,
    lowSetRoute = 0x06,
    lowGetEventCount = 0x08,
    lowGetEvent = 0x09,
    lowSetEventCount = 0x0A,
    lowSetEvent = 0x0B,
    lowInitialise = 0x0D,
    lowProductInfo = 0x0E,
    lowGetTrailInfo = 0x12,
    lowGetTrailPoints = 0x13,
    lowSetTrailInfo = 0x14,
    lowSetTrailPoints = 0x15,
};

inline constexpr int kLowranceReplyTimeoutMs = 4000;
inline constexpr int kLowranceNameBytes = 13;
inline constexpr int kLowranceTrailBlock = 40;  // delta points per trail points request
inline constexpr int kLowranceMaxSymbol = 27;
inline constexpr double kLowranceEarliestDate = 33605.0;  // 1992-01-02 00:00

// What the receiver holds, from its product information (the defaults until one answered).
struct TReceiverLimits {
    int LimitWaypoints = 250;
    int LimitEvents = 500;
    int LimitRoutes = 20;
    int LimitPlotTrails = 1;
    int TrackProtocolVersion = 1;  // 0: version 1 of the track protocol
    // Kept from the reply, not used further.
    int ProductByte1 = 0, Unknown17 = 7, Unknown20 = 15, Unknown18 = 50;
};

// Two's complement of the byte sum: the bytes and the checksum add up to 0 modulo 256.
unsigned char LowranceChecksum(std::string_view bytes);
// The low `size` bytes (1, 2 or 4) of the value, least significant first; else empty.
std::string IntToLowranceBytes(long long value, int size);
// Header (and, with data, the data and its checksum) of a request.
std::string BuildLowrancePacket(unsigned char command, std::string_view data);
// The largest data length a reply to the command may declare.
int LowranceLargestReply(unsigned char command);
// The name as it goes on the wire: allowed characters kept ("-" for the others), cut to
// 13 characters and padded with zeros to 13 bytes.
std::string LowranceWireName(const std::string& name);

// Assembles one reply to the command from received bytes: noise before 0x55 is skipped; a
// header with a bad checksum, another command or a length above the command's largest
// reply is dropped and the search for 0x55 goes on. With a number (a waypoint or event
// reply carries it in data bytes 1-2) a whole reply for another number answers an earlier
// request (a reply the receiver sent twice) and is passed over too.
class LowranceReplyParser {
public:
    explicit LowranceReplyParser(unsigned char command, int number = -1) : command_(command), number_(number) {}
    // True once the reply is complete.
    bool Feed(unsigned char byte);
    bool Complete() const { return complete_; }
    // A reply (to any command) has begun and is not yet whole.
    bool Started() const { return !complete_ && (!header_.empty() || length_ >= 0 || skip_ > 0); }
    const std::string& Data() const { return data_; }
    unsigned char Checksum() const { return checksum_; }

private:
    void Resync(std::size_t from);
    unsigned char command_;
    int number_;
    std::string header_;
    std::string data_;
    int length_ = -1;
    int skip_ = 0;  // data and checksum bytes of a reply to another command still to pass
    unsigned char checksum_ = 0;
    bool complete_ = false;
};

struct LowranceLinkState {
    std::string Reply;  // data bytes of the last reply
    unsigned char ReceivedChecksum = 0;
    // What the last reply answered (command 0: none), so that a second reply to the same
    // request can be told from a repeat.
    unsigned char ReplyCommand = 0;
    int ReplyNumber = -1;
    // The request before the one that just failed got two different replies: the record
    // taken from it cannot be trusted either.
    bool EarlierReplyInDoubt = false;
    int Status = 0;  // 1 while waiting
    bool AbortRequested = false;
    bool DebugOn = false;
    TReceiverLimits Limits;
};
LowranceLinkState& LowranceLink();
void ResetLowranceLinkState();
// At start: the link state; the traffic log is on when "lowdebug.dat" exists in the program
// folder, and an empty "debug.log" is made when none exists.
void InitLowranceLink();

bool LowranceOpenPort(bool useNmeaBaud);
void LowranceClosePort();
void RequestLowranceAbort();
// Waits for the reply to the command just sent (for the number, when one is given); false
// after the time-out or an abort, each with its message. The route and trail replies carry
// no number, so a reply the receiver sends twice is told by when it comes: the replies on
// the line behind the one taken (for a reply without a number, also those that begin
// within a short watch and go on without a pause as long) are read too, and when one of
// them answers the same request with other data, which of the two is the answer cannot
// be told: false, with its message.
bool LowranceReadReply(unsigned char command, const std::string& operation, int number = -1);
// Reads and passes over the replies that arrived unasked since the last one was taken,
// only as far as bytes already wait, so that a stray byte never holds up the request (a
// reply whose rest has not come yet is noise to the next read); false, with the message
// of two different replies and `EarlierReplyInDoubt` set, when one of them answers the
// last request with other data. Every request is sent after it.
bool LowrancePassOverUnaskedReplies();
bool LowranceVerifyChecksum();
// False, with its message, when the reply holds fewer data bytes than its record needs.
bool LowranceVerifyLength(std::size_t bytes);

struct LowranceWaypoint {
    int Status = 0;
    int Symbol = 0;
    double Date = 0;  // day number
    std::string Name;
    double Lon = 0, Lat = 0;
};
bool LowranceGetWaypoint(int number, LowranceWaypoint& out);
bool LowranceSetWaypoint(int number, const LowranceWaypoint& w);

struct LowranceRoute {
    std::string Name;
    std::vector<int> Waypoints;  // receiver numbers (0-based)
};
bool LowranceGetRoute(int number, LowranceRoute& out);
bool LowranceSendRoute(int number, const LowranceRoute& route);

int LowranceGetEventCount();  // -1 on failure
bool LowranceGetEvent(int number, int& symbol, double& lon, double& lat);
bool LowranceSetEventCount(int count);
bool LowranceSetEvent(int number, int symbol, double lon, double lat);

bool LowranceGetTrackInfo(int trail, std::int32_t& northing, std::int32_t& easting, int& deltas);
// At most 40 changes; the vectors get one entry per point. A reply with fewer changes than
// asked fails: the receiver goes on after the last change it sent, so reading on would
// shift the rest of the trail.
bool LowranceGetTrackPoints(int trail, int count, std::vector<int>& eastings, std::vector<int>& northings);
bool LowranceSendTrackInfo(int trail, std::int32_t northing, std::int32_t easting, int deltas);
bool LowranceSendTrackPoints(int trail, const std::vector<int>& eastings, const std::vector<int>& northings);

std::string LowranceDebugLogPath();
void LowranceDebugLog(const std::string& message, std::string_view bytes);

}  // namespace gps
