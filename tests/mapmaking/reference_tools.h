// The outside tools the import tests compare with (GDAL's and libgeotiff's programs):
// running one, reading its output, and skipping when a machine lacks it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace mapmakingtest {

inline bool HaveTool(const std::string& tool)
{
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

inline bool Run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// The tool's standard output.
inline std::string Capture(const std::string& command)
{
    std::string out;
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
    return out;
}

inline std::string Quoted(const std::string& path) { return "'" + path + "'"; }

}  // namespace mapmakingtest

#define REQUIRE_TOOLS(...)                                                   \
    for (const char* tool : {__VA_ARGS__})                                   \
        if (!mapmakingtest::HaveTool(tool)) GTEST_SKIP() << tool << " is not installed"
