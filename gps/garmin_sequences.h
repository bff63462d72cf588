// The packet sequences of Garmin's application protocols: download and upload of
// waypoints (A100), routes (A200, A201) and track logs (A300, A301), the almanac
// download, and the position-velocity-time stream (A800 with D800) of the moving map.
// Each operation sends one packet and waits for its answer on the open link.
#pragma once

#include "gps/garmin_records.h"

#include <functional>
#include <string>

namespace gps {

// ---- downloads (count -1 or false on failure, after the link's messages)
int GarminRequestWaypoints();
bool GarminReceiveWaypoint(GarminWaypointValues& waypoint);
bool GarminEndWaypointDownload(bool noneReceived);

enum class GarminRouteRecordKind { Link = 0, Header = 1, Waypoint = 2 };
int GarminRequestRoutes();
// Header: routeNumber (-1 when the header carries none) and name; waypoint: waypoint.
bool GarminReceiveRouteRecord(GarminRouteRecordKind& kind, int& routeNumber, std::string& name,
                              GarminWaypointValues& waypoint);
bool GarminEndRouteDownload(bool noneReceived);

enum class GarminTrackRecordKind { Header = 0, Point = 1 };
int GarminRequestTrack();
bool GarminReceiveTrackRecord(GarminTrackRecordKind& kind, GarminTrackPointValues& point, std::string& name);
bool GarminEndTrackDownload(bool noneReceived);

int GarminRequestAlmanac();
bool GarminReceiveAlmanac(GarminAlmanac& almanac);
// Acknowledges the last record, waits for the transfer complete packet and acknowledges it.
bool GarminEndAlmanacDownload(bool noneReceived);

// ---- uploads (each waits for an acknowledgement)
bool GarminSendWaypointCount(int count);
bool GarminSendWaypoint(const GarminWaypointValues& waypoint);
bool GarminSendWaypointEnd();
bool GarminSendRouteCount(int count);
bool GarminSendRouteHeader(int routeNumber, const std::string& name);
bool GarminSendRouteWaypoint(const GarminWaypointValues& waypoint);
bool GarminSendRouteLink();
bool GarminSendRouteEnd();
// With "A301" the track name is asked (see SetGarminTrackNameAsker) and one more record
// announced for the header.
bool GarminSendTrackCount(int count, std::string& trackName);
bool GarminSendTrackHeader(const std::string& name);
bool GarminSendTrackPoint(const GarminTrackPointValues& point);
bool GarminSendTrackEnd();

// The track choice window answers the name of the track log to write; without one the
// active log is written.
void SetGarminTrackNameAsker(std::function<std::string()> asker);

// ---- position stream
bool GarminPvtOn();
void GarminPvtOff();
// One received frame (DLE .. DLE ETX, doubling already undone) to the fix.
void DecodeGarminPvtPacket(const std::string& frame);

}  // namespace gps
