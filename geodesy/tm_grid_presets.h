// The standard transverse Mercator grids offered by the grid lists of the Transverse
// Mercator set-up and the user grid windows, and the item test that picks one.
#pragma once

#include <span>
#include <string>

namespace geodesy {

struct TmGridPreset {
    const char* item;                                                             // the list's text
    double originLat, centralMeridian, scaleFactor, falseEasting, falseNorthing;  // degrees, metres
    bool inUserGridList;                                                          // the user grid window lists it too
};

// In list order (after the "------------------------------" item).
std::span<const TmGridPreset> TmGridPresets();
// The preset an item text selects, tested upper-cased by its beginning ("BEL", "GER" with
// the zone digit, "ISR" with or without "NEW"); nullptr for none.
const TmGridPreset* FindTmGridPreset(const std::string& itemText);

}  // namespace geodesy
