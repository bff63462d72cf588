// QuoVadis calibration files: key reader, point layouts, datum and projection, map file.
#include "mapmaking/quovadis_import.h"
#include "core/unknown_values.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "core/globals.h"
#include "core/keyword_translation.h"
#include "core/string_helpers.h"
#include "core/units.h"
#include "data/atomic_file.h"
#include "data/calibration_engine.h"
#include "data/map_calibration.h"
#include "data/map_file.h"
#include "data/map_pixel.h"
#include "geodesy/datums.h"
#include "images/image_reader.h"
#include "mapmaking/import_support.h"
#include "mapmaking/map_set_import.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"

namespace mapmaking {

namespace {

// Longer keys are cut to this length before they are compared.
constexpr std::size_t KeyLength = 20;
constexpr std::size_t ValueLength = 250;
constexpr std::size_t ModeLength = 20;

// nearbyint follows the current rounding mode, by default halves to the even neighbour: 2.5 gives
// 2 and 3.5 gives 4.
int RoundToInt(double value) { return core::TruncToInt(std::nearbyint(value)); }

// Only a blank ends the word. Text without one is returned whole, and empty text gives an empty
// word.
std::string FirstWord(const std::string& text)
{
    const std::string trimmed = core::TrimLeadingBlanks(text);
    return trimmed.substr(0, trimmed.find(' '));
}

std::string BackslashesToSlashes(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// A point key: "c", the point number and "_x", "_y", "_lat" or "_lon". False when the
// number is not an integer; number 0 when the key is no point key.
bool ReadPointKey(const std::string& key, const std::string& line, TCalFile& cal)
{
    // True here means "no error", not "this was a point key": ParseCalText sends every key it does
    // not know through this function, and foreign keys must pass without effect.
    if (key.empty() || key[0] != 'c') return true;
    const char* suffixes[] = {"_x", "_y", "_lat", "_lon"};
    int which = -1;
    for (int i = 0; i < 4 && which < 0; ++i)
        if (Contains(key, suffixes[i])) which = i;
    if (which < 0) return true;
    int n = 0;
    // The number stands between the "c" and the first underscore: in "c12_lat" the underscore is
    // at 3, so two characters from position 1 give "12".
    if (!core::TryStrToInt(key.substr(1, key.find('_') - 1), n)) return false;
    if (n < 1 || n > CalFilePoints) return true;  // outside the table: ignored
    const auto k = static_cast<std::size_t>(n);
    switch (which) {
        case 0:
            cal.x[k] = CalValueInt(line);
            break;
        case 1:
            cal.y[k] = CalValueInt(line);
            break;
        case 2:
            cal.lat[k] = CalValueFloat(line);
            break;
        default:
            cal.lon[k] = CalValueFloat(line);
            break;
    }
    return true;
}

// How many points from 1 on are usable: both values not -1 and not both 0.
template <typename T>
int LeadingValid(const std::array<T, CalFilePoints + 1>& a, const std::array<T, CalFilePoints + 1>& b)
{
    // Counting stops at the first gap, so later points are not used even when they are complete:
    // with points 1, 2 and 4 filled the result is 2.
    int count = 0;
    for (std::size_t i = 1; i <= CalFilePoints; ++i) {
        if (a[i] == T(-1) || b[i] == T(-1) || (a[i] == T(0) && b[i] == T(0))) break;
        ++count;
    }
    return count;
}

// The grid layouts: rows of latitudes (northings) by columns of longitudes (eastings).
std::vector<CalFilePoint> GridPoints(const TCalFile& cal, int rows, int columns)
{
    // Pixels are numbered row by row, one pair for each crossing, while latitudes are numbered by
    // row and longitudes by column. In a 2x3 layout, point 5 is row 2, column 2: pixel pair 5 with
    // latitude 2 and longitude 2. Rows times columns must not exceed CalFilePoints.
    std::vector<CalFilePoint> points;
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= columns; ++c) {
            // Taken before the push, so it is the 1-based number of the point about to be added.
            const auto k = points.size() + 1;
            points.push_back({cal.x[k], cal.y[k], cal.lat[std::size_t(r)], cal.lon[std::size_t(c)]});
        }
    return points;
}

// Pairs pixel i with coordinate i. The clamp keeps the index inside the table, and a count of 0 or
// less gives no points.
std::vector<CalFilePoint> OwnPoints(const TCalFile& cal, int count)
{
    std::vector<CalFilePoint> points;
    for (std::size_t i = 1; i <= std::size_t(std::clamp(count, 0, CalFilePoints)); ++i)
        points.push_back({cal.x[i], cal.y[i], cal.lat[i], cal.lon[i]});
    return points;
}

// The datum by its number, then by keywords of its text, a later match winning.
std::string CalDatumName(const TCalFile& cal)
{
    const std::pair<int, const char*> numbers[] = {{149, "Pulkovo 1942 (1)"},
                                                   {93, "NAD27 Canada"},
                                                   {97, "NAD27 CONUS"},
                                                   {102, "NAD83"},
                                                   {5, "Adindan"},
                                                   {17, "Australian Geodetic 1966"},
                                                   {18, "Australian Geodetic 1984"},
                                                   {34, "CH-1903"},
                                                   {43, "European 1950"},
                                                   {118, "Ord Srvy Grt Britn"},
                                                   {122, "Potsdam Rauenberg DHDN"}};
    // Stays in force when neither the number nor the text is recognised.
    std::string datum = "WGS 84";
    for (auto [number, name] : numbers)
        if (cal.datumNumber == number) datum = name;
    // The text overrules the number: number 43 with a text holding "NAD83" ends as "NAD83". Since
    // the last match wins, the order of these rows is part of the result.
    const std::pair<const char*, const char*> keywords[] = {{"Pulkovo", "Pulkovo 1942 (1)"},
                                                            {"NAD27 CONUS", "NAD27 CONUS"},
                                                            {"Canada", "NAD27 Canada"},
                                                            {"NAD83", "NAD83"},
                                                            {"Adindan", "Adindan"},
                                                            {"66", "Australian Geodetic 1966"},
                                                            {"84", "Australian Geodetic 1984"},
                                                            {"1903", "CH-1903"},
                                                            {"1950", "European 1950"},
                                                            {"Britn", "Ord Srvy Grt Britn"},
                                                            {"Potsdam", "Potsdam Rauenberg DHDN"}};
    const std::string& text = cal.datumText;
    for (auto [key, name] : keywords)
        if (Contains(text, key)) datum = name;
    // A text such as "WGS 84" also matches the keyword "84" above and would end as the Australian
    // datum, so this test has to come after the loop.
    if (Contains(text, "84") && Contains(text, "WGS")) datum = "WGS 84";
    return datum;
}

// The projection of mode "proj" from the first word of its parameter text.
void SetCalProjection(const std::string& params, double firstLat)
{
    // The word is compared whole, "proj=" included. A word that matches no branch changes nothing,
    // so the projection name set by ImportCalFile stands.
    const std::string word = FirstWord(params);
    const double lat0 = CalParamValue("lat_0", params), lon0 = CalParamValue("lon_0", params);
    const double x0 = CalParamValue("x_0", params), y0 = CalParamValue("y_0", params);
    const double h = CalParamValue("h", params);
    const auto take = [](double& param, double value) {
        // An absent parameter leaves the default that was assigned just before, so each default
        // must be set before its take call.
        if (value != core::ParamUnset) param = value;
    };
    // Captures by reference and sets both defaults before reading the text, so nothing remains
    // from an earlier map.
    const auto originAndMeridian = [&] {
        geodesy::MapProjection().ProjOriginLat = 0;
        geodesy::MapProjection().ProjCentralMeridian = -90;
        take(geodesy::MapProjection().ProjOriginLat, lat0);
        take(geodesy::MapProjection().ProjCentralMeridian, lon0);
    };
    if (word == "proj=utm") {
        data::Calibration().MapProjectionName = "Transverse Mercator";
        geodesy::MapProjection().ProjOriginLat = 0;
        // A UTM text may give its zone instead of its meridian.
        const double zone = CalParamValue("zone", params);
        // Zone 32 gives 6 * 32 - 183 = 9 degrees east. A zone that is absent or outside 1 to 60
        // gives -90. A "lon_0" in the text still overrides either one below.
        geodesy::MapProjection().ProjCentralMeridian =
            zone != core::ParamUnset && zone >= 1 && zone <= 60 ? 6 * std::trunc(zone) - 183 : -90;
        geodesy::MapProjection().ProjFalseEasting = 500000;
        // The hemisphere is judged by the first point's latitude; a "y_0" in the text replaces
        // this value below.
        geodesy::MapProjection().ProjFalseNorthing = firstLat < 0 ? 10000000 : 0;
        geodesy::MapProjection().ProjScaleFactor = 0.9996;
        take(geodesy::MapProjection().ProjOriginLat, lat0);
        take(geodesy::MapProjection().ProjCentralMeridian, lon0);
        take(geodesy::MapProjection().ProjFalseEasting, x0);
        take(geodesy::MapProjection().ProjFalseNorthing, y0);
    } else if (word == "proj=lcc" || word == "proj=aea") {
        data::Calibration().MapProjectionName = word == "proj=lcc" ? "Lambert Conformal Conic" : "Albers Equal Area";
        originAndMeridian();
        geodesy::MapProjection().ProjStdParallel1 = CalParamValue("lat_1", params);
        geodesy::MapProjection().ProjStdParallel2 = CalParamValue("lat_2", params);
    } else if (word == "proj=merc") {
        data::Calibration().MapProjectionName = "Mercator";
        geodesy::MapProjection().ProjCentralMeridian = -90;
        take(geodesy::MapProjection().ProjCentralMeridian, lon0);
    } else if (word == "proj=poly" || word == "proj=sinu") {
        data::Calibration().MapProjectionName = word == "proj=poly" ? "Polyconic (American)" : "Sinusoidal";
        originAndMeridian();
    } else if (word == "proj=tmerc") {
        data::Calibration().MapProjectionName = "Transverse Mercator";
        originAndMeridian();
        geodesy::MapProjection().ProjFalseEasting = geodesy::MapProjection().ProjFalseNorthing = 0;
        geodesy::MapProjection().ProjScaleFactor = 1.0;
        take(geodesy::MapProjection().ProjFalseEasting, x0);
        take(geodesy::MapProjection().ProjFalseNorthing, y0);
    } else if (word == "proj=somerc") {
        // The grid is chosen by name alone; none of the parameters read above is applied to it.
        data::Calibration().MapProjectionName = "(SUI) Swiss Grid";
    } else if (word == "proj=nsper") {
        data::Calibration().MapProjectionName = "Vertical Near-Sided Perspective";
        originAndMeridian();
        geodesy::MapProjection().ProjHeight = 10000000;
        take(geodesy::MapProjection().ProjHeight, h);
    }
}

// Rounds to whole units with no decimals; the padding to 15 characters is trimmed off again.
std::string FixedText(double value) { return core::TrimBlanks(core::FormatFixed(value, 15, 0)); }

// False when a grid value's text does not fit its field (a faulty file).
bool FillCalPoints(const TCalFile& cal, const std::vector<CalFilePoint>& points, bool utm)
{
    // UTM latitude bands up to M lie south of the equator and those from N on lie north: "K" is
    // south, "T" is north. A missing letter counts as north.
    const bool south = !cal.utmLetter.empty() && cal.utmLetter[0] >= 'A' && cal.utmLetter[0] <= 'M';
    for (std::size_t i = 0; i < points.size(); ++i) {
        data::TCalPoint& p = data::Calibration().CalPoints[i + 1];
        p.x = std::to_string(points[i].x);
        p.y = std::to_string(points[i].y);
        if (utm) {
            p.zone = core::Truncated(cal.utmZone, data::CalPointTextLength);
            p.utmns = core::HemisphereLetter(south ? "S" : "N");  // as the calibration boxes show it
            // In this mode the longitude table holds eastings and the latitude table northings,
            // both in metres.
            p.easting = FixedText(points[i].lon);
            p.northing = FixedText(points[i].lat);
            // Stops at the first value that does not fit. Points already filled stay as they are,
            // and ImportCalFile gives the file up.
            if (!data::FitsCalPointText(p.easting) || !data::FitsCalPointText(p.northing)) return false;
        } else {
            SetCalPointLatLon(p, points[i].lat, points[i].lon);
        }
    }
    return true;
}

// The moving-map border: the file's edges, or the image's corners where an edge is missing
// (the points' box when the image cannot be read either).
void SetCalBorder(const TCalFile& cal, const std::vector<CalFilePoint>& points, bool utm, int width, int height)
{
    data::MapFile().MapBorderPointCount = 4;
    // Tests whether each edge was given, not its value, so an edge at 0 degrees counts as present.
    const bool edges = cal.north && cal.south && cal.east && cal.west;
    if (!edges && width > 0 && height > 0) {
        const int xs[] = {0, width, width, 0}, ys[] = {0, 0, height, height};
        for (std::size_t i = 0; i < 4; ++i) {
            data::MapFile().MapBorderX[i + 1] = xs[i];
            data::MapFile().MapBorderY[i + 1] = ys[i];
            // Corner positions come from the fit, so CalculateMapCalibration must have succeeded
            // before this function is called.
            data::MapFile().MapBorderLat[i + 1] = data::MapPixelToLat(xs[i], ys[i]);
            data::MapFile().MapBorderLon[i + 1] = data::MapPixelToLon(xs[i], ys[i]);
        }
        return;
    }
    // The fallbacks are the opposite extremes, so the first point replaces them. A single given
    // edge is a starting value that the points can only widen: north 50 with a point at 51 becomes
    // 51.
    double north = cal.north.value_or(-90), south = cal.south.value_or(90);
    double east = cal.east.value_or(-180), west = cal.west.value_or(180);
    if (!edges) {
        for (const CalFilePoint& p : points) {
            // The points of a UTM file hold metres, so their degrees are taken from the fit at
            // their pixels.
            const double lat = utm ? data::MapPixelToLat(p.x, p.y) : p.lat;
            const double lon = utm ? data::MapPixelToLon(p.x, p.y) : p.lon;
            north = std::max(north, lat), south = std::min(south, lat);
            east = std::max(east, lon), west = std::min(west, lon);
        }
    }
    // Clockwise from the north-west corner, the same order as the image corners above.
    const double lats[] = {north, north, south, south}, lons[] = {west, east, east, west};
    for (std::size_t i = 0; i < 4; ++i) {
        data::MapFile().MapBorderLat[i + 1] = lats[i];
        data::MapFile().MapBorderLon[i + 1] = lons[i];
        data::MapFile().MapBorderX[i + 1] = data::LatLonToMapX(lats[i], lons[i]);
        data::MapFile().MapBorderY[i + 1] = data::LatLonToMapY(lats[i], lons[i]);
    }
}

std::string ValueAfterSecondEquals(const std::string& line, std::size_t length)
{
    const std::size_t first = line.find('=');
    const std::size_t second = first == std::string::npos ? first : line.find('=', first + 1);
    // Fewer than two characters after the second equals sign count as no value. In "c1_x = a = 7"
    // the blank and the digit make two, and the trimmed result is "7".
    if (second == std::string::npos || line.size() - second - 1 < 2) return {};
    return core::TrimBlanks(line.substr(second + 1, length));
}

}  // namespace

// Cuts the value at ValueLength characters, counted before the trimming.
std::string CalValueText(const std::string& line) { return ValueAfterSecondEquals(line, ValueLength); }

// Paths are taken to the end of the line, as a cut path would name another file.
std::string CalFileNameText(const std::string& line) { return ValueAfterSecondEquals(line, std::string::npos); }

// A missing value gives -1, the mark that LeadingValid and LayoutCalPoints treat as "no pixel".
// Fractions are rounded.
int CalValueInt(const std::string& line)
{
    const std::string value = CalValueText(line);
    return value.empty() ? -1 : RoundToInt(core::TextToFloat(value));
}

double CalValueFloat(const std::string& line)
{
    const std::string value = CalValueText(line);
    return value.empty() ? -1.0 : core::TextToFloat(value);
}

// Both texts are put in capitals, so case does not matter. The first occurrence of the name is
// used, and one character after it, the equals sign, is skipped: "lat_0" in "lat_0=46.5 lon_0=7"
// is found at 0, the value starts at 6 and its first word is 46.5.
double CalParamValue(const std::string& name, const std::string& params)
{
    const std::string text = core::UpperCaseText(params);
    const std::size_t at = text.find(core::UpperCaseText(name));
    // A name with nothing behind its equals sign is treated as absent.
    if (at == std::string::npos || at + name.size() + 1 >= text.size()) return core::ParamUnset;
    const std::string value = FirstWord(core::TrimBlanks(text.substr(at + name.size() + 1, ValueLength)));
    return value.empty() ? core::ParamUnset : core::TextToFloat(value);
}

// Reads line by line in any key order; a repeated key overwrites the earlier value. Only the point
// tables are reset here, so the caller passes a fresh TCalFile, as ImportCalFile does.
bool ParseCalText(const std::string& text, const std::string& folder, TCalFile& cal)
{
    // Every entry starts as missing, which lets LeadingValid find where the given points end.
    cal.x.fill(-1);
    cal.y.fill(-1);
    cal.lat.fill(CalValueMissing);
    cal.lon.fill(CalValueMissing);
    std::istringstream in(text);
    std::string line;
    while (core::ReadTextLine(in, line)) {
        const std::string key = FirstWord(line).substr(0, KeyLength);
        if (key == "fname" || key == "map") {
            const auto inFolder = [&folder](const std::string& name) {
                return folder + "/" + BackslashesToSlashes(name);
            };
            // The existence test joins folder and name in the same way as the stored path, slashes
            // included, so a name that is found is found under the path that is kept.
            cal.imageFileName = inFolder(platform::PathFromFileText(
                CalFileNameText(line), [&inFolder](const std::string& name) { return core::FileExists(inFolder(name)); }));
        } else if (key == "name" || key == "mapname") {
            cal.mapName = core::Truncated(CalValueText(line), 50);
        } else if (key == "datum1") {
            cal.datumText = CalValueText(line);
        } else if (key == "map_datum") {
            cal.datumNumber = CalValueInt(line);
        } else if (key == "proj_mode") {
            cal.mode = core::Truncated(CalValueText(line), ModeLength);
        } else if (key == "projparams") {
            cal.projParams = CalValueText(line);
        } else if (key == "utm_zone") {
            cal.utmZone = core::Truncated(CalValueText(line), ModeLength);
        } else if (key == "utm_letter") {
            cal.utmLetter = core::Truncated(CalValueText(line), ModeLength);
        } else if (key == "twipsx" || key == "twipsy") {
            // A divisor of 0 (or below) would divide by zero or mirror the map: it counts as 1.
            (key == "twipsx" ? cal.twipsX : cal.twipsY) = std::max(CalValueInt(line), 1);
        } else if (key == "nord") {
            cal.north = CalValueFloat(line);
        } else if (key == "sued") {
            cal.south = CalValueFloat(line);
        } else if (key == "ost") {
            cal.east = CalValueFloat(line);
        } else if (key == "west") {
            cal.west = CalValueFloat(line);
        } else if (!ReadPointKey(key, line, cal)) {
            // One point key with a malformed number rejects the whole file.
            return false;
        }
    }
    return true;
}

std::vector<CalFilePoint> LayoutCalPoints(const TCalFile& c)
{
    // A copy, because the pixels are divided in place and the caller's values must stay as read.
    TCalFile cal = c;
    for (std::size_t i = 1; i <= CalFilePoints; ++i) {
        // Brings the file's units to pixels by integer division: 3000 with a divisor of 15 gives
        // 200. The missing mark is left out, since -1 / 15 would become 0 and look like a real
        // pixel.
        if (cal.x[i] != -1) cal.x[i] /= cal.twipsX;
        if (cal.y[i] != -1) cal.y[i] /= cal.twipsY;
    }
    const std::string& mode = cal.mode;
    if (mode == "proj") return OwnPoints(cal, 3);
    // The shorter run decides: four positions with three pixels give three points.
    if (mode == "frei" || mode == "free")
        return OwnPoints(cal, std::min(LeadingValid(cal.lat, cal.lon), LeadingValid(cal.x, cal.y)));
    if (mode == "2x2") return GridPoints(cal, 2, 2);
    if (mode == "3x3") return GridPoints(cal, 3, 3);
    // Rows come first in the name: two latitudes by three longitudes, six points in all.
    if (mode == "2x3") return GridPoints(cal, 2, 3);
    if (mode == "3x2") return GridPoints(cal, 3, 2);
    if (mode == "utm") {
        const int given = LeadingValid(cal.lat, cal.lon), pixels = LeadingValid(cal.x, cal.y);
        // Three coordinate pairs with nine pixels can only be a grid, three northings by three
        // eastings. Otherwise pixels and coordinates are paired one to one, as far as both reach.
        return given == 3 && pixels == 9 ? GridPoints(cal, 3, 3) : OwnPoints(cal, std::min(given, pixels));
    }
    // An unknown mode gives no points, and ImportCalFile then refuses the file without a message.
    return {};
}

int ImportCalFile(const std::string& calFileName, const std::string& mapFolder)
{
    const std::string mapFile = MapFileFolderOrProgram(NormaliseFolder(mapFolder)) + "/" +
                                core::ChangeFileExt(core::ExtractFileName(calFileName), ".map");
    // Runs before the file is opened, so the reset has taken effect even when the import fails.
    ResetMapStateForImport();
    // Binary mode hands the bytes to the parser unchanged, line ends included.
    std::ifstream in(calFileName, std::ios::binary);
    if (!in) return MapSetFileNotImported;
    std::ostringstream text;
    text << in.rdbuf();
    TCalFile cal;
    if (!ParseCalText(text.str(), core::ExtractFileDir(calFileName), cal)) return MapSetFileNotImported;
    core::TheMapSession().MapImageFileName = cal.imageFileName;
    core::TheMapSession().MapName =
        core::IsBlank(cal.mapName) ? core::Truncated(core::FileNameAsText(cal.imageFileName), 50) : cal.mapName;

    const std::vector<CalFilePoint> points = LayoutCalPoints(cal);
    // Also guards points[0] further down, which needs at least one point.
    if (points.empty()) return MapSetFileNotImported;
    const bool utm = cal.mode == "utm";
    // The points, the calibration and the writing are guarded: a failure is reported for
    // this file only.
    const auto failed = [&calFileName] {
        platform::ShowMessage(platform::PathInMessage(calFileName) + "\r\n\r\n" +
                              core::ResourceString("This CAL file generated an error - it may be faulty or in an "
                                                   "unsupported format."));
        return MapSetFileNotImported;
    };
    // Assigned for every file, so the choice made for an earlier 3x3 file does not carry over to
    // the next.
    data::MapPolyCal = cal.mode == "3x3";
    if (!FillCalPoints(cal, points, utm)) return failed();
    data::Calibration().MapDatumName = CalDatumName(cal);
    core::TheMapSession().SourceDatumIndex = geodesy::FindDatumIndex(data::Calibration().MapDatumName);
    data::Calibration().MapProjectionName = utm ? "(UTM) Universal Transverse Mercator" : "Latitude/Longitude";
    // Comes after the name is set, so that a recognised projection replaces "Latitude/Longitude".
    if (cal.mode == "proj") SetCalProjection(cal.projParams, points[0].lat);

    int width = 0, height = 0;
    images::ImageFileInfo info;
    const auto reader = images::CreateImageReader(images::ImageExtension(cal.imageFileName));
    // An image that cannot be read is no failure: width and height stay 0, and SetCalBorder then
    // works from the edges or the points.
    if (reader && reader->ReadFileInfo(cal.imageFileName, info)) {
        width = core::TheMapSession().MapImageWidth = info.width;
        height = core::TheMapSession().MapImageHeight = info.height;
    }
    // Only the success of the conversion counts; the two numbers are not used afterwards. The
    // first point must have whole-number pixels before the fit is tried.
    int x1 = 0, y1 = 0;
    if (!core::TryStrToInt(data::Calibration().CalPoints[1].x, x1) ||
        !core::TryStrToInt(data::Calibration().CalPoints[1].y, y1) || !data::CalculateMapCalibration())
        return failed();
    // Needs the finished fit, since the border converts between pixels and positions in both
    // directions.
    SetCalBorder(cal, points, utm, width, height);
    data::ComputeMapScale(0, 0);
    core::ClearMapObjectLists();
    // A false result ends quietly as not imported, while a FileWriteError also shows the message;
    // either way the caller gets the same code and can go on with the next file.
    try {
        return data::WriteMapFile(mapFile) ? MapSetFileImported : MapSetFileNotImported;
    } catch (const data::FileWriteError&) {
        return failed();
    }
}

}  // namespace mapmaking
