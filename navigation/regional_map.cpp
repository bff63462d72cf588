// Loading and converting the regional map's own map.
#include "navigation/regional_map.h"

#include "core/globals.h"
#include "geodesy/datum_conversion.h"
#include "platform/dialogs.h"

namespace navigation {

void CalculateRegionalCalibration(RegionalMapState& map)
{
    data::CalibrateOwnMap(map.Map.Calibration, data::RegionalMapCalibrationRules());
}

void ToRegionalDatum(const RegionalMapState& map, int datum, double& lat, double& lon)
{
    const data::OwnMapCalibration& own = map.Map.Calibration;
    // Both coordinates are converted in place. The main map session's shift pair belongs to the
    // source datum, the regional file's own pair to the target, and lon comes last, after both
    // pairs.
    geodesy::ConvertDatumWithShift(datum, own.Datum, lat, core::TheMapSession().AutoShiftLatSeconds,
                                   core::TheMapSession().AutoShiftLonSeconds, own.ShiftLatSeconds,
                                   own.ShiftLonSeconds, lon);
}

void LatLonToRegionalPixel(const RegionalMapState& map, double latitude, double longitude, int& x, int& y)
{
    // On failure both outputs become -1, whatever the conversion left in them, so callers can test
    // for the pair.
    if (!data::OwnMapLatLonToPixel(map.Map.Calibration, latitude, longitude, 100.0, x, y)) x = y = kRegionalPixelFailed;
}

bool LoadRegionalMapData(RegionalMapState& map, const std::string& mapFile)
{
    // Cleared first, so that either early return below leaves the map marked as not loaded.
    map.Loaded = false;
    map.MapFileName = mapFile;
    map.Map.Calibration.Fit.CalibrationFitType = '2';
    std::string failure;
    if (!data::ReadOwnMapFile(mapFile, {}, map.Map, &failure)) {
        platform::MessageDlg(failure, platform::MsgDlgType::Error, platform::mbOK);
        return false;
    }
    // Needs the calibration just read, and runs before the image load; if that fails, Loaded alone
    // shows that calibration and picture may not match.
    CalculateRegionalCalibration(map);
    if (!data::LoadOwnMapImage(mapFile, map.Map.ImageText, "Regional Map", map.Image)) return false;
    map.Loaded = true;
    return true;
}

}  // namespace navigation
