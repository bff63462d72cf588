// "GarminSymbolSets.dat": the user's Garmin symbol sets, each a name and the Garmin
// codes of its symbols. The one reader of the file, for the configuration's set list
// and the symbol set window.
#pragma once

#include <string>
#include <vector>

namespace core {

struct GarminSymbolSet {
    std::string Name;
    std::vector<int> Codes;
};

// The file in the program folder (its name matched without regard to case); the plain
// name there when it does not exist yet.
std::string GarminSymbolSetsPath();
// The sets in file order; none when the file is missing.
std::vector<GarminSymbolSet> ReadGarminSymbolSets(const std::string& path);

}  // namespace core
