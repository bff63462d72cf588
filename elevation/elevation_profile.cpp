// Elevation profile stepping and the profile track.
#include "elevation/elevation_profile.h"

#include <cmath>
#include <numbers>

#include "core/globals.h"
#include "core/string_helpers.h"
#include "core/units.h"
#include "core/unknown_values.h"
#include "data/track_dates.h"
#include "data/track_store.h"
#include "geodesy/datums.h"
#include "geodesy/distance_bearing.h"

namespace elevation {
namespace {

// Turns a start, an end and a spacing into a track of evenly spaced points with their elevations.
// MakeElevationProfile checks the request, clears the chosen track, takes the positions from
// ProfileSteps and asks the caller's function for each height. The points go into the shared track
// table, whose length, name and row are updated once all of them are in.
constexpr double kPi = std::numbers::pi;

// Shown as in the track control: the menu item checked and the show-track buttons down.
void ClearAndShow(int track)
{
    data::ClearTrack(track, false);
    data::TrackTable[std::size_t(track)].TrackShown = true;
    data::TrackHooks().ShowTracksOnMap();
}

}  // namespace

// Walks from the start, each step beginning at the last point and keeping the same bearing. The
// start is not in the result: 1000 m at 250 m gives four points, the last on the end.
std::vector<GeoPoint> ProfileSteps(GeoPoint start, double bearingDegrees, double spacingMetres, double totalMetres,
                                   double flattening, bool sphere)
{
    std::vector<GeoPoint> points;
    if (!(spacingMetres > 0)) return points;
    // A nautical mile is one minute of arc, and half a circle has 10800 of them.
    const double d = spacingMetres * 0.0005399568035 * kPi / 10800;  // metres -> nautical miles -> radians
    const double theta = bearingDegrees * kPi / 180;
    const double k = (1 - flattening) * (1 - flattening);
    GeoPoint current = start;
    // A millimetre of slack: a length that is a whole number of steps ends on the end point
    // rather than one rounding error past it.
    for (double covered = 0; covered + 0.001 < totalMetres; covered += spacingMetres) {
        double lat1 = current.Lat * kPi / 180;
        const double lon1 = -current.Lon * kPi / 180;  // west positive
        // On the ellipsoid the step is computed with geocentric latitude; the division by k
        // further down turns the result back.
        if (!sphere) lat1 = std::atan(k * std::tan(lat1));
        double lat2 = std::asin(std::sin(lat1) * std::cos(d) + std::cos(lat1) * std::sin(d) * std::cos(theta));
        const double delta =
            std::atan2(std::sin(theta) * std::sin(d) * std::cos(lat1), std::cos(d) - std::sin(lat1) * std::sin(lat2));
        // Adding half a turn before the remainder and removing it afterwards brings a longitude
        // that crossed 180 degrees back into range.
        const double lon2 = geodesy::FloatMod(lon1 - delta + kPi, 2 * kPi) - kPi;
        if (!sphere) lat2 = std::atan(std::tan(lat2) / k);
        current = {lat2 * 180 / kPi, -lon2 * 180 / kPi};
        points.push_back(current);
    }
    return points;
}

ProfileResult MakeElevationProfile(const ProfileRequest& request,
                                   const std::function<float(double lat, double lon)>& elevationFeet,
                                   const std::function<void(int n, int total)>& progress)
{
    // A spacing of 0 or less would never reach the end.
    if (!(request.SpacingMetres > 0)) return ProfileResult::NoDistance;
    const GeoPoint a = request.Start, b = request.End;
    // Four zeros stand for points that were not set.
    if (a.Lat == 0 && a.Lon == 0 && b.Lat == 0 && b.Lon == 0) return ProfileResult::NoPoints;
    const double total = geodesy::DistanceInUnit("meters", a.Lat, a.Lon, b.Lat, b.Lon);
    const double bearing = geodesy::BearingDegrees(a.Lat, a.Lon, b.Lat, b.Lon);
    const double n = total / request.SpacingMetres;
    // The last refusal comes before ClearAndShow, so a rejected request leaves the track as it
    // was.
    if (n > kMaxProfilePoints) return ProfileResult::TooManyPoints;

    const int track = request.Track;
    ClearAndShow(track);
    auto& slot = data::TrackTable[std::size_t(track)];
    auto add = [&](GeoPoint p) {
        const float feet = elevationFeet ? elevationFeet(p.Lat, p.Lon) : core::NoAltitude;
        // Counts only the points the track store accepted.
        if (data::AddTrackPoint(track, 0, request.Now, feet, p.Lon, p.Lat)) ++slot.PointCount;
    };
    const auto steps = ProfileSteps(a, bearing, request.SpacingMetres, total,
                                    geodesy::EllipsoidFlattening(core::TheMapSession().SourceDatumIndex),
                                    core::TheMapSession().SphericalDistances);
    // Reports about every 4 percent: 200 steps give every 8th point. Short profiles would round to
    // 0 and divide by zero, hence at least 1.
    const int every = std::max(1, int(std::lround(n * 0.04)));
    for (std::size_t i = 0; i < steps.size(); ++i) {
        add(steps[i]);
        if (progress && (i + 1) % std::size_t(every) == 0) progress(int(i + 1), int(std::lround(n)));
    }
    add(b);
    // Measured after the end point is added, so that the cached length covers the whole track.
    slot.TrackLengthCache = data::TrackLength(track);
    const double shown = core::UtcToLocalTime(request.Now);
    const std::string name =
        core::ResourceString("Elevation profile - %1 %2", {data::FormatTrackDate(shown), data::FormatTrackTime(shown)});
    // The table's name is cut to its length limit, while TrackFile keeps the full text.
    slot.TrackName = name.substr(0, data::TrackNameLength);
    slot.TrackFile = name;
    slot.TrackSaved = false;
    data::TrackHooks().UpdateTrackRow(track);
    return ProfileResult::Done;
}

}  // namespace elevation
