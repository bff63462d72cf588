// The keys of one section as a settings file spells them, read from the text alone: the
// names before "=" on the lines under the header "[section]" (matched exactly), in file
// order, so a test sees what was written without the reader under test.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

inline std::vector<std::string> IniKeys(const std::string& text, const std::string& section)
{
    std::vector<std::string> keys;
    std::istringstream in(text);
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line.front() == '[') {
            inside = line == "[" + section + "]";
            continue;
        }
        const auto eq = line.find('=');
        if (inside && eq != std::string::npos) keys.push_back(line.substr(0, eq));
    }
    return keys;
}

}  // namespace testsupport
