// The outside tools the import tests compare with (GDAL's and libgeotiff's programs):
// running one, reading its output, and skipping when a machine lacks it.
#pragma once

#include "tests/support/tool_output.h"

#include <cstdlib>
#include <string>

namespace mapmakingtest {

inline bool HaveTool(const std::string& tool)
{
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

inline bool Run(const std::string& command) { return testsupport::Shell(command + " >/dev/null 2>&1"); }

// The tool's standard output.
inline std::string Capture(const std::string& command) { return testsupport::ToolOutput(command + " 2>/dev/null"); }

inline std::string Quoted(const std::string& path) { return "'" + path + "'"; }

}  // namespace mapmakingtest

#define REQUIRE_TOOLS(...)                                                   \
    for (const char* tool : {__VA_ARGS__})                                   \
        if (!mapmakingtest::HaveTool(tool)) GTEST_SKIP() << tool << " is not installed"
