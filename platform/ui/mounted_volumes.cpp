// Mounted volumes from Qt's storage information.
#include "platform/ui/mounted_volumes.h"

#include "platform/ui/qt_text.h"

#include <QStorageInfo>

namespace platform {

// Builds the list afresh on each call from the volumes Qt reports, dropping invalid and pseudo
// ones and classing the rest by file system type and mount point.
std::vector<MountedVolume> MountedVolumes()
{
    std::vector<MountedVolume> volumes;
    for (const QStorageInfo& info : QStorageInfo::mountedVolumes()) {
        const std::string type = info.fileSystemType().toStdString();
        if (!info.isValid() || IsPseudoFileSystem(type)) continue;
        const std::string root = PathFromQString(info.rootPath());
        MountedVolume v;
        v.root = root;
        v.label = FromQString(info.name());
        v.optical = IsOpticalFileSystem(type);
        v.remote = IsRemoteFileSystem(type);
        // rfind from position 0 matches only at the start: "/media/usb" counts as removable,
        // "/mnt/media/usb" and a bare "/media" do not.
        v.removable = root.rfind("/media/", 0) == 0 || root.rfind("/run/media/", 0) == 0;
        volumes.push_back(v);
    }
    return volumes;
}

}  // namespace platform
