// The defaults for new grids, section "Map Grid Defaults" of the settings file: read when a
// map without a grid of its own opens the grid settings, written by their "Default" button.
#pragma once

#include "core/globals.h"

namespace mapview {

// The lat/lon grid's fields from the defaults; the intervals are parsed from their texts.
void LoadLatLonGridDefaults(core::TLatLonGridSettings& grid);
void LoadOtherGridDefaults(core::TOtherGridSettings& grid);
// Every key from the current set-ups and the clip flag.
void WriteGridDefaults(const core::TLatLonGridSettings& latLon, const core::TOtherGridSettings& other,
                       bool clipToNeatLine);

}  // namespace mapview
