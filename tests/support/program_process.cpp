// What /proc tells of a running program.
#include "tests/support/program_process.h"

#include <fstream>
#include <string>

namespace testsupport {

bool CatchesSignal(long long pid, int signal)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("SigCgt:")) return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
    return false;
}

}  // namespace testsupport
