// The import defaults: the grid, zone, hemisphere, datum and user projection that the
// image map import falls back on when an image's own files do not name them, kept for
// the program's run and in the settings section "DRG Import". The vector file formats'
// options use the same values.
#pragma once

#include <array>
#include <string>

#include "data/vector_file_options.h"

namespace mapmaking {

// Grid kinds: the positions of the import defaults window's "Map Projection" list.
inline constexpr int GridKindCount = 18;
enum GridKind : int {
    LatLonGrid = 0, UtmGrid = 1, TmUserGrid = 2, BngGrid = 3, IrishGrid = 4, NzGrid = 5,
    AlbersGrid = 16, MontanaGrid = 17,
};
// The list entries ("Lat/Lon", "UTM", ... "Montana SP 2500").
const std::array<const char*, GridKindCount>& GridKindNames();

struct TImportDefaults {
    std::string DrgDefaultDatum = "NAD27 CONUS";  // at most 80 characters
    std::string DrgDefaultZone;
    std::string DrgDefaultHemisphere = "N";
    int DrgDefaultGridKind = LatLonGrid;
    bool DrgAlwaysAsk = false;
    bool DrgAskOnce = false;  // set by the import commands: ask once per run
    int DrgGridKind = -1;     // grid kind of the import in progress; -1 not set
    double DrgStdParallel1 = 34, DrgStdParallel2 = 40.5, DrgCentralMeridian = -120, DrgOriginLat = 0;
    double DrgFalseEasting = 0, DrgFalseNorthing = -4000000, DrgScaleFactor = 0.9996;
};
TImportDefaults& ImportDefaults();
void ResetImportDefaults();

// What the settings hold for the window ("Default Datum", "Default ZONE", "Hemisphere",
// "Projection", "Always Ask"), with their defaults.
struct TImportDefaultsSettings {
    std::string Datum = "NAD27 CONUS";
    std::string Zone;
    std::string Hemisphere = "N";
    int GridKind = LatLonGrid;
    bool AlwaysAsk = false;
};
TImportDefaultsSettings ReadImportDefaultsSettings();
// The seven "pj" settings into the user projection defaults.
void ReadImportProjectionSettings(TImportDefaults& d);
// Keeps the window's values of the defaults and the seven "pj" values in the settings;
// throws platform::ProfileWriteError when the settings file cannot be written.
void WriteImportDefaultsSettings(const TImportDefaults& d);
// The vector-file options the defaults stand for, as their settings give them back.
data::VectorFileOptions VectorFileOptionsOf(const TImportDefaults& d);

}  // namespace mapmaking
