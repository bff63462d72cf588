// The position columns that the object list windows share: the two cells of a position
// in degrees or in the alternate grid, their captions, and the list datum.
#pragma once

#include <string>

namespace windows {

struct ListOptions {
    int ListDatum = 0;
    std::string Mode = "DEG";  // "DEG" or "Alt" (the grid of PositionFormat)
    // The map feature and comment lists truncate eastings and northings (the others round)
    // and caption a Maidenhead locator "Maidenhead" / "....".
    bool MapObjectList = false;
};

// The two position cells of a position in the list datum.
void PositionCells(double lat, double lon, const ListOptions& options, std::string& first, std::string& second);
// Captions of the two position columns (cell 0 and 1).
std::string PositionCaption(const ListOptions& options, int cell);

}  // namespace windows
