// The feature editor's settings file (see the header).
#include "mapmaking/mapcreate_settings.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "mapmaking/feature_edit_state.h"
#include "platform/dialogs.h"
#include "platform/profile_file.h"

#include <algorithm>
#include <cmath>

namespace mapmaking {

namespace {

// Keeps the feature editor's settings in an ini file and turns their text into values the editor
// can use. Folder, drive and buffer size travel as a MapCreateConfig: storing one writes the file,
// applying one changes the editing state, and neither does the other's work. Adjustments are
// stored as text and converted by AdjustValue when loaded. The last functions keep the map type
// page and the neighbour counts in a section of their own.
constexpr const char* kMain = "Main";
constexpr const char* kFolderKey = "MapCreate Software Path";
constexpr const char* kDriveKey = "MapCreate CD Drive";
constexpr const char* kBufferKey = "MapCreate Buffer Size";
constexpr const char* kAdjustment = "Adjustment";
constexpr const char* kEastingKey = "Easting Adjust";
constexpr const char* kNorthingKey = "Northing Adjust";
constexpr const char* kKivMC = "KivMC";
// The position in this list is the map type number, so reordering it would change the meaning of
// stored pages.
constexpr const char* kPages[] = {"worldmap", "smartmap", "kvism"};

platform::ProfileFile Ini() { return platform::ProfileFile(MapCreateSettingsFile()); }

// The stored mount point, or the first mounted optical volume when none is stored.
std::string CdMountPoint(const platform::ProfileFile& ini)
{
    const std::string stored = ini.ReadString(kMain, kDriveKey, "");
    return stored.empty() ? core::FindCDROMDrive() : stored;
}

}  // namespace

std::string MapCreateSettingsFile() { return core::TheProgramFiles().ProgramFolder + "/kivmc.ini"; }

void LoadMapCreateSettings(FeatureEditState& state)
{
    const auto ini = Ini();
    state.MapCreateFolder = ini.ReadString(kMain, kFolderKey, "");
    state.MapCreateDrive = CdMountPoint(ini);
    std::string easting, northing;
    // Shares the reading and shortening of the texts with the other callers of ReadAdjustTexts, so
    // the state gets the numbers that belong to those texts.
    ReadAdjustTexts(easting, northing);
    state.EastingAdjust = AdjustValue(easting);
    state.NorthingAdjust = AdjustValue(northing);
}

MapCreateConfig ReadMapCreateConfig()
{
    const auto ini = Ini();
    return {ini.ReadString(kMain, kFolderKey, ""), CdMountPoint(ini), ini.ReadString(kMain, kBufferKey, "256000")};
}

// Text that is no whole number gives 256000 and smaller values are raised: "64000" becomes 128000,
// the block size named in the encoders' refusal message.
int BufferSizeFromText(const std::string& text)
{
    int value = 0;
    if (!core::TryStrToInt(text, value)) return 256000;
    return std::max(value, 128000);
}

void ApplyMapCreateConfig(FeatureEditState& state, const MapCreateConfig& config)
{
    state.MapCreateFolder = config.folder;
    state.MapCreateDrive = config.drive;
    state.MapCreateBufferSize = BufferSizeFromText(config.bufferSize);
}

bool StoreMapCreateConfig(const MapCreateConfig& config)
{
    int value = 0;
    // Checked before anything is written, so a bad buffer size leaves the folder and drive
    // settings unchanged too.
    if (!core::TryStrToInt(config.bufferSize, value)) {
        platform::ShowMessage(core::ResourceString("Memory Buffer Size") + ": " +
                              core::ConversionError(config.bufferSize).what());
        return false;
    }
    auto ini = Ini();
    ini.WriteString(kMain, kFolderKey, config.folder);
    ini.WriteString(kMain, kDriveKey, config.drive);
    // Stored as typed; the lower limit is applied when BufferSizeFromText converts it.
    ini.WriteString(kMain, kBufferKey, config.bufferSize);
    return true;
}

void ReadAdjustTexts(std::string& easting, std::string& northing)
{
    const auto ini = Ini();
    easting = core::Truncated(ini.ReadString(kAdjustment, kEastingKey, "0"), 15);
    northing = core::Truncated(ini.ReadString(kAdjustment, kNorthingKey, "0"), 15);
}

void WriteAdjustTexts(const std::string& easting, const std::string& northing)
{
    auto ini = Ini();
    ini.WriteString(kAdjustment, kEastingKey, easting);
    ini.WriteString(kAdjustment, kNorthingKey, northing);
}

int AdjustValue(const std::string& text)
{
    const double value = core::TextToFloat(text);
    // The clamp keeps the conversion within an int, and the fraction is dropped toward zero:
    // "12.7" gives 12, "-12.7" gives -12. Infinity or NaN gives 0.
    return std::isfinite(value) ? int(std::trunc(std::clamp(value, -1e9, 1e9))) : 0;
}

int ReadMapTypePage()
{
    const std::string page = core::Truncated(Ini().ReadString(kKivMC, "Page", "worldmap"), 10);
    for (int i = 0; i < 3; ++i)
        if (page == kPages[i]) return i;
    // An unknown page name falls back to the first page.
    return 0;
}

// Out-of-range types are held to the list, so 5 is stored as "kvism".
void WriteMapTypePage(int mapType) { Ini().WriteString(kKivMC, "Page", kPages[std::clamp(mapType, 0, 2)]); }

// A missing entry counts as 1. Values are passed on as stored, with no range check here.
void ReadNeighbourCounts(int& cols, int& rows)
{
    const auto ini = Ini();
    cols = ini.ReadInteger(kKivMC, "Number East and West", 1);
    rows = ini.ReadInteger(kKivMC, "Number North and South", 1);
}

void WriteNeighbourCounts(int cols, int rows)
{
    auto ini = Ini();
    ini.WriteInteger(kKivMC, "Number East and West", cols);
    ini.WriteInteger(kKivMC, "Number North and South", rows);
}

}  // namespace mapmaking
