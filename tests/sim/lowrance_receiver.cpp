// The simulated Lowrance/Eagle receiver.
#include "tests/sim/lowrance_receiver.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {
// Decodes framed requests from a byte stream, applies them to an in-memory store of waypoints,
// events, routes and one trail, and builds the framed answers. Feed collects bytes in pending_,
// cuts out each whole request, checks it and passes it to Answer, which reads or changes the
// store, applies the pending faults and frames the result with Reply. Sum, Le and FromLe serve
// both directions, so requests and answers share one layout. A trail is read by 0x12 and then 0x13
// requests, which continue from trailServed_.
constexpr int kHeader = 8;
constexpr double kRadius = 6356752.3142;
}  // namespace

// Bytes followed by their Sum add up to 0 modulo 256. The outer modulo turns 256 into 0 when the
// bytes already do.
unsigned char LowranceReceiver::Sum(std::string_view bytes)
{
    int s = 0;
    for (unsigned char b : bytes) s = (s + b) % 256;
    return static_cast<unsigned char>((256 - s) % 256);
}

std::string LowranceReceiver::Le(std::int64_t value, int bytes)
{
    std::string out;
    const auto u = static_cast<std::uint64_t>(value);
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
    return out;
}

std::int64_t LowranceReceiver::FromLe(std::string_view bytes, bool isSigned)
{
    std::uint64_t u = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) u |= std::uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
    const std::size_t bits = 8 * bytes.size();
    // Subtracting 2^bits extends the sign: FF FF gives 65535 - 65536 = -1. Eight bytes skip this,
    // as the plain cast already yields the signed value.
    if (isSigned && bits < 64 && (u >> (bits - 1)) & 1) return static_cast<std::int64_t>(u) - (std::int64_t{1} << bits);
    return static_cast<std::int64_t>(u);
}

std::string LowranceReceiver::Reply(int command, const std::string& data)
{
    std::string h = "\x55\x81";
    h.push_back(static_cast<char>(command));
    h.push_back('\x03');
    h += Le(static_cast<std::int64_t>(data.size()), 2);
    h.push_back('\0');
    // Sums the seven bytes so far; for command 0x04 without data they add up to 221, so the
    // checksum is 35.
    h.push_back(static_cast<char>(Sum(h)));
    // A packet without data ends at its header and carries no data checksum; Feed computes request
    // sizes by the same rule.
    if (data.empty()) return h;
    return h + data + static_cast<char>(Sum(data));
}

std::string LowranceReceiver::Feed(std::string_view bytes)
{
    // A request may arrive in pieces over several calls, so an incomplete one stays here until the
    // rest comes.
    pending_ += bytes;
    std::string out;
    for (;;) {
        const std::size_t start = pending_.find('\x55');
        if (start == std::string::npos) {
            pending_.clear();
            break;
        }
        pending_.erase(0, start);
        if (pending_.size() < kHeader) break;
        const auto length = static_cast<std::size_t>(FromLe(std::string_view(pending_).substr(4, 2), false));
        // The data checksum adds one byte only when there is data: length 0 makes 8 bytes, length
        // 2 makes 11.
        const std::size_t whole = kHeader + (length > 0 ? length + 1 : 0);
        if (pending_.size() < whole) break;
        LowranceRequest r{static_cast<unsigned char>(pending_[2]), static_cast<unsigned char>(pending_[3]),
                          pending_.substr(kHeader, length)};
        const bool sound = static_cast<unsigned char>(pending_[1]) == 0x81 &&
                           Sum(std::string_view(pending_).substr(0, kHeader - 1)) ==
                               static_cast<unsigned char>(pending_[kHeader - 1]) &&
                           (length == 0 || Sum(r.data) == static_cast<unsigned char>(pending_[whole - 1]));
        pending_.erase(0, whole);
        if (!sound) continue;  // a receiver ignores a damaged request
        requests.push_back(r);
        // A silenced request is logged but never reaches Answer, so it changes nothing in the
        // store and uses up no other fault.
        if (silentReplies > 0) {
            --silentReplies;
            continue;
        }
        out += Answer(r);
    }
    return out;
}

std::string LowranceReceiver::Answer(const LowranceRequest& r)
{
    auto word = [&](std::size_t at) { return static_cast<int>(FromLe(std::string_view(r.data).substr(at, 2), false)); };
    std::string data;
    switch (r.command) {
        case 0x0D:
            break;
        case 0x0E:
            // 0 echo, 1 product byte, 2 spare, 3-4 track version, 5-10 spare, 11-12 waypoints,
            // 13-14 events, 15-16 routes, 17-18 spare, 19 trails, 20 spare.
            data = Le(0x0E, 1) + Le(0x42, 1) + Le(0, 1) + Le(trackVersion, 2) + std::string(6, '\0') +
                   Le(waypoints, 2) + Le(events, 2) + Le(routes, 2) + Le(7, 2) + Le(trails, 1) + Le(15, 1);
            break;
        case 0x03: {
            const int n = word(0);
            auto it = waypointRecords.find(n);
            // Waypoint records keep their slot number as the first two bytes, so an empty slot is
            // answered with its number and 27 zeros, 29 bytes in all.
            std::string rec = it != waypointRecords.end() ? it->second : Le(n, 2) + std::string(27, '\0');
            data = std::string(1, '\x03') + rec;
            break;
        }
        case 0x04:
            waypointRecords[word(0)] = r.data;
            break;
        case 0x05: {
            const int n = word(0);
            auto it = routeRecords.find(n);
            const std::string rec = it != routeRecords.end() ? it->second : std::string(14, '\0');
            data = std::string(1, '\x05') + Le(n, 2) + rec;
            break;
        }
        case 0x06:
            // Unlike waypoints, routes are stored without their slot number; 0x05 puts it back in
            // front when reading.
            routeRecords[word(0)] = r.data.substr(2);
            break;
        case 0x08:
            data = std::string(1, '\x08') + Le(eventCount, 2);
            break;
        case 0x09: {
            const int n = word(0);
            const std::string rec = n < static_cast<int>(eventRecords.size()) ? eventRecords[n] : std::string(9, '\0');
            data = std::string(1, '\x09') + Le(n, 2) + rec;
            break;
        }
        case 0x0A:
            eventCount = word(0);
            eventRecords.resize(eventCount, std::string(9, '\0'));
            break;
        case 0x0B: {
            const int n = word(0);
            // Writing past the end fills the gap with zeroed records; eventCount, which 0x08
            // reports, changes only through 0x0A.
            if (n >= static_cast<int>(eventRecords.size())) eventRecords.resize(n + 1, std::string(9, '\0'));
            eventRecords[n] = r.data.substr(2);
            break;
        }
        case 0x12:
            // Asking for the trail information rewinds the trail, so the next 0x13 starts at the
            // first change again.
            trailServed_ = 0;
            data = std::string(1, '\x12') + Le(static_cast<unsigned char>(r.data[0]), 1) + Le(trailNorthing, 4) +
                   Le(trailEasting, 4) + Le(static_cast<std::int64_t>(trailDeltas.size()), 2);
            break;
        case 0x13: {
            const int wanted = static_cast<int>(FromLe(std::string_view(r.data).substr(1, 2), false));
            trailPointRequests.push_back(wanted);
            const std::size_t first = trailServed_;
            // With 10 wanted and trailShortBy 3, the reply announces and holds 7 changes, and the
            // next request continues at the eighth.
            const int sent = std::max(0, wanted - trailShortBy);
            trailShortBy = 0;
            data = std::string(1, '\x13') + r.data.substr(0, 1) + Le(sent, 2);
            for (int k = 0; k < sent && first + k < trailDeltas.size(); ++k)
                data += Le(trailDeltas[first + k].first, 2) + Le(trailDeltas[first + k].second, 2);
            trailServed_ += static_cast<std::size_t>(sent);
            break;
        }
        case 0x14:
            trailNorthing = static_cast<std::int32_t>(FromLe(std::string_view(r.data).substr(1, 4), true));
            trailEasting = static_cast<std::int32_t>(FromLe(std::string_view(r.data).substr(5, 4), true));
            // A new origin discards the old changes; the 0x15 requests that follow append theirs,
            // so a long trail can come in several parts.
            trailDeltas.clear();
            trailServed_ = 0;
            break;
        case 0x15: {
            const int count = word(1);
            // Each change takes four bytes after the three leading ones: for k = 1, northing is at
            // 7 and easting at 9.
            for (int k = 0; k < count; ++k)
                trailDeltas.emplace_back(static_cast<int>(FromLe(std::string_view(r.data).substr(3 + 4 * k, 2), true)),
                                         static_cast<int>(FromLe(std::string_view(r.data).substr(5 + 4 * k, 2), true)));
            break;
        }
        default:
            // An unknown command returns before the faults below, which stay armed for the next
            // answered request.
            return {};
    }
    std::string out = lateCopy_ + noiseBeforeReply;
    lateCopy_.clear();
    noiseBeforeReply.clear();
    if (badHeaderChecksum) {
        std::string broken = Reply(r.command, data);
        broken[7] = static_cast<char>(broken[7] + 1);
        // Only the eight header bytes go out broken; the proper reply still follows.
        out += broken.substr(0, kHeader);
        badHeaderChecksum = false;
    }
    if (otherCommandFirst) {
        // The command must differ from the one asked, hence the switch to 0x09 for 0x08. The data
        // bytes equal the packet's start byte.
        out += Reply(r.command == 0x08 ? 0x09 : 0x08, std::string(3, '\x55'));
        otherCommandFirst = false;
    }
    if (emptyReply) {
        data.clear();
        emptyReply = false;
    }
    // Cutting before Reply frames the data keeps length and checksums consistent. The minimum
    // stops the size from wrapping below zero.
    data.resize(data.size() - std::min<std::size_t>(data.size(), static_cast<std::size_t>(shortenReply)));
    shortenReply = 0;
    std::string reply = Reply(r.command, data);
    // Without data there is no data checksum to spoil, so the fault waits for a reply that has
    // some.
    if (badDataChecksum && !data.empty()) {
        reply.back() = static_cast<char>(reply.back() + 1);
        badDataChecksum = false;
    }
    if (replyCopy == Copy::AtOnce) out += reply;
    // Saved after the other faults, so the copy repeats the exact bytes; the next answer sends it
    // ahead of its own noise.
    if (replyCopy == Copy::Late) lateCopy_ = reply;
    replyCopy = Copy::None;
    return out + reply + noiseAfterReply;
}

std::int32_t SimMercatorNorthing(double lat)
{
    const double phi = lat * M_PI / 180.0;
    // The cast truncates toward zero, whereas the easting is rounded. The latitude must stay above
    // -90, where the logarithm has no finite value.
    return static_cast<std::int32_t>(kRadius * std::log(std::tan(M_PI / 4 + phi / 2)));
}

std::int32_t SimMercatorEasting(double lon)
{
    return static_cast<std::int32_t>(std::lround(kRadius * lon * M_PI / 180.0));
}

}  // namespace sim
