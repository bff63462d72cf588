// Symbol number mappings for the selected symbol set and new-waypoint display defaults.
#include "data/symbols.h"
#include "core/unknown_values.h"

#include "core/globals.h"
#include "data/object_tables.h"
#include "platform/clock.h"

namespace data {
namespace {

std::span<const TGarminSymbolShown> garminTable;
int iconCount = -1;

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

}  // namespace

int SymbolSetEntryCount(const std::string& symbolSet)
{
    struct Count {
        const char* set;
        int entries;
    };
    static constexpr Count counts[] = {
        {"garmin", 119},    {"garmin3", 47}, {"garmin16", 16},   {"garmin3+", 71}, {"magellan", 20},
        {"magellan42", 42}, {"nav6000", 19}, {"meridianxl", 10}, {"trailxl", 19},  {"lei15", 22},
        {"lei28", 28},      {"lei42", 42},   {"mlr10", 10},      {"mlr20", 20},
    };
    for (const Count& c : counts)
        if (symbolSet == c.set) return c.entries;
    return 28;
}

void SetGarminSymbolTable(std::span<const TGarminSymbolShown> table) { garminTable = table; }
void SetSymbolIconCount(int count) { iconCount = count; }

int SymbolToIconIndex(int symbol)
{
    if (core::TheSettings().SymbolSetName == "garmin16") return symbol > 15 ? 0 : symbol;
    return SymbolCodeToListIndex(symbol);
}

int SymbolListIndexToCode(int index)
{
    if (core::TheSettings().SymbolSetName != "garmin") return index;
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
    if (core::TheSettings().SymbolSetName != "garmin") return symbol;
    const int position = ShownPosition(symbol);
    return position >= 0 ? position : symbol;
}

void InitWaypointDisplay(int slot)
{
    if (slot < 0 || slot > data::WaypointSlots) return;
    data::WayPoints& w = data::WaypointTable[slot];
    int s = core::TheSettings().DefaultWaypointSymbol;
    if (iconCount >= 0 && SymbolCodeToListIndex(s) > iconCount - 1)
        s = core::TheSettings().SymbolSetName == "garmin" ? kGarminWaypointSymbol : 0;
    w.State = 1;
    w.Symbol = static_cast<std::int16_t>(s);
    w.Altitude = core::NoAltitude;
    w.Date = platform::GetClock().Now();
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
}

}  // namespace data
