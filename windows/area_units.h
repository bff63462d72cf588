// The units of the area calculation window: factor from square metres and decimals shown.
#pragma once

#include <string>

namespace windows {

struct AreaUnit {
    const char* Name;
    double Factor;
    int Decimals;
};
inline constexpr AreaUnit AreaUnits[] = {
    {"Square Meters", 1, 0},         {"Square Km", 0.000001, 1},       {"Hectares", 0.0001, 1},
    {"Square Feet", 10.76391042, 0}, {"Square Yards", 1.195990046, 0}, {"Square Miles", 0.0000003861021585, 1},
    {"Acres", 0.000247104393, 1},
};

// The unit of that name or of the language's text for it, nullptr when none has it.
const AreaUnit* FindAreaUnit(const std::string& name);
// The area in the unit as the window shows it.
std::string AreaText(double squareMetres, const AreaUnit& unit);

}  // namespace windows
