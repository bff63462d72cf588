// Loading and converting the index map's own map.
#include "mapview/index_map.h"
#include "core/settings_keys.h"
#include "core/unknown_values.h"

#include <algorithm>

#include "core/globals.h"
#include "core/string_helpers.h"
#include "platform/dialogs.h"

namespace mapview {

namespace {

// Opens the index map from its data file and converts between its image pixels and positions.
// Loading works through one IndexMapState in a fixed order: read the file, fit the calibration,
// place the coverage polygon through that fit, then load the image. Pixels turned into positions
// are counted at full resolution, while the way back applies IndexZoom. Failed conversions come
// back as marker values, which callers must test for.
bool PixelToPosition(const IndexMapState& index, int x, int y, double& lat, double& lon)
{
    return data::OwnMapPixelToLatLon(index.Map.Calibration, x, y, lat, lon);
}

}  // namespace

// Replaces only the points; the stored fit stays as it was until CalibrateIndexMap runs again.
void ClearCalibrationPoints(IndexMapState& index) { index.Map.Calibration.Points = data::CalPointTable{}; }

void CalibrateIndexMap(IndexMapState& index)
{
    data::CalibrateOwnMap(index.Map.Calibration, data::IndexMapCalibrationRules());
}

void LatLonToIndexPixel(const IndexMapState& index, int& x, int& y, double latitude, double longitude)
{
    if (!data::OwnMapLatLonToPixel(index.Map.Calibration, latitude, longitude, index.IndexZoom, x, y))
        x = y = kIndexPixelFailed;
}

double IndexPixelToLat(const IndexMapState& index, int x, int y)
{
    double lat = 0, lon = 0;
    return PixelToPosition(index, x, y, lat, lon) ? lat : core::NoPosition;
}

double IndexPixelToLon(const IndexMapState& index, int x, int y)
{
    double lat = 0, lon = 0;
    // Failure leaves before the wrap below, so the marker value is returned unaltered.
    if (!PixelToPosition(index, x, y, lat, lon)) return core::NoPosition;
    // 190 returns as -170, while exactly 180 stays 180.
    return lon > 180 ? lon - 360 : lon;
}

void PlaceIndexCoverage(IndexMapState& index)
{
    data::OwnMapCoverage& c = index.Map.Coverage;
    // Clamped so that a count outside the table cannot lead the loop past it. Points occupy slots
    // 1 to count, and slot 0 is left alone.
    const int count = std::clamp(c.PointCount, 0, data::MaxNeatLinePoints);
    for (std::size_t i = 1; i <= static_cast<std::size_t>(count); ++i) {
        c.X[i] = std::max(c.X[i], 0);
        c.Y[i] = std::max(c.Y[i], 0);
        c.Lon[i] = IndexPixelToLon(index, c.X[i], c.Y[i]);
        c.Lat[i] = IndexPixelToLat(index, c.X[i], c.Y[i]);
    }
}

std::string ChooseIndexMapFile(const std::string& fileName, platform::FileDialog& dialog)
{
    if (!core::IsBlank(fileName) && fileName != "xxx" && core::FileExists(fileName)) return fileName;
    dialog.Title = core::ResourceString("Open Index Map File");
    dialog.Filter = "Map Files (*.map)|*.map";
    dialog.FileName = core::ReadSetting(core::keys::IndexMapLastMap);
    const std::string indexMaps = core::TheProgramFiles().ProgramFolder + "/Index Maps";
    dialog.SetInitialDir(core::DirectoryExists(indexMaps) ? indexMaps : core::TheProgramFiles().MapFilePath);
    const std::string world = indexMaps + "/World Index.map";
    if (core::IsBlank(dialog.FileName) && core::FileExists(world)) dialog.FileName = world;
    return dialog.Execute() ? dialog.FileName : std::string();
}

bool LoadIndexMapData(IndexMapState& index, const std::string& mapFile)
{
    index.IndexLoaded = false;
    index.Map.Calibration.Fit.CalibrationFitType = '2';
    std::string failure;
    if (!data::ReadOwnMapFile(mapFile, {.readCoverage = true}, index.Map, &failure)) {
        platform::MessageDlg(failure, platform::MsgDlgType::Error, platform::mbOK);
        return false;
    }
    CalibrateIndexMap(index);
    PlaceIndexCoverage(index);
    // By now index.Map already holds the new file's data; if the image fails, IndexMapFile still
    // names the map loaded before.
    if (!data::LoadOwnMapImage(mapFile, index.Map.ImageText, "Index Map", index.IndexImage)) return false;
    index.IndexMapFile = mapFile;
    index.IndexLoaded = true;
    return true;
}

}  // namespace mapview
