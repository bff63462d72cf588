// The units of the area calculation window.
#include "windows/area_units.h"

#include "core/string_helpers.h"
#include "core/units.h"

namespace windows {

// Finds a unit by name, the first match in table order winning, and writes an area with that
// unit's factor and decimals.
const AreaUnit* FindAreaUnit(const std::string& name)
{
    for (const AreaUnit& unit : AreaUnits)
        if (core::IsUnit(name, unit.Name)) return &unit;
    return nullptr;
}

std::string AreaText(double squareMetres, const AreaUnit& unit)
{
    // 25000 square metres in hectares give 2.5.
    return core::TrimBlanks(core::FormatFixed(squareMetres * unit.Factor, 20, unit.Decimals));
}

}  // namespace windows
