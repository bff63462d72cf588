// Symbols that client programs place on the map by name: the list, the lookups by name
// (letter case ignored) and the switches the painter honours. Positions are WGS 84; the
// map pixel at 100 % is worked out once per map by the painter.
#pragma once

#include "core/unknown_values.h"

#include <string>
#include <vector>

namespace navigation {

struct TAvlRecord {
    double Lat = core::NoPosition, Lon = core::NoPosition;  // WGS 84
    int PixelX = core::NoPixel, PixelY = core::NoPixel;
    std::string Name;
    std::string LabelText;
    std::string SymbolName;  // bitmap in the program's "symbols" folder; empty: numbered disc
};

struct TAvlState {
    std::vector<TAvlRecord> AvlObjectList = std::vector<TAvlRecord>(1);  // entry 0 stays empty
    bool AvlActive = false;
    bool AvlShow = false;
    bool AvlLabels = true;
};
TAvlState& AvlStateOf();
void ResetAvlState();

// Each answers the symbol's number (from 1), or -1 (blank name, or no symbol of that name).
int NewAvlObject(const std::string& name, const std::string& labelText);
int FindAvlObject(const std::string& name);
int AddAvlObject(const std::string& name, const std::string& labelText);
int MoveAvlObject(const std::string& name, double lat, double lon);
int SetAvlObjectSymbol(const std::string& name, const std::string& symbolName);
void ClearAvlObjects();
// The map pixels are worked out again at the next paint (a map was opened or recalibrated).
void InvalidateAvlObjectPositions();

// A bitmap name that stays inside its folder: no separator, no "..", no control character,
// not empty.
bool IsBareFileName(const std::string& name);

}  // namespace navigation
