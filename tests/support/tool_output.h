// Runs an outside reference program (GDAL, shapelib, PROJ, Python tools) through the shell and
// gives what it printed, so tests can compare our files and numbers with an independent reader.
#pragma once

#include <string>

namespace testsupport {

// Standard output of the command; empty when it could not run.
std::string ToolOutput(const std::string& command);
// True when the program is on the PATH (tests of a missing reference tool are skipped).
bool HaveTool(const std::string& program);

}  // namespace testsupport
