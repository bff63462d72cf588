// Logs written a line at a time (a vehicle's daily log, the received-waypoint record): one
// that keeps failing is said once, not at every line, and said again once a write to it
// got through in between.
#pragma once

#include <string>

namespace core {

// A write to the log failed: true when the failure is to be said (the first since the
// start or since a write to it last got through).
bool FirstFailureOfLog(const std::string& path);
// A write to the log got through: its next failure is said.
void LogWritten(const std::string& path);

}  // namespace core
