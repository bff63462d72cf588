// The entries of every symbol list and symbol combo for the selected symbol set: their
// count and texts. The Garmin sets name their entries; the name tables come from the
// receiver side, which installs them here.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace windows {

// Number of entries by symbol set ("garmin16" 16, "magellan" 20 ...; an unknown set 28).
// "garmin" counts the entries the installed name source offers.
int SymbolEntryCount(const std::string& symbolSet);
// The texts of the entries: numbers "0", "1" ..., or the names of a Garmin set.
std::vector<std::string> SymbolEntryTexts(const std::string& symbolSet);

// Names of the offered entries of "garmin" and "garmin3", in list order. Without a source
// "garmin" offers its 119 entries and "garmin3" its 47, both by number.
using SymbolNameSource = std::function<std::vector<std::string>(const std::string& symbolSet)>;
void InstallSymbolNameSource(SymbolNameSource source);

}  // namespace windows
