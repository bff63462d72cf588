// Runs the gpsbabel converter as an independent reader and writer of foreign formats in
// tests; tests skip themselves where it is not installed.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

bool GpsbabelAvailable();
// Runs gpsbabel in UTC with the arguments (shell-quoted by the caller where needed); the
// standard output, or an empty string when it failed.
std::string RunGpsbabel(const std::string& arguments);

// The rows of gpsbabel's unicsv output, split at commas, with the header row first.
std::vector<std::vector<std::string>> UnicsvRows(const std::string& text);
// The column of a unicsv header row by name ("Latitude"); -1 when absent.
int UnicsvColumn(const std::vector<std::string>& header, const std::string& name);

}  // namespace testsupport
