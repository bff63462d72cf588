/*
 * Plays the receiver's end of the line: Feed gathers host bytes in partial_ and returns the answer
 * at once. It starts in text mode, where Line handles whole lines; a valid "$PSILNPP" sentence
 * switches to packets, which go to Packet until a stop command switches back. Packet reads and
 * changes the public records, so a test can fill them beforehand and inspect them afterwards.
 * Direct answers pass through Reply, which applies the injected faults; streamed packets bypass
 * it.
 */
#include "tests/sim/silva_receiver.h"

#include <cstdio>

namespace sim {

namespace {

unsigned char SilvaReceiverXor(std::string_view bytes)
{
    unsigned char x = 0;
    for (char c : bytes) x ^= static_cast<unsigned char>(c);
    return x;
}

// The check covers only the text between '$' and '*': "PSILSID" gives 0x58, hence the "*58" that
// Line expects.
std::string Sentence(const std::string& body)
{
    char sum[3];
    std::snprintf(sum, sizeof sum, "%02X", SilvaReceiverXor(body));
    return "$" + body + "*" + sum + "\r\n";
}

// Low byte first, undoing Le16: 2C 01 gives 300. The caller must have checked that two bytes are
// there.
int Index(const std::string& data)
{
    return static_cast<unsigned char>(data[0]) | static_cast<unsigned char>(data[1]) << 8;
}

std::string Le16(int v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }

}  // namespace

std::string SilvaSimPacket(unsigned char command, std::string_view data)
{
    const auto n = static_cast<unsigned char>(data.size());
    // A read request (0x3C) with two data bytes starts 81 3C 02 3E, since 0x3C ^ 0x02 is 0x3E.
    std::string out{static_cast<char>(0x81), static_cast<char>(command), static_cast<char>(n),
                    static_cast<char>(command ^ n)};
    return out + std::string(data) + static_cast<char>(SilvaReceiverXor(data));
}

std::string SilvaReceiver::Feed(std::string_view bytes)
{
    std::string out;
    for (char c : bytes) {
        partial_ += c;
        if (!packetMode) {
            if (c == '\n') {
                out += Line(partial_);
                partial_.clear();
            }
            continue;
        }
        // Bytes ahead of a start byte are dropped one by one, which brings Feed back into step
        // after stray input.
        if (static_cast<unsigned char>(partial_[0]) != 0x81) {
            partial_.clear();
            continue;
        }
        if (partial_.size() < 4) continue;
        const auto length = static_cast<unsigned char>(partial_[2]);
        // Four header bytes, the data and one check byte: two data bytes make a packet of 7.
        if (partial_.size() < 5u + length) continue;
        const std::string packet = partial_;
        partial_.clear();
        // Recorded before the check, so a damaged packet shows up here although it is neither
        // counted nor answered.
        packetsFromHost.push_back(packet);
        const std::string data = packet.substr(4, length);
        if (SilvaReceiverXor(data) != static_cast<unsigned char>(packet.back())) continue;
        ++requests;
        out += Packet(static_cast<unsigned char>(packet[1]), data);
    }
    return out;
}

std::string SilvaReceiver::Line(const std::string& line)
{
    if (line.rfind("$PSILSID*58", 0) == 0) return noiseBeforeIdentity + Sentence("PSILDID,MULTI-NAVIGATOR");
    if (line.rfind("$PSILNPP,", 0) == 0) {
        const std::size_t star = line.find('*');
        const std::string body = line.substr(1, star - 1);
        char sum[3];
        std::snprintf(sum, sizeof sum, "%02X", SilvaReceiverXor(body));
        if (star == std::string::npos || line.substr(star + 1, 2) != sum) return {};
        requestedBaud = std::stoi(body.substr(8));
        packetMode = true;
        return Sentence("PSILNPA");
    }
    return {};
}

std::string SilvaReceiver::Reply(unsigned char command, std::string data)
{
    if (silentReplies > 0) {
        --silentReplies;
        return {};
    }
    // Changed before the check byte is computed, so the packet stays valid and only its first data
    // byte is off: index 29 becomes 30.
    if (wrongIndexReplies > 0 && data.size() >= 2) {
        --wrongIndexReplies;
        data[0] = static_cast<char>(data[0] + 1);
    }
    std::string packet = SilvaSimPacket(command, data);
    if (badCheckReplies > 0) {
        --badCheckReplies;
        packet.back() = static_cast<char>(packet.back() ^ 0x55);
    }
    return packet;
}

std::string SilvaReceiver::Packet(unsigned char command, const std::string& data)
{
    switch (command) {
        case 0x2B: {
            if (data.size() != 2 || data[0] != 0x0C) return {};
            const unsigned char sub = static_cast<unsigned char>(data[1]);
            if (sub == 0x2C) {
                ++stops;
                packetMode = false;
                return Reply(0x2B, std::string("\x0C\x2C", 2));
            }
            int waypoints = 0, routes = 0;
            // An all-zero record is an empty waypoint slot. Routes are looked for at every fourth
            // index from 10032 to 10068, ten places, and count when the top bit of the first byte
            // is set.
            for (const auto& [index, record] : records) {
                if (index >= 29 && index <= 1027 && record != std::string(16, '\0')) ++waypoints;
                if (index >= 10032 && index <= 10068 && (index - 10028) % 4 == 0 && (record[0] & 0x80)) ++routes;
            }
            std::string out = Reply(0x5D, Le16(waypoints) + Le16(routes) + Le16(static_cast<int>(trackPoints.size())) +
                                              std::string(3, '\0'));
            if (sub == 0x22) {
                // With 5 waypoints and unstreamedRecords at 2, the reply above announces 5 but the
                // loop stops after 3.
                int streamed = waypoints - unstreamedRecords;
                for (const auto& [index, record] : records) {
                    if (index < 29 || index > 1027 || record == std::string(16, '\0')) continue;
                    if (streamed-- <= 0) break;
                    out += SilvaSimPacket(0x3D, Le16(index) + record);
                    const auto second = secondParts.find(index);
                    out += SilvaSimPacket(
                        0x5B, Le16(index) + (second != secondParts.end() ? second->second : std::string(7, '\0')));
                }
            } else if (sub == 0x2B) {
                // Signed arithmetic: a shortfall larger than the track gives a negative number and
                // no packets, not a huge count.
                const auto streamed = static_cast<std::ptrdiff_t>(trackPoints.size()) - unstreamedRecords;
                for (std::ptrdiff_t k = 0; k < streamed; ++k)
                    out += SilvaSimPacket(0x5E, trackPoints[static_cast<std::size_t>(k)]);
            }
            return out;
        }
        case 0x3C: {
            if (data.size() != 2) return {};
            const auto found = records.find(Index(data));
            return Reply(0x3D, data + (found != records.end() ? found->second : std::string(16, '\0')));
        }
        case 0x3E:
            // Two index bytes and a 16-byte record. The echo under 0x3D has the same form as the
            // answer to a read.
            if (data.size() != 18) return {};
            records[Index(data)] = data.substr(2);
            return Reply(0x3D, data);
        case 0x5C:
            if (data.size() != 9) return {};
            secondParts[Index(data)] = data.substr(2);
            return Reply(0x5B, data);
        default:
            return {};
    }
}

}  // namespace sim
