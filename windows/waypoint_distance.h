// The distance table between two waypoints: great-circle and rhumb-line distance with the
// true and magnetic bearing of each, as the texts of the window's six result labels.
#pragma once

#include <string>
#include <vector>

namespace windows {

struct DistanceTexts {
    std::string GreatCircleDistance, GreatCircleTrue, GreatCircleMagnetic;
    std::string RhumbLineDistance, RhumbLineTrue, RhumbLineMagnetic;
};

// The numbers of the used waypoints in number order: row n (from 1) shows rows[n - 1].
std::vector<int> DistanceTableRows();

// Results for the rows chosen in the two lists (rows from 1; 0 = none). The same row gives
// "0" and "---"; a missing row leaves the texts empty. Distances are in the display unit
// ("Km", "Miles" or "nm"; an unknown unit gives kilometres without a unit text).
DistanceTexts WaypointDistanceTexts(int fromRow, int toRow, const std::vector<int>& rows);

}  // namespace windows
