// Fuzz target: Garmin record data of every type (waypoints, route headers, track points
// and headers, almanac, position records, protocol array) decoded from arbitrary bytes.
#include "app/program_state.h"
#include "core/globals.h"
#include "gps/garmin_link.h"
#include "gps/garmin_records.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Tries the whole input as each record layout in turn, so no byte is used up choosing a type, and
// drops whatever the decoders fill in.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    // Runs on the first input only, so program state carries over from one input to the next.
    static const bool initialised = [] {
        app::ResetAllState();
        return true;
    }();
    (void)initialised;
    const std::string data(reinterpret_cast<const char*>(bytes), size);
    gps::GarminRecordSettings settings;
    settings.NameLength = 30;
    // The size test comes first because an empty input has no first byte. That byte also stays in
    // the record: 0x41 picks "garmin", 0x40 or an empty input "garmin3".
    settings.SymbolSet = size > 0 && (bytes[0] & 1) ? "garmin" : "garmin3";
    for (const char* type : {"D100", "D101", "D102", "D103", "D104", "D105", "D106", "D107", "D108", "D109", "D150",
                             "D151", "D152", "D154", "D155"}) {
        // Fresh for each type, so no layout starts with values left by the one before.
        gps::GarminWaypointValues v;
        gps::GarminDecodeWaypoint(type, data, settings, v);
    }
    int number = 0;
    std::string name;
    for (const char* type : {"D200", "D201", "D202"}) gps::GarminDecodeRouteHeader(type, data, number, name);
    gps::GarminTrackPointValues point;
    gps::GarminDecodeTrackPoint("D300", data, point);
    gps::GarminDecodeTrackPoint("D301", data, point);
    gps::GarminDecodeTrackHeader(data, name);
    gps::GarminAlmanac almanac;
    gps::GarminDecodeAlmanac(data, almanac);
    gps::GarminPvt pvt;
    gps::GarminDecodePvt(data, pvt);
    gps::TGarminProtocolInfo info;
    gps::ApplyGarminProtocolArray(data, info);
    return 0;
}
