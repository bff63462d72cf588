// The elevation profile: a user track of points spaced along the great circle from a start
// to an end point, each with the ground elevation, ready for the track profile graph.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace elevation {

struct GeoPoint {
    double Lat = 0, Lon = 0;
};

// The positions stepped from the start (excluded) along the start's bearing, spacing
// metres apart, until the distance covered reaches total, on the sphere of one nautical
// mile per minute (latitudes made geocentric with the flattening unless sphere is set).
std::vector<GeoPoint> ProfileSteps(GeoPoint start, double bearingDegrees, double spacingMetres, double totalMetres,
                                   double flattening, bool sphere);

enum class ProfileResult { Done, NoDistance, NoPoints, TooManyPoints };
inline constexpr int kMaxProfilePoints = 10000;

struct ProfileRequest {
    int Track = 2;
    GeoPoint Start, End;
    double SpacingMetres = 0;
    double Now = 0;  // UTC time stamp of the points; the track's name shows it in local time
};

// Clears the track and fills it with the stepped points and the end point, altitudes in
// feet from elevationFeet (core::NoAltitude for none). progress(n, total) runs every 4 % of the points.
// A spacing of 0 or less, unset points or more than 10,000 points leave the track as it is.
ProfileResult MakeElevationProfile(const ProfileRequest& request,
                                   const std::function<float(double lat, double lon)>& elevationFeet,
                                   const std::function<void(int n, int total)>& progress = {});

}  // namespace elevation
