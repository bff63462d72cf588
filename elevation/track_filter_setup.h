// The track filter set-up file (".flt"): a header line and the seven texts of the track
// filter window, one per line, kept exactly as typed but for the units, which are kept by
// their built-in names so that a file written under one language reads right under
// another; and the filter run on those texts.
#pragma once

#include <string>

namespace elevation {

inline constexpr const char* kTrackFilterHeader = "Trovimapper Track Filter Setup File Version 1.0";

struct TrackFilterSetup {
    std::string MaxDistance = "500", MaxUnit = "Meters";
    std::string MinDistance = "10", MinUnit = "Meters";
    std::string MaxDeviation = "15", DevUnit = "Meters";
    std::string MaxAngle = "10";
};

// Written through a temporary file; throws data::FileWriteError when it cannot be.
void WriteTrackFilterSetup(const std::string& path, const TrackFilterSetup& setup);
// The first line is not checked; lines missing at the end read as empty texts; a unit in
// the language (as files written before kept it) is read as its built-in name. False when
// the file cannot be opened.
bool ReadTrackFilterSetup(const std::string& path, TrackFilterSetup& setup);

// Converts the texts (numbers as TextToFloat reads them, distances by their units) and
// filters track `from` into track `to`; false, and nothing changed, when they are the same.
bool RunTrackFilter(int from, int to, const TrackFilterSetup& setup);

}  // namespace elevation
