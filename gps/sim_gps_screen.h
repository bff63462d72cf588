// The geometry of the simulated receiver screens: the zoom range tables of the makes, the
// unit factor, the scale of the 65 x 100 plot area and where an object falls on it, in
// the Lowrance Mercator units the receivers plot in.
#pragma once

#include <string>
#include <vector>

namespace gps {

enum class SimScreenKind { Garmin, Lowrance };

std::vector<std::string> LoadGarminZoomRanges();
std::vector<std::string> LoadLowranceZoomRanges();

inline constexpr int kPlotWidth = 65, kPlotHeight = 100;
inline constexpr int kPlotCentreX = 32, kPlotCentreY = 50;
// Added to a negative easting so that both sides of the date line lie next to each other.
inline constexpr int kMercatorWrap = 39940652;

// The plotter's easting of a longitude (negative ones wrapped) and northing of a latitude.
int SimMercatorX(double lon);
int SimMercatorY(double lat);

struct SimScreen {
    SimScreenKind kind = SimScreenKind::Lowrance;
    std::vector<std::string> ranges;  // the zoom range table
    int zoomIndex = 1;                // 1-based
    double unitFactor = 1.0;
    double scaleX = 1.0, scaleY = -1.0;  // Mercator units per pixel
    int centreX = 0, centreY = 0;

    // A new screen: centre 0,0 and the initial range, else entry 16 (Lowrance) or 9 (Garmin).
    static SimScreen Create(SimScreenKind kind, std::vector<std::string> ranges, const std::string& initialRange);
    // Unit factor from the "Units" text (compared with the language's unit names) and the scale.
    void UpdateScale(const std::string& units);
    std::string RangeText() const;
    // One step out (+1) or in (-1); false at the table's end (the index stays).
    bool Zoom(int step);
    // The plot pixel of a position; false for 0,0 and for pixels outside -3..68 x -3..103.
    bool Place(double lat, double lon, int& x, int& y) const;
};

}  // namespace gps
