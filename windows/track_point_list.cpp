// The track point list's rows, cells and summary.
#include "windows/track_point_list.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "core/units.h"
#include "core/unknown_values.h"
#include "data/map_pixel.h"
#include "data/object_stores.h"
#include "data/track_dates.h"
#include "data/track_store.h"
#include "geodesy/datum_conversion.h"
#include "geodesy/distance_bearing.h"

#include <cmath>

namespace windows {

namespace {

// Turns a track's linked points into list rows, the rows into cell texts, and a selection of
// points into a summary message. Rows keep fixed units (feet, metres, hours), and the unit
// settings are read only when a text or caption is made, so a change of units needs new texts but
// no new rows. The summary does not use the rows: it works out its legs again from the stored
// points.
constexpr double kFeetPerMetre = 3.280839895;
constexpr double kMilesPerKm = 0.6213711922;
constexpr double kKnotsPerKph = 0.5399568035;
// Legs shorter than this get no speed, which keeps the division by the leg's hours away from zero.
constexpr double kShortestLegHours = 2e-5;  // 0.072 seconds

std::string Fixed(double value, int digits) { return core::TrimBlanks(core::FormatFixed(value, 15, digits)); }

// Any unit other than MPH and Knots leaves the value in km/h, matching the KPH that SpeedCaption
// falls back to.
double SpeedInUnit(double kph)
{
    if (core::IsUnit(core::TheSettings().SpeedUnit, "MPH")) return kph * kMilesPerKm;
    if (core::IsUnit(core::TheSettings().SpeedUnit, "Knots")) return kph * kKnotsPerKph;
    return kph;
}

std::string DateTimeText(double local) { return data::FormatTrackDate(local) + " " + data::FormatTrackTime(local); }

}  // namespace

std::vector<TrackListRow> FillTrackListRows(int track, const ListOptions& options)
{
    std::vector<TrackListRow> rows;
    if (track < 1 || track > data::TrackCount) return rows;
    rows.reserve(std::size_t(std::max(0, data::TrackTable[track].PointCount)));
    const TrackListRow* previous = nullptr;
    int section = 0, n = 0;
    for (data::TTrackPointRec* p = data::TrackTable[track].Head; p; p = p->Next) {
        // The status text changes at every hundredth point only, so that long tracks are not
        // slowed by it.
        if (++n % 100 == 0)
            data::StoreStatus().SetStatusText(0, core::ResourceString("Track Point") + " : " + std::to_string(n));
        TrackListRow row;
        row.Point = data::HeldTrackPoint(track, p);
        row.Number = p->Number;
        // The map test takes the stored position; only the row's copies are converted to the list
        // datum below.
        row.OnMap = data::PositionOnLoadedMap(p->Lat, p->Lon);
        row.Lat = p->Lat, row.Lon = p->Lon;
        geodesy::ConvertDatum(core::TheMapSession().SourceDatumIndex, options.ListDatum, row.Lat, row.Lon);
        // The head opens section 1 even without the NewSegment flag. Clearing previous leaves the
        // first point of a section without a leg, so no distance or speed bridges a gap.
        if (p == data::TrackTable[track].Head || p->NewSegment == 1) {
            ++section;
            previous = nullptr;
        }
        row.Section = section;
        row.Altitude = p->Altitude;
        // An undated point keeps exactly 0, the mark for no date, instead of a 0 shifted by the
        // local time conversion.
        row.ShownTime = p->Date != 0 ? core::UtcToLocalTime(p->Date) : 0.0;
        if (previous) {
            row.HasLeg = true;
            // Shown times are day numbers, hence the 24: a difference of 0.5 is 12 hours.
            row.LegHours = (row.ShownTime - previous->ShownTime) * 24;
            row.Heading = geodesy::BearingDegrees(previous->Lat, previous->Lon, row.Lat, row.Lon);
            row.LegMetres = geodesy::DistanceInUnit("meters", previous->Lat, previous->Lon, row.Lat, row.Lon);
        }
        rows.push_back(row);
        // Taken again after each push_back, because the vector may have moved its rows while
        // growing.
        previous = &rows.back();
    }
    return rows;
}

std::string AltitudeText(float feet)
{
    if (feet == core::NoAltitude) return {};
    // Feet are rounded before the conversion and metres once more after it: 328.4 ft becomes 328,
    // then 99.97 and finally 100 m.
    const int rounded = core::RoundHalfEven(feet);
    return std::to_string(
        core::IsUnit(core::TheSettings().AltitudeUnit, "Meters") ? core::RoundHalfEven(rounded * 0.3048) : rounded);
}

std::string LegDistanceText(const TrackListRow& row)
{
    if (!row.HasLeg) return {};
    // Legs are shown in metres for Kilometers and in feet for every other distance unit, as in
    // DistanceCaption.
    return Fixed(
        core::IsUnit(core::TheSettings().DistanceUnit, "Kilometers") ? row.LegMetres : row.LegMetres * kFeetPerMetre,
        1);
}

std::string LegSpeedText(const TrackListRow& row)
{
    if (!row.HasLeg || std::fabs(row.LegHours) < kShortestLegHours) return {};
    // 100 m in 0.01 hours is 0.1 / 0.01 = 10 km/h, shown as 6.2 under MPH.
    return Fixed(SpeedInUnit(row.LegMetres * 0.001 / row.LegHours), 1);
}

std::string LegHeadingText(const TrackListRow& row) { return row.HasLeg ? Fixed(row.Heading, 1) : std::string(); }

std::string DistanceCaption()
{
    return core::ResourceString(core::IsUnit(core::TheSettings().DistanceUnit, "Kilometers") ? "Dist(m)" : "Dist(ft)");
}
std::string SpeedCaption()
{
    // MPH and Knots serve as their own caption; anything else is shown as KPH.
    return core::IsUnit(core::TheSettings().SpeedUnit, "MPH") || core::IsUnit(core::TheSettings().SpeedUnit, "Knots")
               ? core::TheSettings().SpeedUnit
               : core::ResourceString("KPH");
}
std::string AltitudeCaption()
{
    return core::ResourceString(core::IsUnit(core::TheSettings().AltitudeUnit, "Meters") ? "Alt(m)" : "Alt(ft)");
}

std::string TrackPointsSummary(const std::vector<const data::TTrackPointRec*>& points)
{
    if (points.empty()) return {};
    // The starting values lie outside the expected range and double as marks: one still unchanged
    // at the end means that no point or leg supplied a value, and the text says so.
    double altMin = 999999, altMax = -9999, speedMin = 999999, speedMax = -9999, total = 0;
    const data::TTrackPointRec* previous = nullptr;
    for (const data::TTrackPointRec* p : points) {
        if (p->Altitude != core::NoAltitude) {
            altMin = std::min(altMin, double(p->Altitude));
            altMax = std::max(altMax, double(p->Altitude));
        }
        // Legs join neighbours in the given order and ignore sections, so a selection across a gap
        // counts the gap as distance.
        if (previous) {
            const double hours = (p->Date - previous->Date) * 24;
            const double metres = geodesy::DistanceInUnit("meters", previous->Lat, previous->Lon, p->Lat, p->Lon);
            total += metres;
            if (std::fabs(hours) > kShortestLegHours) {
                const double kph = metres * 0.001 / hours;
                speedMin = std::min(speedMin, kph);
                speedMax = std::max(speedMax, kph);
            }
        }
        previous = p;
    }
    const double start = core::UtcToLocalTime(points.front()->Date), end = core::UtcToLocalTime(points.back()->Date);
    const double hours = (end - start) * 24;
    // The average divides the whole distance by the time from first to last point, stops included;
    // with no time between them it is Unknown and reads "No Time".
    const double average = hours == 0 ? core::Unknown : total * 0.001 / hours;
    // Tested on the stored date, since the local conversion can move a 0 away from 0.
    const bool dated = points.front()->Date != 0;
    const std::string crlf = "\r\n";
    auto label = [](const char* text) { return core::ResourceString(text) + " : "; };

    std::string s = label("From") + (dated ? DateTimeText(start) : core::ResourceString("No Date")) + crlf;
    s += label("To") + (points.back()->Date != 0 ? DateTimeText(end) : core::ResourceString("No Date")) + crlf;
    s += crlf;
    if (dated) {
        // The fraction is carried down step by step: 2.25 hours leaves 0.25 x 60 = 15 minutes and
        // 0 seconds, written 2:15:00.
        const double minutes = (hours - std::trunc(hours)) * 60;
        const double seconds = (minutes - std::trunc(minutes)) * 60;
        s += label("Time taken") + std::to_string(long(std::trunc(hours))) + ":" +
             core::PadLeftZeros(std::to_string(int(std::trunc(minutes))), 2) + ":" +
             core::PadLeftZeros(std::to_string(int(std::trunc(seconds))), 2) + crlf;
    } else {
        s += label("Time taken") + core::ResourceString("No Time") + crlf;
    }
    // The total is in metres until one of the units below scales it; for an unknown unit it stays
    // in metres and the unit text is empty.
    double distance = total;
    std::string unit;
    if (core::IsUnit(core::TheSettings().DistanceUnit, "Kilometers"))
        distance *= 0.001, unit = "Km";
    else if (core::IsUnit(core::TheSettings().DistanceUnit, "Miles"))
        distance *= 0.0006213711922, unit = "Miles";
    else if (core::IsUnit(core::TheSettings().DistanceUnit, "Nautical Miles"))
        distance *= 0.0005399568035, unit = "nm";
    s += label("Total Distance") + Fixed(distance, 3) + " " + unit + crlf + crlf;
    auto speed = [&](const char* what, double kph, bool known) {
        s += label(what) +
             (known ? Fixed(SpeedInUnit(kph), 3) + " " + SpeedCaption() : core::ResourceString("No Time")) + crlf;
    };
    speed("Minimum Speed", speedMin, speedMin != 999999);
    speed("Maximum Speed", speedMax, speedMax != -9999);
    speed("Average Speed", average, average != core::Unknown);
    s += crlf;
    const bool metres = core::IsUnit(core::TheSettings().AltitudeUnit, "Meters");
    // Altitudes arrive in feet and are converted here only, so the marks compared by the callers
    // below are still unscaled.
    auto altitude = [&](const char* what, double feet, bool known) {
        s += label(what) +
             (known ? Fixed(metres ? feet * 0.3048 : feet, 0) + " " + (metres ? "Meters" : "ft")
                    : core::ResourceString("No Altitude")) +
             crlf;
    };
    altitude("Minimum Altitude", altMin, altMin != 999999);
    altitude("Maximum Altitude", altMax, altMax != -9999);
    return s;
}

}  // namespace windows
