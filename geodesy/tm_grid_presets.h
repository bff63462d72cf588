// The standard transverse Mercator grids offered by the grid lists of the Transverse
// Mercator set-up and the user grid windows.
#pragma once

#include <span>

namespace geodesy {

struct TmGridPreset {
    const char* item;                                                             // the list's text
    double originLat, centralMeridian, scaleFactor, falseEasting, falseNorthing;  // degrees, metres
    bool inUserGridList;                                                          // the user grid window lists it too
};

// In list order (after the "------------------------------" item).
std::span<const TmGridPreset> TmGridPresets();

}  // namespace geodesy
