// The 3D map export: the section of the loaded map chosen for it, and the ".3d1" file the
// 3D viewer reads (a text header, the user's objects with their elevations, the map file,
// then a binary grid of ground elevations, a trailer and an optional section image).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace elevation {

// The section (image pixels at 100 %, as drawn; all zero = none), the box tool and the grid
// spacing in image pixels.
struct Section3DState {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool SectionSelectMode = false;
    int GridDelta = 16;
    bool IsSet() const { return Left != 0 || Right != 0; }
};
Section3DState& Section3D();
void ResetSection3DState();

// The vertices of a section: x from xStart by delta up to xEnd, likewise y.
struct Map3DGrid {
    int XStart = 0, YStart = 0, XEnd = 0, YEnd = 0, Delta = 2, Columns = 0, Rows = 0;
};
// Orders the corners, cuts them at the image and counts the vertices (delta at least 2).
Map3DGrid PlanMap3DGrid(int left, int top, int right, int bottom, int imageWidth, int imageHeight, int gridDelta);
// The vertex limit as the settings window states it, before the grid is counted.
bool VertexLimitExceeded(const Map3DGrid& grid, int maxVertices);
// Section images are kept below this many pixels.
inline constexpr int kMaxSectionImagePixels = 1536000;

// Elevation range of what was written; int16 as the file stores it.
struct Map3DRange {
    bool HasData = false;
    std::int16_t Min = 32100, Max = -32100;
    void Add(int metres);
};

// The objects section: map tracks, user tracks, map point sets, user point sets and
// waypoints with their pixels (at 100 %) and elevations in whole metres (-777 none).
// groundMetres gives the ground elevation of an object without an altitude.
std::string Write3DObjects(const std::function<bool(double lat, double lon, int& x, int& y)>& pixelOf,
                           const std::function<float(double lat, double lon)>& groundMetres, Map3DRange& range);

struct Map3DInputs {
    Map3DGrid Grid;
    std::string MapName, MapDatumName;
    std::string MapFileName, MapImageFile;  // paths, written as a file's text holds them
    int ImageWidth = 0, ImageHeight = 0;
    std::string PositionFormat;
    double UserGrid[5] = {0, 0, 0, 0, 0};  // origin latitude, central meridian, scale, false E, false N
    std::string DateText;                  // "Sunday December 13 2026 at 09:05:00 AM"
    std::function<std::pair<double, double>(int x, int y)> PixelToLatLon;
    // Ground elevation in metres of a vertex, data::kNoElevation none (also outside the neat line).
    std::function<float(double lat, double lon)> VertexMetres;
    std::string ObjectsText;
    Map3DRange ObjectsRange;
    std::vector<std::string> MapFileLines;
    // Called after each grid row (rows done); false aborts.
    std::function<bool(int rows)> RowDone;
    // Asked after the grid: the section image's bytes (empty: none); false aborts.
    std::function<bool(std::string& image)> SectionImage;
};

enum class Map3DOutcome { Written, NoHeightData, Aborted };

// Writes the ".3d1" through a temporary file: an abort leaves no file. With no height data
// the file is still written (and the caller tells the user).
Map3DOutcome Write3DMapFile(const std::string& path, const Map3DInputs& inputs);

// The channel to a running 3D viewer: whether one runs, and a message to it (dwData and
// bytes, its answer). The moving map's viewer link installs it; without one no viewer runs
// and every candidate name is free.
class Viewer3DChannel {
public:
    virtual ~Viewer3DChannel() = default;
    virtual bool ViewerPresent() = 0;
    virtual int Send(int dwData, const std::string& bytes) = 0;
};
Viewer3DChannel* InstalledViewer3D();
void InstallViewer3D(Viewer3DChannel* channel);

// "kiv_temp_0001.3d1" in the folder, or with a running viewer the first number whose
// full name the viewer does not answer 1 for (dwData 200).
std::string Next3DFileName(const std::string& folder, Viewer3DChannel* viewer);

}  // namespace elevation
