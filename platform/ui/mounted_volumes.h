// The machine's mounted storage volumes (pseudo file systems left out), for the drive table.
#pragma once

#include "platform/drive_letters.h"

namespace platform {

std::vector<MountedVolume> MountedVolumes();

}  // namespace platform
