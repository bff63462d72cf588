// A simulated Brunton/Silva receiver for the receiver tests, written from the protocol:
// the "$PSIL" identity and packet-mode sentences, then packets (0x81, command, length,
// command XOR length, data, XOR of the data) on a memory of 16-byte records, with the
// waypoints and track points streamed after a download start. Faults can be injected
// into the next reply. It shares no code with the program.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

std::string SilvaSimPacket(unsigned char command, std::string_view data);

class SilvaReceiver {
public:
    // Bytes from the host; answers what the receiver sends back.
    std::string Feed(std::string_view bytes);

    std::map<int, std::string> records;      // record index -> 16 bytes
    std::map<int, std::string> secondParts;  // waypoint index -> 7 bytes (0x07, time, altitude)
    std::vector<std::string> trackPoints;    // 15-byte streamed points
    std::string noiseBeforeIdentity = "xx";
    int requestedBaud = 0;  // from "$PSILNPP,<rate>"
    bool packetMode = false;
    int stops = 0;     // packet mode ended
    int requests = 0;  // packets received with a good check byte
    // Faults for the next packet reply: another record index, a damaged check byte, no answer.
    int wrongIndexReplies = 0, badCheckReplies = 0, silentReplies = 0;
    // A waypoint or track download stops answering before this many of the records it
    // announced.
    int unstreamedRecords = 0;
    std::vector<std::string> packetsFromHost;  // whole packets as received

private:
    std::string Line(const std::string& line);
    std::string Packet(unsigned char command, const std::string& data);
    std::string Reply(unsigned char command, std::string data);
    std::string partial_;
};

}  // namespace sim
