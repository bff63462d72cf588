// The feature editor's engine (see the header).
#include "mapmaking/feature_edit.h"
#include "core/unknown_values.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/file_command_scope.h"
#include "data/object_stores.h"
#include "data/point_sets.h"
#include "data/track_store.h"
#include "geodesy/lowrance_mercator.h"
#include "mapmaking/cell_clipping.h"
#include "mapmaking/import_support.h"
#include "data/map_pixel.h"
#include "data/polygons.h"
#include "mapmaking/feature_edit_state.h"
#include "mapmaking/mapcreate_settings.h"
#include "platform/ascii.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/folder_walk.h"
#include "platform/program_folder.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace mapmaking {

namespace {

// The edit lives in track 1, or in point set 1 for names. Slot 74 holds the whole edit while
// SaveClippedCells cuts it up, slot 29 does the same for ProcessAllCells. Views use list row + 10,
// so row 19 also lands on 29 and row 64 on 74; that is why these slots are claimed before use.
constexpr int kEditTrack = 1, kSaveCopy = 74, kProcessCopy = 29;

// True for folders as well as files, which ResolveMapCreatePath needs because it tests each part
// of a path. Any failure of stat counts as absent.
bool PathExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

void Repaint()
{
    data::StoreMapView().RepaintMap();
    data::StoreOverview().RefreshOverview();
}

// True when the region was found; a centre outside every region is reported here, a
// library that cannot be read was reported by the lookup itself.
bool RegionFound(RegionLookup lookup)
{
    // NoLibrary gives false without a message. The callers test for a blank library name before
    // the lookup, so they do not get that result.
    if (lookup == RegionLookup::NoRegion)
        platform::MessageDlg(core::ResourceString("The Polygon for this area of the map was not found"),
                             platform::MsgDlgType::Information, platform::mbOK);
    return lookup == RegionLookup::Found;
}

// Gives the view centre in the Lowrance mercator metres that library regions and cells are
// compared in. The outputs are left untouched when there is no centre.
bool CentreMercator(double& north, double& east)
{
    double lat = 0, lon = 0;
    if (!FeatureEditWindow().ViewCentre(lat, lon)) return false;
    north = geodesy::LatToLowranceMercator(lat);
    east = geodesy::LonToLowranceMercator(lon);
    return true;
}

// The length is cached in the track slot, so it has to be worked out again after points are loaded
// and before the track's row is redrawn.
void UpdateTrack(int track)
{
    data::TrackTable[std::size_t(track)].TrackLengthCache = data::TrackLength(track);
    data::TrackHooks().UpdateTrackRow(track);
}

void ShowPointSet(int set)
{
    data::PointHooks().UpdateSetRow(set);
    data::PointSetTable[std::size_t(set)].SetShown = true;
    data::PointHooks().ShowPointsOnMap();
}

// The cells of the neighbourhood of (row, col) inside the grid, rows outer.
template <typename Visit>
void ForNeighbourhood(const FeatureEditState& state, const RegionGrid& grid, int row, int col, Visit visit)
{
    // With one neighbour row and one neighbour column this is a 3 by 3 block. In a larger grid, a
    // centre at row 0, column 0 leaves four cells: 0/0, 0/1, 1/0 and 1/1. Loading and saving both
    // go through here, so they agree on the cells as long as the neighbour counts and the centre
    // stay the same.
    for (int r = row - state.NeighbourRows; r <= row + state.NeighbourRows; ++r)
        for (int c = col - state.NeighbourCols; c <= col + state.NeighbourCols; ++c)
            if (grid.Contains(r, c)) visit(r, c);
}

// Pairs a file with the grid, kind and resolution of the region being edited, so AdoptRegion must
// have filled the state first.
CellSource CurrentSource(const FeatureEditState& state, const std::string& file)
{
    return {file, state.Grid(), state.FeatureKind, state.FeatureResolution};
}

// Makes the found region the one being edited: state.Grid() and CurrentSource work from these
// fields, and a later save goes to the files and cell set here. ToggleFeatureView does not call
// this, so viewing another feature leaves the target of the edit alone. The name is cut to 12
// characters, but the file paths were built from the full one.
void AdoptRegion(FeatureEditState& state, const FeatureRegion& found)
{
    state.FeatureRegionName = core::Truncated(found.regionName, 12);
    state.FeatureDataFile = found.data.file;
    state.FeatureFullFile = found.fullFile;
    state.RegionOriginEasting = found.data.grid.originEast;
    state.RegionOriginNorthing = found.data.grid.originNorth;
    state.CellWidth = found.data.grid.cellWidth;
    state.CellHeight = found.data.grid.cellHeight;
    state.RegionRows = found.data.grid.rows;
    state.RegionCols = found.data.grid.cols;
    state.RegionHeaderSize = found.data.grid.HeaderSize();
    state.FeatureKind = found.data.kind;
    state.FeatureResolution = found.data.resolution;
    state.FeatureRow = found.row;
    state.FeatureCol = found.col;
}

}  // namespace

// Scroll offset plus half the window is the centre in zoomed pixels; dividing by the zoom gives
// image pixels. With h = 100, width = 800 and zoom 200, x = (100 + 400) * 100 / 200 = 250. A zoom
// of zero or less is refused before it can be a divisor.
bool ViewCentrePixel(int& x, int& y)
{
    int h = 0, v = 0, width = 0, height = 0;
    if (!FeatureEditWindow().ViewScroll(h, v, width, height) || core::TheMapSession().ZoomPercent <= 0) return false;
    x = int(std::trunc((h + width / 2) * 100.0 / core::TheMapSession().ZoomPercent));
    y = int(std::trunc((v + height / 2) * 100.0 / core::TheMapSession().ZoomPercent));
    return true;
}

// Turns a Windows style path from the settings or a library into one that can be opened where file
// names are case sensitive. Parts that cannot be found are kept as written, so the result need not
// exist and the caller still has to check.
std::string ResolveMapCreatePath(const FeatureEditState& state, const std::string& path)
{
    std::string p = path;
    std::replace(p.begin(), p.end(), '\\', '/');
    std::string base;
    // Whatever the drive letter is, MapCreateDrive takes its place: "C:\Maps\a.lib" becomes that
    // base followed by Maps and a.lib. A path without a drive and without a leading slash is taken
    // relative to MapCreateFolder, and one with a leading slash keeps an empty base and stays
    // absolute.
    if (p.size() >= 2 && platform::IsAsciiLetter(p[0]) && p[1] == ':') {
        base = state.MapCreateDrive;
        p.erase(0, 2);
    } else if (p.empty() || p[0] != '/') {
        base = state.MapCreateFolder;
        std::replace(base.begin(), base.end(), '\\', '/');
    }
    std::string out = base;
    std::size_t start = 0;
    // Walks the path part by part. The exact spelling is tried first, so that of two names
    // differing in case the one asked for wins, and only then a search ignoring case. Empty parts
    // from doubled slashes and "." are dropped. The loop runs while start equals the size too,
    // which is harmless because the part is then empty.
    while (start <= p.size()) {
        const std::size_t slash = std::min(p.find('/', start), p.size());
        const std::string part = p.substr(start, slash - start);
        if (!part.empty() && part != ".") {
            const std::string exact = out + "/" + part;
            if (PathExists(exact)) {
                out = exact;
            } else {
                const std::string found = platform::FindFileNoCase(out.empty() ? "/" : out, part);
                out = found.empty() ? exact : found;
            }
        }
        start = slash + 1;
    }
    // The loop drops a closing separator, but callers may append a file name directly to a folder
    // path, so it is put back.
    if (!path.empty() && (path.back() == '\\' || path.back() == '/')) out += "/";
    return out;
}

// Reads the library from top to bottom, carrying the latest title, path, resolution and kind, and
// stops at the first region that contains the point. The carried values are applied when the
// region line is met, so lines after it have no effect on the result. Besides filling `found`, it
// changes state.FeatureDataPath, even when no region matches.
RegionLookup FindFeatureRegion(FeatureEditState& state, const FeatureListRow& row, double north, double east,
                               FeatureRegion& found, bool lineAreaOnly)
{
    if (core::IsBlank(row.libraryFile)) return RegionLookup::NoLibrary;
    std::vector<LibraryLine> lines;
    const std::string library = ResolveMapCreatePath(state, state.MapCreateFolder + "\\res\\" + row.libraryFile);
    if (!ReadLibraryLines(library, lines)) {
        platform::MessageDlg(core::ResourceString("Cannot open file %1", {platform::PathInMessage(library)}),
                             platform::MsgDlgType::Error, platform::mbOK);
        return RegionLookup::LibraryUnreadable;
    }
    found = FeatureRegion{};
    // The raster flag comes from the library's file name alone. OpenFeatureForEdit and
    // ToggleFeatureView use it to leave certain cells unread.
    found.raster = Contains(core::UpperCaseText(row.libraryFile), "RASTER");
    int kind = kLineKind, resolution = 0;
    // An unknown word has code 0 and leaves the kind as it was, which is line at the start. With
    // lineAreaOnly a name layer is passed over too, because ProcessAllCells works on tracks and
    // cannot cut points.
    auto takeKind = [&](const std::string& text) {
        const int code = FeatureKindCode(text);
        if (code != 0 && (!lineAreaOnly || code != kNameKind)) kind = code;
    };
    for (const LibraryLine& line : lines) {
        switch (line.keyword) {
            case LibraryKeyword::Text:
                found.featureName = line.text;
                break;
            case LibraryKeyword::Path:
                state.FeatureDataPath = line.text;
                break;
            case LibraryKeyword::Resolution:
                resolution = line.resolution;
                break;
            case LibraryKeyword::Type:
                takeKind(line.text);
                break;
            case LibraryKeyword::Layer:
                takeKind(line.layerKind);
                break;
            case LibraryKeyword::Region:
                if (!RegionContains(line, north, east)) break;
                found.regionName = line.regionName;
                found.data.grid = MakeRegionGrid(line, state.MapCreateDataVersion);
                found.data.kind = kind;
                // Without a resolution line before the region the carried value is still 0; it is
                // raised to 1 here.
                found.data.resolution = std::max(resolution, 1);
                {
                    // The parts are joined without adding a separator after the data path, so that
                    // must end in one. Path "\maps\", region "AB" and suffix ".x" give
                    // "\maps\AB\AB.x" for the data file and "\maps\AB\track_AB.x" for its
                    // companion.
                    const std::string folder = state.FeatureDataPath + line.regionName + "\\";
                    found.data.file = ResolveMapCreatePath(state, folder + line.regionName + row.layerSuffix);
                    found.fullFile = ResolveMapCreatePath(state, folder + "track_" + line.regionName + row.layerSuffix);
                }
                // The region counts as found even if no cell of its grid could be worked out for
                // the point; row 0, column 0 is then used.
                if (!FindCell(found.data.grid, north, east, found.row, found.col)) found.row = found.col = 0;
                return RegionLookup::Found;
            case LibraryKeyword::Other:
                break;
        }
    }
    return RegionLookup::NoRegion;
}

namespace {

// The library files of the folder whose names in upper case start with the prefix and end
// with the suffix (both upper case), in name order.
std::vector<std::string> MatchingLibraries(const std::string& folder, const std::string& prefix,
                                           const std::string& suffix)
{
    // The length test keeps prefix and suffix from sharing letters, as "AB" and "BC" would in
    // "ABC". Comparison is done on upper case copies, but the names returned keep their own
    // spelling so that the files can be opened.
    std::vector<std::string> names;
    std::vector<platform::FolderEntry> entries;
    platform::ListFolder(folder, entries);
    for (const platform::FolderEntry& entry : entries) {
        const std::string upper = core::UpperCaseText(entry.name);
        if (upper.size() >= prefix.size() + suffix.size() && upper.starts_with(prefix) && upper.ends_with(suffix))
            names.push_back(entry.name);
    }
    return names;
}

}  // namespace

// Lists the layers that can be edited at the given mercator position. Each library is read whole,
// judged on its kinds, its regions and its title, and then gives one row per layer.
std::vector<FeatureListRow> BuildFeatureList(FeatureEditState& state, int mapType, double north, double east)
{
    const data::BusyCursor busy;
    LoadMapCreateSettings(state);
    std::string base = state.MapCreateFolder;
    // The separator is dropped because "\res" brings its own: "C:\" becomes "C:" and then
    // "C:\res".
    if (base.size() > 2 && (base.back() == '\\' || base.back() == '/')) base.pop_back();
    const std::string folder = ResolveMapCreatePath(state, base + "\\res");
    // Map type 0 reads the WMS libraries and the other types the IMS ones. Type 2 takes the KIV_S
    // files; the rest take KIV_N and then KIV_X, so rows from the N files come before those from
    // the X files.
    const std::string prefix = mapType == 0 ? "WMS" : "IMS";
    std::vector<std::string> files;
    for (const char* suffix :
         mapType == 2 ? std::vector<const char*>{"KIV_S.LIB"} : std::vector<const char*>{"KIV_N.LIB", "KIV_X.LIB"})
        for (std::string& name : MatchingLibraries(folder, prefix, suffix)) files.push_back(std::move(name));

    std::vector<FeatureListRow> rows;
    for (const std::string& file : files) {
        std::vector<LibraryLine> lines;
        // A library that cannot be read is left out without a message, so one bad file does not
        // empty the list. FindFeatureRegion does report it when the row is opened.
        if (!ReadLibraryLines(folder + "/" + file, lines)) continue;
        const std::string upper = core::UpperCaseText(file);
        // Area layers make a library usable in the S and N files but not in the X files, where a
        // name or line layer is needed.
        const bool areaUsable = upper.ends_with("_S.LIB") || upper.ends_with("_N.LIB");
        bool usable = false, found = false;
        std::string featureName, regionName;
        // These point into `lines`, which stays unchanged until the end of this pass. The rows
        // take copies of the text, so nothing refers to `lines` afterwards.
        std::vector<const LibraryLine*> layers;
        auto usableKind = [&](const std::string& kind) {
            return kind == "NAME" || kind == "LINE" || (areaUsable && kind == "AREA");
        };
        for (const LibraryLine& line : lines) {
            switch (line.keyword) {
                case LibraryKeyword::Text:
                    featureName = line.text;
                    break;
                case LibraryKeyword::Type:
                    usable = usable || usableKind(line.text);
                    state.MapCreateDataVersion = "1.0";
                    break;
                case LibraryKeyword::Layer:
                    layers.push_back(&line);
                    usable = usable || usableKind(line.layerKind);
                    // A TYPE line sets version 1.0 and a LINE layer after it raises that to 1.2.
                    // The version is kept in the state, outlasts this library, and is what
                    // MakeRegionGrid is given when a region's grid is built.
                    if (line.layerKind == "LINE") state.MapCreateDataVersion = "1.2";
                    break;
                case LibraryKeyword::Region:
                    if (RegionContains(line, north, east)) {
                        found = true;
                        regionName = line.regionName;
                    }
                    break;
                default:
                    break;
            }
        }
        // A library must pass all three tests: a usable kind, a region around the position, and
        // "Kiv" or "Low" in its title. One that passes but has no layer line still adds no row.
        if (!usable || !found || (!Contains(featureName, "Kiv") && !Contains(featureName, "Low"))) continue;
        for (const LibraryLine* layer : layers)
            rows.push_back({featureName, layer->layerCode, "", file, regionName, layer->layerSuffix});
    }
    return rows;
}

// This text is more than display: ToggleFeatureView and ProcessAllCells search the row's status
// for the translated word "Editing" to refuse a feature that is open, so the word must stay in it.
// An example is "Editing - 120 Points".
std::string EditingStatus(int points)
{
    return core::ResourceString("Editing") + " - " + std::to_string(points) + " " + core::ResourceString("Points");
}

// The translated word "Viewing" in the status is what tells ToggleFeatureView that the next call
// should hide the feature again.
std::string ViewingStatus(int points)
{
    return core::ResourceString("Viewing") + " - " + std::to_string(points) + " " + core::ResourceString("Points");
}

// Shown while cells are being read; ToggleFeatureView replaces it with the point count once
// loading is done.
std::string CompilingStatus() { return core::ResourceString("Compiling"); }

// Loads the listed feature around the view centre into track 1 or point set 1. The old edit is
// cleared after the region has been found, so a failed lookup leaves it as it was. A missing view
// centre or a blank library gives false without a message.
bool OpenFeatureForEdit(FeatureEditState& state, int listRow, const FeatureListRow& row)
{
    const data::BusyCursor busy;
    LoadMapCreateSettings(state);
    double north = 0, east = 0;
    if (!CentreMercator(north, east) || core::IsBlank(row.libraryFile)) return false;
    FeatureRegion found;
    if (!RegionFound(FindFeatureRegion(state, row, north, east, found))) return false;
    // Has to come before the sources are built below, since CurrentSource takes its grid, kind and
    // resolution from the state.
    AdoptRegion(state, found);
    const bool names = state.FeatureKind == kNameKind;
    const std::string name = core::Truncated(found.featureName, 35);
    if (names) {
        data::ClearPointSet(1, false);
        data::TPointSet& set = data::PointSetTable[1];
        set.SetShown = true;
        set.SymbolSize = 3;
        set.LabelMode = 1;
        set.MarkerShape = 0;
        set.FontColor = 255;
        set.FillColor = 0xFFFFFF;
        set.SetName = found.featureName;
        FeatureEditWindow().PressOpenPointProperties();
    } else {
        data::ClearTrack(kEditTrack, false);
        data::TTrackSlot& track = data::TrackTable[kEditTrack];
        track.TrackShown = true;
        track.TrackStyle = state.FeatureKind == kAreaKind ? 10 : 0;
        track.TrackName = name;
    }

    const CellSource dataFile = CurrentSource(state, state.FeatureDataFile);
    const CellSource fullFile = CurrentSource(state, state.FeatureFullFile);
    // The "track_" companion is preferred. The ordinary data file is read just when the companion
    // gives 0, so a cell is not loaded twice.
    auto loadLineCell = [&](int r, int c) {
        if (ReadCellBlockFull(state, kEditTrack, fullFile, r, c) == 0) ReadCellBlock(state, kEditTrack, dataFile, r, c);
    };
    // An area is loaded from its current cell alone, which matches SaveFeature, where an area is
    // written back to that one cell. For a raster library no cell is read and the edit track
    // starts empty.
    if (state.FeatureKind == kAreaKind) {
        if (!found.raster) loadLineCell(state.FeatureRow, state.FeatureCol);
    } else {
        ForNeighbourhood(state, state.Grid(), state.FeatureRow, state.FeatureCol, [&](int r, int c) {
            // Names have no companion file, so the data file is their one source.
            if (names)
                ReadCellBlock(state, 1, dataFile, r, c);
            else
                loadLineCell(r, c);
            data::StoreStatus().ProcessMessages();
        });
    }

    FeatureEditWindow().ShowFeatureLabels(
        core::ResourceString("%1  Layer : %2", {found.featureName, row.layerCode}),
        core::ResourceString(
            "Region : %1  Col : %2  Row : %3",
            {state.FeatureRegionName, std::to_string(state.FeatureCol), std::to_string(state.FeatureRow)}));
    // Status and length are set after loading, because they depend on the final points.
    if (names) {
        FeatureEditWindow().SetRowStatus(listRow, EditingStatus(data::PointSetTable[1].PointCount));
        ShowPointSet(1);
    } else {
        FeatureEditWindow().SetRowStatus(listRow, EditingStatus(data::TrackTable[kEditTrack].PointCount));
        UpdateTrack(kEditTrack);
    }
    return true;
}

namespace {

// Gives a viewed track its colour by words in the feature's title; a title without any of them
// keeps the first colour, 0x808000. The stored name is cut to 35 characters, while the search uses
// the whole title.
void StyleViewTrack(data::TTrackSlot& track, const std::string& featureName, int kind)
{
    track.TrackStyle = kind == kAreaKind ? 10 : 0;
    track.TrackColor = 0x808000;
    track.TrackWidth = 2;
    track.TrackName = core::Truncated(featureName, 35);
    const std::string upper = core::UpperCaseText(featureName);
    const std::pair<std::vector<const char*>, int> colours[] = {
        {{"RIVER", "STREAM"}, 0xF7CB1C}, {{"MAJOR ROADS", "HIGHWAY"}, 0xEB9E58},
        {{"MINOR ROADS"}, 0x32AEF4},     {{"TRACKS", "RURAL"}, 0x00FF00},
        {{"RAILROAD"}, 0x000080},        {{"POLITICAL"}, 0x800080},
    };
    // There is no stop at the first match, so the later entry wins: "Major Roads and Railroad" is
    // set to 0xEB9E58 first and ends as 0x000080. The order of the table is therefore part of its
    // meaning.
    for (const auto& [words, colour] : colours)
        for (const char* word : words)
            if (Contains(upper, word)) {
                track.TrackColor = colour;
                track.TrackWidth = 2;
            }
}

void StyleViewSet(data::TPointSet& set, const std::string& featureName)
{
    set.FontColor = 255;
    set.FillColor = 0x00FFFF;
    set.SetShown = true;
    set.SymbolSize = 3;
    set.LabelMode = 1;
    set.MarkerShape = 0;
    set.SetName = featureName;
    const std::string upper = core::UpperCaseText(featureName);
    if (Contains(upper, "WATER NAMES")) {
        set.FontColor = 0x800000;
        set.FillColor = 0xF7CB1C;
    }
    // Tested after the water names, so a title holding both phrases gets the rural road colours.
    if (Contains(upper, "RURAL ROAD NAMES")) {
        set.FontColor = 0;
        set.FillColor = 0x00FFFF;
    }
}

}  // namespace

// Shows a feature in a slot of its own, or hides it when its status says it is being viewed. The
// edit's region, cell and slot 1 are not touched.
bool ToggleFeatureView(FeatureEditState& state, int listRow, const FeatureListRow& row)
{
    // Each list row has a fixed slot, used as a track or a point set number: row 3 uses 13 and row
    // 65 the last one, 75. Rows from 66 on have none and are turned away below.
    const int slot = listRow + 10;
    const bool names = row.IsNameFeature();
    if (Contains(row.status, core::ResourceString("Editing").c_str())) {
        platform::MessageDlg(core::ResourceString("This Feature is already being Edited and cannot be Viewed"),
                             platform::MsgDlgType::Information, platform::mbOK);
        return false;
    }
    if (Contains(row.status, core::ResourceString("Viewing").c_str())) {
        FeatureEditWindow().SetRowStatus(listRow, "");
        if (slot <= 75) {
            if (names)
                data::ClearPointSet(slot, true);
            else
                data::ClearTrack(slot, true);
        }
        Repaint();
        return true;
    }
    if (slot > 75) {
        platform::MessageDlg(core::ResourceString("There is no free Track or Point Set to View this Feature"),
                             platform::MsgDlgType::Information, platform::mbOK);
        return false;
    }
    const data::BusyCursor busy;
    LoadMapCreateSettings(state);
    double north = 0, east = 0;
    if (!CentreMercator(north, east) || core::IsBlank(row.libraryFile)) return false;
    FeatureRegion found;
    if (!RegionFound(FindFeatureRegion(state, row, north, east, found))) return false;
    // Claimed after the region is known and before anything is cleared, so a refusal leaves both
    // the slot and the row's status as they were.
    if (!(names ? ClaimScratchPointSet(state, slot) : ClaimScratchTrack(state, slot))) return false;
    FeatureEditWindow().SetRowStatus(listRow, CompilingStatus());
    // Lets the "Compiling" status appear before the cells are read.
    data::StoreStatus().ProcessMessages();
    if (names) {
        data::ClearPointSet(slot, false);
        StyleViewSet(data::PointSetTable[std::size_t(slot)], found.featureName);
    } else {
        data::ClearTrack(slot, false);
        StyleViewTrack(data::TrackTable[std::size_t(slot)], found.featureName, found.data.kind);
    }
    // Line features of a raster library are not read; the track is still styled and shown, with
    // the status giving its point count.
    const bool skip = !names && found.data.kind == kLineKind && found.raster;
    if (!skip)
        ForNeighbourhood(state, found.data.grid, found.row, found.col, [&](int r, int c) {
            // Reads through found.data instead of CurrentSource, which would point at the region
            // being edited.
            ReadCellBlock(state, slot, found.data, r, c);
            data::StoreStatus().ProcessMessages();
        });
    if (names) {
        FeatureEditWindow().SetRowStatus(listRow, ViewingStatus(data::PointSetTable[std::size_t(slot)].PointCount));
        ShowPointSet(slot);
    } else {
        data::TrackTable[std::size_t(slot)].TrackShown = true;
        FeatureEditWindow().SetRowStatus(listRow, ViewingStatus(data::TrackTable[std::size_t(slot)].PointCount));
        UpdateTrack(slot);
        FeatureEditWindow().PressShowTracks();
    }
    Repaint();
    return true;
}

// Reads a cell back from the data file into a separate track, in its own colour but as wide as the
// edit, so that what is stored can be compared with what was drawn. A negative row or column does
// nothing.
void ShowEncodedCell(FeatureEditState& state, int track, int row, int col)
{
    if (row < 0 || col < 0 || !ClaimScratchTrack(state, track)) return;
    data::TTrackSlot& slot = data::TrackTable[std::size_t(track)];
    slot.TrackColor = 0x008000;
    slot.TrackWidth = data::TrackTable[kEditTrack].TrackWidth;
    // Names are read into point sets, so there is nothing to put in a track.
    if (state.FeatureKind == kNameKind) return;
    ReadCellBlock(state, track, CurrentSource(state, state.FeatureDataFile), row, col);
}

// Rewrites the state's current cell, first in the data file and then, except for names, in the
// companion. A failure of the first leaves the companion alone. When the edit reaches beyond the
// cell it must be cut beforehand, as ProcessAllCells does.
bool SaveCurrentCell(FeatureEditState& state)
{
    const CellSource dataFile = CurrentSource(state, state.FeatureDataFile);
    if (!RewriteCell(state, dataFile, state.FeatureRow, state.FeatureCol)) return false;
    if (state.FeatureKind == kNameKind) return true;
    return RewriteCellFull(state, CurrentSource(state, state.FeatureFullFile), state.FeatureRow, state.FeatureCol);
}

namespace {

// One cell's new blocks, built before anything is written.
struct PreparedCell {
    int row = 0, col = 0;
    // The first goes to the data file, the second to the "track_" companion. The second stays
    // empty for names and wherever SkipCompanionFile applies.
    std::vector<std::uint8_t> block, fullBlock;
};

// Brings the whole edit back from slot 74 and empties that slot. The point set's look is set again
// to the values OpenFeatureForEdit uses, since the copy was given settings of its own.
void RestoreFromCopy(bool names)
{
    if (names) {
        data::CopyPointSet(kSaveCopy, 1);
        data::TPointSet& set = data::PointSetTable[1];
        set.SymbolSize = 3;
        set.LabelMode = 1;
        set.MarkerShape = 0;
        set.FontColor = 255;
        set.FillColor = 0xFFFFFF;
        data::ClearPointSet(kSaveCopy, false);
    } else {
        data::CopyTrack(kSaveCopy, kEditTrack);
        data::ClearTrack(kSaveCopy, false);
    }
}

// Cuts the edited feature into each of the cells and writes their blocks; track 1 or point
// set 1 holds the whole edit again afterwards.
bool SaveClippedCells(FeatureEditState& state, std::vector<PreparedCell> cells)
{
    const bool names = state.FeatureKind == kNameKind;
    if (names) {
        // The slots are claimed before the first copy, so a refusal returns with the edit and the
        // files unchanged.
        if (!ClaimScratchPointSet(state, kSaveCopy) || !ClaimScratchPointSet(state, 75)) return false;
        data::CopyPointSet(1, kSaveCopy);
        data::TPointSet& copy = data::PointSetTable[kSaveCopy];
        copy.LabelMode = 1;
        copy.MarkerShape = 0;
        copy.SetShown = false;
    } else {
        if (!ClaimScratchTrack(state, kSaveCopy) || !ClaimScratchTrack(state, 75)) return false;
        data::CopyTrack(kEditTrack, kSaveCopy);
    }
    // The loop moves the state's current cell along with the cell being encoded. It must be put
    // back afterwards, or the next load or save would be centred on the last cell.
    const int keepRow = state.FeatureRow, keepCol = state.FeatureCol;
    const RegionGrid grid = state.Grid();

    // Every cell is cut and encoded first, so that a cell the format cannot carry stops the
    // save before any file is changed.
    bool ok = true;
    for (std::size_t k = 0; ok && k < cells.size(); ++k) {
        PreparedCell& cell = cells[k];
        data::StoreStatus().SetStatusText(
            0, core::ResourceString(" Saving : %1 of %2", {std::to_string(k + 1), std::to_string(cells.size())}));
        data::StoreStatus().SetStatusText(
            1, core::ResourceString("Polygon : %1 : %2", {std::to_string(cell.row), std::to_string(cell.col)}));
        state.FeatureRow = cell.row;
        state.FeatureCol = cell.col;
        // Each cut starts from the full copy in slot 74, not from what the previous cell left in
        // slot 1, so the cells can be handled in any order.
        if (names)
            ok = ClipPointsToCell(state, kSaveCopy, true, grid, cell.row, cell.col);
        else
            ok = ClipTrackToCell(state, kSaveCopy, true, grid, cell.row, cell.col);
        ok = ok && EncodeCellBlock(state, CurrentSource(state, state.FeatureDataFile), cell.row, cell.col, cell.block);
        // The same condition guards the writing loop below. The two must stay alike, or an empty
        // block would be written to the companion.
        if (ok && !names && !SkipCompanionFile(state.FeatureFullFile))
            ok = EncodeCellBlockFull(state, state.FeatureKind, cell.fullBlock);
        data::StoreStatus().ProcessMessages();
    }
    // Reached with ok set just when every cell was encoded. A failed write stops the loop, and the
    // cells before it stay written: if the fourth of nine fails, three are already in the files.
    for (std::size_t k = 0; ok && k < cells.size(); ++k) {
        const PreparedCell& cell = cells[k];
        ok = WriteCellBlock(CurrentSource(state, state.FeatureDataFile), cell.row, cell.col, cell.block);
        if (ok && !names && !SkipCompanionFile(state.FeatureFullFile))
            ok = WriteCellBlock(CurrentSource(state, state.FeatureFullFile), cell.row, cell.col, cell.fullBlock);
    }
    // Runs after failures as well. Nothing between the copy and this point returns early, because
    // slot 1 would then be left holding a single cell's cut.
    state.FeatureRow = keepRow;
    state.FeatureCol = keepCol;
    RestoreFromCopy(names);
    if (names) data::PointSetTable[1].SetName = platform::PathAsText(state.FeatureDataFile);
    data::StoreStatus().SetStatusText(0, "");
    data::StoreStatus().SetStatusText(1, "");
    data::StoreMapView().RepaintMap();
    return ok;
}

}  // namespace

// Writes back every cell of the neighbourhood, not just those still holding points, so that
// something deleted or moved out of a neighbour is changed there too. The neighbour counts must be
// those used for loading: a cell that was not loaded would be rewritten from an edit that lacks
// its contents.
bool SaveFeature(FeatureEditState& state)
{
    const data::BusyCursor busy;
    if (state.FeatureKind == kAreaKind) return SaveCurrentCell(state);
    std::vector<PreparedCell> cells;
    ForNeighbourhood(state, state.Grid(), state.FeatureRow, state.FeatureCol, [&](int r, int c) {
        cells.push_back({r, c, {}, {}});
    });
    return SaveClippedCells(state, std::move(cells));
}

// Writes the current cell alone, even if the edit was loaded from several. Changes in the
// neighbours stay in the edit but do not reach the files.
bool SaveFeatureCurrentCell(FeatureEditState& state)
{
    const data::BusyCursor busy;
    if (state.FeatureKind == kAreaKind) return SaveCurrentCell(state);
    return SaveClippedCells(state, {{state.FeatureRow, state.FeatureCol, {}, {}}});
}

// Counts the cells instead of testing for zero neighbours, because a grid of a single cell gives 1
// whatever the neighbour counts are.
bool FeatureLoadedFromCurrentCellOnly(const FeatureEditState& state)
{
    if (state.FeatureKind == kAreaKind) return true;
    int cells = 0;
    ForNeighbourhood(state, state.Grid(), state.FeatureRow, state.FeatureCol, [&cells](int, int) { ++cells; });
    return cells == 1;
}

// Cuts the track being edited into every cell of the region under the view centre and saves each
// one. The listed feature supplies the region and files; the contents come from track 1, which is
// not loaded here.
bool ProcessAllCells(FeatureEditState& state, int listRow, const FeatureListRow& row)
{
    if (Contains(row.status, core::ResourceString("Editing").c_str())) {
        platform::MessageDlg(core::ResourceString("This Feature is already being Edited and cannot be Processed"),
                             platform::MsgDlgType::Information, platform::mbOK);
        return false;
    }
    const data::BusyCursor busy;
    LoadMapCreateSettings(state);
    double north = 0, east = 0;
    if (!CentreMercator(north, east) || core::IsBlank(row.libraryFile)) return false;
    FeatureRegion found;
    if (!RegionFound(FindFeatureRegion(state, row, north, east, found, true))) return false;
    AdoptRegion(state, found);
    FeatureEditWindow().SetRowStatus(listRow, CompilingStatus());
    if (!ClaimScratchTrack(state, kProcessCopy) || !ClaimScratchTrack(state, 2) || !ClaimScratchTrack(state, 75))
        return false;
    // Track 1 is overwritten by each cut, so the full track is kept in slot 29 and serves as the
    // source for all of them.
    data::CopyTrack(kEditTrack, kProcessCopy);
    data::ClearTrack(2, false);
    const RegionGrid grid = state.Grid();
    bool ok = true;
    for (int r = 0; ok && r < grid.rows; ++r)
        for (int c = 0; ok && c < grid.cols; ++c) {
            state.FeatureRow = r;
            state.FeatureCol = c;
            data::StoreStatus().SetStatusText(1, std::to_string(r) + "  :  " + std::to_string(c));
            // The cut must come first, since SaveCurrentCell writes what track 1 then holds.
            // Unlike SaveClippedCells, each cell is written at once, so a failure in the middle of
            // the grid leaves the earlier cells rewritten.
            ok = ClipTrackToCell(state, kProcessCopy, true, grid, r, c) && SaveCurrentCell(state);
            data::StoreStatus().ProcessMessages();
        }
    data::CopyTrack(kProcessCopy, kEditTrack);
    data::ClearTrack(kProcessCopy, false);
    Repaint();
    return ok;
}

namespace {

// The pairs hold east first and north second, the same order RectanglePolygon uses, so both can be
// given to PolygonsOverlap.
std::vector<data::PolyPoint> ToPolygon(const std::vector<std::pair<double, double>>& points)
{
    std::vector<data::PolyPoint> out;
    for (const auto& [e, n] : points) out.push_back({e, n});
    return out;
}

// Corners run around the rectangle, and the first is not repeated at the end.
std::vector<data::PolyPoint> RectanglePolygon(double e0, double n0, double e1, double n1)
{
    return {{e0, n0}, {e1, n0}, {e1, n1}, {e0, n1}};
}

// The mercator corners around the image pixel at the view centre, `spread` pixels each way.
bool CentrePolygon(int spread, std::vector<std::pair<double, double>>& polygon)
{
    int x = 0, y = 0;
    if (!ViewCentrePixel(x, y)) return false;
    polygon.clear();
    // At pixel 250, 100 a spread of 1 takes the pixels 249/99, 251/99, 251/101 and 249/101. With a
    // spread of 0 all four fall on the same pixel.
    for (const auto& [dx, dy] : {std::pair{-1, -1}, std::pair{1, -1}, std::pair{1, 1}, std::pair{-1, 1}}) {
        const double lat = data::MapPixelToLat(x + dx * spread, y + dy * spread);
        const double lon = data::MapPixelToLon(x + dx * spread, y + dy * spread);
        // One corner without a position is enough to give up, as a partly filled polygon would
        // select the wrong cells.
        if (lat == core::NoPosition || lon == core::NoPosition) return false;
        polygon.push_back({double(geodesy::LonToLowranceMercator(lon)), double(geodesy::LatToLowranceMercator(lat))});
    }
    return true;
}

// Gathers the cells under the view centre from several libraries into one track, which is not
// cleared between them. The map folder is taken from the state as it stands, so the settings must
// have been loaded earlier. Without a usable centre it returns silently.
void ShowBackground(FeatureEditState& state, int track, int spread, const char* loading, const char* loaded,
                    std::initializer_list<const char*> libraries)
{
    std::vector<std::pair<double, double>> polygon;
    if (!CentrePolygon(spread, polygon)) return;
    const data::BusyCursor busy;
    data::StoreStatus().SetStatusText(0, core::ResourceString(loading));
    for (const char* library : libraries) LoadLibraryBackground(state, track, state.MapCreateFolder + library, polygon);
    data::StoreStatus().SetStatusText(0, core::ResourceString(loaded));
}

}  // namespace

// Uses track 8 and an area reaching one pixel each way from the centre.
void ShowBackgroundData(FeatureEditState& state)
{
    ShowBackground(state, 8, 1, "Loading Background Data", "Background Data Loaded",
                   {"\\res\\bkg1220.lib", "\\res\\bkg1240.lib", "\\res\\bkg1250.lib"});
}

// Uses track 9 and the centre pixel itself, with no spread.
void ShowSmartMapBackground(FeatureEditState& state)
{
    ShowBackground(
        state, 9, 0, "Loading SmartMap Bkg Data", "SmartMap Bkg Data Loaded",
        {"\\res\\ims0020.lib", "\\res\\ims0030.lib", "\\res\\ims0040.lib", "\\res\\ims0050.lib", "\\res\\ims0060.lib"});
}

// Unlike FindFeatureRegion, this does not stop at the first match: every region overlapping the
// polygon is loaded, for all the layer suffixes read so far. A library that cannot be opened is
// skipped without a message.
void LoadLibraryBackground(FeatureEditState& state, int track, const std::string& library,
                           const std::vector<std::pair<double, double>>& polygon)
{
    data::StoreStatus().SetStatusText(0, library);
    std::ifstream in(ResolveMapCreatePath(state, library), std::ios::binary);
    if (!in) return;
    constexpr std::size_t kMaxLayers = 100;
    std::string path;
    int resolution = 0, kind = kLineKind;
    std::vector<std::string> suffixes;
    const auto area = ToPolygon(polygon);
    for (std::string raw; std::getline(in, raw);) {
        // The file is opened as binary, so lines ending in CR LF keep the CR. Left in place, it
        // would become part of the last word, such as a layer suffix, and the file would not be
        // found.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        const LibraryLine line = ParseLibraryLine(raw);
        auto word = [&raw](int n) { return core::GetWordField(raw, n, ""); };
        switch (line.keyword) {
            case LibraryKeyword::Path:
                path = word(2);
                // A path without a drive gets the configured one. Otherwise ResolveMapCreatePath
                // would look for a relative path under MapCreateFolder.
                if (path.find(':') == std::string::npos) path = state.MapCreateDrive + path;
                break;
            case LibraryKeyword::Resolution:
                resolution = line.resolution;
                break;
            case LibraryKeyword::Type:
                // A TYPE line changes the kind just for line and area, while a LAYER line below
                // accepts names as well. The last accepted value holds for all suffixes of the
                // regions that follow.
                if (const int code = FeatureKindCode(core::UpperCaseText(word(2)));
                    code == kLineKind || code == kAreaKind)
                    kind = code;
                break;
            case LibraryKeyword::Layer:
                // With 100 suffixes stored, a further layer replaces the last one, so the list
                // does not grow beyond that.
                if (suffixes.size() == kMaxLayers) suffixes.pop_back();
                suffixes.push_back(core::Truncated(word(3), 4));
                if (const int code = FeatureKindCode(line.layerKind); code != 0) kind = code;
                break;
            case LibraryKeyword::Region: {
                LibraryLine region = line;
                region.regionName = core::Truncated(word(2), 20);
                // Corners and cell sizes are rounded to whole units before both the overlap test
                // and the grid. In the default rounding mode halves go to the even number: 2.5
                // becomes 2 and 3.5 becomes 4.
                for (double* v : {&region.x0, &region.y0, &region.x1, &region.y1, &region.dx, &region.dy})
                    *v = std::nearbyint(*v);
                // Leaves the switch, not the loop, so the regions after this one are still tried.
                if (!data::PolygonsOverlap(RectanglePolygon(region.x0, region.y0, region.x1, region.y1), area)) break;
                for (const std::string& suffix : suffixes)
                    LoadRegionBackground(
                        state, track, polygon,
                        ResolveMapCreatePath(state, path + region.regionName + "\\" + region.regionName + suffix), kind,
                        resolution, region);
                break;
            }
            default:
                break;
        }
    }
}

void LoadRegionBackground(FeatureEditState& state, int track, const std::vector<std::pair<double, double>>& polygon,
                          const std::string& file, int kind, int resolution, const LibraryLine& region)
{
    // Just line data is drawn as background. The kind is tested before the disk is touched, and a
    // region whose file is absent is passed over.
    if (kind != kLineKind) return;
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return;
    const CellSource source{file, MakeRegionGrid(region, state.MapCreateDataVersion), kind, std::max(resolution, 1)};
    const auto area = ToPolygon(polygon);
    for (int r = 0; r < source.grid.rows; ++r)
        for (int c = 0; c < source.grid.cols; ++c) {
            // The cell's rectangle starts at its corner and extends by one cell size: a corner at
            // 1000, 2000 with cells of 500 by 400 reaches 1500, 2400. The whole grid is tested,
            // but a cell is read from the file just when it overlaps the polygon.
            const double e0 = double(source.grid.CellEast(c)), n0 = double(source.grid.CellNorth(r));
            if (!data::PolygonsOverlap(
                    RectanglePolygon(e0, n0, e0 + source.grid.cellWidth, n0 + source.grid.cellHeight), area))
                continue;
            ReadCellBlock(state, track, source, r, c);
            data::StoreStatus().SetStatusText(
                0, core::ResourceString("Polygon %1:%2", {std::to_string(r), std::to_string(c)}));
            data::StoreStatus().ProcessMessages();
        }
}

}  // namespace mapmaking
