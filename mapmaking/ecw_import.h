// ECW map import: an ECW image (or an ".ecwp" file naming a streamed one) whose own
// georeference, read through the ECW library's file information, gives a map data file
// with two calibration points, when its projection is UTM-based or geographic.
#pragma once

#include <string>

namespace mapmaking {

// Results of ImportEcwFile besides MapSetFileImported.
inline constexpr int EcwNotReadable = 1;  // the library failed, or the projection is "LOCAL"
inline constexpr int EcwProjectionUnknown = 2;

// The ECW library can be loaded.
bool EcwImportAvailable();
int ImportEcwFile(const std::string& fileName, const std::string& mapFolder);

// The warning about imprecise geographic sheets is shown once a program run.
struct TEcwImportState {
    bool AusligWarningShown = false;
};
TEcwImportState& EcwImportState();
void ResetEcwImportState();

}  // namespace mapmaking
