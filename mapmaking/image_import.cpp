// Image map import: sources, datum, grid and zone, calibration points, map file.
#include "mapmaking/image_import.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "core/file_dialog_module.h"
#include "core/globals.h"
#include "core/settings_keys.h"
#include "core/keyword_translation.h"
#include "core/string_helpers.h"
#include "core/units.h"
#include "data/map_pixel.h"
#include "data/atomic_file.h"
#include "data/data_file_fields.h"
#include "data/map_file.h"
#include "data/map_opening.h"
#include "geodesy/datums.h"
#include "geodesy/national_grids.h"
#include "geodesy/projection_binding.h"
#include "geodesy/transverse_mercator.h"
#include "images/image_reader.h"
#include "images/map_image_loader.h"
#include "images/tiff.h"
#include "data/calibration_engine.h"
#include "data/map_calibration.h"
#include "mapmaking/image_georef.h"
#include "mapmaking/import_defaults.h"
#include "mapmaking/import_support.h"
#include "data/save_prompts.h"
#include "platform/ascii.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/folder_walk.h"

namespace mapmaking {

namespace {

// Turns a georeferenced map image, or a whole folder tree of them, into map files.
// ImportImageToMap collects what the image and its companion files say in one ImageImport record,
// settles datum, zone and grid, and writes corners and calibration points into the shared map,
// calibration and session state before it saves the file. The order counts: the datum index must
// be set before a point is converted, and the points before the calibration is computed. The
// interactive import and the folder walk both call this function and act on its result code; a
// write error reaches them as an exception.
constexpr const char* Caption = "USGS DRG File Import";

// The table is indexed by the grid kind, so the order of its rows is fixed: NzGridKind is 5 and
// must find the New Zealand row at index 5. A row added in the middle would shift the kinds after
// it.
struct GridRow {
    const char* projectionName;
    // Grid position to latitude/longitude on the datum; null for kinds 0 and 1.
    bool (*toLatLon)(const std::string& zone, double e, double n, int datum, double& lat, double& lon);
};

const TImportDefaults& D() { return ImportDefaults(); }

// clang-format off
const GridRow GridRows[GridKindCount] = {
    {"Latitude/Longitude", nullptr},
    {"(UTM) Universal Transverse Mercator", nullptr},
    {"Transverse Mercator", [](const std::string&, double e, double n, int d, double& lat, double& lon) {
         // The parameters are read from the import defaults at each call, so values just entered
         // in the defaults window take effect.
         return geodesy::UserTmToLatLon(lat, lon, d, D().DrgOriginLat, D().DrgCentralMeridian, D().DrgScaleFactor,
                                        D().DrgFalseEasting, D().DrgFalseNorthing, e, n); }},
    {"(BNG) British National Grid", [](const std::string& z, double e, double n, int d, double& lat, double& lon) {
         return geodesy::BngToLatLon(z, lat, lon, e, n, d); }},
    {"(IG) Irish Grid", [](const std::string& z, double e, double n, int d, double& lat, double& lon) {
         return geodesy::IrishGridToLatLon(z, lat, lon, e, n, d); }},
    {"(NZG) New Zealand Grid", [](const std::string&, double e, double n, int, double& lat, double& lon) {
         // The datum argument is left out: this conversion is not told the map's datum.
         return geodesy::NzmgToLatLon(lat, lon, e, n); }},
    {"(SG) Swedish Grid", [](const std::string&, double e, double n, int d, double& lat, double& lon) {
         // This row reports success for whatever position it is given, so it cannot make
         // SetWorldPoints fail.
         geodesy::SwedishGridToLatLon(lat, lon, d, e, n); return true; }},
    {"(SUI) Swiss Grid", [](const std::string&, double e, double n, int d, double& lat, double& lon) {
         return geodesy::SwissGridToLatLon(lat, lon, d, e, n); }},
    {"(I) France Zone I", [](const std::string&, double e, double n, int d, double& lat, double& lon) {
         return geodesy::FrenchLambertIToLatLon(lat, lon, d, e, n); }},
    {"(II) France Zone II", [](const std::string&, double e, double n, int d, double& lat, double& lon) {
         return geodesy::FrenchLambertIIToLatLon(lat, lon, d, e, n); }},
    {"(III) France Zone III", [](const std::string&, double e, double n, int d, double& lat, double& lon) {
         return geodesy::FrenchLambertIIIToLatLon(lat, lon, d, e, n); }},
    {"(IV) France Zone IV", [](const std::string&, double e, double n, int d, double& lat, double& lon) {
         return geodesy::FrenchLambertIVToLatLon(lat, lon, d, e, n); }},
    {"(ITA1) Italy Grid Zone 1", [](const std::string&, double e, double n, int d, double& lat, double& lon) {
         return geodesy::Italy1ToLatLon(lat, lon, d, e, n); }},
    {"(ITA2) Italy Grid Zone 2", [](const std::string&, double e, double n, int d, double& lat, double& lon) {
         return geodesy::Italy2ToLatLon(lat, lon, d, e, n); }},
    {"(VICMAP-TM) Victoria Aust.(pseudo AMG)", [](const std::string&, double e, double n, int d, double& lat, double& lon) {
         return geodesy::VicmapToLatLon(lat, lon, d, e, n); }},
    {"(VICGRID) Victoria Australia", [](const std::string&, double e, double n, int d, double& lat, double& lon) {
         return geodesy::VicgridToLatLon(lat, lon, d, e, n); }},
    {"Albers Equal Area", [](const std::string&, double e, double n, int d, double& lat, double& lon) {
         // The inverse projection has no parameter for the false easting and northing, so they are
         // taken off the position first.
         return geodesy::ProjectInverse(geodesy::Projection::Albers, d, {D().DrgOriginLat, D().DrgStdParallel1,
                                        D().DrgStdParallel2, D().DrgCentralMeridian}, e - D().DrgFalseEasting,
                                        n - D().DrgFalseNorthing, lat, lon); }},
    {"(MT0) Montana State Plane Zone 2500", [](const std::string&, double e, double n, int d, double& lat, double& lon) {
         return geodesy::MontanaSpToLatLon(lat, lon, d, e, n); }},
};
// clang-format on

// The datum the source's datum text names; a later keyword replaces an earlier one.
bool DatumFromText(const std::string& text, std::string& datum)
{
    const std::pair<const char*, const char*> keywords[] = {
        {"84", "WGS 84"},   {"72", "WGS 72"}, {"83", "NAD83"}, {"27", "NAD27 CONUS"},
        {"66", "Australian Geodetic 1966"},   {"GD49", "Geodetic Datum 1949"}};
    // Without a matching keyword datum is left alone, so the name the caller put there stands. A
    // text that holds both "84" and "27" ends as "NAD27 CONUS", the later entry of the table.
    bool known = false;
    for (auto [key, name] : keywords) {
        if (!Contains(text, key)) continue;
        datum = name;
        known = true;
    }
    return known;
}

// A USGS quadrangle name ("o37122a1"): its letter, latitude and longitude give the zone.
std::string ZoneFromQuadrangleName(const std::string& base)
{
    // Six characters are needed for the letter, two digits of latitude and three of longitude. An
    // empty result means the name says nothing about the zone.
    if (base.size() < 6 || !Contains("FIJKLORfijklor", std::string(1, base[0]))) return {};
    const double a = core::TextToFloat(base.substr(1, 2));
    const double o = core::TextToFloat(base.substr(3, 3));
    if (a <= 0 || o <= 0) return {};
    // The longitude in the name is west, so it is negated. For "o37122a1", floor(-122 / 6) is -21,
    // the zone's central meridian is 6 * -21 + 3 = -123, and (-123 + 183) / 6 gives zone 10. The
    // latitude is only checked to be positive.
    const double k = std::floor(-o / 6);
    return std::to_string(core::TruncToInt((6 * k + 3 + 183) / 6));
}

// Denominators of the scale letters of USGS sheet names.
std::string ScaleFromLetter(char letter)
{
    // Expects an upper-case letter. An unknown one gives an empty text, and NameFromMetadata then
    // does without a scale.
    switch (letter) {
    case 'R': return "20000";
    case 'O': return "24000";
    case 'L': return "25000";
    case 'J': return "30000";
    case 'K': return "25000";
    case 'I': return "63360";
    case 'F': return "100000";
    case 'C': return "250000";
    default: return {};
    }
}

// The image size by its kind's reader; 0 x 0 when none could be read. False when a
// MrSID image is refused (or its library is missing).
bool ReadImageSize(const std::string& imageFileName, int& width, int& height)
{
    // Cleared first, so that a failed read leaves 0 x 0, which ImportImageToMap recognises by the
    // zero width.
    width = height = 0;
    const std::unique_ptr<images::ImageReader> reader = images::CreateImageReader(images::ImageExtension(imageFileName));
    images::ImageFileInfo info;
    if (reader && reader->ReadFileInfo(imageFileName, info)) {
        width = info.width;
        height = info.height;
        return true;
    }
    // A kind without a reader, or a failed read of another kind, still counts as true: calibration
    // points can be computed without the image size.
    return !reader || reader->Kind() != images::ImageKind::MrSid;
}

// What one import works with besides the map state.
struct ImageImport {
    // For a stream address file this is the address read from it, not the file's own name.
    std::string image;
    std::string mapFolder;
    // At most 20 characters; added to the title in brackets and searched for a quadrangle name.
    std::string baseName;
    std::string metadataName;  // the ".fgd" name without folder
    // The ".jgw" name even when no such file exists, or the ".sdw" name when that file was read.
    // It serves as the map's name when there is no title.
    std::string worldFileName;
    std::string mapFile;
    TImageGeoref g;
    // zoneKnown can still become true in DecideGrid, when the sheet's name gives the zone.
    bool zoneKnown = false, datumKnown = false, boundsKnown = false, titleKnown = false;
    int width = 0, height = 0;
};

// The entry of the folder named like name without regard to case; empty when none.
std::string FindEntryNoCase(const std::string& folder, const std::string& name, bool wantFolder)
{
    // The path returned has the entry's own spelling from the disk, which a file system that
    // respects case needs for opening it.
    const std::string wanted = core::UpperCaseText(name);
    std::vector<platform::FolderEntry> entries;
    platform::ListFolder(folder, entries);
    for (const platform::FolderEntry& entry : entries)
        if (entry.folder == wantFolder && core::UpperCaseText(entry.name) == wanted)
            return platform::PathInFolder(folder, entry.name);
    return {};
}

// Data discs keep the sheets' metadata in a "METADATA" folder at their root.
std::string MetadataOnVolume(const std::string& image, const std::string& name)
{
    // Without a volume root there is nothing to search and the result is empty.
    const std::filesystem::path root = VolumeRoot(image);
    if (root.empty()) return {};
    const std::string folder = FindEntryNoCase(root.string(), "METADATA", true);
    return folder.empty() ? std::string() : FindEntryNoCase(folder, name, false);
}

// Step through every source in order; each adds what the earlier ones left open.
bool ReadSources(ImageImport& im, bool useGeoTiff)
{
    const std::string upper = core::UpperCaseText(im.image);
    const auto companion = [&im](const char* ext) { return core::ChangeFileExt(im.image, ext); };
    std::string fgd = companion(".fgd"), met = companion(".met");
    const std::string tfw = companion(".tfw"), jgw = companion(".jgw"), sdw = companion(".sdw"), xml = companion(".xml");
    im.metadataName = core::ExtractFileName(fgd);
    // The listing is read first, so its zone and datum win over those of the companion files.
    if (useGeoTiff && Contains(upper, ".TIF")) {
        const std::string scratch = core::IsBlank(core::TheProgramFiles().TempFolder)
                                        ? core::GetTempFolder()
                                        : core::TheProgramFiles().TempFolder;
        const std::string listing = scratch + "/geotiff.$$$";
        if (images::WriteGeoTiffListing(im.image, listing) && core::FileExists(listing))
            ReadGeoTiffListing(listing, im.g);
    }
    // A missing ECW library ends the import here, before any companion file is looked at.
    if (Contains(upper, ".ECW") && !ReadEcwGeoref(im.image, im.g)) return false;
    // World files only fill a gap: ".tfw" is read when the image itself gave no world data, and
    // ".jgw" when there is still none after that.
    if (!HasWorldData(im.g) && core::FileExists(tfw)) ReadWorldFile(tfw, im.g);
    if (!HasWorldData(im.g) && core::FileExists(jgw)) ReadWorldFile(jgw, im.g);
    // A metadata file beside the image is preferred; the disc's METADATA folder is searched only
    // when there is none.
    if (!core::FileExists(fgd)) fgd = MetadataOnVolume(im.image, core::ExtractFileName(fgd));
    if (!core::FileExists(met)) met = MetadataOnVolume(im.image, core::ExtractFileName(met));
    // The three metadata layouts are read in turn. Only this first one can supply world data, and
    // it does so only when none was found before.
    if (core::FileExists(fgd)) ReadFgdcText(fgd, im.g);
    if (core::FileExists(xml)) ReadFgdcTagged(xml, im.g);
    if (core::FileExists(met)) ReadFgdcKeyValue(met, im.g);
    im.worldFileName = jgw;
    // Read last and without a test for existing world data, so an ".sdw" file replaces the
    // position and steps found earlier. It also takes over as the source of the default map name.
    if (core::FileExists(sdw)) {
        ReadSdwFile(sdw, im.g);
        im.worldFileName = sdw;
    }
    return true;
}

int ZoneNumber(const std::string& zone) { return core::TruncToInt(core::TextToFloat(zone)); }

void SetUtmPoint(data::TCalPoint& p, const std::string& zone, double e, double n, const std::string& hemisphere)
{
    p.zone = zone;
    p.easting = GridNumberText(e);
    p.northing = GridNumberText(n);
    p.utmns = core::HemisphereLetter(hemisphere);  // as the calibration boxes show it
}

// The three neat-line corners as calibration points when the sheet's bounds lie in or
// next to its zone; false when they do not (or the world data cannot place them).
bool SetNeatLinePoints(const ImageImport& im)
{
    const auto& w = im.g.World;
    // Both steps are divisors below. A rotated image is refused because its column would depend on
    // the northing as well, which the simple division cannot express.
    if (w[0] == 0 || w[3] == 0 || im.g.EastingPerRow != 0 || im.g.NorthingPerColumn != 0) return false;
    // The corners run clockwise from the north-west: NW, NE, SE, SW. The loops below rely on this
    // order.
    const double lat[] = {im.g.North, im.g.North, im.g.South, im.g.South};
    const double lon[] = {im.g.West, im.g.East, im.g.East, im.g.West};
    int x[4], y[4];
    std::string zone;
    for (int i = 0; i < 4; ++i) {
        // A neat line on a zone boundary stays in the western zone.
        const double nudge = i == 1 || i == 2 ? 0.00000001 : 0;
        double e = 0, n = 0;
        geodesy::LatLonToUtm(zone, e, n, lat[i], lon[i] - nudge, core::TheMapSession().SourceDatumIndex);
        // The inverse of the step from pixel to position: with w[4] = 500000 and a step of 2.5, an
        // easting of 501000 gives column 400. Rounding comes before the cut to a whole number, so
        // that 399.9999 does not become 399.
        x[i] = core::TruncToInt(std::nearbyint((e - w[4]) / w[0]));
        y[i] = core::TruncToInt(std::nearbyint((n - w[5]) / w[3]));
    }
    // zone is that of the last corner converted, the south-west one. The test stands before the
    // first write to the shared state, so after false the world data can still supply the points.
    if (std::abs(ZoneNumber(zone) - ZoneNumber(im.g.ZoneText)) > 1) return false;
    // The shared border and calibration arrays are filled from index 1, hence i + 1.
    for (std::size_t i = 0; i < 4; ++i) {
        data::MapFile().MapBorderX[i + 1] = x[i];
        data::MapFile().MapBorderY[i + 1] = y[i];
        data::MapFile().MapBorderLat[i + 1] = lat[i];
        data::MapFile().MapBorderLon[i + 1] = lon[i];
        // All four corners become border points but only the first three become calibration
        // points.
        if (i == 3) break;
        data::Calibration().CalPoints[i + 1].x = std::to_string(x[i]);
        data::Calibration().CalPoints[i + 1].y = std::to_string(y[i]);
        SetCalPointLatLon(data::Calibration().CalPoints[i + 1], lat[i], lon[i]);
    }
    return true;
}

void SetImageCorners(int width, int height)
{
    // The image's own corners, clockwise from the upper left. This must run before
    // SetNeatLinePoints, which replaces them with the corners of the neat line.
    data::MapFile().MapBorderPointCount = 4;
    const int xs[] = {0, width, width, 0}, ys[] = {0, 0, height, height};
    for (std::size_t i = 0; i < 4; ++i) {
        data::MapFile().MapBorderX[i + 1] = xs[i];
        data::MapFile().MapBorderY[i + 1] = ys[i];
    }
}

// Calibration points from the world data: the reference pixel, the pixel a span (u, v)
// away and, for a rotated image, a third at (u, 0). False when a grid cannot place one.
bool SetWorldPoints(ImageImport& im, int kind, const std::string& hemisphere, double u, double v)
{
    const auto& w = im.g.World;
    const int x1 = core::TruncToInt(w[1]), y1 = core::TruncToInt(w[2]);
    const bool rotated = im.g.EastingPerRow != 0 || im.g.NorthingPerColumn != 0;
    struct Point { double dx, dy, e, n; };
    // Two opposite points are enough for an image whose rows and columns follow the grid. A
    // rotated one needs the third to separate the turn from the steps.
    std::vector<Point> points{{0, 0, 0, 0}, {u, v, 0, 0}};
    if (rotated) points.push_back({u, 0, 0, 0});
    for (Point& p : points) {
        // With w[4] = 500000, w[0] = 2 and no rotation, a point 1000 columns away has the easting
        // 502000. A rotated image adds the share of the rows, and the northing is built the same
        // way.
        p.e = w[4] + p.dx * w[0] + p.dy * im.g.EastingPerRow;
        p.n = w[5] + p.dx * im.g.NorthingPerColumn + p.dy * w[3];
    }
    std::string utmns = hemisphere == "S" ? "S" : "N";
    // The first point decides for all of them, so that they are moved together and keep their
    // distances.
    if (kind == UtmGrid && points[0].n < 0) {
        // A southern sheet written with negative northings: the false northing is missing.
        const double shift = 10000000.0 - std::fabs(points[0].n) - points[0].n;
        // For a negative northing the two last terms of the shift cancel, which leaves 10000000:
        // -3500000 becomes 6500000.
        for (Point& p : points) p.n += shift;
        utmns = "S";
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        data::TCalPoint& cal = data::Calibration().CalPoints[i + 1];
        const Point& p = points[i];
        cal.x = std::to_string(core::TruncToInt(x1 + p.dx));
        cal.y = std::to_string(core::TruncToInt(y1 + p.dy));
        if (kind == LatLonGrid) {
            // On a lat/lon sheet n is the latitude and e the longitude, hence the changed order.
            SetCalPointLatLon(cal, p.n, p.e);
        } else if (kind == UtmGrid) {
            SetUtmPoint(cal, im.g.ZoneText, p.e, p.n, utmns);
        } else {
            // Kinds 0 and 1 have no conversion function and must be handled by the branches above.
            // After false, points already stored stay in the calibration, so the caller has to
            // give up this import.
            double lat = 0, lon = 0;
            if (!GridRows[kind].toLatLon(im.g.ZoneText, p.e, p.n, core::TheMapSession().SourceDatumIndex, lat, lon))
                return false;
            SetCalPointLatLon(cal, lat, lon);
        }
    }
    return true;
}

// The user grids take their parameters from the import defaults.
void SetUserGridParameters(int kind)
{
    // The same defaults that the grid table uses for converting the points, so the map's
    // projection agrees with them. For Albers the false offsets are not copied, as the table has
    // already taken them off. Other kinds leave the projection parameters alone.
    const TImportDefaults& d = ImportDefaults();
    if (kind == TmUserGrid) {
        geodesy::MapProjection().ProjOriginLat = d.DrgOriginLat;
        geodesy::MapProjection().ProjCentralMeridian = d.DrgCentralMeridian;
        geodesy::MapProjection().ProjScaleFactor = d.DrgScaleFactor;
        geodesy::MapProjection().ProjFalseEasting = d.DrgFalseEasting;
        geodesy::MapProjection().ProjFalseNorthing = d.DrgFalseNorthing;
    } else if (kind == AlbersGrid) {
        geodesy::MapProjection().ProjOriginLat = d.DrgOriginLat;
        geodesy::MapProjection().ProjStdParallel1 = d.DrgStdParallel1;
        geodesy::MapProjection().ProjStdParallel2 = d.DrgStdParallel2;
        geodesy::MapProjection().ProjCentralMeridian = d.DrgCentralMeridian;
    }
}

// Title, scale and map file name from the metadata; "Title (scale) (base)".
void NameFromMetadata(ImageImport& im)
{
    TImageGeoref& g = im.g;
    // A digit in second place marks a sheet name: "o37122a1.fgd" begins with the letter for
    // "24000". The length test protects the access to the second character.
    if (core::IsBlank(g.ScaleText) && im.metadataName.size() >= 2 && platform::IsAsciiDigit(im.metadataName[1]))
        g.ScaleText = ScaleFromLetter(core::UpperCaseText(im.metadataName.substr(0, 1))[0]);
    // The map file is named in the file system's letters: the metadata's title and scale are
    // text, the metadata file's own name a path; each part is cut between letters.
    const std::string safeTitle = platform::CutPathName(MakeSafeFileName(platform::TextAsPath(g.Title)), 40);
    // The file name's title part is taken above, before the scale and base name are added to the
    // title; otherwise the scale would appear in the file name twice.
    std::string scaleName;
    if (core::IsBlank(g.ScaleText)) {
        g.Title += " (" + im.baseName + ")";
        scaleName = platform::CutPathName(im.metadataName, 20);
    } else {
        // The scale text now carries its blank and brackets, " (24000)", and is cut to 20
        // characters with them. A title "Hill" of the image o37122a1 becomes "Hill (24000)
        // (o37122a1)".
        g.ScaleText = core::Truncated(" (" + g.ScaleText + ")", 20);
        g.Title += g.ScaleText + " (" + im.baseName + ")";
        scaleName = platform::TextAsPath(g.ScaleText);
    }
    // Without a usable title the map file keeps the name made from the image's name.
    if (!core::IsBlank(safeTitle))
        im.mapFile =
            MapFileFolderOrProgram(im.mapFolder) + "/" + safeTitle + core::BlankFileNameBreaks(scaleName) + ".map";
    // Otherwise the session keeps the name set from the world file, since the title now holds
    // nothing but the additions made here.
    if (im.titleKnown) core::TheMapSession().MapName = core::Truncated(g.Title, 50);
}

// The map file beside the image's name, or the last part of a stream address.
std::string DefaultMapFileName(const std::string& image)
{
    // The slashes are turned into backslashes so that ExtractFileName cuts off the last part of
    // the address.
    if (Contains(core::UpperCaseText(image), "ECWP://")) {
        std::string address = image;
        std::replace(address.begin(), address.end(), '/', '\\');
        return core::ChangeFileExt(core::ExtractFileName(address), ".map");
    }
    return core::ChangeFileExt(core::ExtractFileName(image), ".map");
}

// Zone, datum and grid: from the sources, the sheet's name, or the import defaults.
int DecideGrid(ImageImport& im, std::string& hemisphere)
{
    TImportDefaults& d = ImportDefaults();
    // With both known, the defaults are not used and no window is shown, even when the user asked
    // for it always.
    if (im.zoneKnown && im.datumKnown) {
        data::ResetProjectionParams();
        return ImageImported;
    }
    ProcessPendingMessages();
    // The sheet's name is tried only when no source gave a zone. The zone found goes into the
    // defaults window as its proposal.
    if (!im.zoneKnown) {
        const std::string zone = ZoneFromQuadrangleName(im.baseName);
        if (!zone.empty()) {
            im.g.ZoneText = zone;
            im.zoneKnown = true;
        }
    }
    if (d.DrgAskOnce || d.DrgAlwaysAsk) {
        // The window opens with what was found; an unknown zone or datum is shown empty for the
        // user to fill in.
        d.DrgDefaultZone = im.zoneKnown ? im.g.ZoneText : "";
        d.DrgDefaultDatum = im.datumKnown ? data::Calibration().MapDatumName : "";
        d.DrgDefaultHemisphere = hemisphere;
        if (ImportWindowHost().ShowImportDefaults(im.image) != ImportDefaultsOk) return ImageDefaultsCancelled;
        // Cleared only after OK. In a folder import the answers to the first question then serve
        // the images that follow, unless the user wants to be asked each time.
        d.DrgAskOnce = false;
        ProcessPendingMessages();
    }
    // From here the defaults hold, whether just confirmed or kept from before. The hemisphere goes
    // back to the caller through the reference.
    im.g.ZoneText = d.DrgDefaultZone;
    data::Calibration().MapDatumName = core::Truncated(d.DrgDefaultDatum, data::MapDatumNameLength);
    d.DrgGridKind = d.DrgDefaultGridKind;
    hemisphere = d.DrgDefaultHemisphere;
    return ImageImported;
}

void ResetImportedMapState()
{
    core::TheMapSession().ZoomPercent = 100;
    data::MapAutoCalOnly = false;
    core::TheMapSession().UseChartPolynomial = false;
    data::MapPolyCal = false;
    core::TheMapSession().MapImageKind = "normal";
    data::MapFile().MapOpenX = data::MapFile().MapOpenY = 0;
    data::Calibration().MapMagVariationText = {"", "", "E"};
    // Clears points of the map shown before, so this reset must run before new ones are stored. An
    // import that sets two points would otherwise keep an old third one.
    data::ClearCalibrationPoints(data::MaxCalPoints);
    data::MapFile().AttachedFileList.clear();
    core::TheSettings().MapMovingMapFlag = "Yes";
    // Only a starting value; ImportImageToMap puts in the name of the grid chosen.
    data::Calibration().MapProjectionName = "(UTM) Universal Transverse Mercator";
}

// The first line of a stream address file is the address.
std::string StreamAddress(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    std::string line;
    // A file that cannot be opened or has no first line stands for itself, so the caller always
    // gets a name to go on with.
    if (!in || !core::ReadTextLine(in, line)) return file;
    return line;
}

}  // namespace

int ImportImageToMap(const std::string& imageFileName, const std::string& mapFolder, bool interactive, bool useGeoTiff)
{
    TImportDefaults& d = ImportDefaults();
    ImageImport im;
    im.image = Contains(core::UpperCaseText(imageFileName), ".ECWP") ? StreamAddress(imageFileName) : imageFileName;
    im.mapFolder = NormaliseFolder(mapFolder);
    im.baseName = core::Truncated(platform::PathAsText(ImportBaseName(im.image)), 20);
    // Set before the sources are read, so that one which names the hemisphere replaces the
    // default.
    im.g.HemisphereLetter = d.DrgDefaultHemisphere;
    // Forgets the grid of the previous import. It becomes UTM below unless a source names another.
    d.DrgGridKind = NoGridKind;
    im.mapFile = MapFileFolderOrProgram(im.mapFolder) + "/" + DefaultMapFileName(im.image);
    core::TheMapSession().MapImageFileName = im.image;
    core::TheMapSession().MapName.clear();
    data::MapFile().MapCode.clear();

    if (!ReadSources(im, useGeoTiff)) return ImageNoGeoreference;
    if (im.g.GridKind != NoGridKind) d.DrgGridKind = im.g.GridKind;
    core::TheMapSession().MapName = core::Truncated(core::FileNameAsText(im.worldFileName), 50);
    // Must be noted before NameFromMetadata, which adds the base name to the title and so makes it
    // non-blank in any case.
    im.titleKnown = !core::IsBlank(im.g.Title);
    im.zoneKnown = !core::IsBlank(im.g.ZoneText);
    // The name that stays when the datum text has no known keyword. datumKnown is then false and
    // DecideGrid replaces it from the defaults.
    data::Calibration().MapDatumName = "NAD27 CONUS";
    im.datumKnown = DatumFromText(im.g.DatumText, data::Calibration().MapDatumName);
    // Neat-line bounds alone are not enough: both ways of placing the points need the steps and
    // the position from the world data.
    if (!HasWorldData(im.g)) return ImageNoGeoreference;
    im.boundsKnown = im.g.West + im.g.East + im.g.North + im.g.South != 0;
    if (interactive) {
        ShowImportInfo(
            core::ResourceString("Step 2 : Specify the Name and Path of the Trovimapper Map file you want to create"),
            Caption);
        ProcessPendingMessages();
    }
    NameFromMetadata(im);
    // A cancelled save dialog is not an error. The result is one for which the caller shows no
    // message, though no map was written.
    if (interactive && !RunMapSaveDialog(im.mapFile)) return ImageImported;

    ResetImportedMapState();
    if (d.DrgGridKind == NoGridKind) d.DrgGridKind = UtmGrid;
    std::string hemisphere = im.g.HemisphereLetter;
    if (const int result = DecideGrid(im, hemisphere); result != ImageImported) return result;
    // kind is used as an index into the grid table, so a value outside it is drawn to the nearest
    // row.
    const int kind = std::clamp(d.DrgGridKind, 0, GridKindCount - 1);
    // These three grids cannot place a point without a zone, so the import stops before points are
    // set.
    if ((kind == UtmGrid || kind == BngGrid || kind == IrishGrid) && core::IsBlank(im.g.ZoneText))
        return ImageZoneMissing;
    // Must follow DecideGrid, which may change the datum name, and come before the points, whose
    // conversions use this index.
    core::TheMapSession().SourceDatumIndex = geodesy::FindDatumIndex(data::Calibration().MapDatumName);

    if (!ReadImageSize(im.image, im.width, im.height)) return ImageNoGeoreference;
    SetImageCorners(im.width, im.height);
    // The distance between the calibration points. It need not match the image, because the
    // positions are computed from the steps; 1000 pixels serve when the size is unknown, as a
    // distance of 0 would put both points on one pixel.
    const double u = im.width == 0 ? 1000 : im.width, v = im.width == 0 ? 1000 : im.height;
    // Only the first two characters are kept, so a zone given as "17N" goes on as "17".
    im.g.ZoneText = im.g.ZoneText.substr(0, 2);

    data::Calibration().MapProjectionName = GridRows[kind].projectionName;
    SetUserGridParameters(kind);
    // The neat line is tried only on a UTM sheet with known bounds. In other cases, or when it
    // does not fit the zone, the points come from the world data.
    const bool neatLine = kind == UtmGrid && im.boundsKnown && SetNeatLinePoints(im);
    if (!neatLine && !SetWorldPoints(im, kind, hemisphere, u, v)) return ImageNoGeoreference;

    data::CalculateMapCalibration();
    data::ComputeMapScale(0, 0);
    core::ClearMapObjectLists();
    // Positions of neat-line corners come from the metadata itself and must not be replaced by
    // computed ones.
    if (!neatLine) {
        // The corners' positions by the new calibration, not what the last map left.
        for (std::size_t i = 1; i <= 4; ++i) {
            data::MapFile().MapBorderLat[i] =
                data::MapPixelToLat(data::MapFile().MapBorderX[i], data::MapFile().MapBorderY[i]);
            data::MapFile().MapBorderLon[i] =
                data::MapPixelToLon(data::MapFile().MapBorderX[i], data::MapFile().MapBorderY[i]);
        }
    }

    // Noted before the new size goes in, because a run that is not interactive has to put the old
    // one back.
    const int oldWidth = core::TheMapSession().MapImageWidth, oldHeight = core::TheMapSession().MapImageHeight;
    core::TheMapSession().MapImageWidth = im.width;
    core::TheMapSession().MapImageHeight = im.height;
    if (!interactive) {
        // The destructor runs after the map file is written, and also when writing throws, so the
        // new size is in place just for the write.
        struct Restore {
            int w, h;
            ~Restore()
            {
                core::TheMapSession().MapImageWidth = w;
                core::TheMapSession().MapImageHeight = h;
            }
        } restore{oldWidth, oldHeight};
        return data::WriteMapFile(im.mapFile) ? ImageImported : ImageMapFileKept;
    }
    if (!data::WriteMapFile(im.mapFile)) return ImageMapFileKept;
    ShowImportInfo(
        core::ResourceString("The DRG Map has been Imported successfully and an Trovimapper Map created.") +
            "\r\n\r\n" +
            core::ResourceString(
                "The Image file has not been moved and must always be available when the Map file is Opened") +
            "\r\n\r\n" + core::ResourceString("Step 3 : The New Map will now be opened"),
        Caption);
    ProcessPendingMessages();
    data::OpenMap(im.mapFile);
    return ImageImported;
}

bool UseGeoTiffSetting() { return core::ReadSetting(core::keys::UseGeotiff); }

void AddPluginExtensionsToFilter(std::string& filter)
{
    for (const images::TImportPlugin& plugin : images::LoadedImageState().importPlugins) {
        if (core::IsBlank(plugin.extension)) continue;
        const std::string pattern = "*." + plugin.extension;
        // The patterns go in before "*.BMP": "*.TIF;*.BMP" with the extension "XYZ" becomes
        // "*.TIF;*.XYZ;*.BMP". A filter without "*.BMP" is left as it is. A pattern already
        // present is skipped, so a second import does not add it again to the dialog's filter.
        const std::size_t bmp = filter.find("*.BMP");
        if (Contains(filter, pattern) || bmp == std::string::npos) continue;
        filter.insert(bmp, pattern + ";");
    }
}

void ImportUsgsDrgMap()
{
    if (!data::ConfirmDiscardMapChanges()) return;
    // Lets the defaults window appear once in this import if the sources leave zone or datum open.
    ImportDefaults().DrgAskOnce = true;
    ShowImportInfo(core::ResourceString("Step 1 : Find the Image file of the map you want to import"), Caption);
    ProcessPendingMessages();
    platform::FileDialog& dialog = core::FileDialogs().ImportDRG;
    AddPluginExtensionsToFilter(dialog.Filter);
    if (dialog.Execute()) {
        ProcessPendingMessages();
        dialog.SetInitialDir(core::ExtractFileDir(dialog.FileName));
        data::MakeProgramFolderCurrent();
        // Taken before the import, which changes the session, so that the earlier map can be
        // opened again.
        const std::string shownBefore = core::TheMapSession().MapFileName;
        int result = ImageImported;
        bool written = true;
        try {
            result =
                ImportImageToMap(dialog.FileName, core::TheProgramFiles().MapFileFolder, true, UseGeoTiffSetting());
            // Two ways lead to "not written": the result code when the map file was kept, and the
            // exception when writing failed. Both bring back the map shown before.
            written = result != ImageMapFileKept;
        } catch (const data::FileWriteError& e) {
            platform::MessageDlg(e.what(), platform::MsgDlgType::Error, platform::mbOK);
            written = false;
        }
        if (!written) ReopenMapShownBeforeImport(shownBefore);
        if (result == ImageZoneMissing)
            platform::MessageDlg(core::ResourceString("Grid Zone not specified"), platform::MsgDlgType::Error,
                                 platform::mbOK);
        if (result == ImageNoGeoreference)
            platform::MessageDlg(core::ResourceString("Cannot find georeference data"), platform::MsgDlgType::Error,
                                 platform::mbOK);
    }
    // Runs after a cancelled dialog too.
    data::MakeProgramFolderCurrent();
}

namespace {

bool IsImportedImageName(const std::string& name)
{
    // Compared in upper case and by containment, so "sheet.tiff" is accepted through ".TIF".
    const std::string upper = core::UpperCaseText(name);
    for (const char* ext : {".TIF", ".PNG", ".BMP", ".JPG", ".GIF", ".SID", ".ECW"})
        if (Contains(upper, ext)) return true;
    return false;
}

// The walk of a folder import: each image becomes a map in the map folder's sub-folder
// that mirrors the image's.
struct FolderWalk {
    std::string imageFolder, mapFolder;
    bool useGeoTiff = true;
    FolderImportCounts counts;

    platform::FolderWalkReport Run()
    {
        platform::FolderVisitor visitor;
        visitor.enter = [this](const platform::WalkedFolder& folder) {
            // The error code form of the file system calls does not throw. When the two folders
            // cannot be compared, the result is false and the folder is walked.
            std::error_code error;
            // The map folder inside the image folder is not walked: its new sub-folders would
            // be walked in turn.
            if (!folder.sub.empty() && std::filesystem::equivalent(folder.path, mapFolder, error)) return false;
            // Created on entering a folder, before its images are imported, so the target
            // sub-folder exists even when no image in it succeeds.
            std::filesystem::create_directories(mapFolder + "/" + folder.sub, error);
            return true;
        };
        visitor.entry = [this](const platform::WalkedFolder& folder, const platform::FolderEntry& entry) {
            // True lets the walk go on, so files that are not images are passed over. Only a
            // cancelled defaults window gives false.
            return !IsImportedImageName(entry.name) || Import(folder, entry.name);
        };
        return platform::WalkFolders(imageFolder.empty() ? "/" : imageFolder, {}, visitor);
    }

    // False when the user cancelled the import defaults window.
    bool Import(const platform::WalkedFolder& folder, const std::string& name)
    {
        // The value that stands when an exception skips the assignment below, so that the image
        // counts as not imported.
        int result = ImageNoGeoreference;
        try {
            result = ImportImageToMap(platform::PathInFolder(folder.path, name), mapFolder + "/" + folder.sub, false,
                                      useGeoTiff);
        } catch (const data::FileWriteError&) {
            // Caught ahead of the general handler, which would otherwise count a failed write as
            // one bad image and carry on.
            throw;  // the map folder cannot take files: the run ends
        } catch (const std::exception&) {
            // An image that cannot be read or converted is not imported; the walk goes on.
        }
        // Tested before counting, so the image at which the user cancelled appears in neither
        // number.
        if (result == ImageDefaultsCancelled) return false;
        ++(result == ImageImported ? counts.imported : counts.notImported);
        return true;
    }
};

}  // namespace

FolderImportCounts ImportImageFolder(const std::string& imageFolder, const std::string& mapFolder, bool useGeoTiff)
{
    data::MakeProgramFolderCurrent();
    // The first image that lacks a zone or datum brings up the defaults window, and its answers
    // serve the rest of the run.
    ImportDefaults().DrgAskOnce = true;
    // When the open map is not closed nothing is imported, and both counts are 0.
    if (!CloseMapForFolderImport()) return {};
    FolderImportBusy busy;
    // The fields are filled by position, so their order in FolderWalk matters here.
    FolderWalk walk{NormaliseFolder(imageFolder), MapFileFolderOrProgram(NormaliseFolder(mapFolder)), useGeoTiff, {}};
    std::error_code error;
    std::filesystem::create_directories(walk.mapFolder, error);
    const platform::FolderWalkReport report = walk.Run();
    std::string text =
        std::to_string(walk.counts.imported) + " " + core::ResourceString("Maps were Imported successfully");
    // The number of failures is shown only when no image at all was imported; the counts returned
    // always hold both.
    if (walk.counts.imported == 0 && walk.counts.notImported > 0)
        text += "\r\n" + std::to_string(walk.counts.notImported) + " " +
                core::ResourceString("Maps were NOT Imported successfully");
    platform::MessageDlg(WithWalkReport(text, report), platform::MsgDlgType::Information, platform::mbOK);
    return walk.counts;
}

}  // namespace mapmaking
