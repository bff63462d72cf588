// The simulated Garmin receiver: L001 framing, the identification, device commands and
// the transfer protocols, with injectable faults.
#include "tests/sim/garmin_receiver.h"

#include <bit>
#include <cmath>
#include <numbers>

namespace sim {

namespace {

// Plays the receiver's side of the serial link in memory. Bytes from the host go into Feed, which
// cuts out frames, checks them and hands sound packets to Handle, whose answers collect in the
// string Feed returns. A transfer moves one packet at a time: queue_ holds the packets, and next_
// advances only when the host acknowledges the id in lastSent_. The fault fields act along this
// path, so they must be set before the bytes they should spoil are fed. The D functions build bare
// record data; framing is added on sending.
constexpr char kDle = 16, kEtx = 3;
constexpr int kAck = 6, kNak = 21, kCommand = 10, kRecords = 27, kXferComplete = 12;

// Id, size, data and checksum add up to 0 modulo 256, and error shifts that sum. An ACK for id 10
// sums to 6 + 2 + 10 = 18, so its checksum is 238, or 239 with error 1.
std::string FrameWithChecksumError(int id, std::string_view data, int error)
{
    std::string body;
    body += static_cast<char>(id);
    body += static_cast<char>(data.size());
    body += data;
    unsigned sum = 0;
    for (unsigned char c : body) sum += c;
    body += static_cast<char>((256 - (sum & 0xFF) + error) & 0xFF);
    std::string frame(1, kDle);
    for (char c : body) {
        frame += c;
        // Doubling comes after size and checksum are worked out, so both count the plain bytes,
        // and a size or checksum that happens to be 16 is doubled too.
        if (c == kDle) frame += c;
    }
    return frame + kDle + kEtx;
}

// Fixed-width fields carry no terminator: longer text is cut, shorter text is filled with spaces.
std::string Text(const std::string& text, std::size_t width)
{
    std::string t = text.substr(0, width);
    t.resize(width, ' ');
    return t;
}

std::string Position(double lat, double lon)
{
    return Le(static_cast<std::uint32_t>(Semicircles(lat)), 4) + Le(static_cast<std::uint32_t>(Semicircles(lon)), 4);
}

}  // namespace

std::string Frame(int id, std::string_view data) { return FrameWithChecksumError(id, data, 0); }

// Lowest byte first, so Le(300, 2) is 2C 01. Bits above the width asked for are dropped silently.
std::string Le(std::uint64_t value, int bytes)
{
    std::string s;
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((value >> (8 * i)) & 0xFF);
    return s;
}

std::string LeFloat(float value) { return Le(std::bit_cast<std::uint32_t>(value), 4); }
std::string LeDouble(double value) { return Le(std::bit_cast<std::uint64_t>(value), 8); }

// 180 degrees are 2^31 units, so 45 degrees give 536870912. Exactly 180 is one too many for 32
// bits and wraps to the value of -180, the same meridian.
std::int32_t Semicircles(double degrees) { return static_cast<std::int32_t>(std::llround(degrees * 2147483648.0 / 180.0)); }

std::string D100(const std::string& ident, double lat, double lon, const std::string& comment)
{
    return Text(ident, 6) + Position(lat, lon) + Le(0, 4) + Text(comment, 40);
}

std::string D103(const std::string& ident, double lat, double lon, const std::string& comment, int symbol, int display)
{
    return D100(ident, lat, lon, comment) + Le(static_cast<std::uint64_t>(symbol), 1) +
           Le(static_cast<std::uint64_t>(display), 1);
}

std::string D108(const std::string& ident, double lat, double lon, const std::string& comment, int symbol,
                 int display, float altitudeMetres)
{
    std::string d;
    d += '\0';                                  // class
    d += static_cast<char>(0xFF);               // colour
    d += static_cast<char>(display);            // display
    d += static_cast<char>(0x60);               // attributes
    d += Le(static_cast<std::uint64_t>(symbol), 2);
    d += std::string(6, '\0') + std::string(12, static_cast<char>(0xFF));  // subclass
    d += Position(lat, lon);
    d += LeFloat(altitudeMetres) + LeFloat(1.0e25f) + LeFloat(1.0e25f);
    d += "    ";  // state, country
    // The 48 bytes before this are fixed; these strings vary in length and end at their zero byte.
    d += ident + '\0' + comment + '\0' + std::string(4, '\0');
    return d;
}

std::string D200(int number) { return Le(static_cast<std::uint64_t>(number), 1); }
std::string D201(int number, const std::string& comment) { return D200(number) + Text(comment, 20); }
std::string D202(const std::string& name) { return name + '\0'; }
std::string D210() { return Le(3, 2) + std::string(6, '\0') + std::string(12, static_cast<char>(0xFF)) + '\0'; }

std::string D300(double lat, double lon, std::uint32_t time, bool newSegment)
{
    return Position(lat, lon) + Le(time, 4) + Le(newSegment ? 1 : 0, 1);
}

std::string D301(double lat, double lon, std::uint32_t time, float altitudeMetres, bool newSegment)
{
    return Position(lat, lon) + Le(time, 4) + LeFloat(altitudeMetres) + LeFloat(1.0e25f) + Le(newSegment ? 1 : 0, 1);
}

// The braces make a list of two chars, 01 and FF. Parentheses would read the 1 as a count and give
// a single FF.
std::string D310(const std::string& name) { return std::string{1, static_cast<char>(0xFF)} + name + '\0'; }

std::string Almanac(int week, float first)
{
    std::string d = Le(static_cast<std::uint64_t>(week), 2) + LeFloat(first);
    for (int i = 1; i < 10; ++i) d += LeFloat(0);
    return d;
}

// Latitude and longitude go out as doubles in radians, not as the semicircles of the stored
// records. The record is 64 bytes long.
std::string D800(int fixType, double latDeg, double lonDeg, float east, float north, float altitude, float msl)
{
    const double toRad = std::numbers::pi / 180.0;
    return LeFloat(altitude) + LeFloat(3) + LeFloat(2) + LeFloat(2) + Le(static_cast<std::uint64_t>(fixType), 2) +
           LeDouble(1000.0) + LeDouble(latDeg * toRad) + LeDouble(lonDeg * toRad) + LeFloat(east) + LeFloat(north) +
           LeFloat(0) + LeFloat(msl) + Le(13, 2) + Le(7000, 4);
}

// The order matters: the D entries after an A entry name the record types that protocol uses.
Product ModernProduct()
{
    return {1000, 300, "Sim Modern", {{'P', 0}, {'L', 1}, {'A', 10}, {'A', 100}, {'D', 108}, {'A', 201}, {'D', 201},
                                      {'D', 108}, {'D', 210}, {'A', 301}, {'D', 310}, {'D', 301}, {'A', 500},
                                      {'D', 501}, {'A', 800}, {'D', 800}}};
}

Product OldProduct()
{
    return {1001, 250, "Sim Old", {{'L', 1}, {'A', 100}, {'D', 103}, {'A', 200}, {'D', 200}, {'D', 103}, {'A', 300}, {'D', 300}}};
}

// With no protocols listed, Handle queues the product data alone and no array packet follows it.
Product TableOnlyProduct(int id, int version) { return {id, version, "Sim Table", {}}; }

Product L002Product() { return {1002, 100, "Sim L002", {{'L', 2}, {'A', 100}, {'D', 108}}}; }

GarminReceiver::GarminReceiver(Product product) : product_(std::move(product)) {}

// Input may arrive in any pieces. An unfinished frame stays in partial_ and is parsed again from
// its start on the next call; several frames in one call are answered in one string.
std::string GarminReceiver::Feed(std::string_view bytes)
{
    std::string out;
    partial_ += bytes;
    for (;;) {
        const std::size_t start = partial_.find(kDle);
        if (start == std::string::npos) {
            partial_.clear();
            return out;
        }
        partial_.erase(0, start);
        std::string body;
        std::size_t i = 1;
        bool complete = false, broken = false;
        while (i < partial_.size()) {
            const char c = partial_[i];
            if (c != kDle) {
                body += c;
                ++i;
                continue;
            }
            // A DLE at the very end may be half of a doubled one or of the closing pair, so the
            // decision waits for the next byte.
            if (i + 1 >= partial_.size()) break;
            if (partial_[i + 1] == kDle) {
                body += kDle;
                i += 2;
            } else if (partial_[i + 1] == kEtx) {
                complete = true;
                i += 2;
                break;
            } else {
                broken = true;  // a lone DLE inside a frame: resynchronise there
                break;
            }
        }
        if (broken) {
            // i stands on the lone DLE, which becomes the start of the next attempt. It is at
            // least 1, so the loop moves forward.
            partial_.erase(0, i);
            continue;
        }
        if (!complete) return out;
        partial_.erase(0, i);
        if (body.size() < 3) continue;
        unsigned sum = 0;
        for (unsigned char c : body) sum += c;
        const int id = static_cast<unsigned char>(body[0]);
        const std::size_t size = static_cast<unsigned char>(body[1]);
        // The sum includes the checksum byte, so a sound frame gives 0. The size byte must match
        // the body less id, size and checksum; the length test above keeps that subtraction from
        // wrapping.
        if ((sum & 0xFF) != 0 || size != body.size() - 3) {
            if (!silent) out += Frame(kNak, Le(static_cast<std::uint64_t>(id), 2));
            continue;
        }
        Packet p{id, body.substr(2, size)};
        fromHost.push_back(p);
        if (!silent) Handle(p, out);
    }
}

std::string GarminReceiver::NextPvtFrame(const std::string& d800) const { return pvtOn ? Frame(51, d800) : std::string(); }

void GarminReceiver::Send(int id, const std::string& data, std::string& out)
{
    std::string payload = data;
    const bool control = id == kAck || id == kNak;
    // Count and end packets pass untouched, so in a download the fault waits for a record. Product
    // data is not exempt and would use it up.
    if (!control && id != kRecords && id != kXferComplete && oversize) {
        oversize = false;
        payload.assign(300, 'x');  // framed as if the size byte could hold it
        std::string frame(1, kDle);
        frame += static_cast<char>(id);
        // The size byte holds 300 & 255 = 44, so it disagrees with the data that follows.
        frame += static_cast<char>(payload.size() & 0xFF);
        frame += payload;
        frame += '\0';
        out += frame + kDle + kEtx;
        lastSent_ = {id, data};
        return;
    }
    if (!control && corruptReplies > 0) {
        --corruptReplies;
        out += FrameWithChecksumError(id, payload, 1);
    } else {
        out += Frame(id, payload);
    }
    // The unspoiled data is remembered, so a NAK gets a sound copy once the fault counters have
    // run out.
    if (!control) lastSent_ = {id, data};
}

void GarminReceiver::StartDownload(int command, const std::vector<Packet>& records, std::string& out)
{
    queue_.clear();
    // A negative extra wraps as unsigned, yet the sum comes out right: 5 records with -2 announce
    // 3.
    queue_.push_back({kRecords, Le(records.size() + static_cast<std::size_t>(announcedExtra), 2)});
    queue_.insert(queue_.end(), records.begin(), records.end());
    // The count packet sits at index 0, so record n is at index n and its copy goes in just before
    // it. With 2 of 3 the queue is count, 1, 2, 2, 3, end; the announced count stays 3.
    if (resentRecord > 0 && static_cast<std::size_t>(resentRecord) <= records.size())
        queue_.insert(queue_.begin() + resentRecord, records[static_cast<std::size_t>(resentRecord - 1)]);
    queue_.push_back({kXferComplete, Le(static_cast<std::uint64_t>(command), 2)});
    next_ = 0;
    awaitingAck_ = true;
    Send(queue_[0].id, queue_[0].data, out);
}

void GarminReceiver::Handle(const Packet& p, std::string& out)
{
    if (p.id == kAck) {
        const int acked = p.data.empty() ? -1 : static_cast<unsigned char>(p.data[0]);
        // An ACK for another id, or one with no transfer running, is ignored, so a stray one
        // cannot skip a packet. The ACK of the last packet ends the wait.
        if (awaitingAck_ && acked == lastSent_.id) {
            if (++next_ < queue_.size())
                Send(queue_[next_].id, queue_[next_].data, out);
            else
                awaitingAck_ = false;
        }
        return;
    }
    if (p.id == kNak) {
        if (awaitingAck_) Send(lastSent_.id, lastSent_.data, out);
        return;
    }
    // Refused before it takes effect, so the packet shows up in fromHost but changes nothing until
    // the host repeats it. The host's own ACKs and NAKs returned earlier and do not use up the
    // count.
    if (nakHostPackets > 0) {
        --nakHostPackets;
        out += Frame(kNak, Le(static_cast<std::uint64_t>(p.id), 2));
        return;
    }
    out += Frame(kAck, Le(static_cast<std::uint64_t>(p.id), 2));  // every sound data packet
    if (p.id == 254) {  // product request: the product data, then the protocol array
        std::string data = Le(static_cast<std::uint64_t>(product_.id), 2) +
                           Le(static_cast<std::uint64_t>(product_.version), 2) + product_.description + '\0';
        queue_ = {{255, data}};
        if (!product_.protocols.empty()) {
            std::string array;
            // Three bytes an entry: D 108 becomes 44 6C 00.
            for (auto [tag, number] : product_.protocols) array += tag + Le(static_cast<std::uint64_t>(number), 2);
            queue_.push_back({253, array});
        }
        next_ = 0;
        awaitingAck_ = true;
        Send(255, data, out);
        return;
    }
    if (p.id == 15) {
        backlight = p.data.empty() ? -1 : p.data[0];
        return;
    }
    if (p.id != kCommand) {
        uploads.push_back(p);
        return;
    }
    // Less than two bytes gives -1, which matches no case: the packet is acknowledged and
    // otherwise ignored.
    const int command = p.data.size() >= 2 ? static_cast<unsigned char>(p.data[0]) | (static_cast<unsigned char>(p.data[1]) << 8) : -1;
    switch (command) {
    case 1: StartDownload(command, almanac, out); break;
    case 4: StartDownload(command, routes, out); break;
    case 6: StartDownload(command, tracks, out); break;
    case 7: StartDownload(command, waypoints, out); break;
    case 8: poweredOff = true; break;
    case 49: pvtOn = true; break;
    case 50: pvtOn = false; break;
    default: break;
    }
}

}  // namespace sim
