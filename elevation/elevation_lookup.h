// GetElevation: the ground elevation at a position from the DEM list. It picks the file
// that covers the position (UsaDem24K, UsaDem250, GridAscii, DTED, Gtopo30, Globe,
// MSI Planet in that order, the finest file within a kind), keeps that one file open,
// holds recent binary grids whole in memory (other files: 100 cached lines) and
// interpolates with a bicubic spline or reads the nearest post.
// Voids, samples below -30000, positions outside the file and unreadable files give data::kNoElevation.
#pragma once

#include <functional>
#include <string>

#include "elevation/dem_files.h"
#include "elevation/dem_scan.h"

namespace elevation {

struct ElevationLookupOptions {
    bool UseElevation = false;
    bool Filter = true;  // bicubic interpolation; off: the nearest post
    int Adjust = 0;      // metres added to every elevation found
};

// From the "Elevation Configuration" settings.
ElevationLookupOptions LookupOptionsFromSettings();

// kind: 0 in, the kind of the file used out. datum: datum index of the position. units 'f'
// feet, else metres. With wantInfo, fileName and resolutionText ("90 m", "30 secs") are
// filled. Runs the DEM scan first when it has not run.
float GetElevation(DemState& dem, const DemDataSets& sets, const ElevationLookupOptions& options, int& kind, int datum,
                   char units, double lat, double lon, std::string& fileName, std::string& resolutionText,
                   bool wantInfo);
// The same on the program's DEM list and settings.
float GetElevation(int& kind, int datum, char units, double lat, double lon, std::string& fileName,
                   std::string& resolutionText, bool wantInfo);

// What runs the scan the first lookup needs (the program shows the scan window); without
// one the scan runs without progress.
void InstallDemScanRunner(std::function<void()> runner);

// Clamped 4-knot cubic spline with zero end slopes as the lookup uses it (single precision).
struct Spline4 {
    float x[4], v[4], y2[4];
};
Spline4 SplineSetup(const float (&x)[4], const float (&v)[4]);
float SplineValue(const Spline4& spline, float t);

}  // namespace elevation
