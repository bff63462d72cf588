// The feature editor's state: where the map-making product is installed, its settings, the
// feature opened for editing (files, region, current cell, grid) and its saved flags, and
// the small interface through which the editor reaches its window.
#pragma once

#include "mapmaking/mapcreate_region.h"

#include <array>
#include <string>

namespace mapmaking {

struct FeatureEditState {
    std::string MapCreateFolder = "c:\\mapcreate";  // replaced by every settings load
    std::string MapCreateDrive{};                   // mount point of the product's CD; empty: none
    std::string FeatureDataPath = "c:\\Kivcreate";  // PATH of the library last read
    int EastingAdjust = 0, NorthingAdjust = 0;      // mercator units
    bool AdjustActive = false;
    bool FeatureEditActive = false;
    bool FeatureTrackSaved = true, FeaturePointsSaved = true;
    std::string FeatureRegionName{};  // 12 characters
    std::string FeatureDataFile{}, FeatureFullFile{};
    int FeatureRow = 0, FeatureCol = 0;
    double RegionOriginEasting = 0, RegionOriginNorthing = 0;
    int CellWidth = 0, CellHeight = 0;
    int FeatureResolution = 0;
    int RegionRows = 20, RegionCols = 20;
    int RegionHeaderSize = 3600;
    int FeatureKind = kLineKind;
    std::string MapCreateDataVersion = "1.0";
    int NeighbourCols = 1, NeighbourRows = 1;
    int MapCreateBufferSize = 256000;
    int MapCreateDatum = 118;  // "WGS 84"
    // Scratch slots the editor filled itself (entry 0 unused); others with points may hold
    // the user's data and are asked about before the editor overwrites them.
    std::array<bool, 76> EditorTracks{}, EditorPointSets{};

    // The grid of the feature opened.
    RegionGrid Grid() const;
};

FeatureEditState& FeatureEdit();
// Every field back to its start value; the datum index looked up again.
void ResetFeatureEditState();

// One row of the feature list as the editor reads it.
struct FeatureListRow {
    std::string featureName, layerCode, status, libraryFile, regionName, layerSuffix;
    // The feature lives in a point set ("NAMES" in its name) rather than a track.
    bool IsNameFeature() const;
};

// What the editor asks of its window; without one an idle stand-in answers.
class FeatureEditNotifications {
public:
    virtual ~FeatureEditNotifications() = default;
    // The position (working datum) at the centre of the main map view; false when none.
    virtual bool ViewCentre(double& lat, double& lon) = 0;
    // The main map view's scroll position and client size (pane pixels); false when none.
    virtual bool ViewScroll(int& h, int& v, int& clientWidth, int& clientHeight) = 0;
    virtual void SetRowStatus(int row, const std::string& status) = 0;
    virtual void ShowFeatureLabels(const std::string& feature, const std::string& cell) = 0;
    // The main window's "Show/Hide Tracks on Map (All Tracks)" pressed and its handler run.
    virtual void PressShowTracks() = 0;
    // "Open Properties Dialog when Creating New Points" of the point control pressed down.
    virtual void PressOpenPointProperties() = 0;
};
FeatureEditNotifications& FeatureEditWindow();
void InstallFeatureEditNotifications(FeatureEditNotifications* notifications);  // not owned

}  // namespace mapmaking
