// Default map-window hooks: the image reader dispatch, the optical media from the mount
// table, drive letters from the settings file's drive table.
#include "data/map_open_hooks.h"

#include <fstream>

#include "core/globals.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "images/map_image_loader.h"
#include "platform/drive_letters.h"
#include "platform/profile_file.h"

namespace data {
namespace {
MapOpenHooks defaultHooks;
MapOpenHooks* installed = nullptr;
}  // namespace

MapOpenHooks& MapHooks() { return installed ? *installed : defaultHooks; }
void InstallMapOpenHooks(MapOpenHooks* hooks) { installed = hooks; }

std::string MapOpenHooks::DriveRoot(char letter)
{
    return platform::DriveLetterRoot(platform::ProfileDocument::Load(app::SettingsFilePath()), letter);
}

bool MapOpenHooks::LoadMapImage(const std::string& name, bool loadOverview)
{
    return images::LoadMapImage(name, loadOverview, 0);
}

void MapOpenHooks::CreateBlankMapImage() { images::LoadMapImage("", false, 0); }

std::string MapOpenHooks::ZoomText() { return app::TrimBlanks(app::FormatGeneral(app::ZoomPercent, 15, 0)); }

std::vector<std::string> MapOpenHooks::OpticalMediaRoots()
{
    std::vector<std::string> roots;
    std::ifstream mounts("/proc/mounts");
    std::string device, mountPoint, type, rest;
    while (mounts >> device >> mountPoint >> type && std::getline(mounts, rest)) {
        if (type != "iso9660" && type != "udf") continue;
        std::string decoded;  // the mount table writes blanks and specials as octal escapes
        for (std::size_t i = 0; i < mountPoint.size(); ++i) {
            const auto octal = [&](std::size_t k) { return k < mountPoint.size() && mountPoint[k] >= '0' && mountPoint[k] <= '7'; };
            if (mountPoint[i] == '\\' && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
                decoded += static_cast<char>((mountPoint[i + 1] - '0') * 64 + (mountPoint[i + 2] - '0') * 8 +
                                             (mountPoint[i + 3] - '0'));
                i += 3;
            } else {
                decoded += mountPoint[i];
            }
        }
        roots.push_back(decoded);
    }
    return roots;
}

}  // namespace data
