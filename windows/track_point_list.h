// The track point list's work without its window: the rows of one track (on-map test,
// section, position in the list datum, shown time, the leg from the previous point of the
// section), the texts of their cells and the summary of selected points.
#pragma once

#include "core/unknown_values.h"
#include "data/held_point.h"
#include "windows/list_positions.h"

#include <string>
#include <vector>

namespace windows {

struct TrackListRow {
    // Released once deleted here.
    data::HeldTrackPoint Point;
    int Number = 0;
    bool OnMap = false;
    int Section = 0;
    double Lat = 0.0, Lon = 0.0;        // in the list datum
    float Altitude = core::NoAltitude;  // feet
    double ShownTime = 0.0;             // local day number; 0 = no date
    bool HasLeg = false;                // a previous point in the section
    double LegMetres = 0.0, LegHours = 0.0, Heading = 0.0;
};

std::vector<TrackListRow> FillTrackListRows(int track, const ListOptions& options);

// Cell texts, by the unit settings.
std::string AltitudeText(float feet);
std::string LegDistanceText(const TrackListRow& row);
std::string LegSpeedText(const TrackListRow& row);
std::string LegHeadingText(const TrackListRow& row);
// Captions of the columns that follow the units: distance, speed, altitude.
std::string DistanceCaption();
std::string SpeedCaption();
std::string AltitudeCaption();

// The summary message of the points in the order given.
std::string TrackPointsSummary(const std::vector<const data::TTrackPointRec*>& points);

}  // namespace windows
