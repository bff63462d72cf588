// The gpsbabel test helper.
#include "tests/support/gpsbabel.h"

#include "tests/support/tool_output.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace testsupport {

namespace {
// Runs the converter in two ways, both under these settings: RunGpsbabel goes through a shell and
// collects the output, while RunGpsbabelProgram passes its arguments untouched and returns a
// status. UnicsvRows then splits unicsv text into fields, and UnicsvColumn finds a field's index
// from the first of those rows.
const std::vector<std::string> kEnvironment = {"TZ=UTC", "LC_ALL=C"};
}  // namespace

bool GpsbabelAvailable() { return std::system("gpsbabel -V >/dev/null 2>&1") == 0; }

std::string RunGpsbabel(const std::string& arguments)
{
    std::string command;
    // Assignments in front of a shell command hold for that command alone: "TZ=UTC LC_ALL=C
    // gpsbabel ...".
    for (const std::string& setting : kEnvironment) command += setting + " ";
    command += "gpsbabel " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {};
    std::string out;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    // Output of a run that ended with an error is dropped, so a partial conversion is not taken
    // for a result.
    return pclose(pipe) == 0 ? out : std::string();
}

int RunGpsbabelProgram(const std::vector<std::string>& arguments, int timeoutMs, const std::function<bool()>& enough)
{
    // With no shell to read the assignments, env applies them and then looks up gpsbabel on the
    // PATH.
    std::vector<std::string> command = {"/usr/bin/env"};
    command.insert(command.end(), kEnvironment.begin(), kEnvironment.end());
    command.push_back("gpsbabel");
    command.insert(command.end(), arguments.begin(), arguments.end());
    return RunProgram(std::move(command), timeoutMs, enough);
}

std::vector<std::vector<std::string>> UnicsvRows(const std::string& text)
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        std::vector<std::string> row;
        std::string field;
        bool quoted = false;
        for (char c : line) {
            // Quotes only switch the meaning of commas and are not kept: "a,b",c gives the fields
            // a,b and c.
            if (c == '"') quoted = !quoted;
            else if (c == ',' && !quoted) row.push_back(field), field.clear();
            else field += c;
        }
        // The last field has no comma after it to store it; a line ending in a comma gets an empty
        // last field.
        row.push_back(field);
        rows.push_back(row);
    }
    return rows;
}

int UnicsvColumn(const std::vector<std::string>& header, const std::string& name)
{
    for (std::size_t i = 0; i < header.size(); ++i)
        if (header[i] == name) return int(i);
    return -1;
}

}  // namespace testsupport
