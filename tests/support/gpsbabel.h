// Runs the gpsbabel converter as an independent reader and writer of foreign formats in
// tests; tests skip themselves where it is not installed.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// Every run of gpsbabel below is in UTC and the C locale: the formats it reads and writes in
// local time (unicsv) then carry UTC, as the program's files do, on a machine in any zone, and
// its dates and numbers come in ASCII digits whatever locale the test runs in.
bool GpsbabelAvailable();
// Runs gpsbabel with the arguments (shell-quoted by the caller where needed); the standard
// output, or an empty string when it failed.
std::string RunGpsbabel(const std::string& arguments);
// Runs gpsbabel with the arguments, no shell, as RunProgram runs a program: ended after
// timeoutMs or once `enough` answers true. The exit status, or -1 when it had to be ended.
int RunGpsbabelProgram(const std::vector<std::string>& arguments, int timeoutMs,
                       const std::function<bool()>& enough = {});

// The rows of gpsbabel's unicsv output, split at commas, with the header row first.
std::vector<std::vector<std::string>> UnicsvRows(const std::string& text);
// The column of a unicsv header row by name ("Latitude"); -1 when absent.
int UnicsvColumn(const std::vector<std::string>& header, const std::string& name);

}  // namespace testsupport
