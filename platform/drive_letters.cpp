// Keeping a drive letter for each mounted volume.
#include "platform/drive_letters.h"
#include "platform/ascii.h"

#include "platform/profile_file.h"

#include <algorithm>

namespace platform {

namespace {
constexpr const char* kSection = "Drive Letters";
}

// The order of the tests matters: a volume that is both optical and removable gets the optical
// picture.
int DriveLetter::Picture() const
{
    if (volume.optical) return 2;
    if (volume.remote) return 3;
    if (volume.removable) return 1;
    return 0;
}

std::vector<DriveLetter> AssignDriveLetters(ProfileDocument& settings, const std::vector<MountedVolume>& volumes)
{
    std::vector<DriveLetter> result;
    // Holds every letter from 'C' to 'Z' with a recorded root, including roots not among the
    // volumes given, so a volume that is away keeps its letter for its return.
    std::string taken;
    for (char c = 'C'; c <= 'Z'; ++c)
        if (!settings.ReadString(kSection, std::string(1, c), "").empty()) taken += c;
    // Compares the root exactly and gives the lowest letter recorded for it, or 0 when there is
    // none.
    auto recorded = [&](const std::string& root) -> char {
        for (char c : taken)
            if (settings.ReadString(kSection, std::string(1, c), "") == root) return c;
        return 0;
    };
    for (const MountedVolume& volume : volumes) {
        char letter = recorded(volume.root);
        if (!letter) {
            for (char c = 'C'; c <= 'Z' && !letter; ++c)
                if (taken.find(c) == std::string::npos) letter = c;
            // Goes on instead of stopping, because a later volume may already have a recorded
            // letter.
            if (!letter) continue;
            taken += letter;
            settings.WriteString(kSection, std::string(1, letter), volume.root);
        }
        result.push_back({letter, volume});
    }
    // The order of the volumes decides who gets which new letter, but the result is sorted by
    // letter: a new volume given 'D' comes after a later one recorded as 'C'.
    std::sort(result.begin(), result.end(), [](const DriveLetter& a, const DriveLetter& b) { return a.letter < b.letter; });
    return result;
}

std::string DriveLetterRoot(const ProfileDocument& settings, char letter)
{
    // The keys are written in upper case, so 'd' finds the entry of "D".
    return settings.ReadString(kSection, std::string(1, AsciiUpper(letter)), "");
}

bool IsPseudoFileSystem(const std::string& type)
{
    // Types are compared whole and case-sensitively, so "fuse.overlay" would not match "overlay".
    static const char* const pseudo[] = {"proc", "sysfs", "tmpfs", "devtmpfs", "devpts", "cgroup", "cgroup2",
                                         "securityfs", "debugfs", "tracefs", "pstore", "bpf", "mqueue",
                                         "hugetlbfs", "configfs", "fusectl", "autofs", "binfmt_misc", "overlay",
                                         "squashfs", "nsfs", "efivarfs", "ramfs", "rpc_pipefs", "selinuxfs"};
    return std::find_if(std::begin(pseudo), std::end(pseudo), [&](const char* p) { return type == p; }) !=
           std::end(pseudo);
}

bool IsOpticalFileSystem(const std::string& type) { return type == "iso9660" || type == "udf"; }

bool IsRemoteFileSystem(const std::string& type)
{
    return type == "nfs" || type == "nfs4" || type == "cifs" || type == "smbfs" || type == "sshfs" ||
           type == "fuse.sshfs" || type == "9p";
}

}  // namespace platform
