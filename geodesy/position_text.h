// Position text: latitude/longitude in the user's format ("d", "dm", "dms") with the grid
// reference of the chosen grid, the compact and signed forms of the lists, and the
// degree/minute/hemisphere edit groups read back into degrees. Fixed field widths; the
// degree sign is byte 176 and the minute sign byte 180 (Windows-1252).
#pragma once

#include "core/keyword_translation.h"

#include <string>

namespace geodesy {

// Full position text: lat/lon by LatLonFormat, then the PositionFormat grid reference
// (a TAB before it when tabBeforeGrid). toDisplayDatum converts from SourceDatumIndex to
// DisplayDatumIndex (when that is not 0) first. "Error" for the no-value position -777.
std::string FormatPosition(bool tabBeforeGrid, bool toDisplayDatum, double lat, double lon);
// One coordinate with its hemisphere letter (none for 0); "Error #1" for -777.
std::string FormatLatitudeText(double lat);
std::string FormatLongitudeText(double lon);
// The grid reference alone with its label, on DisplayDatumIndex (or SourceDatumIndex when
// 0); the caller converts the position first. "Error #1" for -777 or a failure.
std::string FormatGridPositionText(double lat, double lon);
// Compact form, trailing zeros removed; kind "lat" or "lon" (0 counts as N or E).
std::string FormatLatLonValue(const std::string& kind, double value);
// Signed, no letter: "-0 30.000", "51 30.0000", "51 30 00.0".
std::string FormatDegMin3(double value);
std::string FormatDegMin4(double value);
std::string FormatDegMinSec(double value);
// The halves of a degrees-and-minutes edit pair (no carry, no zero filling).
std::string FormatWholeDegrees(double value);
std::string FormatMinutesOnly(double value);

// Texts of a position edit group: degrees box, minutes box with its label, hemisphere.
struct TLatLonEdits {
    std::string Degrees;
    std::string Minutes;
    std::string MinutesLabel;
    std::string Hemisphere;
};
// Fills the group for kind "lat" or "lon" by LatLonFormat, the hemisphere as the language's
// letter (the boxes' items); core::ParamUnset (no value) sets only the minutes label. A blank
// label stays blank.
void ShowLatLonInEdits(const std::string& kind, TLatLonEdits& edits, double value);
// |degrees| + |minutes| / 60, negative for the south of a latitude or the west of a
// longitude: the hemisphere text read against that axis's letters (the language's or the
// fixed ones, any case; core::HemisphereKeyword). 0 when either number text is blank.
// Throws core::ConversionError for a text that is not a number.
double DegMinTextToDegrees(core::Axis axis, const std::string& degreesText, const std::string& minutesText,
                           const std::string& hemisphereText);
// Plain decimal minutes of what a user typed: "30 30" (minutes and seconds, neither signed)
// -> "30.5"; ".5" or ",5" (a fraction of a degree, either decimal sign) -> "30"; any other
// text, and one that holds no digit or whose parts are no unsigned numbers, comes back
// trimmed, for the reader of the minutes to refuse.
std::string NormalizeMinutesText(const std::string& text);
// A position edit group as the user typed it or ShowLatLonInEdits filled it under any
// lat/lon format: DegMinTextToDegrees of the minutes box read through NormalizeMinutesText.
double DegMinEditsToDegrees(core::Axis axis, const std::string& degreesText, const std::string& minutesText,
                            const std::string& hemisphereText);

}  // namespace geodesy
