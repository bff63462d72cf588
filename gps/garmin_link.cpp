// The Garmin link layer: frames, the exchange loop, identification, device commands and
// the traffic log.
#include "gps/garmin_link.h"

#include "core/globals.h"
#include "gps/receiver_link_host.h"
#include "core/string_helpers.h"
#include "gps/serial_link.h"
#include "gps/transfer_frame.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/state_reset.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace gps {

namespace {

// A pass without a byte blocks this long in the event loop (a byte lasts ~1 ms at 9600 baud).
constexpr int kPollMs = 2;
// GarminTransact counts bad checksums and NAKs separately against this limit. The first seven of
// either kind lead to a retry. The eighth copy with a bad checksum goes on to the id test as it
// stands, so a caller that needs intact data calls GarminVerifyChecksum afterwards. The eighth NAK
// is dropped and the wait runs on towards its time-out.
constexpr int kMaxBadCopies = 8;
// DLE, id, size, checksum, DLE, ETX around the data.
constexpr std::size_t kFrameOverhead = 6;

const char* const kCommFailureCaption = "GPS Communication Failure";

void ShowLinkMessage(const std::string& text, const char* caption)
{
    platform::Dialogs().MessageDlg(text, platform::MsgDlgType::Information, platform::mbOK,
                                   core::ResourceString(caption));
}

// GarminDebugLog writes without looking at LogOn, so outgoing frames pass through here to keep the
// file untouched while logging is off.
void LogFrame(const std::string& message, const std::string& frame)
{
    if (GarminLink().LogOn) GarminDebugLog(message, frame);
}

// The columns follow TGarminProductRow, with the track type before the route header type. A
// product whose record types changed with its software has several rows, and their version ranges
// must not overlap because the first match wins: product 29 gets D101 at version 399 and D102 at
// version 400. L002 products are listed too; GarminReadProductData finds them and then turns them
// down by name.
constexpr TGarminProductRow kProductTable[] = {
    {7, 0, 999, "L001", "D100", "", "D200"},       {25, 0, 999, "L001", "D100", "D300", "D200"},
    {13, 0, 999, "L001", "D100", "D300", "D200"},  {14, 0, 999, "L001", "D100", "", "D200"},
    {15, 0, 999, "L001", "D151", "", "D200"},      {18, 0, 999, "L001", "D100", "D300", "D200"},
    {20, 0, 999, "L002", "D150", "", "D201"},      {22, 0, 999, "L001", "D152", "D300", "D200"},
    {23, 0, 999, "L001", "D100", "D300", "D200"},  {24, 0, 999, "L001", "D100", "D300", "D200"},
    {29, 0, 399, "L001", "D101", "D300", "D201"},  {29, 400, 999, "L001", "D102", "D300", "D201"},
    {31, 0, 999, "L001", "D100", "D300", "D201"},  {33, 0, 999, "L002", "D150", "", "D201"},
    {34, 0, 999, "L002", "D150", "", "D201"},      {35, 0, 999, "L001", "D100", "D300", "D200"},
    {36, 0, 299, "L001", "D152", "D300", "D200"},  {36, 300, 999, "L001", "D152", "D300", "D200"},
    {39, 0, 999, "L001", "D151", "D300", "D201"},  {41, 0, 999, "L001", "D100", "D300", "D201"},
    {42, 0, 999, "L001", "D100", "D300", "D200"},  {44, 0, 999, "L001", "D101", "D300", "D201"},
    {45, 0, 999, "L001", "D152", "D300", "D201"},  {47, 0, 999, "L001", "D100", "D300", "D201"},
    {48, 0, 999, "L001", "D154", "D300", "D201"},  {49, 0, 999, "L001", "D102", "D300", "D201"},
    {50, 0, 999, "L001", "D152", "D300", "D201"},  {52, 0, 999, "L002", "D150", "", "D201"},
    {53, 0, 999, "L001", "D152", "D300", "D201"},  {55, 0, 999, "L001", "D100", "D300", "D201"},
    {56, 0, 999, "L001", "D100", "D300", "D201"},  {59, 0, 999, "L001", "D100", "D300", "D201"},
    {61, 0, 999, "L001", "D100", "D300", "D201"},  {62, 0, 999, "L001", "D100", "D300", "D201"},
    {64, 0, 999, "L002", "D150", "", "D201"},      {71, 0, 999, "L001", "D155", "D300", "D201"},
    {72, 0, 999, "L001", "D104", "D300", "D201"},  {73, 0, 999, "L001", "D103", "D300", "D201"},
    {74, 0, 999, "L001", "D100", "D300", "D201"},  {76, 0, 999, "L001", "D102", "D300", "D201"},
    {77, 0, 300, "L001", "D100", "D300", "D201"},  {77, 301, 349, "L001", "D103", "D300", "D201"},
    {77, 350, 360, "L001", "D103", "D300", "D201"}, {77, 361, 999, "L001", "D103", "D300", "D201"},
    {87, 0, 999, "L001", "D103", "D300", "D201"},  {88, 0, 999, "L001", "D102", "D300", "D201"},
    {95, 0, 999, "L001", "D103", "D300", "D201"},  {96, 0, 999, "L001", "D103", "D300", "D201"},
    {97, 0, 999, "L001", "D103", "D300", "D201"},  {98, 0, 999, "L002", "D150", "", "D201"},
    {100, 0, 999, "L001", "D103", "D300", "D201"}, {105, 0, 999, "L001", "D103", "D300", "D201"},
    {106, 0, 999, "L001", "D103", "D300", "D201"}, {112, 0, 999, "L001", "D152", "D300", "D201"},
};

// Builds names such as "D100" from a tag and a number. Numbers without exactly three digits give
// an empty text, which means "not offered" in TGarminProtocolInfo.
std::string FourChars(char tag, int number)
{
    std::string text(1, tag);
    text += std::to_string(number);
    return text.size() == 4 ? text : std::string();
}

}  // namespace

// The negated sum makes all bytes plus the checksum add up to 0 modulo 256. For an acknowledgement
// of packet 255 the bytes 6, 2, 255 and 0 add up to 263, whose low byte is 7, so the checksum is
// 249.
unsigned char GarminChecksum(std::string_view bytes)
{
    unsigned sum = 0;
    for (unsigned char c : bytes) sum += c;
    return static_cast<unsigned char>(-sum);
}

// The conversion to unsigned before the shift keeps the two's complement pattern of negative
// values, so -2 in two bytes becomes FE FF.
std::string IntToGarminBytes(long long value, int size)
{
    if (size != 1 && size != 2 && size != 4) return {};
    std::string bytes;
    for (int i = 0; i < size; ++i) bytes += static_cast<char>((static_cast<unsigned long long>(value) >> (8 * i)) & 0xFF);
    return bytes;
}

// The checksum is taken over the plain id, size and data, and doubling comes last, so size and
// checksum describe the undoubled bytes. Command 8 gives 10 0A 02 08 00 EC 10 03 in hexadecimal.
// GarminTransact undoes the doubling before it checks a reply.
std::string BuildGarminFrame(unsigned char id, std::string_view data)
{
    // The size travels in a single byte, so the data must be cut before the size is written;
    // otherwise the two would disagree.
    data = data.substr(0, kGarminMaxDataBytes);
    std::string body;
    body += static_cast<char>(id);
    body += static_cast<char>(data.size());
    body += data;
    body += static_cast<char>(GarminChecksum(body));
    std::string frame(1, static_cast<char>(kDle));
    // Any body byte can be 16, including the size of a packet with 16 data bytes or the checksum.
    // Doubling it lets the reader tell it from the single DLE that opens and ends a frame, which
    // is why those are added outside this loop.
    for (char c : body) {
        frame += c;
        if (static_cast<unsigned char>(c) == kDle) frame += c;
    }
    frame += static_cast<char>(kDle);
    frame += static_cast<char>(kEtx);
    return frame;
}

// The braces make a string of two bytes, the id and a zero. With parentheses the same arguments
// would mean a count and a fill character.
std::string GarminAckFrame(unsigned char ackedId) { return BuildGarminFrame(pidAck, std::string{static_cast<char>(ackedId), 0}); }

std::string GarminNakFrame(unsigned char rejectedId)
{
    return BuildGarminFrame(pidNak, std::string{static_cast<char>(rejectedId), 0});
}

std::string GarminCommandFrame(int command) { return BuildGarminFrame(pidCommand, IntToGarminBytes(command, 2)); }

std::span<const TGarminProductRow> GarminProductTable() { return kProductTable; }

// The pointer refers to the static table and stays valid for the whole run. Product 77 with
// version 320 falls into the range 301 to 349 and gets D103.
const TGarminProductRow* FindGarminProduct(int productId, int softwareVersion)
{
    for (const TGarminProductRow& row : kProductTable)
        if (row.ProductId == productId && softwareVersion >= row.MinVersion && softwareVersion <= row.MaxVersion)
            return &row;
    return nullptr;
}

// The array is read as a sequence: an "A" record opens a protocol and the "D" records after it
// name that protocol's data types, so the same D108 sets WaypointType after A100 but
// RouteWaypointType after A200. Capabilities that do not occur keep their old value, so the caller
// passes a fresh info. Records beyond the end of short data read as zeros and set nothing.
void ApplyGarminProtocolArray(std::string_view data, TGarminProtocolInfo& info)
{
    auto byteAt = [&](std::size_t i) { return i < data.size() ? static_cast<unsigned char>(data[i]) : 0u; };
    char protocol = 0;  // the kind of the last "A" record: 'W', 'R', 'T', 'P' or none
    for (std::size_t r = 0; r < 30; ++r) {
        const char tag = static_cast<char>(byteAt(3 * r));
        const int number = static_cast<int>(byteAt(3 * r + 1) | (byteAt(3 * r + 2) << 8));
        if (tag == 'D') {
            if (protocol == 'W' && number >= 100 && number <= 199) info.WaypointType = FourChars('D', number);
            if (protocol == 'R') {
                if (number >= 100 && number <= 199) info.RouteWaypointType = FourChars('D', number);
                if (number >= 200 && number <= 209) info.RouteHeaderType1 = FourChars('D', number);
                if (number >= 210 && number <= 299) info.RouteHeaderType2 = FourChars('D', number);
            }
            if (protocol == 'T') {
                if (number >= 300 && number <= 309) info.TrackType1 = FourChars('D', number);
                if (number >= 310 && number <= 399) info.TrackType2 = FourChars('D', number);
            }
            if (protocol == 'P' && number >= 800 && number <= 899) info.PvtType = FourChars('D', number);
            // The current protocol is kept here, so several "D" records can follow one "A" record,
            // as with a route header, its waypoint and its link.
            continue;
        }
        // Any record other than "D" ends the previous protocol. After an "A" number outside the
        // four ranges, such as A500, the following "D" records are therefore ignored instead of
        // being credited to the protocol before it.
        protocol = 0;
        // Other link protocols leave the text empty, and GarminReadProductData then refuses the
        // receiver.
        if (tag == 'L' && number == 1) info.LinkProtocol = "L001";
        if (tag != 'A') continue;
        if (number >= 100 && number <= 199) {
            protocol = 'W';
            info.WaypointProtocol = FourChars('A', number);
        } else if (number >= 200 && number <= 299) {
            protocol = 'R';
            info.RouteProtocol = FourChars('A', number);
        } else if (number >= 300 && number <= 399) {
            protocol = 'T';
            info.TrackProtocol = FourChars('A', number);
        } else if (number >= 800 && number <= 899) {
            protocol = 'P';
            info.PvtProtocol = FourChars('A', number);
        }
    }
}

// The table has one waypoint type per receiver, used for both waypoints and route waypoints. The
// second route and track types and the PVT fields are not touched, so they stay empty after the
// reset in GarminReadProductData.
void ApplyGarminProductRow(const TGarminProductRow& row, TGarminProtocolInfo& info)
{
    info.LinkProtocol = row.LinkProtocol;
    info.WaypointType = info.RouteWaypointType = row.WaypointType;
    info.RouteHeaderType1 = row.RouteHeaderType;
    info.TrackType1 = row.TrackType;
    info.WaypointProtocol = "A100";
    info.RouteProtocol = "A200";
    info.TrackProtocol = std::string(row.TrackType).empty() ? "" : "A300";
}

// A function-local static is created at the first call, so it can be used during start-up whatever
// the order of initialization. ResetGarminLinkState assigns into the same object, which keeps
// references to it valid.
GarminLinkState& GarminLink()
{
    static GarminLinkState state;
    return state;
}

void ResetGarminLinkState() { GarminLink() = GarminLinkState{}; }
const platform::StateReset garminLinkReset{"gps/garmin_link", ResetGarminLinkState};

// The view points into Received, which the next GarminTransact clears, so copy the data if it must
// outlive the next exchange. A packet without data gives an empty view.
std::string_view GarminReceivedData()
{
    const std::string& r = GarminLink().Received;
    return r.size() > 2 ? std::string_view(r).substr(2) : std::string_view();
}

unsigned char GarminReceivedId()
{
    const std::string& r = GarminLink().Received;
    return r.empty() ? 0 : static_cast<unsigned char>(r[0]);
}

// Only the first expected slot is replaced. Ids that the caller left in the other two slots are
// accepted as well, so set or clear them beforehand. When the write fails there is no wait, and
// Received still holds the earlier packet.
bool GarminSendAndWait(unsigned char expected, const std::string& frame, const std::string& logMessage,
                       const std::string& description, bool silent)
{
    GarminLinkState& s = GarminLink();
    s.Expected[0] = expected;
    LogFrame(logMessage, frame);
    if (!CheckedGpsWrite(frame, description, silent)) return false;
    return GarminTransact(description, frame, silent);
}

// Collects bytes into one undoubled packet until DLE ETX, then accepts it, asks for it again,
// repeats the request or drops it. On success the packet is in GarminLink().Received. The call
// blocks, but window messages are handled during its pauses, which is how RequestGarminAbort can
// take effect meanwhile.
bool GarminTransact(const std::string& description, const std::string& request, bool silent)
{
    GarminLinkState& s = GarminLink();
    platform::Clock& clock = platform::GetClock();
    int badChecksums = 0, naks = 0;
    bool result = true, timedOut = false, endMark = false;
    unsigned char previous = 0;
    std::int64_t start = 0;
    std::string packet, rawLog;
    auto startWait = [&] {
        s.WaitingStatus = 1;
        start = clock.TickCount();
        packet.clear();
        s.Received.clear();
        endMark = false;
        previous = 0;
    };
    // Unlike startWait this leaves the start time alone, so a stream of unwanted packets cannot
    // postpone the time-out.
    auto dropPacket = [&] {
        packet.clear();
        endMark = false;
        previous = 0;
    };
    startWait();
    while (s.WaitingStatus == 1 && !timedOut) {
        const int b = GpsBytesWaiting() ? ReadGpsByte() : -1;
        if (b >= 0) {
            const auto byte = static_cast<unsigned char>(b);
            if (s.LogOn) rawLog += static_cast<char>(byte);
            // This must be worked out before previous changes. In the data bytes 16 16 3 the
            // second 16 sets previous to 0, so the 3 is ordinary data; only a single 16 before the
            // 3 ends the packet.
            endMark = byte == kEtx && previous == kDle;
            // The first 16 of a pair is already in the packet, so the second is left out. Clearing
            // previous makes a third 16 count as the start of a new pair.
            if (byte == kDle && previous == kDle) {
                previous = 0;
            } else {
                previous = byte;
                packet += static_cast<char>(byte);
            }
            // 255 data bytes and 6 framing bytes make 261, the longest undoubled frame. More than
            // that means no frame end is coming, as with a receiver sending another protocol. This
            // message appears in a silent exchange too.
            if (packet.size() > kGarminMaxDataBytes + kFrameOverhead) {
                ShowLinkMessage(core::ResourceString("Data record exceeds Max Record Length - Is your Garmin GPS "
                                                    "Interface set to GRMN/GRMN (Garmin) Mode"),
                                kCommFailureCaption);
                result = false;
                s.WaitingStatus = 0;
                break;
            }
            if (packet.size() > 2 && endMark && static_cast<unsigned char>(packet[packet.size() - 2]) == kDle) {
                if (packet.size() < 5) {  // DLE ETX with no room for id, size and checksum
                    dropPacket();
                    continue;
                }
                const auto id = static_cast<unsigned char>(packet[1]);
                const bool headerOk = static_cast<unsigned char>(packet[0]) == kDle;
                // In a packet without data the positions are 0 DLE, 1 id, 2 size, 3 checksum, 4
                // DLE and 5 ETX. Size minus 3 is thus the checksum, and the four bytes outside id,
                // size and data are left out of Received.
                s.ReceivedChecksum = static_cast<unsigned char>(packet[packet.size() - 3]);
                s.Received = packet.substr(1, packet.size() - 4);
                // The counter goes up only when the checksum fails. The NAK asks for the packet
                // again, and the wait starts over with a full time-out.
                if (!GarminChecksumOk() && ++badChecksums < kMaxBadCopies) {
                    core::WaitMilliseconds(50);
                    if (!CheckedGpsWrite(GarminNakFrame(id), description, silent)) {
                        result = false;
                        break;
                    }
                    startWait();
                    continue;
                }
                // Unused expected slots hold 0, so a packet with id 0 has to be excluded or it
                // would match them.
                if (headerOk && std::find(s.Expected.begin(), s.Expected.end(), id) != s.Expected.end() && id != 0) {
                    s.WaitingStatus = 0;
                } else if (headerOk && id == pidNak && ++naks < kMaxBadCopies) {
                    core::WaitMilliseconds(100);
                    if (!CheckedGpsWrite(request, description, silent)) {
                        result = false;
                        break;
                    }
                    startWait();
                } else {
                    s.Received.clear();
                    dropPacket();
                }
            }
        } else {
            core::WaitMilliseconds(kPollMs);  // processes window messages while it blocks
        }
        // The absolute difference also ends the wait if the clock is set back far enough.
        timedOut = std::llabs(clock.TickCount() - start) > s.ReplyTimeoutMs;
        // The flag is not cleared here, so later exchanges on the same link fail as well and a
        // multi-step transfer stops. GarminOpenLink clears it.
        if (s.Abort) {
            if (!silent)
                platform::Dialogs().MessageDlg(core::ResourceString("GPS Transfer Aborted at User Request"),
                                               platform::MsgDlgType::Information, platform::mbOK,
                                               core::ResourceString("GPS User Abort"));
            result = false;
            s.WaitingStatus = 0;
        }
    }
    // A reply accepted just as the time ran out has already set WaitingStatus to 0 and still
    // counts as success.
    if (timedOut && s.WaitingStatus == 1) {
        if (!silent) ShowFailureTo(description);
        result = false;
    }
    s.WaitingStatus = 0;
    // The log gets the bytes as they arrived, with doubled 16s and all repeated copies, in one
    // piece after the exchange, so no file is written while bytes are coming in.
    if (s.LogOn) GarminDebugLog("GPS response", rawLog);
    return result;
}

bool GarminChecksumOk()
{
    const GarminLinkState& s = GarminLink();
    return s.ReceivedChecksum == GarminChecksum(s.Received);
}

bool GarminVerifyChecksum()
{
    if (GarminChecksumOk()) return true;
    ShowLinkMessage(core::ResourceString("The Data returned from the GPS fails the Checksum"), kCommFailureCaption);
    return false;
}

bool GarminOpenPort(bool useNmeaBaud)
{
    ReceiverLinkHostOf().StopMovingMap();
    return GarminOpenLink(useNmeaBaud);
}

// On success the port stays open and the caller ends with GarminClosePort; after a failed
// identification it is closed here. A missing NMEA baud rate falls back to the normal GPS rate. On
// the NMEA path Info keeps what an earlier identification found.
bool GarminOpenLink(bool useNmeaBaud)
{
    GarminLinkState& s = GarminLink();
    s.Abort = false;
    const int baud = useNmeaBaud && core::TheSettings().NmeaBaudRate > 0 ? core::TheSettings().NmeaBaudRate
                                                                        : core::TheSettings().GpsBaudRate;
    if (!OpenSerialPort(core::TheSettings().GpsComPort, baud, core::TheSettings().GpsParity,
                        core::TheSettings().GpsStopBits))
        return false;
    if (useNmeaBaud) return true;
    s.Expected = {};
    s.Info.WaypointType.clear();
    if (!GarminReadProductData()) {
        GarminClosePort();
        return false;
    }
    core::WaitMilliseconds(300);
    return true;
}

void GarminClosePort()
{
    core::DelayWithMessages(200);
    CloseGpsSerial();
}

// Asks for the product data, acknowledges it and then waits for the protocol array, which some
// receivers send unasked after that acknowledgement. If none comes, the product table supplies the
// capabilities.
bool GarminReadProductData()
{
    GarminLinkState& s = GarminLink();
    TGarminProtocolInfo& info = s.Info;
    info = TGarminProtocolInfo{};
    const std::string describe = core::ResourceString("Communicate with the GPS");
    s.Expected = {pidProductData, 0, 0};
    if (!GarminSendAndWait(pidProductData, BuildGarminFrame(pidProductRequest, {}), "Request to GPS for Product ID",
                           describe)
        || !GarminVerifyChecksum())
        return false;
    const std::string_view data = GarminReceivedData();
    // Product id and software version take two bytes each; the description after them may be
    // empty.
    if (data.size() < 4) {
        ShowLinkMessage(core::ResourceString("This Model of GPS is not supported"), kCommFailureCaption);
        return false;
    }
    auto word = [&](std::size_t i) {
        return static_cast<int>(static_cast<unsigned char>(data[i]) | (static_cast<unsigned char>(data[i + 1]) << 8));
    };
    info.ProductId = word(0);
    info.SoftwareVersion = word(2);
    const std::string_view text = data.substr(4);
    info.ProductDescription = std::string(text.substr(0, std::min<std::size_t>(text.find('\0'), 30)));

    const TGarminProductRow* row = FindGarminProduct(info.ProductId, info.SoftwareVersion);
    // A receiver in the table may well send no array, so waiting 600 ms instead of 3500 is enough
    // before using its row. The normal time-out is restored right after the exchange, whatever its
    // result.
    if (row) s.ReplyTimeoutMs = kGarminTableReplyTimeoutMs;
    const std::string ack = GarminAckFrame(pidProductData);
    LogFrame("Ack Product ID", ack);
    bool arrayCame = CheckedGpsWrite(ack, describe);
    if (arrayCame) {
        core::WaitMilliseconds(100);
        s.Expected[0] = pidProtocolArray;
        // The wait is silent because a missing array is a normal outcome here. The acknowledgement
        // serves as the request, so a NAK makes it go out again.
        arrayCame = GarminTransact(describe, ack, true);
    }
    s.ReplyTimeoutMs = kGarminReplyTimeoutMs;
    if (arrayCame) {
        const std::string arrayData(GarminReceivedData());
        const std::string arrayAck = GarminAckFrame(pidProtocolArray);
        LogFrame("Ack Protocol Array", arrayAck);
        CheckedGpsWrite(arrayAck, describe);
        ApplyGarminProtocolArray(arrayData, info);
    } else if (row) {
        ApplyGarminProductRow(*row, info);
    }
    // This covers both a receiver with neither array nor table row and an array that names no
    // waypoint type.
    if (info.WaypointType.empty()) {
        platform::MessageDlg(core::ResourceString("This Model of GPS is not supported"),
                             platform::MsgDlgType::Information, platform::mbOK);
        return false;
    }
    if (info.LinkProtocol != "L001") {
        platform::MessageDlg(
            core::ResourceString("This Model of GPS is not supported") + " (" + info.LinkProtocol + ")",
            platform::MsgDlgType::Information, platform::mbOK);
        return false;
    }
    return true;
}

void RequestGarminAbort() { GarminLink().Abort = true; }

std::string GarminProtocolInfoText(const TGarminProtocolInfo& i)
{
    const std::string nl = "\r\n";
    std::string t = i.ProductDescription + nl +
                    core::ResourceString("Version : %1", {std::to_string(i.SoftwareVersion)}) + nl +
                    core::ResourceString("ID : %1", {std::to_string(i.ProductId)}) + nl + nl;
    const std::pair<const char*, const std::string*> lines[] = {
        {"Link Protocol : ", &i.LinkProtocol},     {"Waypoint Protocol : ", &i.WaypointProtocol},
        {"Waypoint Type : ", &i.WaypointType},     {"Route Protocol : ", &i.RouteProtocol},
        {"Rte Hdr Type 1 : ", &i.RouteHeaderType1}, {"Rte Hdr Type 2 : ", &i.RouteHeaderType2},
        {"Rte Waypoint Type : ", &i.RouteWaypointType}, {"Track Protocol : ", &i.TrackProtocol},
        {"Track Type 1 : ", &i.TrackType1},        {"Track Type 2 : ", &i.TrackType2},
        {"PVT Protocol : ", &i.PvtProtocol},       {"PVT Type : ", &i.PvtType},
    };
    for (std::size_t k = 0; k < std::size(lines); ++k)
        t += core::ResourceString(lines[k].first) + *lines[k].second + (k + 1 < std::size(lines) ? nl : "");
    return t;
}

void GarminShowProtocolInfo()
{
    if (GarminOpenPort(false)) {
        platform::ShowMessage(GarminProtocolInfoText(GarminLink().Info));
        GarminClosePort();
    }
}

// Opens the port without identifying the receiver and waits for no reply to the command.
// GarminClosePort runs even if the port could not be opened.
void GarminSendTurnOff()
{
    ReceiverLinkHostOf().StopMovingMap();
    if (OpenSerialPort(core::TheSettings().GpsComPort, core::TheSettings().GpsBaudRate, core::TheSettings().GpsParity,
                       core::TheSettings().GpsStopBits)) {
        const std::string frame = GarminCommandFrame(cmdTurnOff);
        LogFrame("Turnoff", frame);
        CheckedGpsWrite(frame, core::ResourceString("Turn Off GPS"));
        core::WaitMilliseconds(200);
    }
    GarminClosePort();
}

// The data byte is 0 for on and 1 for off. The link must already be open, and no reply is awaited.
// The count constructor is needed because a string built from the literal "\0" would be empty.
void GarminSendLightOn()
{
    const std::string frame = BuildGarminFrame(pidBacklight, std::string(1, '\0'));
    LogFrame("Light On", frame);
    CheckedGpsWrite(frame, "Light On");
}

void GarminSendLightOff()
{
    const std::string frame = BuildGarminFrame(pidBacklight, std::string(1, '\1'));
    LogFrame("Light Off", frame);
    CheckedGpsWrite(frame, "Light Off");
}

std::string GarminDebugLogPath() { return core::TheProgramFiles().ProgramFolder + "/GpsDebug.log"; }

std::string GarminHexDump(std::string_view bytes)
{
    static const char* const digits = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out += digits[b >> 4];
        out += digits[b & 15];
        out += ' ';
        if ((i + 1) % 8 == 0) out += "- ";
        if ((i + 1) % 16 == 0) out += "\r\n";
    }
    out += "\r\n";
    return out;
}

// The file is opened and closed for each entry, so what has been logged is on disk even if the
// program stops later. If it cannot be opened the entry is lost without a message.
void GarminDebugLog(const std::string& message, std::string_view bytes)
{
    std::ofstream log(GarminDebugLogPath(), std::ios::binary | std::ios::app);
    log << "\r\n" << message << "\r\n" << GarminHexDump(bytes);
}

// The old log is emptied only when logging goes from off to on; confirming the setting while it is
// on keeps the entries.
void SetGpsDebugLog(bool wasOn, bool on)
{
    if (!wasOn && on) std::ofstream(GarminDebugLogPath(), std::ios::binary | std::ios::trunc);
    GarminLink().LogOn = on;
}

}  // namespace gps
