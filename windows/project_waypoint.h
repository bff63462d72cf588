// Projecting a new point at a distance and bearing from a waypoint or from the last point
// of track 1: along a great circle ("Lat/Lon") or on the UTM plane ("UTM").
#pragma once

#include <string>
#include <vector>

namespace windows {

// Great circle from (lat, lon) degrees: distance in nautical miles (1 minute of arc each),
// true bearing in degrees. Unless spherical, the latitudes are made geocentric with the
// flattening f before and geographic again after.
void ProjectGreatCircle(double lat, double lon, double distanceNm, double bearing, bool spherical, double f,
                        double& lat2, double& lon2);
// On the UTM plane of the zone whose central meridian is given: easting += metres x sin t,
// northing += metres x cos t. False when the datum's plane could not place the point.
bool ProjectOnUtm(double lat, double lon, double metres, double bearing, double centralMeridian, int datum,
                  double& lat2, double& lon2);

// Factors of the unit names (the language's texts and "Metres", "Kilometres"); unknown
// names give 1.
double UnitToNauticalMilesFactor(const std::string& unit);
double UnitToMetresFactor(const std::string& unit);

// The texts of the window's fields; the numbers as core::TypedNumberString gives them.
struct ProjectRequest {
    std::string Start;  // a waypoint name, or "*" + ... for the last point of track 1
    std::string Distance;
    std::string Unit;
    std::string Bearing;
    std::string TrueOrMag;   // "True" or "Mag"
    std::string Projection;  // "Lat/Lon" or "UTM"
};

// Runs the projection with its messages. Answers the name of the new waypoint, "*" after
// a point was added to track 1, or "" when nothing was made.
std::string ProjectNewPoint(const ProjectRequest& request);

// "*Last Trackpoint", then the names of the used waypoints with a name.
std::vector<std::string> ProjectStartNames();

}  // namespace windows
