// Track exchange with the Lowrance GPS Data Manager through the clipboard: the plot trail
// as CF_TEXT bytes (Windows-1252, CR LF lines, byte 176 as the degree sign, a NUL at the
// end), positions in the receiver's datum. The window side moves the bytes.
#pragma once

#include "data/position_check.h"
#include "data/track_load.h"

#include <string>
#include <string_view>
#include <vector>

namespace data {

inline constexpr int GdmMaxPoints = 1384;  // what GDM takes in one paste

// "N 51°30.500'" and the like: degrees, degrees and minutes, or degrees minutes and seconds.
double ParseGdmCoordinate(const std::string& text);

// The points of the plot trail in the text; false when no line holds "Plot Trail". Lines
// whose position is off the earth are skipped and counted in offEarth.
bool ParseGdmText(std::string_view text, std::vector<ParsedTrackPoint>& points, OffEarthLines& offEarth);

// "Plot Trail #" and one numbered line per position (receiver datum), NUL-terminated.
std::string FormatGdmText(const std::vector<ParsedTrackPoint>& points);

// The commands. Reading takes the clipboard's bytes and replaces track 1 (after asking
// when it holds points); false when nothing was loaded. Writing gives the bytes to put on
// the clipboard for track 1's first 1384 points (warning first when there are more), or
// nothing when no map is loaded (the user is told; the clipboard is to be left alone).
bool ReadGdmTrackFromClipboard(std::string_view clipboard);
std::string CopyTrackToGdmClipboard();

}  // namespace data
