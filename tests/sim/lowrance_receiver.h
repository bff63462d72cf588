// A simulated Lowrance/Eagle receiver for the protocol tests, written from the packet and
// command tables: settable capacities and track protocol version, a store of waypoint,
// event, route and plot trail records, and injected faults (noise before the reply, empty
// or short replies, bad checksums, a reply to another command first, a reply sent twice,
// a points reply with fewer changes than asked, silence). It shares no code with the
// program.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

struct LowranceRequest {
    int command = 0;
    int marker = 0;  // byte 3 of the header
    std::string data;
};

class LowranceReceiver {
public:
    // Capacities reported in the product information.
    int waypoints = 250, events = 500, routes = 20, trails = 1;
    int trackVersion = 1;  // 0: version 1

    // The store, as raw wire records keyed by slot.
    std::map<int, std::string> waypointRecords;  // 29 bytes: number .. time, as a set request carries them
    std::vector<std::string> eventRecords;       // 9 bytes each: latitude, longitude, symbol
    int eventCount = 0;
    std::map<int, std::string> routeRecords;  // count (1), name (13), numbers (2 each)
    std::int32_t trailNorthing = 0, trailEasting = 0;
    std::vector<std::pair<int, int>> trailDeltas;  // northing, easting changes

    // Faults, each for the next reply only.
    std::string noiseBeforeReply;
    bool emptyReply = false;
    bool badDataChecksum = false;
    bool badHeaderChecksum = false;  // a reply with a broken header comes first
    bool otherCommandFirst = false;  // a whole reply to another command comes first
    int silentReplies = 0;           // requests left unanswered
    enum class Copy { None, AtOnce, Late };
    Copy replyCopy = Copy::None;  // the reply goes out again: at once, or just before the following one
    int shortenReply = 0;         // the reply's data loses this many bytes at its end (a sound packet)
    int trailShortBy = 0;         // a points reply with this many changes fewer than asked; the
                                  // receiver goes on after the last change it sent

    // Line noise that follows every reply, so that it waits on the line before the next
    // request (kept until cleared).
    std::string noiseAfterReply;

    std::vector<LowranceRequest> requests;  // every whole request received
    std::vector<int> trailPointRequests;    // the count of each points request

    // Takes bytes from the host; answers the bytes the receiver sends back.
    std::string Feed(std::string_view bytes);

    static unsigned char Sum(std::string_view bytes);  // two's complement of the byte sum
    static std::string Reply(int command, const std::string& data);
    static std::string Le(std::int64_t value, int bytes);
    static std::int64_t FromLe(std::string_view bytes, bool isSigned);

private:
    std::string Answer(const LowranceRequest& r);
    std::string pending_;
    std::string lateCopy_;
    std::size_t trailServed_ = 0;  // delta points already sent since the trail information
};

// The Mercator units of the protocol, worked here from its formulas.
std::int32_t SimMercatorNorthing(double lat);
std::int32_t SimMercatorEasting(double lon);

}  // namespace sim
