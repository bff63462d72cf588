// The gpsbabel test helper.
#include "tests/support/gpsbabel.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace testsupport {

bool GpsbabelAvailable() { return std::system("gpsbabel -V >/dev/null 2>&1") == 0; }

std::string RunGpsbabel(const std::string& arguments)
{
    // In UTC: the formats it reads and writes in local time (unicsv) then carry UTC, as the
    // program's files do, on a machine in any zone.
    const std::string command = "TZ=UTC gpsbabel " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {};
    std::string out;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    return pclose(pipe) == 0 ? out : std::string();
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
            if (c == '"') quoted = !quoted;
            else if (c == ',' && !quoted) row.push_back(field), field.clear();
            else field += c;
        }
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
