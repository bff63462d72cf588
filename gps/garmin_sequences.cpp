// Garmin download and upload sequences and the position-velocity-time stream.
#include "gps/garmin_sequences.h"
#include "platform/hook.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "gps/garmin_link.h"
#include "gps/nmea_host.h"
#include "gps/nmea_input.h"
#include "gps/serial_link.h"
#include "gps/transfer_frame.h"
#include "platform/clock.h"
#include "platform/dialogs.h"

#include <cmath>

namespace gps {

namespace {

// Holds the hook in a function-local static, so it is built on first use and is ready whenever
// SetGarminTrackNameAsker stores a callback or GarminSendTrackCount looks for one.
platform::Hook<std::string()>& TrackNameAsker()
{
    static platform::Hook<std::string()> asker{"SetGarminTrackNameAsker"};
    return asker;
}

// The result is false in every case, so an upload function can return it directly; the request
// functions ignore it and return -1, their own failure value.
bool Refuse(const char* message)
{
    platform::ShowMessage(core::ResourceString(message));
    return false;
}

// Sends the frame and waits for the expected reply; downloads also check the checksum.
bool Exchange(unsigned char expected, const std::string& frame, const char* logMessage, const char* description,
              bool carriesData)
{
    if (!GarminSendAndWait(expected, frame, logMessage, core::ResourceString(description))) return false;
    // Reached only once the reply has arrived; an exchange whose reply carries no data succeeds
    // without the checksum test.
    return !carriesData || GarminVerifyChecksum();
}

// Returns the number of records the receiver announces, or -1 when the exchange fails or the reply
// is too short. A result of 0 is a valid count, so callers must test for a negative value.
int RequestCount(int command, const char* logMessage, const char* description)
{
    // Makes the first receive call of the download acknowledge the count packet instead of a
    // record that has not come yet.
    GarminLink().FirstRecord = true;
    if (!Exchange(pidRecords, GarminCommandFrame(command), logMessage, description, true)) return -1;
    const std::string_view data = GarminReceivedData();
    if (data.size() < 2) return -1;
    // The count arrives low byte first: bytes 0x2C 0x01 give 44 + 256 = 300. The casts to unsigned
    // char stop a byte of 0x80 or more from turning negative where char is signed.
    return static_cast<unsigned char>(data[0]) | (static_cast<unsigned char>(data[1]) << 8);
}

// The acknowledgement a receive operation sends first: the records packet the first
// time, else the record kind given.
unsigned char NextAck(unsigned char otherwise)
{
    GarminLinkState& s = GarminLink();
    if (!s.FirstRecord) return otherwise;
    s.FirstRecord = false;
    return pidRecords;
}

// Closes a download in two steps: acknowledging the last packet brings the transfer-complete
// packet, which is then acknowledged in turn. lastAck must name the packet really received last,
// which is the count packet when no record followed it.
bool EndDownload(unsigned char lastAck, const char* logMessage)
{
    if (!Exchange(pidXferComplete, GarminAckFrame(lastAck), logMessage, "Wait for last record command", false))
        return false;
    // Nothing is expected after this acknowledgement, so it is written without waiting and the
    // result tells only whether the write succeeded.
    const std::string ack = GarminAckFrame(pidXferComplete);
    if (GarminLink().LogOn) GarminDebugLog("Ack end of Records", ack);
    return CheckedGpsWrite(ack, core::ResourceString("Wait for last record command"));
}

// Sends one packet and returns true only after the receiver's acknowledgement, so a caller that
// stops at the first false never sends a record on top of an unconfirmed one.
bool Upload(unsigned char id, const std::string& data, const char* logMessage, const char* description)
{
    return Exchange(pidAck, BuildGarminFrame(id, data), logMessage, description, false);
}

bool SendCount(int count, const char* logMessage, const char* description)
{
    GarminLink().FirstRecord = true;
    return Upload(pidRecords, IntToGarminBytes(count, 2), logMessage, description);
}

// The closing packet carries the command number of the transfer it ends, so command must be the
// one belonging to the kind of records just sent.
bool SendEnd(int command, const char* logMessage, const char* description)
{
    return Upload(pidXferComplete, IntToGarminBytes(command, 2), logMessage, description);
}

bool IsRouteProtocol(const std::string& p) { return p == "A200" || p == "A201"; }
bool IsTrackProtocol(const std::string& p) { return p == "A300" || p == "A301"; }

}  // namespace

// Must come before the first GarminReceiveWaypoint, since it sets the first-record state that call
// depends on. Returns -1 for a refused protocol as well as for a failed exchange.
int GarminRequestWaypoints()
{
    if (GarminLink().Info.WaypointProtocol != "A100") {
        Refuse("GPS is not supported for Waypoint download");
        return -1;
    }
    return RequestCount(cmdTransferWaypoints, "Request to GPS for Number of Waypoints",
                        "Get the Number of Waypoints from the GPS");
}

// Receiving is driven by acknowledgements: acknowledging the previous packet is what asks for the
// next. The first call therefore acknowledges the count packet and later calls acknowledge a
// waypoint. Call it once per announced record, then GarminEndWaypointDownload.
bool GarminReceiveWaypoint(GarminWaypointValues& waypoint)
{
    const unsigned char ack = NextAck(pidWaypoint);
    if (!Exchange(pidWaypoint, GarminAckFrame(ack), "Request to GPS for Next Waypoint", "Get WayPoint from the GPS", true))
        return false;
    return GarminDecodeWaypoint(GarminLink().Info.WaypointType, GarminReceivedData(), CurrentGarminRecordSettings(),
                                waypoint);
}

bool GarminEndWaypointDownload(bool noneReceived)
{
    return EndDownload(noneReceived ? pidRecords : pidWaypoint, "Ack Last of Waypoint records");
}

int GarminRequestRoutes()
{
    if (!IsRouteProtocol(GarminLink().Info.RouteProtocol)) {
        Refuse("GPS not supported for Route download");
        return -1;
    }
    return RequestCount(cmdTransferRoutes, "Request to GPS for Number of Routes", "Get the Number of Routes from the GPS");
}

// Fetches the next route record, whichever kind it is, and reports the kind. routeNumber and name
// are passed on for filling only when a header arrives, so the caller must keep them for the
// waypoints that follow.
bool GarminReceiveRouteRecord(GarminRouteRecordKind& kind, int& routeNumber, std::string& name,
                              GarminWaypointValues& waypoint)
{
    GarminLinkState& s = GarminLink();
    unsigned char ack;
    if (s.FirstRecord) {
        s.FirstRecord = false;
        s.LastRecordKind = "rt";
        ack = pidRecords;
    } else {
        // The acknowledgement has to name the kind of the previous record: after a waypoint it is
        // pidRouteWaypoint, after a header pidRouteHeader, and after a link, stored as "xx",
        // pidRouteLink.
        ack = s.LastRecordKind == "wp" ? pidRouteWaypoint : s.LastRecordKind == "rt" ? pidRouteHeader : pidRouteLink;
    }
    // Header, waypoint and link may each come next, so all three ids are set for this one wait.
    // The two extra ones are cleared right after it, before any return, so they do not carry over
    // into later exchanges.
    s.Expected = {pidRouteHeader, pidRouteWaypoint, pidRouteLink};
    const bool ok = GarminSendAndWait(pidRouteHeader, GarminAckFrame(ack), "Request to GPS for Next Waypoint",
                                      core::ResourceString("Get WayPoint from the GPS"));
    s.Expected[1] = s.Expected[2] = 0;
    if (!ok || !GarminVerifyChecksum()) return false;
    // Reset for every kind of record, so a header or a link does not hand back the values of the
    // waypoint before it.
    waypoint = GarminWaypointValues{};
    const unsigned char id = GarminReceivedId();
    // Stored before decoding, so the next acknowledgement names the right kind even when this
    // record's data cannot be decoded.
    s.LastRecordKind = id == pidRouteWaypoint ? "wp" : id == pidRouteHeader ? "rt" : "xx";
    if (id == pidRouteWaypoint) {
        kind = GarminRouteRecordKind::Waypoint;
        return GarminDecodeWaypoint(s.Info.RouteWaypointType, GarminReceivedData(), CurrentGarminRecordSettings(),
                                    waypoint);
    }
    if (id == pidRouteHeader) {
        kind = GarminRouteRecordKind::Header;
        return GarminDecodeRouteHeader(s.Info.RouteHeaderType1, GarminReceivedData(), routeNumber, name);
    }
    kind = GarminRouteRecordKind::Link;
    return true;
}

// The acknowledgement is chosen from LastRecordKind before that field is cleared; swapping the two
// steps would lose the kind of the last record.
bool GarminEndRouteDownload(bool noneReceived)
{
    GarminLinkState& s = GarminLink();
    const unsigned char ack = noneReceived ? pidRecords : s.LastRecordKind == "wp" ? pidRouteWaypoint : pidRouteHeader;
    s.LastRecordKind.clear();
    s.Expected[1] = 0;
    return EndDownload(ack, "Ack end of Route records");
}

int GarminRequestTrack()
{
    if (!IsTrackProtocol(GarminLink().Info.TrackProtocol)) {
        Refuse("GPS not supported for Track download");
        return -1;
    }
    return RequestCount(cmdTransferTrack, "Request to GPS for Number of TrackPoints",
                        "Get the Number of TrackPoints from the GPS");
}

// Works like the route version with two kinds of record, points and headers. name is emptied each
// time and filled only by a header, while point is reset even when a header arrives.
bool GarminReceiveTrackRecord(GarminTrackRecordKind& kind, GarminTrackPointValues& point, std::string& name)
{
    GarminLinkState& s = GarminLink();
    unsigned char ack;
    if (s.FirstRecord) {
        s.FirstRecord = false;
        s.LastRecordKind = "h";
        ack = pidRecords;
    } else {
        ack = s.LastRecordKind == "t" ? pidTrackPoint : pidTrackHeader;
    }
    s.Expected = {pidTrackPoint, pidTrackHeader, 0};
    const bool ok = GarminSendAndWait(pidTrackPoint, GarminAckFrame(ack), "Request to GPS for Next TrackPoint",
                                      core::ResourceString("Get TrackPoint from the GPS"));
    s.Expected[1] = 0;
    if (!ok || !GarminVerifyChecksum()) return false;
    const bool isPoint = GarminReceivedId() == pidTrackPoint;
    s.LastRecordKind = isPoint ? "t" : "h";
    point = GarminTrackPointValues{};
    // Set before decoding, so a point whose decoder leaves Date alone carries the moment of
    // reception.
    point.Date = platform::GetClock().UtcNow();
    name.clear();
    if (!isPoint) {
        kind = GarminTrackRecordKind::Header;
        return GarminDecodeTrackHeader(GarminReceivedData(), name);
    }
    kind = GarminTrackRecordKind::Point;
    return GarminDecodeTrackPoint(s.Info.TrackType1, GarminReceivedData(), point);
}

// With no record received the count packet is still the one awaiting its acknowledgement;
// otherwise the kind of the last record decides.
bool GarminEndTrackDownload(bool noneReceived)
{
    const unsigned char ack = noneReceived ? pidRecords : GarminLink().LastRecordKind == "t" ? pidTrackPoint : pidTrackHeader;
    return EndDownload(ack, "Ack end of Track records");
}

// Unlike the waypoint, route and track requests, this one tests no protocol and goes straight to
// the exchange.
int GarminRequestAlmanac()
{
    return RequestCount(cmdTransferAlmanac, "Request to GPS for Number of Satellites",
                        "Get the Number of Satellites from the GPS");
}

bool GarminReceiveAlmanac(GarminAlmanac& almanac)
{
    const unsigned char ack = NextAck(pidAlmanac);
    if (!Exchange(pidAlmanac, GarminAckFrame(ack), "Request to GPS for Next Satellite", "Get Satellite from the GPS", true))
        return false;
    return GarminDecodeAlmanac(GarminReceivedData(), almanac);
}

bool GarminEndAlmanacDownload(bool noneReceived)
{
    return EndDownload(noneReceived ? pidRecords : pidAlmanac, "Ack end of Satellite records");
}

// The first step of a waypoint upload, followed by one GarminSendWaypoint per waypoint and then
// GarminSendWaypointEnd. The protocol is tested only here, so the later steps rely on this call
// having succeeded.
bool GarminSendWaypointCount(int count)
{
    if (GarminLink().Info.WaypointProtocol != "A100") return Refuse("GPS is not supported for Waypoint upload");
    return SendCount(count, "Sending to GPS the Number of Waypoints", "Send the Number of Waypoints to the GPS");
}

// The record is encoded first, so a waypoint type the encoder rejects gives false before anything
// is sent.
bool GarminSendWaypoint(const GarminWaypointValues& waypoint)
{
    std::string data;
    if (!GarminEncodeWaypoint(GarminLink().Info.WaypointType, waypoint, CurrentGarminRecordSettings(), data)) return false;
    return Upload(pidWaypoint, data, "Request to GPS to set Waypoint", "Load WayPoint into the GPS");
}

bool GarminSendWaypointEnd()
{
    return SendEnd(cmdTransferWaypoints, "End of Waypoint records", "Send End of Waypoint records to the GPS");
}

bool GarminSendRouteCount(int count)
{
    const std::string& protocol = GarminLink().Info.RouteProtocol;
    if (!IsRouteProtocol(protocol)) return Refuse("GPS not supported for Route upload");
    // A201 puts a link between neighbouring waypoints. If count covers one header and 3 waypoints,
    // it is 4, and 2 x 4 - 2 = 6 adds the 2 links. A200 has no links and sends count as it is.
    return SendCount(protocol == "A201" ? 2 * count - 2 : count, "Sending to GPS the Number of Route Records",
                     "Send the Number of Route Records to the GPS");
}

bool GarminSendRouteHeader(int routeNumber, const std::string& name)
{
    std::string data;
    if (!GarminEncodeRouteHeader(GarminLink().Info.RouteHeaderType1, routeNumber, name,
                                 core::TheSettings().WaypointCharsetCode == "cs2", data))
        return false;
    return Upload(pidRouteHeader, data, "Request to GPS to set Route Record", "Load Route Record into the GPS");
}

bool GarminSendRouteWaypoint(const GarminWaypointValues& waypoint)
{
    std::string data;
    if (!GarminEncodeWaypoint(GarminLink().Info.RouteWaypointType, waypoint, CurrentGarminRecordSettings(), data))
        return false;
    return Upload(pidRouteWaypoint, data, "Request to GPS to set Waypoint", "Load WayPoint into the GPS");
}

// Succeeds without sending anything for protocols other than A201, so the caller can use it
// between waypoints without testing the protocol itself.
bool GarminSendRouteLink()
{
    const TGarminProtocolInfo& info = GarminLink().Info;
    if (info.RouteProtocol != "A201") return true;
    if (info.RouteHeaderType2 != "D210") return Refuse("GPS not supported for Route Link upload");
    return Upload(pidRouteLink, GarminRouteLinkD210(), "Request to GPS to set Route Link", "Send Route Link to the GPS");
}

bool GarminSendRouteEnd()
{
    return SendEnd(cmdTransferRoutes, "End of Route records", "Send End of Route records to the GPS");
}

// trackName is an output: it stays empty for A300, and for A301 it holds the name the caller
// should pass on to GarminSendTrackHeader.
bool GarminSendTrackCount(int count, std::string& trackName)
{
    const std::string& protocol = GarminLink().Info.TrackProtocol;
    if (!IsTrackProtocol(protocol)) return Refuse("GPS not supported for Track upload");
    trackName.clear();
    if (protocol == "A301") {
        // Without a window to ask (a transfer run by the engine alone) the active log is sent.
        trackName = TrackNameAsker() ? TrackNameAsker()() : std::string("ACTIVE LOG");
        // The A301 header is a record too and must be counted: 50 points are announced as 51
        // records.
        ++count;
    }
    return SendCount(count, "Sending to GPS the Number of Track points", "Send the Number of Track points to the GPS");
}

// Does nothing and reports success for A300, whose count left no room for a header, so both
// protocols can share one calling sequence.
bool GarminSendTrackHeader(const std::string& name)
{
    const TGarminProtocolInfo& info = GarminLink().Info;
    if (info.TrackProtocol != "A301") return true;
    if (info.TrackType2 != "D310") return Refuse("GPS not supported for Track upload");
    return Upload(pidTrackHeader, GarminEncodeTrackHeader(name), "Request to GPS to set Track Header",
                  "Send Track header to the GPS");
}

bool GarminSendTrackPoint(const GarminTrackPointValues& point)
{
    std::string data;
    if (!GarminEncodeTrackPoint(GarminLink().Info.TrackType1, point, data)) return false;
    return Upload(pidTrackPoint, data, "Request to GPS to set Trackpoint", "Send Trackpoint to the GPS");
}

bool GarminSendTrackEnd()
{
    return SendEnd(cmdTransferTrack, "End of Track point records", "Send End of Track point records to the GPS");
}

void SetGarminTrackNameAsker(std::function<std::string()> asker) { TrackNameAsker() = std::move(asker); }

// Starts the position stream. The received line is reset before the command goes out, so old input
// does not mix with the first record, and PvtOn is set only once the write has succeeded.
bool GarminPvtOn()
{
    GarminLinkState& s = GarminLink();
    if (s.Info.PvtType != "D800") return Refuse("PVT data transfer (Type D800) is not supported in this Model");
    ResetReceivedLine();
    const std::string frame = GarminCommandFrame(cmdStartPvt);
    if (s.LogOn) GarminDebugLog("PVT On", frame);
    if (!CheckedGpsWrite(frame, "PVT On")) return false;
    s.PvtOn = true;
    core::WaitMilliseconds(100);
    if (CommMode() == 1) StartReadThread();
    return true;
}

// PvtOn is cleared whether or not the write succeeds, so the program treats the stream as ended
// even if the receiver did not get the command.
void GarminPvtOff()
{
    GarminLinkState& s = GarminLink();
    if (s.Info.PvtType != "D800") return;
    const std::string frame = GarminCommandFrame(cmdStopPvt);
    if (s.LogOn) GarminDebugLog("PVT Off", frame);
    CheckedGpsWrite(frame, "PVT Off", true);
    s.PvtOn = false;
}

namespace {

// A fix type outside 0 to 5 gives an empty text rather than reading past the table.
const char* FixText(int fixType)
{
    static const char* const texts[] = {"unusable", "invalid", "2D fix", "3D fix", "2D Diff fix", "3D Diff fix"};
    return fixType >= 0 && fixType < 6 ? texts[fixType] : "";
}

// Sets the busy flag for the lifetime of the object, so the flag is cleared on every way out of
// the decoder, an exception included. Without that, one failure would make all later packets be
// dropped as busy.
struct BusyMark {
    BusyMark() { FixStateOf().PositionDecodeBusy = true; }
    ~BusyMark() { FixStateOf().PositionDecodeBusy = false; }
};

// Checks one position packet, updates the lamps and status text, and turns its radians and metres
// per second into degrees, km/h and a heading for ProcessPvtFix.
void DecodePvtRecord(const std::string& frame, NmeaInputHost& host)
{
    FixState& state = FixStateOf();
    // Looks for the start byte followed by the packet id, so stray bytes in front are skipped. The
    // length test leaves at least one byte between the start byte and the checksum, which keeps
    // the subtraction below from wrapping round.
    const std::size_t at = frame.find(std::string{static_cast<char>(kDle), static_cast<char>(pidPvt)});
    if (at == std::string::npos || frame.size() < at + 5) return;
    // The packet runs from the id up to the checksum, which stands third from the end before the
    // two closing bytes. With the start at 0 and 64 data bytes the frame has 70 bytes: packet 1 to
    // 66, checksum 67.
    const std::string packet = frame.substr(at + 1, frame.size() - 3 - (at + 1));
    const auto received = static_cast<unsigned char>(frame[frame.size() - 3]);
    // Skips the id and size bytes to reach the data. The min keeps substr from throwing when the
    // packet holds only one byte.
    const std::string_view record = std::string_view(packet).substr(std::min<std::size_t>(2, packet.size()), kGarminPvtSize);
    GarminPvt pvt;
    if (!GarminDecodePvt(record, pvt)) {
        host.SetStatusPanelText(1, "< pvt > <<" + core::ResourceString("invalid data") + ">>");
        return;
    }
    if (GarminChecksum(packet) != received) {
        host.SetStatusPanelText(1, "< pvt > <<" + core::ResourceString("checksum error") + ">>");
        return;
    }
    // The lamps and the text blink as a sign of life: each valid record switches them between
    // shown and blank, so a steady display means that no valid records are arriving.
    state.DataLampColour = state.DataLampColour == core::clWhite ? core::clBlue : core::clWhite;
    const core::TColor fixColour = pvt.FixType > 1 ? core::clLime : core::clRed;
    state.FixLampColour = state.FixLampColour != core::clWhite ? core::clWhite : fixColour;
    host.SetStatusPanelText(1, host.StatusPanelText(1).empty() ? std::string("< pvt > ") + FixText(pvt.FixType) : "");

    constexpr double kDegreesPerRadian = 57.29577951308232;
    const double lat = pvt.LatRadians * kDegreesPerRadian, lon = pvt.LonRadians * kDegreesPerRadian;
    double north = pvt.North, east = pvt.East;
    // Drift below 0.09 m/s on both axes counts as standing still.
    if (std::fabs(north) < 0.09 && std::fabs(east) < 0.09) north = east = 0;
    const double v = std::sqrt(north * north + east * east);
    double heading = state.LastCourse;
    // At 0.7 m/s (about 2.5 km/h) or less the direction is mostly noise, so the last course is
    // kept instead of letting the heading swing about.
    if (v > 0.7) {
        // The angle from the north-south axis, then placed in its quadrant. North -3 and east 4
        // give v = 5, a = acos(0.6) = 53.13 and a heading of 180 - 53.13 = 126.87. The min keeps
        // rounding from pushing the ratio above 1, where acos gives no number.
        const double a = std::acos(std::min(1.0, std::fabs(north) / v)) * kDegreesPerRadian;
        heading = north >= 0 ? (east >= 0 ? a : 360 - a) : (east >= 0 ? 180 - a : 180 + a);
        state.LastCourse = heading;
    }
    const double altitudeFt = (static_cast<double>(pvt.AltitudeAboveEllipsoid) + pvt.MslHeight) * kFeetPerMetre;
    const double speedKmh = v * 60 * 60 * 0.001;
    // A latitude at or beyond the poles, or one that is not a number, fails this test; the lamps
    // and text have then already changed, but no fix is passed on.
    if (lat >= -89.999 && lat <= 89.999) ProcessPvtFix(lat, lon, speedKmh, heading, altitudeFt);
}

}  // namespace

void DecodeGarminPvtPacket(const std::string& frame)
{
    FixState& state = FixStateOf();
    if (frame.size() < 10) return;
    NmeaInputHost& host = NmeaHost();
    // A packet that arrives while another is being decoded is dropped, not queued; the stream soon
    // brings a newer position.
    if (state.PositionDecodeBusy) {
        host.SetStatusPanelText(1, "<" + core::ResourceString("busy") + ">");
        return;
    }
    BusyMark busy;
    // Exceptions stop here and become a status text, so one bad packet does not end the caller's
    // reading of the stream.
    try {
        DecodePvtRecord(frame, host);
    } catch (...) {
        host.SetStatusPanelText(1, "< pvt > <<exception>>");
    }
}

}  // namespace gps
