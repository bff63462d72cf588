// Symbol numbers <-> positions in the symbol icon list (which depends on the symbol set),
// and the display defaults of a new waypoint.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace data {

// The part of a Garmin symbol table record these routines read: shown flag (1 = in the
// icon list) and symbol number. The symbol icon window owns the table and installs it.
struct TGarminSymbolShown {
    std::uint8_t Shown = 0;
    std::int16_t Symbol = 0;
    std::int16_t Icon = 0;  // its picture in the Garmin picture strips
};
void SetGarminSymbolTable(std::span<const TGarminSymbolShown> table);
// The pictures of the shown records in table order: the symbol list's pictures.
std::vector<int> ShownGarminIcons();

// By the configured set's numbering: a limited set turns numbers past its last entry
// into 0; the Garmin table gives the position among the shown records (the number itself
// when absent); any other set: the number itself.
int SymbolToIconIndex(int symbol);
// Garmin table: symbol number of the shown record at that list position (the position
// itself when there are fewer); otherwise the position itself.
int SymbolListIndexToCode(int index);
// Garmin table: position of the number among the shown records (the number when absent).
int SymbolCodeToListIndex(int symbol);

// Gives waypoint slot n the display defaults of a new waypoint, unmarked (name, position
// and on-map control are left alone).
void InitWaypointDisplay(int slot);

}  // namespace data
