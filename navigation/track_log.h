// The moving map's track log: the decision to log a fix (distance in the track log unit
// since the last logged point, or the first fix after a start), and the log files (the
// moving map's and the vehicles' daily ones), track point files of version 2.0 that grow
// by one line per logged point.
#pragma once

#include <string>

namespace navigation {

// 77777 in the accumulator: the next fix is logged whatever the distance.
inline constexpr double LogNextFix = 77777.0;

// The six header lines of a log file whose track is named trackName.
std::string TrackLogHeader(const std::string& trackName);
// The track name of the moving map's log file created at localNow (local time).
std::string TrackLogName(double localNow);

// Appends one point line to the log file. A log that holds no whole header (new, or cut
// short) gets the header of trackName before it; a failed append leaves the log as it was.
// False when it failed.
bool AppendTrackLogLine(const std::string& fileName, const std::string& trackName, const std::string& line);

}  // namespace navigation
