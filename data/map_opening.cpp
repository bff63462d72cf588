// Map opening: the moved-image search, what happens to the user's objects, the read and
// the restore of zoom and scroll; the plain blank map and the feature import.
#include "data/map_opening.h"

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "data/route_table.h"
#include "core/file_dialog_module.h"
#include "core/globals.h"
#include "images/map_image_loader.h"
#include "core/string_helpers.h"
#include "data/object_stores.h"
#include "data/data_file_fields.h"
#include "data/map_file.h"
#include "data/map_open_hooks.h"
#include "data/object_tables.h"
#include "data/point_sets.h"
#include "data/polygons.h"
#include "data/save_prompts.h"
#include "data/track_store.h"
#include "geodesy/datum_conversion.h"
#include "geodesy/datums.h"
#include "data/blank_map.h"
#include "data/map_calibration.h"
#include "data/map_calibration_change.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/state_reset.h"

namespace data {

bool MapOpening = false;
const platform::StateReset mapOpeningReset{"data/map_opening", [] { MapOpening = false; }};

namespace {

using core::GetCommaField;
using core::GetCommaFloat;
using core::GetCommaInt;

std::string Slashes(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// The folder of a stored (possibly Windows) image path without its drive, '/'-separated,
// without a trailing separator ("" for the root).
std::string FolderWithoutDrive(const std::string& image)
{
    std::string folder = Slashes(core::ExtractFileDir(image));
    if (folder.size() >= 2 && folder[1] == ':') folder.erase(0, 2);
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    if (!folder.empty() && folder.front() != '/') folder.insert(0, "/");
    return folder;
}

std::string Join(const std::string& folder, const std::string& name)
{
    return core::RemoveTrailingBackslash(folder) + "/" + name;
}

// A text holding a NUL names no file, nor any of the special kinds.
bool FoundAsItIs(const std::string& path)
{
    if (platform::HoldsNul(path)) return false;
    return path.empty() || path.find(".NZT") != std::string::npos || path.find(".xxx") != std::string::npos ||
           core::FileExists(path) || core::FileExists(Slashes(path));
}

// A stored path that names an existing file with '\\' separators is used with '/'.
std::string ExistingForm(const std::string& image)
{
    return !core::FileExists(image) && core::FileExists(Slashes(image)) ? Slashes(image) : image;
}

// One pass over every place a moved image may be; empty when it is in none.
std::string SearchImage(const std::string& mapFileName, const std::string& image)
{
    const std::string name = core::ExtractFileName(image);
    // The map file's own folder, up to its last "/" (none without one, as npos + 1 is 0): a
    // "\" there is a letter of a name.
    const std::string mapFolder = mapFileName.substr(0, mapFileName.rfind('/') + 1);
    std::vector<std::string> places{mapFolder + name};
    for (std::size_t i = 0; i < core::TheSettings().ImageFilePaths.size(); ++i)
        if (core::TheSettings().ImageFilePathActive[i] && !core::IsBlank(core::TheSettings().ImageFilePaths[i]))
            places.push_back(Join(Slashes(core::TheSettings().ImageFilePaths[i]), name));
    const std::string folder = FolderWithoutDrive(image);
    for (char letter : core::TheSettings().CheckDriveLetters) {
        const std::string root = ImagePlaces().DriveRoot(letter);
        if (root.empty()) continue;
        places.push_back(Join(core::RemoveTrailingBackslash(root) + folder, name));
        places.push_back(Join(root, name));
    }
    if (core::TheSettings().CheckCdForMapImage) {
        for (const std::string& root : ImagePlaces().OpticalMediaRoots()) {
            places.push_back(Join(core::RemoveTrailingBackslash(root) + folder, name));
            places.push_back(Join(root, name));
        }
    }
    for (const std::string& place : places)
        if (core::FileExists(place)) return place;
    return {};
}

// Every path the recorded image text may name. A text holding a NUL names no file: it stands
// as it is, so that the search finds nothing and the user is asked, as for a moved image.
std::vector<std::string> RecordedImageReadings(const std::string& imageText)
{
    return platform::HoldsNul(imageText) ? std::vector<std::string>{imageText} : platform::PathReadings(imageText);
}

std::string ImageQuestion(const std::string& mapFileName, const std::string& image)
{
    return core::ResourceString("Cannot Find the Image File for Map") + "  " + platform::PathInMessage(mapFileName) +
           "\n\n" + core::ResourceString("The Image File Recorded for this Map is") + "  " +
           platform::PathInMessage(image) + "\n\n" + core::ResourceString("Browse Disk for new location of Image File");
}

void EmptyMapObjects()
{
    data::ClearMapComments();
    data::ClearMapFeatures();
    ClearAllMapTracks();
    ClearAllMapPointSets();
    if (!core::TheMapSession().KeepMapObjects) {
        data::ClearWaypoints(true);
        data::ClearEvents();
        data::ClearRoutes();
        ClearAllTracks(true);
        ClearAllPointSets(true);
    }
}

// The first three lines of a map file; the third names the image, as the file holds it.
bool ReadImageLine(const std::string& mapFileName, std::string& image)
{
    std::string text;
    if (!ReadWholeFile(mapFileName, text)) return false;
    std::size_t start = 0;
    for (int line = 1; line <= 3; ++line) {
        const std::size_t lf = text.find('\n', start);
        std::string l = text.substr(start, lf == std::string::npos ? std::string::npos : lf - start);
        while (!l.empty() && l.back() == '\r') l.pop_back();
        if (line == 3) image = l;
        if (lf == std::string::npos) {
            if (line < 3) image.clear();
            break;
        }
        start = lf + 1;
    }
    return true;
}

// Restores the cursor, the repaint and the flags however the open ends.
struct OpenGuard {
    OpenGuard()
    {
        MapViewHooks().BeginMapOpen();
        MapOpening = true;
    }
    ~OpenGuard()
    {
        MapViewHooks().SetMapCursorForMode();
        MapViewHooks().EndMapOpen();
        MapOpening = false;
    }
};

// Tells the user which map could not be opened and why; OpenMap then shows the blank map.
int ReportUnreadableMap(const std::string& mapFileName, const std::string& why)
{
    platform::MessageDlg(core::ResourceString("Error opening the map, the blank map is shown instead.") + "\n\n" +
                             platform::PathInMessage(mapFileName) + "\n" + why,
                         platform::MsgDlgType::Error, platform::mbOK);
    return MapFileUnreadable;
}

// Kept waypoints and events are hidden while the map changes under them, and shown once
// they stand on the new map, also those the user had hidden: a new map shows all of them.
// A failed open shows them too, rather than leave them out of sight with nothing saying so.
class KeptObjectsHidden {
public:
    KeptObjectsHidden()
    {
        data::ShowWaypointControls(false);
        data::ShowEventControls(false);
    }
    ~KeptObjectsHidden()
    {
        data::ShowWaypointControls(true);
        data::ShowEventControls(true);
    }
    KeptObjectsHidden(const KeptObjectsHidden&) = delete;
    KeptObjectsHidden& operator=(const KeptObjectsHidden&) = delete;
};

int OpenMapUnguarded(const std::string& requested)
{
    std::string mapFileName = requested;
    const bool blankCase = mapFileName == "newblank";
    if (blankCase) mapFileName.clear();
    if (core::TheMapSession().MapLoaded) {
        MapFile().PreviousMapDatumIndex = core::TheMapSession().SourceDatumIndex;
        MapFile().PreviousShiftLatSeconds = core::TheMapSession().AutoShiftLatSeconds;
        MapFile().PreviousShiftLonSeconds = core::TheMapSession().AutoShiftLonSeconds;
    } else {
        MapFile().PreviousMapDatumIndex = -1;
    }
    core::TheMapSession().MapImageKind = "normal";
    const std::string zoomText = core::Truncated(MapViewHooks().ZoomText(), 6);

    if (!mapFileName.empty() && !core::FileExists(mapFileName)) {
        platform::MessageDlg(
            core::ResourceString("Cannot Find the Map File") + " " + platform::PathInMessage(mapFileName),
            platform::MsgDlgType::Warning, platform::mbOK);
        mapFileName.clear();
    }

    OpenGuard guard;
    std::string replacementImage;
    bool relocated = false;
    if (!mapFileName.empty()) {
        std::string imageText;
        if (!ReadImageLine(mapFileName, imageText))
            return ReportUnreadableMap(mapFileName, core::ResourceString(UnreadableFileText));
        const ImageSearchResult found = LocateMapImage(mapFileName, imageText);
        if (found.cancelled) return MapOpenCancelled;
        if (found.path != RecordedImageReadings(imageText).front()) replacementImage = found.path;
        relocated = found.relocatedByUser;
    }
    // From here on the loaded map gives way, whatever comes of the open.
    MapShellHooks().LoadedMapLeaving();
    EmptyMapObjects();
    std::optional<KeptObjectsHidden> keptHidden;
    if (core::TheMapSession().KeepMapObjects) keptHidden.emplace();

    MapShellHooks().ClearMapSelections();
    // The name saving writes to goes with the name the map was opened from.
    core::TheMapSession().CurrentMapFile = core::TheMapSession().MapFileName = mapFileName;
    if (!mapFileName.empty()) core::ClearMapObjectLists();
    MapViewHooks().ResetScrollPositions();

    if (blankCase) {
        data::InitBlankMapState();
    } else if (std::string failure; !ReadMapFile(mapFileName, replacementImage, &failure)) {
        // The map keeps what was read of its calibration: the kept objects follow it.
        MapCalibrationChanged();
        return ReportUnreadableMap(mapFileName, failure);
    }

    core::FileDialogs().SaveMapFile.FileName = mapFileName;
    MapShellHooks().SetMainCaption(core::Truncated(" Trovimapper - " + core::TheMapSession().MapName, 65));
    if (MapFile().MapOpenX != 0 || MapFile().MapOpenY != 0)
        MapViewHooks().ScrollMapTo(MapFile().MapOpenX, MapFile().MapOpenY);

    if (core::TheMapSession().KeepZoomLevel) {
        std::string zoom = core::TrimBlanks(zoomText);
        const double percent = core::TextToFloat(zoom);
        if (percent * core::TheMapSession().MapImageWidth / 100.0 > 32767 ||
            percent * core::TheMapSession().MapImageHeight / 100.0 > 32767)
            zoom = "100";
        if (zoom != "100" && !MapViewHooks().SelectAndApplyZoom(zoom)) MapViewHooks().SelectAndApplyZoom("100");
    }
    MapCalibrationChanged();
    MapShellHooks().AfterMapOpened();
    // A new image location must be saved with the map.
    data::UpdateMapFileButton(!relocated);
    return MapOpened;
}

}  // namespace

namespace {

// The path where the image is, as it stands or by the search for a moved image; nothing when
// no reading of the recorded text names it anywhere.
std::optional<std::string> FindRecordedImage(const std::string& mapFileName, const std::vector<std::string>& readings)
{
    for (const std::string& image : readings)
        if (FoundAsItIs(image)) return ExistingForm(image);
    for (const std::string& image : readings)
        if (std::string found = SearchImage(mapFileName, image); !found.empty()) return found;
    return std::nullopt;
}

// A "#CD#" path on the first optical medium.
std::string OnOpticalMedium(const std::string& image)
{
    if (image.rfind("#CD#", 0) != 0) return image;
    const std::vector<std::string> roots = ImagePlaces().OpticalMediaRoots();
    const std::string rest = Slashes(image.substr(4));
    return roots.empty() ? rest
                         : core::RemoveTrailingBackslash(roots.front()) + (rest.rfind('/', 0) == 0 ? "" : "/") + rest;
}

}  // namespace

ImageSearchResult LocateMapImage(const std::string& mapFileName, const std::string& imageText, ImageSearchFor searchFor)
{
    ImageSearchResult result;
    std::vector<std::string> readings = RecordedImageReadings(imageText);
    const std::string& recordedImage = readings.front();
    const bool mainMap = searchFor == ImageSearchFor::MainMap;
    if (mainMap && core::UpperCaseText(recordedImage).find("ECWP://") != std::string::npos) {
        result.path = recordedImage;  // a stream address: nothing to look for
        return result;
    }
    if (mainMap)
        for (std::string& image : readings) image = OnOpticalMedium(image);
    for (;;) {
        if (std::optional<std::string> found = FindRecordedImage(mapFileName, readings)) {
            result.path = *found;
            return result;
        }
        if (mainMap) MapViewHooks().UnlockMapUpdates();
        const platform::ModalResult answer =
            platform::MessageDlg(ImageQuestion(mapFileName, recordedImage), platform::MsgDlgType::Warning,
                                 platform::mbYes | platform::mbAbort | platform::mbRetry);
        if (answer == platform::ModalResult::Retry) continue;
        if (answer != platform::ModalResult::Yes) {
            result.cancelled = true;
            return result;
        }
        platform::FileDialog& dialog = core::FileDialogs().OpenBitmap;
        // A name holding a NUL is no name to offer: the dialog would show it cut.
        dialog.FileName = platform::HoldsNul(recordedImage) ? std::string() : core::ExtractFileName(readings.front());
        if (!dialog.Execute()) {
            result.cancelled = true;
            return result;
        }
        dialog.SetInitialDir(core::ExtractFileDir(dialog.FileName));
        result.path = dialog.FileName;
        result.relocatedByUser = true;
        return result;
    }
}

std::string FindMapImageQuietly(const std::string& mapFileName, const std::string& imageText)
{
    if (imageText.empty()) return {};
    return FindRecordedImage(mapFileName, RecordedImageReadings(imageText)).value_or(std::string());
}

namespace {

int OpenMapReportingErrors(const std::string& mapFileName)
{
    try {
        return OpenMapUnguarded(mapFileName);
    } catch (const std::exception& e) {
        platform::MessageDlg(core::ResourceString("Error opening the map, the blank map is shown instead.") + "\n\n" +
                                 core::FailureText(e),
                             platform::MsgDlgType::Error, platform::mbOK);
    } catch (...) {
        platform::MessageDlg(core::ResourceString("Error opening the map, the blank map is shown instead."),
                             platform::MsgDlgType::Error, platform::mbOK);
    }
    return MapFileUnreadable;
}

// After a map that could not be read whole: what the read got to would show one map's image
// under another's calibration and outline, so positions read on it would be wrong.
void ShowBlankMapInstead()
{
    try {
        OpenMapUnguarded("");
        return;
    } catch (...) {
        // The failure has been said once; the blank map below is as far as it gets.
    }
    try {
        core::TheMapSession().MapFileName.clear();
        ResetToBlankMap();
    } catch (...) {
        // Nothing more can be done without a map.
    }
}

}  // namespace

int OpenMap(const std::string& mapFileName)
{
    const int result = OpenMapReportingErrors(mapFileName);
    // Whoever asked for the map gets the blank map its message promises.
    if (result == MapFileUnreadable) ShowBlankMapInstead();
    // Every way out but a cancel may have emptied the stores the list windows show.
    if (result != MapOpenCancelled) MapShellHooks().MapObjectsReplaced();
    return result;
}

void ResetToBlankMap()
{
    core::TheMapSession().BlankMapShown = true;
    data::UpdateMapFileButton(true);
    core::TheMapSession().ZoomPercent = 100.0;
    core::TheMapSession().ZoomScale = 1.0;
    MapViewHooks().SetZoomText("100");
    MapFile().MapCode.clear();
    core::TheMapSession().SourceDatumIndex = core::TheMapSession().BlankMapDatumIndex;
    data::Calibration().MapDatumName =
        core::Truncated(DatumNameOf(core::TheMapSession().BlankMapDatumIndex), data::MapDatumNameLength);
    core::TheMapSession().AutoShiftLatSeconds = core::TheMapSession().AutoShiftLonSeconds = 0.0;
    ConvertKeptObjectsToMapDatum();
    core::TheMapSession().MapName = core::ResourceString("Blank Map");
    core::TheMapSession().MapImageFileName.clear();
    MapFile().MapOpenX = MapFile().MapOpenY = 0;  // the previous map's open position must not scroll the blank map
    data::Calibration().MapMagVariationText = {};
    data::ResetProjectionParams();
    data::SetBlankMapCalibration(data::FittedBlankWidth, data::FittedBlankHeight, 90.0, -180.0,
                                      -90.0, 180.0);
    images::LoadMapImage("", true, 0);
    SetNeatLineToImage(core::TheMapSession().MapImageWidth, core::TheMapSession().MapImageHeight);
    ComputeMapScale(core::TheMapSession().MapImageWidth, core::TheMapSession().MapImageHeight);
    ComputeMapOutline();
    MapViewHooks().BuildGridClipPolygon(MapFile().ClipToNeatLine, true);
    core::TheMapSession().MapLoaded = true;
    MapCalibrationChanged();
    data::RefreshMapFeatureControls();
    data::StoreOverview().RefreshOverview();
    data::StoreSimulator().SimGpsRefresh();
}

void NewBlankMap(bool clearObjects)
{
    if (clearObjects) {
        data::ClearWaypoints(true);
        data::ClearEvents();
        data::ClearRoutes();
        ClearAllTracks(true);
        ClearAllPointSets(true);
    }
    MapShellHooks().ClearMapSelections();
    core::ClearMapObjectLists();
    MapFile().ClipToNeatLine = false;
    data::SetBlankMapGrids();
    OpenMap("");
    data::StoreMapView().RedrawMapObjects();
}

void LoadMapCommand()
{
    if (!ConfirmDiscardMapChanges()) return;
    platform::FileDialog& dialog = core::FileDialogs().LoadMapFile;
    if (dialog.Execute()) {
        MapShellHooks().ForgetPlottedPosition();
        if (OpenMap(dialog.FileName) != MapFileUnreadable) {
            dialog.SetInitialDir(core::ExtractFileDir(dialog.FileName));
            core::TheProgramFiles().MapFileFolder = core::ExtractFileDir(dialog.FileName);
        }
    }
    MakeProgramFolderCurrent();
}

void ImportMapFeaturesFromMapFile()
{
    platform::FileDialog& dialog = core::FileDialogs().LoadMapFile;
    if (!dialog.Execute()) return;
    dialog.SetInitialDir(core::ExtractFileDir(dialog.FileName));
    std::string text;
    if (!ReadWholeFile(dialog.FileName, text)) {
        MakeProgramFolderCurrent();
        return;
    }
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t lf = text.find('\n', start);
        std::string l = text.substr(start, lf == std::string::npos ? std::string::npos : lf - start);
        while (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(std::move(l));
        if (lf == std::string::npos) break;
        start = lf + 1;
    }
    const std::string datumLine = lines.size() > 4 ? lines[4] : std::string();
    const int fileDatum = geodesy::FindDatumIndex(GetCommaField(datumLine, 1, "WGS 84"));
    const double fileLatShift = GetCommaFloat(datumLine, 3, 0), fileLonShift = GetCommaFloat(datumLine, 4, 0);

    const int corners = std::clamp(MapFile().MapBorderPointCount, 0, MaxNeatLinePoints);
    const std::span<const double> lats(MapFile().MapBorderLat.data() + 1, static_cast<std::size_t>(corners));
    const std::span<const double> lons(MapFile().MapBorderLon.data() + 1, static_cast<std::size_t>(corners));
    const auto onMap = [&](double lat, double lon) { return PointInPolygon(corners, lats, lons, lon, lat); };
    const auto toMapDatum = [&](double& lat, double& lon) {
        geodesy::ConvertDatumWithShift(fileDatum, core::TheMapSession().SourceDatumIndex, lat, fileLatShift,
                                       fileLonShift, core::TheMapSession().AutoShiftLatSeconds,
                                       core::TheMapSession().AutoShiftLonSeconds, lon);
    };
    const auto next = [&](std::size_t& i) { return ++i < lines.size() ? lines[i] : std::string(); };

    for (std::size_t i = 5; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::string key = GetCommaField(line, 1, "");
        if (key == "MF") {
            int slot = 1;
            while (slot <= MapFeatureSlots && IsUsedSlot(MapFeatureTable[static_cast<std::size_t>(slot)])) ++slot;
            double lat = GetCommaFloat(line, 4, 0), lon = GetCommaFloat(line, 5, 0);
            if (slot > MapFeatureSlots || !onMap(lat, lon)) continue;
            MapFeatures& f = MapFeatureTable[static_cast<std::size_t>(slot)];
            f = ClearedMapFeature();
            ReadMapFeatureFields(line, slot, f);
            toMapDatum(lat, lon);
            f.Lat = lat;
            f.Lon = lon;
            f.AttachedFile = ReadMapFeatureAttachment(next(i));
            f.Comment = core::DecodeLineBreaks(next(i));
            MapViewHooks().CreateMapFeatureControl(slot);
            data::UpdateMapFileButton(false);
        } else if (key == "MC") {
            int slot = 1;
            while (slot <= MapCommentSlots && IsUsedSlot(MapCommentTable[static_cast<std::size_t>(slot)])) ++slot;
            double lat = GetCommaFloat(line, 3, 0), lon = GetCommaFloat(line, 4, 0);
            if (slot > MapCommentSlots || !onMap(lat, lon)) continue;
            MapComments& c = MapCommentTable[static_cast<std::size_t>(slot)];
            toMapDatum(lat, lon);
            c.Lat = lat;
            c.Lon = lon;
            ReadMapCommentFields(line, c);
            c.Text = core::DecodeLineBreaks(next(i));
            MapViewHooks().CreateMapCommentControl(slot);
            data::UpdateMapFileButton(false);
        }
    }
    MakeProgramFolderCurrent();
}

}  // namespace data
