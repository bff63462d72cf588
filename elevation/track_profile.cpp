// Track profile building, axis steps and the nearest-point pick.
#include "elevation/track_profile.h"

#include <cmath>

#include "core/units.h"
#include "data/elevation_source.h"
#include "data/track_store.h"
#include "geodesy/distance_bearing.h"

namespace elevation {
namespace {

// Turns a track's point list into graph points in one walk, with running distance, elapsed time,
// heading, altitude and speed in the chosen units, and gathers the ranges for the axes on the way.
// Distance, heading and speed are measured from the previous point taken, so they follow the order
// of the list. Two helpers serve the drawn graph: one picks a readable axis step for a scale, the
// other finds the profile point nearest to a position on the axis. Nothing is kept between calls.
double ElapsedInUnit(double days, const std::string& unit)
{
    if (core::IsUnit(unit, "Seconds")) return days * 24 * 60 * 60;
    if (core::IsUnit(unit, "Minutes")) return days * 1440;
    if (core::IsUnit(unit, "Hours")) return days * 24;
    return days;
}

}  // namespace

TrackProfile BuildTrackProfile(int track, int section, const ProfileUnits& units,
                               const std::function<float(double lat, double lon)>& groundFeet)
{
    TrackProfile profile;
    if (track < 1 || track > data::TrackCount) return profile;
    bool havePrevious = false;
    double prevLat = 0, prevLon = 0, prevDate = 0, distance = 0, timeOrigin = 0;
    for (const data::TTrackPointRec* p = data::TrackTable[std::size_t(track)].Head; p; p = p->Next) {
        const bool starts = p == data::TrackTable[std::size_t(track)].Head || p->NewSegment;
        // Held aside until the limit is checked, so that a section cut off by it is not counted.
        const int number = profile.Sections + (starts ? 1 : 0);
        const bool taken = section == 0 || section == number;
        // A full profile ends the walk at the next point it would take: the sections beyond
        // are not listed, and a profile of exactly the limit is complete.
        if (taken && profile.Points.size() == std::size_t(kMaxTrackProfilePoints)) {
            profile.Truncated = true;
            break;
        }
        profile.Sections = number;
        // A point skipped here does not become the previous point, so a single section starts at
        // distance 0 without heading or speed.
        if (!taken) continue;
        // 0 stands for not set yet: undated points at the start get time 0, and the first dated
        // one becomes the origin.
        if (timeOrigin == 0) timeOrigin = p->Date;
        TProfilePoint point;
        point.Time = ElapsedInUnit(p->Date - timeOrigin, units.Time);
        profile.TimeMax = point.Time;
        point.Section = profile.Sections;
        point.Latitude = p->Lat;
        point.Longitude = p->Lon;
        point.Date = p->Date;
        point.PointNumber = p->Number;
        double feet = p->Altitude;
        if (feet == data::kNoElevation && groundFeet) feet = groundFeet(p->Lat, p->Lon);
        if (feet != data::kNoElevation) {
            // Rounded to whole metres before the conversion: 1000 feet are 304.8 m, become 305 m
            // and read about 1000.7 in feet.
            point.Altitude = core::MetersToUnit(units.Altitude, std::round(feet * 0.3048));
            profile.AltMin = std::min(profile.AltMin, point.Altitude);
            profile.AltMax = std::max(profile.AltMax, point.Altitude);
        }
        if (havePrevious) {
            const double hours = (p->Date - prevDate) * 24;
            point.Heading = geodesy::BearingDegrees(prevLat, prevLon, p->Lat, p->Lon);
            const double metres = geodesy::DistanceInUnit("meters", prevLat, prevLon, p->Lat, p->Lon);
            distance += core::MetersToUnit(units.Distance, metres);
            point.Distance = distance;
            // 2e-5 hours are 0.072 seconds. Points closer in time keep speed 0 and stay out of the
            // speed range, which avoids dividing by almost nothing.
            if (std::fabs(hours) >= 2e-5) {
                point.Speed = core::KphToSpeedUnit(units.Speed, metres * 0.001 / hours);
                profile.SpeedMin = std::min(profile.SpeedMin, point.Speed);
                profile.SpeedMax = std::max(profile.SpeedMax, point.Speed);
            }
        }
        havePrevious = true;
        prevLat = p->Lat;
        prevLon = p->Lon;
        prevDate = p->Date;
        profile.Points.push_back(point);
    }
    profile.DistMax = distance;
    // The vertical range always holds 0.
    if (profile.AltMin > 0) profile.AltMin = 0;
    if (profile.SpeedMin > 0) profile.SpeedMin = 0;
    return profile;
}

// Takes the first step not below v, so the table must stay in rising order: 0.3 gives 0.5 with one
// decimal, 15000 gives 50000. Above 200000 the answer is 500000.
AxisStep AxisStepFor(double v)
{
    if (v <= 0.001) return {v, 0};
    static const AxisStep steps[] = {{0.002, 3}, {0.005, 3}, {0.01, 2},  {0.02, 2},  {0.05, 2},   {0.1, 1},
                                     {0.2, 1},   {0.5, 1},   {1, 0},     {2, 0},     {5, 0},      {10, 0},
                                     {20, 0},    {50, 0},    {100, 0},   {200, 0},   {500, 0},    {1000, 0},
                                     {2000, 0},  {5000, 0},  {10000, 0}, {50000, 0}, {100000, 0}, {200000, 0}};
    for (const auto& s : steps)
        if (v <= s.Step) return s;
    return {500000, 0};
}

int NearestProfilePoint(const std::vector<TProfilePoint>& points, bool byTime, double x)
{
    if (points.empty()) return -1;
    auto at = [&](std::size_t i) { return byTime ? points[i].Time : points[i].Distance; };
    // Needs values that do not fall along the list, since the search stops at the first one beyond
    // x.
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (at(i) <= x) continue;
        if (i == 0) return 0;
        // Halfway goes to the later point: between 10 and 20, 15 picks 20 and 14 picks 10.
        return x - at(i - 1) < at(i) - x ? int(i - 1) : int(i);
    }
    return int(points.size()) - 1;
}

}  // namespace elevation
