// Runs an outside reference program (GDAL, shapelib, PROJ, Python tools) through the shell and
// gives what it printed, so tests can compare our files and numbers with an independent reader.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

// Standard output of the command; empty when it could not run.
std::string ToolOutput(const std::string& command);
// True when the program is on the PATH (tests of a missing reference tool are skipped).
bool HaveTool(const std::string& program);
// Runs a program (full path) with its arguments, no shell; it is ended after timeoutMs.
// Answers the exit status, or -1 when it had to be ended.
int RunProgram(std::vector<std::string> args, int timeoutMs);

}  // namespace testsupport
