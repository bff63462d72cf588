// The Lowrance/Eagle protocol: packets, the reply reader, the receiver's limits and the
// get and set operations.
#include "gps/lowrance_link.h"

#include "core/globals.h"
#include "gps/receiver_link_host.h"
#include "core/string_helpers.h"
#include "core/units.h"
#include "geodesy/lowrance_mercator.h"
#include "gps/garmin_link.h"
#include "gps/gps_window_links.h"
#include "gps/serial_link.h"
#include "gps/transfer_frame.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/state_reset.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace gps {

namespace {

constexpr unsigned char kSync = 0x55;
constexpr unsigned char kSecond = 0x81;
// Header layout, as BuildLowrancePacket writes it and the parser reads it: 0x55, 0x81, command,
// one byte that is 0x00 for the initialise and 0x03 otherwise, the data length in two bytes (low
// first), a zero, and the checksum of those seven.
constexpr std::size_t kHeaderBytes = 8;
// A pass without a byte blocks this long in the event loop (a byte lasts ~1 ms at 9600 baud).
constexpr int kLowrancePollMs = 2;
const char* const kCommFailureCaption = "GPS Communication Failure";
const char* const kTwoReplies = "The GPS sent two different replies to one request";

// One state is shared by all operations. The next exchange overwrites Reply, so a get must copy
// its fields out before another request is sent.
LowranceLinkState linkState;

void ShowInformation(const std::string& text, const char* caption)
{
    platform::Dialogs().MessageDlg(core::ResourceString(text), platform::MsgDlgType::Information, platform::mbOK,
                                   core::ResourceString(caption));
}

// The range check of an operation: false (with the range text) when the number lies outside.
bool InRange(int number, int last, const char* rangeText)
{
    // `last` is inclusive: operations on a numbered record pass limit - 1. With a limit of 0 that
    // is -1, and every number is refused before anything is sent.
    if (number >= 0 && number <= last) return true;
    ShowInformation(rangeText, "Data Error");
    return false;
}

// What a get's reply must be: at least `bytes` data bytes, and with a number the answer
// for that number.
struct Expected {
    std::size_t bytes = 0;
    // -1 turns off the number match in the parser; it is for replies that carry no record number.
    int number = -1;
};

// Logs and sends the request, then waits for its reply; gets (with what their reply must
// be) also verify the checksum and the length.
bool LowranceExchange(unsigned char command, const std::string& data, const char* debugMessage, const char* operation,
                      const Expected* get = nullptr)
{
    // The order matters: late replies are cleared off the line before the write, so that they are
    // not taken for the answer to this request. A failure at any step ends the exchange after that
    // step has shown its own message.
    const std::string packet = BuildLowrancePacket(command, data);
    // A null message leaves the request out of the log; LowranceGetRoute does this, although its
    // reply is still logged.
    if (linkState.DebugOn && debugMessage) LowranceDebugLog(debugMessage, packet);
    const std::string text = core::ResourceString(operation);
    if (!LowrancePassOverUnaskedReplies() || !CheckedGpsWrite(packet, text)) return false;
    if (!LowranceReadReply(command, text, get ? get->number : -1)) return false;
    // Without `get` a complete reply is enough: neither its data checksum nor its length is looked
    // at.
    return !get || (LowranceVerifyChecksum() && LowranceVerifyLength(get->bytes));
}

// Little-endian fields of the reply; bytes the reply does not hold read as 0 (the gets
// verify the length first).
unsigned ReplyByte(std::size_t i)
{
    return i < linkState.Reply.size() ? static_cast<unsigned char>(linkState.Reply[i]) : 0u;
}
unsigned ReplyWord(std::size_t i) { return ReplyByte(i) | ReplyByte(i + 1) << 8; }
std::int32_t ReplyLong(std::size_t i) { return static_cast<std::int32_t>(ReplyWord(i) | ReplyWord(i + 2) << 16); }
// The cast carries the sign: the bytes FE FF make 0xFFFE, which becomes -2. Trail changes need
// this, because they run in both directions.
int ReplySignedWord(std::size_t i) { return static_cast<std::int16_t>(ReplyWord(i)); }

// Five decimals are about one metre of latitude; the rounding removes the long fractions left by
// the conversion from mercator units.
double ReplyLat(std::size_t i) { return geodesy::RoundToFiveDecimals(geodesy::LowranceMercatorToLat(ReplyLong(i))); }
double ReplyLon(std::size_t i) { return geodesy::RoundToFiveDecimals(geodesy::LowranceMercatorToLon(ReplyLong(i))); }

std::string Position(double lat, double lon)
{
    // Latitude goes first on the wire, four bytes each, although several functions here take the
    // longitude first.
    return IntToLowranceBytes(geodesy::LatToLowranceMercator(lat), 4) +
           IntToLowranceBytes(geodesy::LonToLowranceMercator(lon), 4);
}

bool AllowedNameCharacter(char c)
{
    // Lower case letters are not in the set, so LowranceWireName replaces them too.
    return c == ' ' || c == '\'' || c == '(' || c == ')' || c == '-' || c == '.' || c == '/' ||
           (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
}

}  // namespace

unsigned char LowranceChecksum(std::string_view bytes)
{
    unsigned sum = 0;
    for (unsigned char b : bytes) sum += b;
    // The unsigned negation keeps the low byte: for the data 05 00 the sum is 5 and the checksum
    // 0xFB, and 5 + 0xFB = 0x100. No bytes at all give 0.
    return static_cast<unsigned char>(-sum & 0xFF);
}

std::string IntToLowranceBytes(long long value, int size)
{
    if (size != 1 && size != 2 && size != 4) return {};
    std::string out;
    // The unsigned cast makes the shifts well defined for negative values: -2 in two bytes becomes
    // FE FF. A value too large for the size loses its high bytes without notice: 70000 (0x11170)
    // in two bytes becomes 70 11.
    for (int i = 0; i < size; ++i) out += static_cast<char>((static_cast<unsigned long long>(value) >> (8 * i)) & 0xFF);
    return out;
}

std::string BuildLowrancePacket(unsigned char command, std::string_view data)
{
    // Worked example, the initialise without data: 55 81 0D 00 00 00 00 add up to 0xE3, so the
    // eighth byte is 0x1D and the packet ends there.
    std::string packet{static_cast<char>(kSync), static_cast<char>(kSecond), static_cast<char>(command),
                       static_cast<char>(command == lowInitialise ? 0x00 : 0x03)};
    packet += IntToLowranceBytes(static_cast<long long>(data.size()), 2);
    packet += '\0';
    // Taken when the packet holds exactly the seven bytes before it; adding the data earlier would
    // spoil the header checksum.
    packet += static_cast<char>(LowranceChecksum(packet));
    // A packet without data carries no data checksum either. The parser relies on the same rule
    // when it completes a reply of length 0 at its header.
    if (!data.empty()) {
        packet += data;
        packet += static_cast<char>(LowranceChecksum(data));
    }
    return packet;
}

int LowranceLargestReply(unsigned char command)
{
    // These sizes bound the length a header may declare, so that a false header cannot make the
    // parser swallow a long stretch of the line. They must be at least as large as what the gets
    // require: a waypoint needs 30, and a block of 40 trail changes needs 4 + 4 * 40 = 164.
    switch (command) {
        case lowGetWaypoint:
            return 30;
        case lowGetRoute:
            // The point count of a route is one byte, hence at most 255 points of two bytes behind
            // the 17 fixed bytes.
            return 17 + 2 * 255;
        case lowGetEventCount:
            return 3;
        case lowGetEvent:
            return 12;
        case lowProductInfo:
            return 64;
        case lowGetTrailInfo:
            return 12;
        case lowGetTrailPoints:
            return 4 + 4 * kLowranceTrailBlock;
        default:
            return 16;  // the sets and the initialise answer with little or nothing
    }
}

std::string LowranceWireName(const std::string& name)
{
    // "Camp 1" becomes "C--- 1" and then seven zeros. The padding has to follow the replacement
    // loop, which would turn the zeros into "-" as well.
    std::string out = name.substr(0, kLowranceNameBytes);
    for (char& c : out)
        if (!AllowedNameCharacter(c)) c = '-';
    out.resize(kLowranceNameBytes, '\0');
    return out;
}

// ---- reply parser

bool LowranceReplyParser::Feed(unsigned char byte)
{
    // Bytes fed after completion are ignored, so the finished data stays as it is.
    if (complete_) return true;
    // Three states are tested in turn: passing over a foreign reply (skip_ > 0), collecting data
    // (length_ >= 0), and otherwise gathering a header.
    if (skip_ > 0) {
        --skip_;
        return false;
    }
    if (length_ >= 0) {
        data_ += static_cast<char>(byte);
        // One byte more than the declared length is collected, because the data checksum follows
        // the data. It is split off here but not judged: a reply with damaged data still
        // completes, and LowranceVerifyChecksum reports it.
        if (static_cast<int>(data_.size()) == length_ + 1) {
            checksum_ = static_cast<unsigned char>(data_.back());
            data_.pop_back();
            const auto d = [&](std::size_t i) { return static_cast<unsigned char>(data_[i]); };
            // The number sits low byte first behind data byte 0: 2C 01 is 300. On a mismatch the
            // parser goes back to its header state; header_ was already emptied when the data
            // began.
            if (number_ >= 0 && data_.size() >= 3 && (d(1) | d(2) << 8) != number_) {  // an earlier answer
                data_.clear();
                length_ = -1;
                return false;
            }
            complete_ = true;
        }
        return complete_;
    }
    if (header_.empty() && byte != kSync) return false;  // noise before the start
    header_ += static_cast<char>(byte);
    if (header_.size() < kHeaderBytes) return false;
    const auto h = [&](std::size_t i) { return static_cast<unsigned char>(header_[i]); };
    const int length = h(4) | h(5) << 8;
    // The start byte can also occur inside data or noise, so a header counts only when its second
    // byte and its checksum fit as well.
    if (h(1) != kSecond || LowranceChecksum(std::string_view(header_).substr(0, 7)) != h(7)) {
        // Only the first byte is given up, since the real start may lie among the other seven.
        Resync(1);
        return complete_;
    }
    if (h(2) != command_) {  // a sound reply to another request: pass over it whole
        header_.clear();
        // The data is counted off rather than searched, because a 0x55 inside it could pass for a
        // start. The + 1 is its checksum. An empty reply has nothing to skip, and an implausible
        // length is not followed: the search resumes at the next byte.
        skip_ = length > 0 && length <= LowranceLargestReply(h(2)) ? length + 1 : 0;
        return false;
    }
    if (length > LowranceLargestReply(command_)) {
        Resync(1);
        return complete_;
    }
    header_.clear();
    length_ = length;
    if (length_ == 0) complete_ = true;
    return complete_;
}

void LowranceReplyParser::Resync(std::size_t from)
{
    // The header must be copied and emptied before the bytes are fed again, as Feed appends to it.
    // Seven bytes cannot fill a header of eight, so this does not call itself again.
    const std::string rest = header_.substr(from);
    header_.clear();
    for (unsigned char b : rest) Feed(b);
}

// ---- link

LowranceLinkState& LowranceLink() { return linkState; }
// This also puts the limits back to their defaults until a product information reply is read.
void ResetLowranceLinkState() { linkState = LowranceLinkState{}; }
const platform::StateReset lowranceLinkReset{"gps/lowrance_link", ResetLowranceLinkState};

void InitLowranceLink()
{
    // Logging that is already on survives the reset; the marker file can turn it on here but its
    // absence does not turn it off.
    const bool debugOn = linkState.DebugOn;
    ResetLowranceLinkState();
    linkState.DebugOn = debugOn || std::filesystem::exists(core::TheProgramFiles().ProgramFolder + "/lowdebug.dat");
    // Opening the stream creates the file. The existence test keeps an earlier log from being
    // truncated.
    if (linkState.DebugOn && !std::filesystem::exists(LowranceDebugLogPath()))
        std::ofstream(LowranceDebugLogPath(), std::ios::binary);
}

bool LowranceOpenPort(bool useNmeaBaud)
{
    ReceiverLinkHostOf().StopMovingMap();
    linkState.Status = 0;
    // An abort left over from an earlier transfer would otherwise end the first read of this one.
    linkState.AbortRequested = false;
    // Command 0 is none of the protocol's commands, so replies still waiting from an earlier
    // session are passed over and not compared with the old Reply.
    linkState.ReplyCommand = 0;
    const int baud = useNmeaBaud && core::TheSettings().NmeaBaudRate > 0 ? core::TheSettings().NmeaBaudRate
                                                                        : core::TheSettings().GpsBaudRate;
    if (!OpenSerialPort(core::TheSettings().GpsComPort, baud, core::TheSettings().GpsParity,
                        core::TheSettings().GpsStopBits))
        return false;
    // At the NMEA speed nothing is exchanged, and the limits stay as they were.
    if (useNmeaBaud) return true;
    // The port is open by now, so a failure of either request has to close it again.
    if (!LowranceExchange(lowInitialise, {}, "Request to GPS to Initialise comms", "Initialize GPS") ||
        !LowranceExchange(lowProductInfo, {}, "Request to GPS for Product Info", "Communicate with the GPS")) {
        LowranceClosePort();
        return false;
    }
    // The limits are counts, while records are numbered from 0: 250 waypoints are the numbers 0 to
    // 249. They must be copied before the next exchange replaces the reply.
    TReceiverLimits& l = linkState.Limits;
    l.ProductByte1 = static_cast<int>(ReplyByte(1));
    l.TrackProtocolVersion = static_cast<int>(ReplyWord(3));
    l.LimitWaypoints = static_cast<int>(ReplyWord(11));
    l.LimitEvents = static_cast<int>(ReplyWord(13));
    l.LimitRoutes = static_cast<int>(ReplyWord(15));
    l.Unknown17 = static_cast<int>(ReplyWord(17));
    l.LimitPlotTrails = static_cast<int>(ReplyByte(19));
    l.Unknown20 = static_cast<int>(ReplyByte(20));
    core::WaitMilliseconds(50);
    return true;
}

void LowranceClosePort()
{
    // Window messages are handled during the delay, so an abort can still be requested in it; the
    // flag is cleared afterwards.
    core::DelayWithMessages(200);
    linkState.Status = 0;
    linkState.AbortRequested = false;
    CloseGpsSerial();
}

// This just sets a flag, which ReadInto looks at after each pass. It stays set until the port is
// opened or closed, so a later request may still be written, but the wait for its reply then ends
// early.
void RequestLowranceAbort() { linkState.AbortRequested = true; }

namespace {

enum class ReadEnd { Complete, Idle, TimedOut, Aborted };
constexpr int kUntilComplete = -1;
// How long a reply without a number is watched for a second reply behind it: a receiver
// that repeats a reply sends the copy at once.
constexpr int kRepeatWatchMs = 20;

// Feeds the port's bytes to the parser until its reply is whole, within the reply time-out.
// With a watch time (not kUntilComplete) it also ends once no byte waits and the watch
// time has passed: since the start, or since the last byte of a reply begun. A reply
// goes out at the line's pace, so one that falls silent that long was a stray byte or
// noise: waiting out the reply time-out for its rest would stall the request behind it.
ReadEnd ReadInto(LowranceReplyParser& parser, int watchMs, std::string& raw)
{
    platform::Clock& clock = platform::GetClock();
    // The time-out runs from here over the whole reply and is not restarted by arriving bytes. The
    // longest route reply, 8 + 527 + 1 = 536 bytes, takes a little over half a second at 9600
    // baud.
    const std::int64_t start = clock.TickCount();
    std::int64_t lastByte = start;
    for (;;) {
        if (GpsBytesWaiting()) {
            const int b = ReadGpsByte();
            if (b >= 0) {
                lastByte = clock.TickCount();
                if (linkState.DebugOn) raw += static_cast<char>(b);
                // Completion is tested before the time-out and the abort, so a reply whose last
                // byte is already in is still delivered.
                if (parser.Feed(static_cast<unsigned char>(b))) return ReadEnd::Complete;
            }
        } else if (watchMs != kUntilComplete && clock.TickCount() - (parser.Started() ? lastByte : start) >= watchMs) {
            // With a watch time of 0 and no byte waiting, the first pass already ends here. This
            // is how the check before each request avoids a delay.
            return ReadEnd::Idle;
        } else {
            core::WaitMilliseconds(kLowrancePollMs);  // processes window messages while it blocks
        }
        if (clock.TickCount() - start > kLowranceReplyTimeoutMs) return ReadEnd::TimedOut;
        if (linkState.AbortRequested) return ReadEnd::Aborted;
    }
}

// Reads the replies on the line behind the last one taken, watching for them as long as
// given. Replies to other commands or numbers, and repeats of the last one, are passed
// over; false at one that answers the last request with other data. Equal data does not
// prove a repeat, but it leaves nothing to choose between.
bool OnlyRepeatsBehind(int watchMs, std::string& raw)
{
    for (;;) {
        // Each round needs a fresh parser, because a completed one takes no more bytes. Command
        // and number are those of the last accepted reply, so anything else is dropped inside the
        // parser.
        LowranceReplyParser parser(linkState.ReplyCommand, linkState.ReplyNumber);
        // Idle, time-out and abort all mean that no contradicting reply was found. An abort is not
        // lost by this, as its flag remains set for the next read.
        if (ReadInto(parser, watchMs, raw) != ReadEnd::Complete) return true;
        if (parser.Data() != linkState.Reply) return false;
    }
}

}  // namespace

bool LowrancePassOverUnaskedReplies()
{
    linkState.EarlierReplyInDoubt = false;
    std::string raw;
    const bool onlyRepeats = OnlyRepeatsBehind(0, raw);
    if (linkState.DebugOn && !raw.empty()) LowranceDebugLog("GPS response not asked for", raw);
    if (onlyRepeats) return true;
    // Tells the caller that the record already taken from the previous request is in doubt, not
    // just the request that now stays unsent.
    linkState.EarlierReplyInDoubt = true;
    // Forgets the disputed reply, so that the next request is not compared with it again.
    linkState.ReplyCommand = 0;
    ShowInformation(kTwoReplies, kCommFailureCaption);
    return false;
}

bool LowranceReadReply(unsigned char command, const std::string& operation, int number)
{
    LowranceReplyParser parser(command, number);
    linkState.Status = 1;
    // Emptied before waiting: after a time-out or an abort no old data can be read as the new
    // reply, and no later reply is compared with it.
    linkState.Reply.clear();
    linkState.ReplyCommand = 0;
    std::string raw;
    const ReadEnd end = ReadInto(parser, kUntilComplete, raw);
    bool result = false;
    if (end == ReadEnd::Complete) {
        // Reply, command and number must be stored before OnlyRepeatsBehind runs, since it
        // compares the following replies with them.
        linkState.Reply = parser.Data();
        linkState.ReceivedChecksum = parser.Checksum();
        linkState.ReplyCommand = command;
        linkState.ReplyNumber = number;
        // A reply with a number is told by it, and empty replies are all alike.
        result = OnlyRepeatsBehind(number < 0 && !linkState.Reply.empty() ? kRepeatWatchMs : 0, raw);
        if (!result) {
            linkState.ReplyCommand = 0;
            ShowInformation(kTwoReplies, kCommFailureCaption);
        }
    }
    linkState.Status = 0;
    if (end == ReadEnd::Aborted) ShowInformation("GPS Transfer Aborted at User Request", "GPS User Abort");
    if (end == ReadEnd::TimedOut) ShowFailureTo(operation);
    // The raw bytes include noise, foreign replies and repeats from both reads, and they are
    // logged after a failure too.
    if (linkState.DebugOn) LowranceDebugLog("GPS response", raw);
    return result;
}

bool LowranceVerifyChecksum()
{
    // This covers the data alone. A bad header checksum is handled in the parser, where it shows
    // up as a time-out instead of this message.
    if (LowranceChecksum(linkState.Reply) == linkState.ReceivedChecksum) return true;
    ShowInformation("The Data returned from the GPS fails the Checksum", kCommFailureCaption);
    return false;
}

bool LowranceVerifyLength(std::size_t bytes)
{
    // Longer replies are accepted; the gets read fixed offsets and ignore what follows.
    if (linkState.Reply.size() >= bytes) return true;
    ShowInformation("The Data returned from the GPS is incomplete", kCommFailureCaption);
    return false;
}

// ---- waypoints

bool LowranceGetWaypoint(int number, LowranceWaypoint& out)
{
    if (!InRange(number, linkState.Limits.LimitWaypoints - 1, "The Waypoint Number is out of Range")) return false;
    // Data bytes: number 1-2, status 3, symbol 4, latitude 5-8, longitude 9-12, name 13-25, time
    // 26-29, together 30. `out` is written after all checks, so a failure leaves it unchanged.
    const Expected reply{30, number};
    if (!LowranceExchange(lowGetWaypoint, IntToLowranceBytes(number, 2), "Request to GPS for Waypoint",
                          "Get WayPoint from the GPS", &reply))
        return false;
    out.Status = static_cast<int>(ReplyByte(3));
    out.Symbol = static_cast<int>(ReplyByte(4));
    out.Lat = ReplyLat(5);
    out.Lon = ReplyLon(9);
    const std::string name = linkState.Reply.substr(13, kLowranceNameBytes);
    // A name that fills all 13 bytes has no zero; find then returns npos and the whole field is
    // kept.
    out.Name = name.substr(0, name.find('\0'));
    out.Date = geodesy::LowranceTimeToDateTime(ReplyLong(26));
    return true;
}

bool LowranceSetWaypoint(int number, const LowranceWaypoint& w)
{
    if (!InRange(number, linkState.Limits.LimitWaypoints - 1, "The Waypoint Number is out of Range")) return false;
    std::string name = core::TrimBlanks(w.Name);
    // The receiver counts from 0 but the name from 1: an unnamed waypoint 5 is sent as "WPT 6".
    if (name.empty()) name = "WPT " + std::to_string(number + 1);
    // A waypoint without a date has 0 here and is sent with the earliest date.
    const double date = std::max(w.Date, kLowranceEarliestDate);
    // The record has the same field order as the get reply but no leading byte, so each field lies
    // one lower and the data is 29 bytes.
    const std::string data = IntToLowranceBytes(number, 2) + IntToLowranceBytes(w.Status, 1) +
                             IntToLowranceBytes(w.Symbol > kLowranceMaxSymbol ? 0 : w.Symbol, 1) +
                             Position(w.Lat, w.Lon) + LowranceWireName(name) +
                             IntToLowranceBytes(geodesy::DateTimeToLowranceTime(date, core::LocalTimeNow()), 4);
    return LowranceExchange(lowSetWaypoint, data, "Request to GPS to set Waypoint", "Load WayPoint into the GPS");
}

// ---- routes

bool LowranceGetRoute(int number, LowranceRoute& out)
{
    if (!InRange(number, linkState.Limits.LimitRoutes - 1, "The Route Number is out of Range")) return false;
    const Expected reply{17};
    if (!LowranceExchange(lowGetRoute, IntToLowranceBytes(number, 2), nullptr, "Get the Route Information from the GPS",
                          &reply))
        return false;
    // The length is checked in two steps: 17 bytes guarantee that the count can be read, and the
    // count then tells the full length. Three points need 17 + 2 * 3 = 23 bytes.
    const std::size_t points = ReplyByte(3);
    if (!LowranceVerifyLength(17 + 2 * points)) return false;
    const std::string name = linkState.Reply.substr(4, kLowranceNameBytes);
    out.Name = name.substr(0, name.find('\0'));
    out.Waypoints.clear();
    for (std::size_t k = 0; k < points; ++k) out.Waypoints.push_back(static_cast<int>(ReplyWord(17 + 2 * k)));
    return true;
}

bool LowranceSendRoute(int number, const LowranceRoute& route)
{
    if (!InRange(number, linkState.Limits.LimitRoutes - 1, "The Route Number is out of Range")) return false;
    std::string name = core::TrimBlanks(route.Name).substr(0, 14);
    if (core::TrimBlanks(name).empty()) name = core::ResourceString("Route") + " " + std::to_string(number + 1);
    // The count goes out as one byte, in which 256 would read as 0; points beyond 255 are left off
    // without a message.
    const std::size_t points = std::min<std::size_t>(route.Waypoints.size(), 255);
    std::string data =
        IntToLowranceBytes(number, 2) + IntToLowranceBytes(static_cast<long long>(points), 1) + LowranceWireName(name);
    for (std::size_t k = 0; k < points; ++k) data += IntToLowranceBytes(route.Waypoints[k], 2);
    return LowranceExchange(lowSetRoute, data, "Request to GPS to set Route", "Send the Route Information to the GPS");
}

// ---- events

int LowranceGetEventCount()
{
    const Expected reply{3};
    if (!LowranceExchange(lowGetEventCount, {}, "Request to GPS for Number of Events",
                          "Get the Number of Events (Icons) from the GPS", &reply))
        return -1;
    return static_cast<int>(ReplyWord(1));
}

bool LowranceGetEvent(int number, int& symbol, double& lon, double& lat)
{
    if (!InRange(number, linkState.Limits.LimitEvents - 1, "The Event Number is out of Range")) return false;
    const Expected reply{12, number};
    if (!LowranceExchange(lowGetEvent, IntToLowranceBytes(number, 2), "Request to GPS for Event",
                          "Get Event (Icon) from the GPS", &reply))
        return false;
    // The record holds latitude (3-6), longitude (7-10) and symbol (11), while the parameters are
    // symbol, longitude, latitude. Both coordinates are doubles, so a swap would compile
    // unnoticed.
    lat = ReplyLat(3);
    lon = ReplyLon(7);
    symbol = static_cast<int>(ReplyByte(11));
    return true;
}

bool LowranceSetEventCount(int count)
{
    // A count may equal the limit, unlike a number: with a limit of 500, the count 500 passes but
    // event 500 does not.
    if (!InRange(count, linkState.Limits.LimitEvents, "The Number of Events is out of Range")) return false;
    return LowranceExchange(lowSetEventCount, IntToLowranceBytes(count, 2), "Request to GPS to set number of Events",
                            "Set the Number of Events (Icons) into the GPS");
}

bool LowranceSetEvent(int number, int symbol, double lon, double lat)
{
    if (!InRange(number, linkState.Limits.LimitEvents - 1, "The Event Number is out of Range")) return false;
    const std::string data = IntToLowranceBytes(number, 2) + Position(lat, lon) + IntToLowranceBytes(symbol, 1);
    return LowranceExchange(lowSetEvent, data, "Request to GPS to set Event", "Load Event (Icon) into GPS");
}

// ---- plot trails

bool LowranceGetTrackInfo(int trail, std::int32_t& northing, std::int32_t& easting, int& deltas)
{
    if (!InRange(trail, linkState.Limits.LimitPlotTrails - 1, "The Track Number is out of Range")) return false;
    const Expected reply{12};
    if (!LowranceExchange(lowGetTrailInfo, IntToLowranceBytes(trail, 1), "Request to GPS for Track Info",
                          "Get the Track Information from the GPS", &reply))
        return false;
    // The start position is absolute, in 32-bit mercator units; the points that follow are 16-bit
    // changes.
    northing = ReplyLong(2);
    easting = ReplyLong(6);
    deltas = static_cast<int>(ReplyWord(10));
    return true;
}

bool LowranceGetTrackPoints(int trail, int count, std::vector<int>& eastings, std::vector<int>& northings)
{
    if (!InRange(trail, linkState.Limits.LimitPlotTrails - 1, "The Track Number is out of Range")) return false;
    // A larger request is cut to one block, so the caller must go by the size of the vectors and
    // not by the count it asked for.
    count = std::clamp(count, 0, kLowranceTrailBlock);
    const Expected reply{4 + 4 * static_cast<std::size_t>(count)};
    if (!LowranceExchange(lowGetTrailPoints, IntToLowranceBytes(trail, 1) + IntToLowranceBytes(count, 2),
                          "Request to GPS for Track Points", "Get the Track Points from the GPS", &reply))
        return false;
    eastings.clear();
    northings.clear();
    for (int k = 0; k < count; ++k) {
        // Each change is four bytes, northing first: for k = 2 the northing is at 12 and the
        // easting at 14.
        northings.push_back(ReplySignedWord(4 + 4 * static_cast<std::size_t>(k)));
        eastings.push_back(ReplySignedWord(6 + 4 * static_cast<std::size_t>(k)));
    }
    return true;
}

bool LowranceSendTrackInfo(int trail, std::int32_t northing, std::int32_t easting, int deltas)
{
    if (!InRange(trail, linkState.Limits.LimitPlotTrails - 1, "The Track Number is out of Range")) return false;
    const std::string data = IntToLowranceBytes(trail, 1) + IntToLowranceBytes(northing, 4) +
                             IntToLowranceBytes(easting, 4) + IntToLowranceBytes(deltas, 2);
    return LowranceExchange(lowSetTrailInfo, data, "Send Track Info to GPS", "Send the Track Information to the GPS");
}

bool LowranceSendTrackPoints(int trail, const std::vector<int>& eastings, const std::vector<int>& northings)
{
    if (!InRange(trail, linkState.Limits.LimitPlotTrails - 1, "The Track Number is out of Range")) return false;
    // The shorter vector decides, which keeps the count in line with the pairs sent. All of them
    // go into one packet; splitting a trail into blocks is left to the caller.
    const std::size_t count = std::min(eastings.size(), northings.size());
    std::string data = IntToLowranceBytes(trail, 1) + IntToLowranceBytes(static_cast<long long>(count), 2);
    for (std::size_t k = 0; k < count; ++k)
        data += IntToLowranceBytes(northings[k], 2) + IntToLowranceBytes(eastings[k], 2);
    return LowranceExchange(lowSetTrailPoints, data, "Send Track Points to GPS", "Send the Track Points to the GPS");
}

// ---- traffic log

std::string LowranceDebugLogPath() { return core::TheProgramFiles().ProgramFolder + "/debug.log"; }

void LowranceDebugLog(const std::string& message, std::string_view bytes)
{
    if (!linkState.DebugOn) return;
    // Opened for each entry and closed on return, so earlier entries are on file if the program
    // stops. Binary mode keeps the written line ends unchanged.
    std::ofstream log(LowranceDebugLogPath(), std::ios::binary | std::ios::app);
    log << "\r\n" << message << "\r\n" << GarminHexDump(bytes);
}

}  // namespace gps
