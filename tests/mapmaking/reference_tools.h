// The outside tools the import tests compare with (GDAL's and libgeotiff's programs):
// running one, reading its output, and skipping when a machine lacks it.
#pragma once

#include "tests/support/tool_output.h"

#include <string>

namespace mapmakingtest {

using testsupport::HaveTool;

inline bool Run(const std::string& command) { return testsupport::Shell(command + " >/dev/null 2>&1"); }

// The tool's standard output.
inline std::string Capture(const std::string& command) { return testsupport::ToolOutput(command + " 2>/dev/null"); }

// A path as one word of a command, whatever it holds.
inline std::string Quoted(const std::string& path) { return testsupport::ShellWord(path); }

}  // namespace mapmakingtest

#define REQUIRE_TOOLS(...)                                                   \
    for (const char* tool : {__VA_ARGS__})                                   \
        if (!mapmakingtest::HaveTool(tool)) GTEST_SKIP() << tool << " is not installed"
