// Reading, fitting and converting the maps that windows keep of their own.
#include "data/own_map.h"

#include <string_view>

#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/comma_fields.h"
#include "data/data_file_fields.h"
#include "data/map_opening.h"
#include "data/map_pixel.h"
#include "geodesy/datums.h"
#include "geodesy/grid_dispatch.h"
#include "images/image_reader.h"
#include "images/whole_image.h"
#include "platform/dialogs.h"

namespace data {

namespace {

using core::GetCommaField;

// The search from position 0 succeeds only when the text begins with YES in either case, so "yes"
// and "Yes, second order" both count and "No" or an empty text does not.
bool StartsYes(const std::string& text) { return core::UpperCaseText(text).rfind("YES", 0) == 0; }

// Both pixel conversions go through this bundle, so they look the projection up by the name held
// now and share the same parameters, datum and fit.
data::CalibratedMap Calibrated(const OwnMapCalibration& map)
{
    return {geodesy::FindProjectionEntry(geodesy::ProjectionKey(map.Projection)), map.ProjParams, map.Datum, map.Fit};
}

void ReadHeader(LineCursor& lines, OwnMapFile& map)
{
    std::string_view line;
    const auto take = [&] {
        lines.Next(line);
        // The copy is needed because the next call overwrites the view, while datumLine is still
        // split into fields after it was taken.
        return std::string(line);
    };
    take();  // header
    map.Title = take();
    // The whole line, as the map's own reader takes it: a comma belongs to the name.
    map.ImageText = core::TrimBlanks(take());
    take();
    const std::string datumLine = take();
    map.Calibration.Datum = geodesy::FindDatumIndex(GetCommaField(datumLine, 1, "WGS 84"));
    map.Calibration.ShiftLatSeconds = core::GetCommaFloat(datumLine, 3, 0.0);
    map.Calibration.ShiftLonSeconds = core::GetCommaFloat(datumLine, 4, 0.0);
    take();
    take();
    take();
    const std::string projectionLine = take();
    map.Calibration.Projection = OldProjectionName(projectionLine);
    map.Calibration.PolynomialOption = StartsYes(GetCommaField(projectionLine, 4, "No").substr(0, 3));
}

// Goes on from the line after the header. Parameters and points are reset first, so a record used
// again keeps none of the former map's points; the fit is not reset and stays until
// CalibrateOwnMap runs.
void ReadCalibrationSection(LineCursor& lines, OwnMapCalibration& map)
{
    map.ProjParams = geodesy::MapProjectionParams{};
    map.Points = data::CalPointTable{};
    std::string_view view;
    while (lines.Next(view)) {
        const std::string line(view);
        const std::string first = GetCommaField(line, 1, "");
        // The ten characters compared also match a longer heading such as "Map Feature". The line
        // that ends the loop is already used up, so ReadCoverage starts on the one after it.
        if (first.substr(0, 10) == "Map Featur") break;
        if (first.rfind("Point", 0) == 0)
            ReadCalPointLine(line, map.Points, 1.0);
        else if (first.rfind("Projection", 0) == 0)
            ReadProjectionSetupLine(line, map.ProjParams);
    }
}

// Hands over every line left in the text. Only the count and the pixel arrays are passed on; Lon
// and Lat of the coverage are left untouched.
void ReadCoverage(LineCursor& lines, OwnMapCoverage& coverage)
{
    std::string_view view;
    while (lines.Next(view)) ReadBorderLine(std::string(view), coverage.PointCount, coverage.X, coverage.Y, 1.0);
}

void ShowMessage(const std::string& text)
{
    platform::MessageDlg(text, platform::MsgDlgType::Information, platform::mbOK);
}

// RIK and NZ topographic maps are drawn by openers of the main map window only.
bool RefusedKind(const std::string& image, const std::string& windowName)
{
    const std::string extension = images::ImageExtension(image);
    const char* kind = extension.rfind(".RIK", 0) == 0   ? "RIK maps"
                       : extension.rfind(".NZT", 0) == 0 ? "NZ Topo maps"
                                                         : nullptr;
    // No kind matched, so the image may go on to the search or the reader.
    if (!kind) return false;
    ShowMessage(core::ResourceString("%1 cannot be used in a %2 window",
                                     {core::ResourceString(kind), core::ResourceString(windowName)}));
    return true;
}

}  // namespace

// The three readers share one cursor and each starts where the last stopped, so their order must
// follow the file.
bool ReadOwnMapText(const std::string& text, const OwnMapReadOptions& options, OwnMapFile& map, std::string* failure)
{
    LineCursor lines(text);
    map.Coverage.PointCount = 4;
    try {
        ReadHeader(lines, map);
        ReadCalibrationSection(lines, map.Calibration);
        if (options.readCoverage) ReadCoverage(lines, map.Coverage);
    } catch (const core::ConversionError& e) {
        // The caller may pass no failure text, hence the test before writing.
        if (failure) *failure = e.what();
        return false;
    }
    return true;
}

bool ReadOwnMapFile(const std::string& path, const OwnMapReadOptions& options, OwnMapFile& map, std::string* failure)
{
    std::string text;
    // An unreadable file returns before the map is touched, unlike a failed field, which leaves
    // the map partly filled.
    if (!ReadWholeFile(path, text)) {
        if (failure) *failure = core::ResourceString(UnreadableFileText);
        return false;
    }
    return ReadOwnMapText(text, options, map, failure);
}

data::CalibrationRules IndexMapCalibrationRules()
{
    return {.utmMeridianFromFirstPosition = true, .twoPointAcrossDateLine = true, .failedFitPlacesNothing = true};
}

// Differs from the index map's rules only in not taking the UTM meridian from the first position.
data::CalibrationRules RegionalMapCalibrationRules()
{
    return {.utmMeridianFromFirstPosition = false, .twoPointAcrossDateLine = true, .failedFitPlacesNothing = true};
}

bool CalibrateOwnMap(OwnMapCalibration& map, const data::CalibrationRules& rules)
{
    const data::CalibrationOutcome outcome = data::FitCalibration(
        {map.Points, map.Projection, map.Datum, map.PolynomialOption, map.ProjParams, map.Fit}, rules);
    if (outcome == data::CalibrationOutcome::Fitted) return true;
    // Marks the map as without a fit, so that one left from an earlier calibration is not used
    // with the new points.
    map.Fit.CalibrationFitType = '0';
    return false;
}

bool OwnMapLatLonToPixel(const OwnMapCalibration& map, double lat, double lon, double zoomPercent, int& x, int& y)
{
    return data::CalibratedPositionToPixel(Calibrated(map), lat, lon, zoomPercent, x, y);
}

// There is no zoom here: a caller holding a pixel of a zoomed view scales it back first, so 100 at
// 50 % is passed as 200.
bool OwnMapPixelToLatLon(const OwnMapCalibration& map, int x, int y, double& lat, double& lon)
{
    return data::CalibratedPixelToPosition(Calibrated(map), x, y, lat, lon);
}

// The bitmap is not emptied here on failure and may still hold an earlier picture, so callers go
// by the result and not by whether the image is empty.
bool LoadOwnMapImage(const std::string& mapFileName, const std::string& imageText, const std::string& windowName,
                     images::Bitmap& image)
{
    if (RefusedKind(imageText, windowName)) return false;
    const ImageSearchResult found = LocateMapImage(mapFileName, imageText, ImageSearchFor::OwnMap);
    const std::string notValid = core::ResourceString("Loaded Map is not Valid");
    if (found.cancelled) {
        ShowMessage(notValid);
        return false;
    }
    // Checked again because the search may settle on a file of another kind than the one named in
    // the map file.
    if (RefusedKind(found.path, windowName)) return false;

    const images::WholeImageResult result = images::LoadWholeImage(found.path, core::TheSettings().Jpeg64, image);
    if (result == images::WholeImageResult::Failed) {
        platform::MessageDlg(core::ResourceString("Error Loading Image"), platform::MsgDlgType::Error, platform::mbOK);
        ShowMessage(notValid);
        return false;
    }
    // No reader takes the kind: the picture already held belongs to another map.
    if (result == images::WholeImageResult::NoReader || image.Empty()) {
        ShowMessage(notValid);
        return false;
    }
    return true;
}

}  // namespace data
