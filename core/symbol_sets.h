// The symbol sets by their names in the settings (SymbolSetName): how many symbols each
// offers, how a symbol number maps to its place in the symbol list, and where its
// pictures come from. The layers above read these facts instead of comparing set names.
#pragma once

#include <string>
#include <vector>

namespace core {

enum class SymbolNumbering {
    Plain,         // the number is the place in the list
    Limited,       // as Plain; a number past the last entry shows the first
    GarminTable,   // Garmin symbol numbers; the list holds the offered records of the Garmin table
    Garmin3Table,  // places in the Garmin III table, sent as its codes
};

struct SymbolSet {
    const char* name;  // SymbolSetName
    int entries;       // entries of its symbol lists
    SymbolNumbering numbering;
    // Strips of 17 x 17 pictures in the program folder, left to right (empty: drawn pictures).
    std::vector<const char*> pictureFiles;
    bool picturesOnFuchsia;  // fuchsia is the strips' transparent colour, otherwise red
    // A Garmin model's own part of the Garmin table: its entry in the Garmin symbol sets
    // file; nullptr for any other set.
    const char* garminModelEntry;
};

// The row of a set name; a name not in the table is a plain set of 28 symbols.
const SymbolSet& FindSymbolSet(const std::string& name);
// The row of the configured set (SymbolSetName).
const SymbolSet& ConfiguredSymbolSet();

}  // namespace core
