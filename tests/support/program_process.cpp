// What /proc tells of a running program.
#include "tests/support/program_process.h"

#include <sys/syscall.h>

#include <csignal>

#include <fstream>
#include <sstream>
#include <string>

namespace testsupport {

// Judges a process from outside by the text files under /proc. One that has gone leaves nothing to
// open, so the checks answer false. StartedUp needs both of the others to hold.
bool CatchesSignal(long long pid, int signal)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    // Signal n is bit n - 1 of the hexadecimal mask: for SIGTERM, 15, it is shifted down 14
    // places.
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("SigCgt:")) return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
    return false;
}

bool WaitsForEvents(long long pid)
{
    // The main thread's task carries the process id.
    const std::string task = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid);
    std::ifstream stat(task + "/stat");
    std::string all;
    std::getline(stat, all);
    // The name may itself hold a ')', so the last one ends it: in "7 (a) b) S" the state stands
    // two places after.
    const std::size_t name = all.rfind(')');
    if (name == std::string::npos || name + 2 >= all.size() || all[name + 2] != 'S') return false;
    std::ifstream syscall(task + "/syscall");
    long number = -1;
    // A task on the processor shows "running" here, not a number, and the read fails.
    if (!(syscall >> number)) return false;
    return number == SYS_poll || number == SYS_ppoll;
}

bool StartedUp(long long pid)
{
    return CatchesSignal(pid, SIGTERM) && WaitsForEvents(pid);
}

}  // namespace testsupport
