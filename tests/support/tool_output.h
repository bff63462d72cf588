// Runs an outside reference program (GDAL, shapelib, PROJ, ImageMagick, Python tools) through
// the shell and gives what it printed, so tests can compare our files and numbers with an
// independent reader. The shell and the tools run in the C locale, whatever the test's: a tool
// reads its keywords and writes its numbers as it does there (under Turkish case rules
// ImageMagick knows no "gradient:" or "TIFF:").
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// The text as one word of a shell command, between single quotes: a path under a TMPDIR that
// holds a blank stays one argument ("PNG24:" + ShellWord(path) too).
std::string ShellWord(const std::string& text);
// Standard output of the command; empty when it could not run.
std::string ToolOutput(const std::string& command);
// Runs the command; true when it exited with 0.
bool Shell(const std::string& command);
// Runs shell commands side by side (independent reference files made at once); true when
// every one exited with 0.
bool RunSideBySide(const std::vector<std::string>& commands);
// True when the program is on the PATH (tests of a missing reference tool are skipped).
bool HaveTool(const std::string& program);
// Runs a program (full path) with its arguments, no shell; it is ended after timeoutMs,
// or as soon as `enough` answers true (for a program that runs until it is ended).
// Answers the exit status, or -1 when it had to be ended.
int RunProgram(std::vector<std::string> args, int timeoutMs, const std::function<bool()>& enough = {});

}  // namespace testsupport
