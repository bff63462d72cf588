// The feature editor's own settings file "kivmc.ini" in the program folder: where the
// map-making product lies, the mount point of its CD, the work buffer size, the easting and
// northing adjustment, and the feature window's map type and neighbourhood.
#pragma once

#include <string>

namespace mapmaking {

struct FeatureEditState;

std::string MapCreateSettingsFile();  // program folder + "/kivmc.ini"

// Folder, CD mount point and adjustment into the state (the buffer size is not read).
void LoadMapCreateSettings(FeatureEditState& state);

// The "Main" section as the configuration window edits it.
struct MapCreateConfig {
    std::string folder;                 // "MapCreate Software Path"
    std::string drive;                  // "MapCreate CD Drive": a mount point here
    std::string bufferSize = "256000";  // "MapCreate Buffer Size", as typed
};
MapCreateConfig ReadMapCreateConfig();
// The work buffer size of a stored text: at least 128000; 256000 when it is no integer.
int BufferSizeFromText(const std::string& text);
// The configuration into the state (folder, CD mount point, buffer size).
void ApplyMapCreateConfig(FeatureEditState& state, const MapCreateConfig& config);
// Writes the three keys; false (nothing written) after "'%s' is not a valid integer value"
// when the buffer size is no integer.
bool StoreMapCreateConfig(const MapCreateConfig& config);

// "Adjustment": the texts as stored ("0" when absent) and their values, fraction dropped.
void ReadAdjustTexts(std::string& easting, std::string& northing);
void WriteAdjustTexts(const std::string& easting, const std::string& northing);
int AdjustValue(const std::string& text);

// "KivMC": the map type index of "Page" (0 "worldmap", 1 "smartmap", 2 "kvism"; other
// texts 0) and the neighbourhood.
int ReadMapTypePage();
void WriteMapTypePage(int mapType);
void ReadNeighbourCounts(int& cols, int& rows);
void WriteNeighbourCounts(int cols, int rows);

}  // namespace mapmaking
