// Drive letters kept for mounted volumes in the settings file's drive table.
#include "platform/drive_letters.h"

#include "platform/profile_file.h"

#include <gtest/gtest.h>

namespace {

using platform::MountedVolume;

TEST(DriveLetters, NewVolumesTakeFreeLettersAndKeepThemUntilTheTableGoes)
{
    // The table already gives D to /media/usb, so the assignment has to keep that entry and hand
    // out letters around it.
    platform::ProfileDocument settings =
        platform::ProfileDocument::FromText("[Drive Letters]\r\nD=/media/usb\r\n");
    std::vector<MountedVolume> volumes;
    for (int i = 0; i < 25; ++i) volumes.push_back({"/mnt/v" + std::to_string(i), "", false, false, false});
    // Listed last, behind 25 volumes competing for 24 letters, the stick gets D through its table
    // entry and not through its place in the list.
    volumes.push_back({"/media/usb", "STICK", false, true, false});
    const std::vector<platform::DriveLetter> letters = platform::AssignDriveLetters(settings, volumes);
    // 'C' and 'E'..'Z' for 23 new volumes, the stick keeps 'D'; two are left without a letter.
    ASSERT_EQ(letters.size(), 24u);
    EXPECT_EQ(letters.front().letter, 'C');
    // The result runs in letter order, not in the order of the volumes: the stick went in last and
    // comes out second.
    EXPECT_EQ(letters[1].letter, 'D');
    EXPECT_EQ(letters[1].volume.label, "STICK");
    EXPECT_EQ(letters[1].Picture(), 1);
    EXPECT_EQ(letters.back().letter, 'Z');
    // The lookup goes through the settings, so the assignment must have written its new letters
    // there; a lower-case letter finds its entry too. With D taken, v0 gets C, v1 gets E and so on
    // up to v22 at Z.
    EXPECT_EQ(platform::DriveLetterRoot(settings, 'c'), "/mnt/v0");
    EXPECT_EQ(platform::DriveLetterRoot(settings, 'Z'), "/mnt/v22");
}

TEST(DriveLetters, FileSystemKinds)
{
    struct Case {
        const char* type;
        bool pseudo, optical, remote;
    } cases[] = {{"proc", true, false, false}, {"tmpfs", true, false, false}, {"ext4", false, false, false},
                 {"iso9660", false, true, false}, {"udf", false, true, false}, {"nfs4", false, false, true},
                 {"cifs", false, false, true}};
    for (const Case& c : cases) {
        // Each type goes through all three checks, so one claimed by two kinds fails; ext4 belongs
        // to none.
        EXPECT_EQ(platform::IsPseudoFileSystem(c.type), c.pseudo) << c.type;
        EXPECT_EQ(platform::IsOpticalFileSystem(c.type), c.optical) << c.type;
        EXPECT_EQ(platform::IsRemoteFileSystem(c.type), c.remote) << c.type;
    }
    const platform::DriveLetter cd{'E', {"/media/cd", "", true, true, false}};
    EXPECT_EQ(cd.Picture(), 2);  // optical before removable
}

}  // namespace
