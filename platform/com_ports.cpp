// Port-number mapping: configured table first, then the devices the kernel lists.
#include "platform/com_ports.h"
#include "platform/ascii.h"
#include "platform/state_reset.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <mutex>

#include <sys/stat.h>

namespace platform {

namespace {

std::mutex tableLock;
// Ports 1 to 9 index the table directly, so entry 0 stays unused. An empty entry means that the
// port is not configured. Each access holds tableLock.
std::array<std::string, 10> configured;  // index = port number
const StateReset comPortsReset{"platform/com_ports", [] {
    std::lock_guard<std::mutex> guard(tableLock);
    configured = {};
}};

std::string ExpandDevice(const std::string& device)
{
    // Empty text stays empty instead of becoming "/dev/", which is how SetComPortDevice clears an
    // entry.
    if (device.empty() || device[0] == '/') return device;
    return "/dev/" + device;
}

// "ttyUSB10" -> ("ttyUSB", 10) so that ttyUSB2 sorts before ttyUSB10.
bool NumberedName(const std::string& name, const std::string& prefix, long& number)
{
    // The prefix alone is refused, as it has no number. The digit test below also keeps apart
    // names that merely begin alike: "ttySAC0" does not count as a "ttyS" node.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i)
        if (!IsAsciiDigit(name[i])) return false;
    number = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
    return true;
}

// A built-in UART node has a port behind it when the kernel reports a known port type.
bool UartPresent(const std::string& name)
{
    std::ifstream type("/sys/class/tty/" + name + "/type");
    int code = 0;
    // A type file that is missing or unreadable fails the extraction, and the node counts as
    // absent.
    return type >> code && code != 0;
}

}  // namespace

std::string ComPortKey(int port) { return "COM" + std::to_string(port); }

void SetComPortDevice(int port, const std::string& device)
{
    if (port < 1 || port > 9) return;
    std::lock_guard<std::mutex> guard(tableLock);
    configured[port] = ExpandDevice(device);
}

void ClearComPortDevices()
{
    std::lock_guard<std::mutex> guard(tableLock);
    for (auto& entry : configured) entry.clear();
}

bool NamesSerialDevice(const std::string& path)
{
    struct stat st {};
    // stat follows links, so a symbolic link to a serial device is accepted as well.
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

std::vector<std::string> ListSerialDevices()
{
    // Every port open asks: one pass over /dev sorts the nodes into their kinds.
    static constexpr std::array<const char*, 3> kPrefixes = {"ttyS", "ttyUSB", "ttyACM"};
    // One list for each prefix keeps the kinds in the order of kPrefixes, whatever order readdir
    // returns the names in.
    std::array<std::vector<std::pair<long, std::string>>, kPrefixes.size()> found;
    // When /dev cannot be opened the lists stay empty, and the caller gets an empty result rather
    // than an error.
    if (DIR* dir = opendir("/dev")) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            for (std::size_t kind = 0; kind < kPrefixes.size(); ++kind) {
                long number = 0;
                if (!NumberedName(name, kPrefixes[kind], number)) continue;
                if (kind == 0 && !UartPresent(name)) continue;
                found[kind].emplace_back(number, name);
            }
        }
        closedir(dir);
    }
    std::vector<std::string> result;
    for (auto& kind : found) {
        // Pairs compare by number first, which puts ttyUSB2 before ttyUSB10.
        std::sort(kind.begin(), kind.end());
        for (const auto& f : kind) result.push_back("/dev/" + f.second);
    }
    return result;
}

std::string ComPortDevicePath(int port)
{
    if (port < 1 || port > 9) return {};
    {
        // The lock covers only the table lookup, with the entry copied out under it; the scan of
        // /dev below runs without it.
        std::lock_guard<std::mutex> guard(tableLock);
        if (!configured[port].empty()) return configured[port];
    }
    const std::vector<std::string> present = ListSerialDevices();
    // With ttyS0, ttyUSB0 and ttyUSB2 present, port 3 is /dev/ttyUSB2 and port 4 falls through to
    // /dev/ttyS3. The position counts, not the device's own number, so a port that is not
    // configured can change its device when an adapter is plugged in or removed.
    if (static_cast<std::size_t>(port) <= present.size()) return present[port - 1];
    return "/dev/ttyS" + std::to_string(port - 1);
}

std::string ResolveComPortText(const std::string& text)
{
    std::string t = text;
    while (!t.empty() && t.front() == ' ') t.erase(t.begin());
    while (!t.empty() && t.back() == ' ') t.pop_back();
    if (t.empty()) return {};
    // A full path is returned without a look at the disk; NamesSerialDevice can tell whether a
    // device is there.
    if (t[0] == '/') return t;
    std::string digits = t;
    const bool comName = t.size() > 3 && (t[0] == 'C' || t[0] == 'c') && (t[1] == 'O' || t[1] == 'o') &&
                         (t[2] == 'M' || t[2] == 'm');
    if (comName) digits = t.substr(3);
    // Exactly one digit is accepted, so "COM10" and "03" are not read as port numbers.
    if (digits.size() == 1 && digits[0] >= '1' && digits[0] <= '9') return ComPortDevicePath(digits[0] - '0');
    if (comName) return {};  // "COM" with a number outside 1..9
    // A slash or a dot is not among the accepted characters, so the name stays directly under
    // /dev. Text of digits alone, such as "12", is a port number out of range and gives an empty
    // result, not "/dev/12".
    if (std::all_of(t.begin(), t.end(), [](char c) { return IsAsciiLetterOrDigit(c) || c == '_' || c == '-'; }) &&
        !std::all_of(t.begin(), t.end(), IsAsciiDigit))
        return ExpandDevice(t);
    return {};
}

}  // namespace platform
