// The track profile: altitude or speed against distance or elapsed time for one track (or
// one of its sections), with the axis steps and the nearest-point pick of the profile graph.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/unknown_values.h"

namespace elevation {

inline constexpr int kMaxTrackProfilePoints = 20000;

struct TProfilePoint {
    double Distance = 0;                 // cumulative, in the distance unit
    double Time = 0;                     // elapsed since the first point, in the time unit
    double Heading = 0;                  // true bearing from the previous point
    double Altitude = core::NoAltitude;  // in the altitude unit
    double Speed = 0;                    // in the speed unit
    int Section = 0;                     // from 1
    double Latitude = 0, Longitude = 0, Date = 0;
    int PointNumber = 0;
};

struct ProfileUnits {
    std::string Distance = "Meters", Time = "Hours", Altitude = "Meters", Speed = "KPH";
};

struct TrackProfile {
    std::vector<TProfilePoint> Points;
    int Sections = 0;  // sections of the whole track (a section starts at each new segment)
    double AltMin = 999999, AltMax = -999999, SpeedMin = 999999, SpeedMax = -999999;
    double DistMin = 0, DistMax = 0, TimeMin = 0, TimeMax = 0;
    bool Truncated = false;  // more than 20000 points: the first 20000 are kept
};

// section 0: all sections. groundFeet gives the ground elevation of a point without an
// altitude (core::NoAltitude for none).
TrackProfile BuildTrackProfile(int track, int section, const ProfileUnits& units,
                               const std::function<float(double lat, double lon)>& groundFeet);

// Label and grid step for v units per 45 (X) or 20 (Y) pixels, and its decimals.
struct AxisStep {
    double Step;
    int Decimals;
};
AxisStep AxisStepFor(double v);

// The point nearest to x along the axis (Time when byTime, else Distance): the first point
// beyond x, or the one before it when strictly closer; the last point when none is beyond.
// -1 without points.
int NearestProfilePoint(const std::vector<TProfilePoint>& points, bool byTime, double x);

}  // namespace elevation
