// A simulated Garmin handheld for the receiver tests, written from the link protocol
// (L001 framing, ACK/NAK, product data and protocol array), the device commands and
// the application protocols A100, A200/A201, A300/A301, almanac and A800/D800. It shares
// no code with the program: frames, checksums and records are built here from the tables.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sim {

// One packet as the receiver sees it: id and data (no framing).
struct Packet {
    int id = 0;
    std::string data;
    bool operator==(const Packet&) const = default;
};

// A frame on the wire with DLE doubling, checksum and DLE ETX.
std::string Frame(int id, std::string_view data);
std::string Le(std::uint64_t value, int bytes);
std::string LeFloat(float value);
std::string LeDouble(double value);
std::int32_t Semicircles(double degrees);

// ---- records, from the record tables
std::string D100(const std::string& ident, double lat, double lon, const std::string& comment);
std::string D103(const std::string& ident, double lat, double lon, const std::string& comment, int symbol, int display);
std::string D108(const std::string& ident, double lat, double lon, const std::string& comment, int symbol,
                 int display, float altitudeMetres);
std::string D200(int number);
std::string D201(int number, const std::string& comment);
std::string D202(const std::string& name);
std::string D210();
std::string D300(double lat, double lon, std::uint32_t time, bool newSegment);
std::string D301(double lat, double lon, std::uint32_t time, float altitudeMetres, bool newSegment);
std::string D310(const std::string& name);
std::string Almanac(int week, float first);
std::string D800(int fixType, double latDeg, double lonDeg, float east, float north, float altitude, float msl);

struct Product {
    int id = 0;
    int version = 0;
    std::string description;
    // Tag and number of each capability record; empty: the receiver ignores the
    // protocol array request (a table-only product).
    std::vector<std::pair<char, int>> protocols;
};
// Products used by the tests.
Product ModernProduct();   // A100/D108, A201/D201/D108/D210, A301/D301/D310, A800/D800
Product OldProduct();      // A100/D103, A200/D200/D103, A300/D300, no PVT
Product TableOnlyProduct(int id, int version);
Product L002Product();

class GarminReceiver {
public:
    explicit GarminReceiver(Product product);

    // Bytes from the host; answers what the receiver sends back at once.
    std::string Feed(std::string_view bytes);
    // The next position record frame of a running stream (empty when stopped).
    std::string NextPvtFrame(const std::string& d800) const;

    // Stored data the receiver sends on request, as (packet id, record data).
    std::vector<Packet> waypoints;  // id 35
    std::vector<Packet> routes;     // ids 29, 30, 98 in order
    std::vector<Packet> tracks;     // ids 99, 34 in order
    std::vector<Packet> almanac;    // id 31

    // What the host sent, every complete sound packet in order (ACKs included), and
    // the records uploaded by transfer (id 27 count, records, id 12).
    std::vector<Packet> fromHost;
    std::vector<Packet> uploads;
    bool pvtOn = false;
    bool poweredOff = false;
    int backlight = -1;

    // Faults.
    int corruptReplies = 0;   // the next N data packets go out with a wrong checksum
    int nakHostPackets = 0;   // the next N host data packets are answered with a NAK
    bool silent = false;      // answers nothing
    bool oversize = false;    // the next record goes out with 300 data bytes
    int announcedExtra = 0;   // records announced beyond those sent (negative: fewer)
    int resentRecord = 0;     // > 0: that record (1-based) goes out twice, as after a lost ACK

private:
    void Handle(const Packet& p, std::string& out);
    void Send(int id, const std::string& data, std::string& out);
    void StartDownload(int command, const std::vector<Packet>& records, std::string& out);

    Product product_;
    std::string partial_;
    bool inFrame_ = false;
    bool lastWasDle_ = false;
    std::vector<Packet> queue_;  // download packets still to send
    std::size_t next_ = 0;
    Packet lastSent_;
    bool awaitingAck_ = false;
};

}  // namespace sim
