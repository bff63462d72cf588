// The entries of every symbol list and symbol combo for the selected symbol set, and the
// choice of the Garmin symbols a receiver model or a user's set offers.
#pragma once

#include <string>
#include <vector>

namespace windows {

// The texts of the entries: numbers "0", "1" ... as many as the set has ("garmin16" 16,
// "magellan" 20 ...; an unknown set 28), or for "garmin" and "garmin3" the names of their
// tables ("garmin": the offered entries only, in table order).
std::vector<std::string> SymbolEntryTexts(const std::string& symbolSet);

// Applies the configured symbol set (SymbolSetName) to the Garmin table: every entry is
// offered, except for a receiver model's set ("garmin12map", "garmin3+", "garminemap",
// "garminetrex", "garminsp") or a user's set ("*" and its name in "GarminSymbolSets.dat"),
// which offer their own symbols only and become "garmin". A user's set that is not in
// the file offers none.
void ApplyGarminSymbolSet();

}  // namespace windows
