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
// One installed implementation per interface, else its default one.
template <typename Hooks>
struct HookSlot {
    static inline Hooks none;
    static inline Hooks* installed = nullptr;
    static Hooks& Get() { return installed ? *installed : none; }
};
}  // namespace

MapOpenView& MapViewHooks() { return HookSlot<MapOpenView>::Get(); }
void InstallMapViewHooks(MapOpenView* hooks) { HookSlot<MapOpenView>::installed = hooks; }
MapOpenShell& MapShellHooks() { return HookSlot<MapOpenShell>::Get(); }
void InstallMapShellHooks(MapOpenShell* hooks) { HookSlot<MapOpenShell>::installed = hooks; }
MapImagePlaces& ImagePlaces() { return HookSlot<MapImagePlaces>::Get(); }
void InstallMapImagePlaces(MapImagePlaces* places) { HookSlot<MapImagePlaces>::installed = places; }

std::string MapImagePlaces::DriveRoot(char letter)
{
    return platform::DriveLetterRoot(platform::ProfileDocument::Load(app::SettingsFilePath()), letter);
}

bool MapOpenView::LoadMapImage(const std::string& name, bool loadOverview)
{
    return images::LoadMapImage(name, loadOverview, 0);
}

void MapOpenView::CreateBlankMapImage() { images::LoadMapImage("", false, 0); }

std::string MapOpenView::ZoomText() { return app::TrimBlanks(app::FormatGeneral(app::ZoomPercent, 15, 0)); }

std::vector<std::string> MapImagePlaces::OpticalMediaRoots()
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
