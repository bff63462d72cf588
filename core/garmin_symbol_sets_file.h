// "GarminSymbolSets.dat": the user's Garmin symbol sets, each a name and the Garmin
// codes of its symbols. Read here for the configuration's set list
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
// The codes of the first set named exactly `name`, read as the configured user set is
// applied: its code lines run to the next unindented "NAME =" line or the end of the file
// (an indented name line or a separator does not end them); each line's fields are read
// up to the first that is missing or no number. None when the file or the set is missing.
std::vector<int> ConfiguredGarminSymbolSetCodes(const std::string& path, const std::string& name);

}  // namespace core
