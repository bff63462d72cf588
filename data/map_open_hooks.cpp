// The slots of the map-opening hooks and their stand-ins when no window is installed.
#include "data/map_open_hooks.h"
#include "platform/hook.h"

#include <fstream>

#include "core/globals.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "platform/drive_letters.h"
#include "platform/profile_file.h"

namespace data {

std::string IdleMapOpenView::ZoomText()
{
    return core::TrimBlanks(core::FormatGeneral(core::TheMapSession().ZoomPercent, 15, 0));
}

namespace {

class IdleMapShell final : public MapOpenShell {
public:
    void SetMainCaption(const std::string&) override {}
    void AddRecentMapFile(const std::string&) override {}
    void ForgetPlottedPosition() override {}
    void ClearMapSelections() override {}
    void AfterMapOpened() override {}
    void MapCalibrationChanged() override {}
    void MapObjectsReplaced() override {}
    void HideZoomWindowUnlessShown() override {}
    void MarkMapIndexOutOfDate() override {}
    void LoadedMapLeaving() override {}
};

// Optical media from the mount table, drive letters from the settings file's drive table.
class SystemImagePlaces final : public MapImagePlaces {
public:
    std::vector<std::string> OpticalMediaRoots() override;
    std::string DriveRoot(char letter) override
    {
        return platform::DriveLetterRoot(platform::ProfileDocument::Load(core::SettingsFilePath()), letter);
    }
};

// One installed implementation per interface, else its stand-in.
template <typename Hooks, typename Standin>
struct HookSlot {
    // No reset: an idle stand-in, which keeps no values
    static inline Standin none;
    static inline Hooks* installed = nullptr;
    // Chosen anew at each call, so a reference kept across an install may still name the former
    // object.
    static Hooks& Get() { return installed ? *installed : none; }
};
using ViewSlot = HookSlot<MapOpenView, IdleMapOpenView>;
using ShellSlot = HookSlot<MapOpenShell, IdleMapShell>;
using PlacesSlot = HookSlot<MapImagePlaces, SystemImagePlaces>;
const platform::HostWatch watchedMapShellHooks{"InstallMapShellHooks", ShellSlot::installed};
const platform::HostWatch watchedMapViewHooks{"InstallMapViewHooks", ViewSlot::installed};

}  // namespace

MapOpenView& MapViewHooks() { return ViewSlot::Get(); }
void InstallMapViewHooks(MapOpenView* hooks) { ViewSlot::installed = hooks; }
MapOpenShell& MapShellHooks() { return ShellSlot::Get(); }
void InstallMapShellHooks(MapOpenShell* hooks) { ShellSlot::installed = hooks; }
MapImagePlaces& ImagePlaces() { return PlacesSlot::Get(); }
void InstallMapImagePlaces(MapImagePlaces* places) { PlacesSlot::installed = places; }

std::vector<std::string> SystemImagePlaces::OpticalMediaRoots()
{
    std::vector<std::string> roots;
    std::ifstream mounts("/proc/mounts");
    std::string device, mountPoint, type, rest;
    // Splitting at blanks works because blanks inside a mount point are escaped. The getline drops
    // the remaining fields, so the next pass starts on a new line. An unopened table ends the loop
    // at once and gives no roots.
    while (mounts >> device >> mountPoint >> type && std::getline(mounts, rest)) {
        if (type != "iso9660" && type != "udf") continue;
        std::string decoded;  // the mount table writes blanks and specials as octal escapes
        for (std::size_t i = 0; i < mountPoint.size(); ++i) {
            // The bounds test lets a backslash without three octal digits after it be copied as it
            // stands.
            const auto octal = [&](std::size_t k) { return k < mountPoint.size() && mountPoint[k] >= '0' && mountPoint[k] <= '7'; };
            if (mountPoint[i] == '\\' && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
                // For "\040" this is 0 * 64 + 4 * 8 + 0 = 32, a blank.
                decoded += static_cast<char>((mountPoint[i + 1] - '0') * 64 + (mountPoint[i + 2] - '0') * 8 +
                                             (mountPoint[i + 3] - '0'));
                i += 3;
            } else {
                decoded += mountPoint[i];
            }
        }
        // Table order is kept: a "#CD#" image path uses the first root.
        roots.push_back(decoded);
    }
    return roots;
}

}  // namespace data
