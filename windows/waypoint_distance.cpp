// Distance table between two waypoints.
#include "windows/waypoint_distance.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "core/units.h"
#include "core/unknown_values.h"
#include "data/map_calibration.h"
#include "data/object_tables.h"
#include "geodesy/distance_bearing.h"
#include "geodesy/magnetic_variation.h"

namespace windows {
namespace {

// Turns two chosen list rows into six display texts for distance and bearing. DistanceTableRows
// maps list rows to slot numbers, and WaypointDistanceTexts expects that same vector back, looking
// the rows up in the waypoint table as it is at that moment. After the table changes, a fresh
// vector is needed, or a row may lead to another waypoint.
std::string UnitText()
{
    const std::string& unit = core::TheSettings().DistanceUnit;
    if (core::IsUnit(unit, "Kilometers")) return core::ResourceString("Km");
    if (core::IsUnit(unit, "Miles")) return core::ResourceString("Miles");
    if (core::IsUnit(unit, "Nautical Miles")) return core::ResourceString("nm");
    return {};
}

std::string DistanceText(double distance)
{
    const std::string unit = UnitText();
    return core::FormatFixed(distance, 11, 4) + (unit.empty() ? "" : " " + unit);
}

std::string BearingText(double bearing)
{
    // The marker for an unknown bearing is tested before formatting, so it shows as dashes and not
    // as a number.
    if (bearing == core::Unknown) return "---";
    return core::FormatFixed(bearing, 10, 1) + " " + core::ResourceString("Deg");
}

}  // namespace

std::vector<int> DistanceTableRows()
{
    std::vector<int> rows;
    // The smaller limit keeps the index inside the table even when the capacity setting is larger.
    for (int n = 1; n <= std::min(core::TheSettings().WaypointCapacity, data::WaypointSlots); ++n)
        if (data::IsUsedSlot(data::WaypointTable[n])) rows.push_back(n);
    return rows;
}

DistanceTexts WaypointDistanceTexts(int fromRow, int toRow, const std::vector<int>& rows)
{
    DistanceTexts t;
    if (fromRow == toRow) {
        t.GreatCircleDistance = t.RhumbLineDistance = "0";
        t.GreatCircleTrue = t.GreatCircleMagnetic = t.RhumbLineTrue = t.RhumbLineMagnetic = "---";
        return t;
    }
    const int count = static_cast<int>(rows.size());
    // With 3 entries the valid rows are 1 to 3, and row 3 reads rows[2].
    if (fromRow < 1 || toRow < 1 || fromRow > count || toRow > count) return t;
    const data::WayPoints& a = data::WaypointTable[rows[fromRow - 1]];
    const data::WayPoints& b = data::WaypointTable[rows[toRow - 1]];
    const double variation = data::ManualMagneticVariation();
    // Uses the position of the first waypoint, so both magnetic bearings take the variation at the
    // start of the line, not at its end.
    auto magnetic = [&](double bearing) {
        return BearingText(
            geodesy::TrueToMagneticBearing(geodesy::kNoMagneticVariation, bearing, a.Lat, a.Lon, variation));
    };
    const double gcBearing = geodesy::BearingDegrees(a.Lat, a.Lon, b.Lat, b.Lon);
    t.GreatCircleDistance = DistanceText(geodesy::DistanceInUnit("", a.Lat, a.Lon, b.Lat, b.Lon));
    t.GreatCircleTrue = BearingText(gcBearing);
    t.GreatCircleMagnetic = magnetic(gcBearing);
    const double rlBearing = geodesy::RhumbLineBearing(a.Lat, a.Lon, b.Lat, b.Lon);
    t.RhumbLineDistance = DistanceText(geodesy::RhumbLineDistance(a.Lat, a.Lon, b.Lat, b.Lon));
    t.RhumbLineTrue = BearingText(rlBearing);
    t.RhumbLineMagnetic = magnetic(rlBearing);
    return t;
}

}  // namespace windows
