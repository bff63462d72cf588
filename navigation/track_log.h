// The moving map's track log: the decision to log a fix (distance in the track log unit
// since the last logged point, or the first fix after a start), and the log file, a track
// point file of version 2.0 that grows by one line per logged point.
#pragma once

#include <string>

namespace navigation {

// 77777 in the accumulator: the next fix is logged whatever the distance.
inline constexpr double LogNextFix = 77777.0;

// The six header lines of a new log file (created at localNow, local time).
std::string TrackLogHeader(double localNow);

enum class TrackLogWrite { Appended, Created, Failed };

// Appends one line to the log file, creating it with the header only when it does not
// exist. An existing file is never truncated or recreated; a file that cannot be opened
// for appending gives Failed and is left as it was.
TrackLogWrite AppendTrackLogLine(const std::string& fileName, const std::string& line, double localNow);

}  // namespace navigation
