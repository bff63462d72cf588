// Drive letters for mounted volumes. The settings name drives by letter ("Check Drives",
// stored map paths); here each mounted volume gets a letter that it keeps from run to
// run, recorded in the settings file's [Drive Letters] section as "D=/media/cdrom".
#pragma once

#include <string>
#include <vector>

namespace platform {

class ProfileDocument;

struct MountedVolume {
    std::string root;   // mount point
    std::string label;  // volume name, may be empty
    bool optical = false, removable = false, remote = false;
};

struct DriveLetter {
    char letter = 0;
    MountedVolume volume;
    // The picture of the drive list: 1 removable, 2 optical (CD), 3 remote, 0 other.
    int Picture() const;
};

// Letters of the volumes in the order of the volumes: a volume already in the section keeps
// its letter; a new one takes the first free letter from 'C' and is added to the section.
// Volumes beyond 'Z' get none and are left out.
std::vector<DriveLetter> AssignDriveLetters(ProfileDocument& settings, const std::vector<MountedVolume>& volumes);
// The mount point recorded for a letter; empty when none.
std::string DriveLetterRoot(const ProfileDocument& settings, char letter);

// True for file systems that are no storage volume (proc, sysfs, tmpfs, overlay ...).
bool IsPseudoFileSystem(const std::string& type);
bool IsOpticalFileSystem(const std::string& type);
bool IsRemoteFileSystem(const std::string& type);

}  // namespace platform
