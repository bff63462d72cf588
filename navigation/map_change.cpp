// Automatic map change over the map search index, and the coverage test of one map file.
#include "navigation/map_change.h"
#include "core/unknown_values.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <span>

#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/data_file_fields.h"
#include "data/map_file.h"
#include "data/map_opening.h"
#include "data/polygons.h"
#include "data/save_prompts.h"
#include "data/track_file.h"
#include "data/track_store.h"
#include "geodesy/datum_conversion.h"
#include "geodesy/datums.h"
#include "mapview/map_index.h"
#include "navigation/moving_map.h"
#include "navigation/moving_map_seams.h"
#include "navigation/navigation.h"

namespace navigation {

namespace {

// A periodic check keeps the loaded map unless the found one is more than 2 % more detailed.
constexpr double BetterMapMargin = 1.02;

std::string ActiveTrackSwapFile() { return core::TheProgramFiles().ProgramFolder + "/track.$$$"; }

// Who waits for the answer of a best-map search made while the index is in use or could not
// be saved: a client, whose command fails (told once why an index could not be saved; a
// request that meets a running scan is held until it ends), or the moving map, whose next fix
// searches again.
enum class WhenIndexBusy { Say, SayNothing };

// Runs the best-map search of the index for a position in datum; nothing when no search was
// made: the reading of the folders was stopped (said), the index was in use, or the index of
// a folder there could not be saved (said to a client once for each reason), whose maps would
// be missed.
std::optional<std::string> SearchBestMap(const MapSearchFolder& where, const std::string& loadedMap, int datum,
                                         double lat, double lon, double largestScale, WhenIndexBusy busy)
{
    mapview::MapIndexState& index = mapview::MapIndex();
    const mapview::IndexUpdate update = mapview::UpdateMapSearchIndex(
        core::TheProgramFiles().ProgramFolder, where.folder, where.subFolders,
        busy == WhenIndexBusy::Say ? mapview::IndexRequest::Program : mapview::IndexRequest::Quiet);
    if (update != mapview::IndexUpdate::Ready) return std::nullopt;
    index.BestMapFile.clear();
    index.BestMapScale = mapview::NoBestMapScale;
    mapview::MapSearchQuery query;
    query.mode = mapview::MapSearchMode::BestMap;
    query.folder = where.folder;
    query.subFolders = where.subFolders;
    query.movingMapOnly = true;
    query.loadedMap = loadedMap;
    query.datum = datum;
    query.largestScale = largestScale;
    query.lat = lat;
    query.lon = lon;
    if (!mapview::SearchMapIndex(core::TheProgramFiles().ProgramFolder, query)) return std::nullopt;
    return index.BestMapScale < mapview::NoBestMapScale ? index.BestMapFile : std::string();
}

// The outline of a map data file as read by the coverage test.
struct MapBorder {
    int count = 4;
    bool valid = true;
    std::array<double, 101> lat{}, lon{};
};

}  // namespace

bool InsideLoadedMap(double lat, double lon)
{
    const int count = std::min(data::MapFile().MapBorderPointCount, data::MaxNeatLinePoints);
    if (count <= 0) return true;
    const auto n = static_cast<std::size_t>(count);
    return data::PointInPolygon(count, std::span<const double>(data::MapFile().MapBorderLat.data() + 1, n),
                                std::span<const double>(data::MapFile().MapBorderLon.data() + 1, n), lon, lat);
}

double LoadedMapScale() { return data::MapFile().MapMetresPerPixelX * data::MapFile().MapScaleFactor; }

MapSearchFolder MapChangeFolder(const std::string& loadedMap)
{
    // The folder ends at the last "/": a "\" is a letter of the map's name.
    if (core::TheSettings().CurrentMapDirOnly) return {std::filesystem::path(loadedMap).parent_path().string(), false};
    const std::string folder = core::IsBlank(core::TheProgramFiles().MapFilePath)
                                   ? core::TheProgramFiles().ProgramFolder + "/MAPS"
                                   : core::TheProgramFiles().MapFilePath;
    return {folder, true};
}

namespace {

// The map a search would switch to: the best at the position, and for a periodic check
// one more than 2 % more detailed than the loaded map; empty when none.
std::string BetterMap(const std::string& currentMapFile, int datum, double lat, double lon, double currentScale)
{
    // A search not made (stopped, or over an index that could not be saved) finds none and
    // switches nothing; the caller's back-off spaces the next.
    const std::string best = SearchBestMap(MapChangeFolder(currentMapFile), currentMapFile, datum, lat, lon,
                                           currentScale, WhenIndexBusy::SayNothing)
                                 .value_or(std::string());
    if (best.empty()) return {};
    if (currentScale != core::Unknown && currentScale <= mapview::MapIndex().BestMapScale * BetterMapMargin)
        return {};
    return best;
}

// Track 1 carried across a map open that empties the user's objects: copied aside, and
// written to "track.$$$" as well. It comes back from the copy, so a scratch file that could
// not be written (or an older one left from an earlier switch) never takes its place. The
// scratch file is no save of the user's track: its name and unsaved state stay.
class ActiveTrackSwap {
public:
    ActiveTrackSwap() : held_(1)
    {
        const std::string file = data::TrackTable[1].TrackFile;
        const bool saved = data::TrackTable[1].TrackSaved;
        data::WriteTrackFile(1, ActiveTrackSwapFile());
        data::TrackTable[1].TrackFile = file;
        data::UpdateTrackFileButton(saved);
    }
    void ReadBack() { held_.PutBack(true); }

private:
    data::SetAsideTrack held_;
};

// The replay's switch: the map opener's result. The replayed track is not carried across,
// except track 1 when the open empties the user's objects, which the switch always kept:
// on the new map, or on the blank map that replaces one that could not be read.
MapSwitch SwitchReplayMap(const std::string& mapFile)
{
    if (!data::ConfirmSaveMapFile()) return MapSwitch::MapKept;
    std::optional<ActiveTrackSwap> swap;
    if (!core::TheMapSession().KeepMapObjects && data::TrackTable[1].Head) swap.emplace();
    const int result = data::OpenMap(mapFile);
    if (result != data::MapOpenCancelled && swap) swap->ReadBack();
    return result == data::MapOpened ? MapSwitch::Switched : MapSwitch::NotOpened;
}

}  // namespace

bool FindBetterMap(const std::string& currentMapFile, int datum, double lat, double lon, double currentScale)
{
    const std::string better = BetterMap(currentMapFile, datum, lat, lon, currentScale);
    if (better.empty()) return false;
    // A map that could not be read has stopped the moving map, which ends the fix as well.
    const MovingMapSwitch result = SwitchMovingMapToMap(better, datum);
    return result == MovingMapSwitch::Opened || result == MovingMapSwitch::GivenUp;
}

MapSwitch FindReplayMap(const std::string& currentMapFile, int datum, double lat, double lon, double currentScale)
{
    const std::string better = BetterMap(currentMapFile, datum, lat, lon, currentScale);
    if (better.empty()) return MapSwitch::NoneFound;
    return SwitchReplayMap(better);
}

std::optional<std::string> FindMapForPosition(bool withSubFolders, const std::string& folder, double lat, double lon)
{
    return SearchBestMap({folder, withSubFolders}, core::TheMapSession().CurrentMapFile,
                         core::TheMapSession().SourceDatumIndex, lat, lon, core::Unknown, WhenIndexBusy::Say);
}

MovingMapSwitch SwitchMovingMapToMap(const std::string& mapFile, int oldDatum)
{
    if (!data::ConfirmSaveMapFile()) return MovingMapSwitch::MapKept;
    ActiveTrackSwap swap;
    // The user datum's shift is the old map's until the new map is read.
    const double oldLatShift = core::TheMapSession().AutoShiftLatSeconds;
    const double oldLonShift = core::TheMapSession().AutoShiftLonSeconds;
    const int result = data::OpenMap(mapFile);
    if (result != data::MapOpenCancelled) {
        // The new map, or the blank map that replaced one that could not be read: the
        // navigation origin and the leg start move from the old map's datum and shift to its
        // own, and track 1 comes back on it.
        const int newDatum = core::TheMapSession().SourceDatumIndex;
        const double newLatShift = core::TheMapSession().AutoShiftLatSeconds;
        const double newLonShift = core::TheMapSession().AutoShiftLonSeconds;
        TNavigationState& nav = NavigationStateOf();
        geodesy::ConvertDatumWithShift(oldDatum, newDatum, nav.OriginLat, oldLatShift, oldLonShift, newLatShift,
                                       newLonShift, nav.OriginLon);
        geodesy::ConvertDatumWithShift(oldDatum, newDatum, nav.LegStartLat, oldLatShift, oldLonShift, newLatShift,
                                       newLonShift, nav.LegStartLon);
        if (!core::TheMapSession().KeepMapObjects) swap.ReadBack();
    }
    if (result != data::MapOpened) {
        // Whether the old map stayed or could not be read, the moving map has no map to follow.
        StopMovingMap();
        return result == data::MapOpenCancelled ? MovingMapSwitch::GivenUp : MovingMapSwitch::Unreadable;
    }
    return MovingMapSwitch::Opened;
}

MapCoverage MapContainsPosition(bool checkImage, const std::string& mapFile, double lat, double lon,
                                const std::vector<LatLon>& extra, int positionsDatum)
{
    using core::GetCommaField;
    using core::GetCommaFloat;
    MapCoverage coverage;
    std::vector<std::string> lines;
    if (!data::ReadBoundedLines(mapFile, lines) || lines.empty() ||
        lines[0].find("Trovimapper") == std::string::npos)
        return coverage;
    const auto line = [&lines](std::size_t n) { return n <= lines.size() ? lines[n - 1] : std::string(); };
    coverage.title = core::Truncated(line(2), 128);
    const std::string image = line(3);
    const int datum = geodesy::FindDatumIndex(core::TrimBlanks(GetCommaField(line(5), 1, "WGS 84")));
    // A map on the user datum has a shift of its own; the positions have the loaded map's.
    const double latShift = GetCommaFloat(line(5), 3, 0.0), lonShift = GetCommaFloat(line(5), 4, 0.0);
    const double scaleFactor = GetCommaField(line(6), 1, "") == "MSF" ? GetCommaFloat(line(6), 2, 1.0) : 1.0;
    std::string movingMap = "No";
    MapBorder border;
    for (std::size_t n = 11; n <= lines.size(); ++n) {
        const std::string& l = lines[n - 1];
        const std::string key = core::Truncated(GetCommaField(l, 1, ""), 6);
        if (key == "MM0") {
            movingMap = GetCommaField(l, 2, "No");
        } else if (key == "xMM1C") {
            for (int i = 0; i < 8; ++i) coverage.corners[static_cast<std::size_t>(i)] = GetCommaFloat(l, i + 2, 0.0);
        } else if (key == "MM1C") {
            static constexpr int lonFields[4] = {2, 4, 8, 6};
            static constexpr double defaults[10] = {0, 0, 0, 0, 100, 0, 0, 100, 100, 100};
            for (int i = 0; i < 4; ++i) {
                const int f = lonFields[i];
                border.lon[static_cast<std::size_t>(i + 1)] = GetCommaFloat(l, f, defaults[f]);
                border.lat[static_cast<std::size_t>(i + 1)] = GetCommaFloat(l, f + 1, defaults[f + 1]);
            }
        } else if (key == "MMPNUM") {
            border.count = core::GetCommaInt(l, 2, 4);
            if (border.count < 0 || border.count > mapview::MaxOutlinePoints) border.valid = false;
        } else if (key == "MMPLL") {
            const int k = core::GetCommaInt(l, 2, 1);
            if (k < 1 || k > mapview::MaxOutlinePoints) {
                border.valid = false;
                continue;
            }
            border.lon[static_cast<std::size_t>(k)] = GetCommaFloat(l, 3, 0.0);
            border.lat[static_cast<std::size_t>(k)] = GetCommaFloat(l, 4, 0.0);
        } else if (key == "MM1B") {
            coverage.scale = GetCommaFloat(l, 2, 99999.0);
            if (scaleFactor != 1.0) coverage.scale *= scaleFactor;
        }
    }
    if (!border.valid || (checkImage && movingMap != "Yes")) return coverage;
    const std::span<const double> lats(border.lat.data() + 1, static_cast<std::size_t>(border.count));
    const std::span<const double> lons(border.lon.data() + 1, static_cast<std::size_t>(border.count));
    const auto inside = [&](double pLat, double pLon) {
        geodesy::ConvertDatumWithShift(positionsDatum, datum, pLat, core::TheMapSession().AutoShiftLatSeconds,
                                       core::TheMapSession().AutoShiftLonSeconds, latShift, lonShift, pLon);
        return data::PointInPolygon(border.count, lats, lons, pLon, pLat);
    };
    bool matched = inside(lat, lon);
    for (std::size_t i = 0; !matched && i < extra.size() && i < 20; ++i) matched = inside(extra[i].lat, extra[i].lon);
    if (matched && checkImage && core::TheSettings().IgnoreMapWithError)
        matched = mapview::FindMapImage(mapFile, image);
    coverage.contains = matched;
    return coverage;
}

void InstallMapChange()
{
    MapChange().FindBetterMap = FindBetterMap;
    MapChange().FindReplayMap = FindReplayMap;
}

}  // namespace navigation
