// Symbol number mappings for the selected symbol set and new-waypoint display defaults.
#include "data/symbols.h"
#include "core/unknown_values.h"

#include "core/globals.h"
#include "core/symbol_sets.h"
#include "core/units.h"
#include "data/object_tables.h"
#include "platform/state_reset.h"

namespace data {
namespace {

std::span<const TGarminSymbolShown> garminTable;
// The receiver's symbol table is published again by its owner's reset (gps/garmin_symbols).
const platform::StateReset symbolsReset{"data/symbols", [] { garminTable = {}; }};

constexpr int kGarminWaypointSymbol = 70;  // "Waypoint"

// Position of the number among the shown records, or -1.
int ShownPosition(int symbol)
{
    int position = 0;
    for (const auto& rec : garminTable) {
        if (rec.Shown != 1) continue;
        if (rec.Symbol == symbol) return position;
        ++position;
    }
    return -1;
}

// The configured set numbers its symbols by the Garmin table.
bool GarminNumbers() { return core::ConfiguredSymbolSet().numbering == core::SymbolNumbering::GarminTable; }

// Icons in the symbol icon list of the configured set: the shown Garmin records, else one
// per entry of the set.
int SymbolIconCount()
{
    if (!GarminNumbers()) return core::ConfiguredSymbolSet().entries;
    int shown = 0;
    for (const auto& rec : garminTable)
        if (rec.Shown == 1) ++shown;
    return shown;
}

}  // namespace

void SetGarminSymbolTable(std::span<const TGarminSymbolShown> table) { garminTable = table; }

std::vector<int> ShownGarminIcons()
{
    std::vector<int> icons;
    for (const auto& rec : garminTable)
        if (rec.Shown == 1) icons.push_back(rec.Icon);
    return icons;
}

int SymbolToIconIndex(int symbol)
{
    const core::SymbolSet& set = core::ConfiguredSymbolSet();
    if (set.numbering == core::SymbolNumbering::Limited) return symbol > set.entries - 1 ? 0 : symbol;
    return SymbolCodeToListIndex(symbol);
}

int SymbolListIndexToCode(int index)
{
    if (!GarminNumbers()) return index;
    int position = 0;
    for (const auto& rec : garminTable) {
        if (rec.Shown != 1) continue;
        if (position == index) return rec.Symbol;
        ++position;
    }
    return index;
}

int SymbolCodeToListIndex(int symbol)
{
    if (!GarminNumbers()) return symbol;
    const int position = ShownPosition(symbol);
    return position >= 0 ? position : symbol;
}

void InitWaypointDisplay(int slot)
{
    if (slot < 0 || slot > data::WaypointSlots) return;
    data::WayPoints& w = data::WaypointTable[slot];
    int s = core::TheSettings().DefaultWaypointSymbol;
    if (SymbolCodeToListIndex(s) > SymbolIconCount() - 1)
        s = GarminNumbers() ? kGarminWaypointSymbol : 0;
    w.State = 1;
    w.Symbol = static_cast<std::int16_t>(s);
    w.Altitude = core::NoAltitude;
    w.Date = core::LocalTimeNow();
    w.DisplayFormat = core::TheSettings().WaypointDisplayFormat;
    w.PointerDirection = core::TheSettings().WaypointPointerDirection;
    w.GarminDisplayFormat = core::TheSettings().GarminDisplayFormat;
    w.ForeColor = core::TheSettings().WaypointForeColor;
    w.BackColor = core::TheSettings().WaypointBackColor;
    w.ProximityDistance = 0;
    w.Description.clear();
    w.FontSize = core::TheSettings().DefaultWaypointFontSize;
    w.FontStyle = core::TheSettings().DefaultWaypointFontStyle;
    w.SymbolSize = core::TheSettings().DefaultWaypointSymbolSize;
    w.AttachmentFile.clear();
    w.ProximityFile.clear();
    w.ProximitySymbolFile.clear();
    w.ProximitySymbolPosition = 0;
    w.ProximityTime = 10.0f;
    w.ProximityMode = 2;
    w.Selected = 0;
}

}  // namespace data
