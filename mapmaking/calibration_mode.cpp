// Calibration mode commands and the panel's grid set-up.
#include "mapmaking/calibration_mode.h"
#include "platform/hook.h"

#include <array>
#include <vector>

#include "core/exception_handler.h"
#include "core/file_dialog_module.h"
#include "core/globals.h"
#include "images/map_image_loader.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "data/atomic_file.h"
#include "data/calibration_engine.h"
#include "data/data_file_fields.h"
#include "data/map_calibration.h"
#include "data/map_calibration_change.h"
#include "data/map_file.h"
#include "data/map_open_hooks.h"
#include "data/map_opening.h"
#include "data/object_stores.h"
#include "data/point_file.h"
#include "data/point_sets.h"
#include "data/track_file.h"
#include "data/track_store.h"
#include "geodesy/datum_conversion.h"
#include "geodesy/datums.h"
#include "geodesy/grid_dispatch.h"
#include "data/object_tables.h"
#include "mapmaking/image_import.h"
#include "mapmaking/import_support.h"
#include "platform/ascii.h"
#include "platform/dialogs.h"
#include "platform/state_reset.h"

namespace mapmaking {

namespace detail {
CalibrationModeState calibrationModeState;
}

void ResetCalibrationModeState() { detail::calibrationModeState = CalibrationModeState{}; }
const platform::StateReset calibrationModeReset{"mapmaking/calibration_mode", ResetCalibrationModeState};

namespace {

class IdleCalibrationWindows final : public CalibrationWindows {
public:
    void EnterCalibrationLayout() override {}
    void LeaveCalibrationLayout() override {}
    void ShowCalPanel() override {}
    void ShowProjectionSetup(const std::string&) override {}
    void RefreshMap() override {}
    void ResizeMapArea() override {}
};

IdleCalibrationWindows defaultWindows;
CalibrationWindows* installedWindows = &defaultWindows;

using platform::MsgDlgType;

std::string R(const char* text) { return core::ResourceString(text); }

// Everything of the loaded map that a save changes before its map file is written: taken
// before the panel is applied and put back when the fit or the write fails, so that the
// map keeps its own calibration and a later Cancel or write finds it unchanged.
class LoadedMapBeforeSave {
public:
    void Restore() const
    {
        data::Calibration() = calibration_;
        geodesy::MapProjection() = projection_;
        data::MapFile() = mapFile_;
        core::MapSession& s = core::TheMapSession();
        s.MapName = mapName_;
        s.SourceDatumIndex = sourceDatum_;
        s.UserGridLat0 = userGrid_[0];
        s.UserGridLon0 = userGrid_[1];
        s.UserGridK0 = userGrid_[2];
        s.UserGridX0 = userGrid_[3];
        s.UserGridY0 = userGrid_[4];
        data::UpdateMapFileButton(mapFileSaved_);
    }

private:
    data::MapCalibration calibration_ = data::Calibration();
    geodesy::MapProjectionParams projection_ = geodesy::MapProjection();
    data::MapFileState mapFile_ = data::MapFile();
    std::string mapName_ = core::TheMapSession().MapName;
    int sourceDatum_ = core::TheMapSession().SourceDatumIndex;
    // The transverse Mercator fit copies its parameters into the user grid.
    std::array<double, 5> userGrid_{core::TheMapSession().UserGridLat0, core::TheMapSession().UserGridLon0,
                                    core::TheMapSession().UserGridK0, core::TheMapSession().UserGridX0,
                                    core::TheMapSession().UserGridY0};
    bool mapFileSaved_ = core::TheMapSession().MapFileSaved;
};

// The grid set-up by projection key: the grid its points are entered in, whether it has a
// set-up window, and the datum that grid is drawn on (for a new calibration).
struct ProjectionSetupRow {
    const char* key;
    const char* grid;
    bool setupWindow;
    const char* datumPreset;
};
constexpr ProjectionSetupRow kProjectionSetups[] = {
    {"Latit", "utm", false, ""},
    {"Merca", "utm", false, ""},
    {"(UTM)", "utm", false, ""},
    {"Trans", "user", true, ""},
    {"Verti", "utm", true, ""},
    {"Space", "utm", true, ""},
    {"(A)La", "utm", true, ""},
    {"Bonne", "utm", true, ""},
    {"Van D", "utm", true, ""},
    {"(WIV)", "utm", true, ""},
    {"Lambe", "utm", true, ""},
    {"(EQC)", "utm", true, ""},
    {"Alber", "utm", true, ""},
    {"Polyc", "utm", true, ""},
    {"Sinus", "utm", true, ""},
    {"Robin", "utm", true, ""},
    {"(BNG)", "bng", false, "Ord Srvy Grt Britn"},
    {"(IG)", "ig", false, "Ireland 1965"},
    {"(NZG)", "nzg", false, "Geodetic Datum 1949"},
    {"(SG)", "sg", false, "RT 90"},
    {"(SUI)", "sw", false, "CH-1903"},
    {"(I) F", "fr", false, ""},
    {"(II)", "fr", false, ""},
    {"(III)", "fr", false, ""},
    {"(IV)", "fr", false, ""},
    {"(MT0)", "mt0", false, "NAD83"},
    {"(ITA1", "italy1", false, "Rome 1940"},
    {"(ITA2", "italy2", false, "Rome 1940"},
    {"(VICM", "vicmap", false, "Australian Geodetic 1966"},
    {"(VICG", "vicgrid", false, "Australian Geodetic 1966"},
};

const ProjectionSetupRow* SetupOfKey(const std::string& key)
{
    for (const ProjectionSetupRow& row : kProjectionSetups)
        if (key == row.key) return &row;
    return nullptr;
}

// What a grid code makes of the point fields.
struct GridFieldsRow {
    const char* code;
    bool zone, latLon;
    const char* caption;
    const char* zonePicture;  // "" keeps the picture
};
constexpr GridFieldsRow kGridFields[] = {
    {"utm", true, true, "UTM Coordinates", "posint"},
    {"bng", true, true, "BNG Coordinates", "uppercase"},
    {"ig", true, true, "Irish Coordinates", "uppercase"},
    {"nzg", false, true, "NZG Coordinates", ""},
    {"sg", false, true, "Swedish Coordinates", ""},
    {"sw", false, true, "Swiss Coordinates", ""},
    {"user", false, true, "User Grid", ""},
    {"fr", false, false, "French Coordinates", ""},
    {"mt0", false, true, "Montana SP Zone 2500", ""},
    {"italy1", false, true, "Italy Zone 1", ""},
    {"italy2", false, true, "Italy Zone 2", ""},
    {"vicmap", false, true, "VICMAP-TM", ""},
    {"vicgrid", false, true, "VICGRID", ""},
};

bool IsFrenchZone(const std::string& key) { return key == "(I) F" || key == "(II)" || key == "(III)" || key == "(IV)"; }

// Characters an easting and a northing of the key's grid have (0: not checked).
struct GridDigits {
    int easting = 0, northing = 0;
};
GridDigits DigitsOfKey(const std::string& key)
{
    for (const char* k : {"(UTM)", "Alber", "Polyc", "Lambe", "Latit", "Sinus", "Robin", "Merca", "(EQC)"})
        if (key == k) return {6, 7};
    if (key == "(BNG)" || key == "(IG)") return {5, 5};
    if (key == "(NZG)" || key == "(SG)" || IsFrenchZone(key)) return {7, 7};
    return {};
}

// The rule line of the digit question.
std::string DigitRuleOfKey(const std::string& key)
{
    if (key == "(BNG)" || key == "(IG)") return R("5 Characters for Easting and Northing");
    if (key == "(NZG)" || key == "(SG)" || IsFrenchZone(key)) return R("7 Characters for Easting and Northing");
    return R("6 Characters for Easting   7 Characters for Northing");
}

void ShowError(const std::string& text) { platform::MessageDlg(text, MsgDlgType::Error, platform::mbOK); }

bool AskProceed(const std::string& text)
{
    return platform::Dialogs().MessageDlg(text, MsgDlgType::Confirmation, platform::mbYes | platform::mbAbort) !=
           platform::ModalResult::Abort;
}

// The image file name without folder as text, lower case with its first letter upper case.
std::string CapitalisedImageName(const std::string& path)
{
    std::string name = core::FileNameAsText(path);
    for (char& c : name) c = platform::AsciiLower(c);
    if (!name.empty()) name[0] = platform::AsciiUpper(name[0]);
    return name;
}

void ClearPickFlags() { CalibrationMode().CalPointPickFlags.fill(false); }

// The stores of the old map and the user's data are emptied for the new image.
void ClearForNewImage()
{
    // The grids of the map shown before are not the new map's.
    core::ClearMapObjectLists();
    ClearObjectsForImportedMap();
    data::MapFile().AttachedFileList.clear();
    data::MapViewHooks().ResetScrollPositions();
}

// The map's attached tracks and point sets are read again from its attached-file list.
void ReloadAttachedFiles(const std::string& mapFile)
{
    data::ClearAllMapTracks();
    data::ClearAllMapPointSets();
    int track = 1, pointSet = 1;
    for (const std::string& entry : data::MapFile().AttachedFileList) {
        const std::string name = core::UnquoteText(entry);
        const std::string upper = core::UpperCaseText(name);
        if (upper.find(".PLT") != std::string::npos && track < data::MaxMapTracksFromFile + 1) {
            if (data::ReadMapTrackFile(track, core::LocateFile(name, mapFile))) ++track;
        } else if (upper.find(".PNT") != std::string::npos) {
            if (data::ReadMapPointFile(pointSet, core::LocateFile(name, mapFile))) ++pointSet;
        }
    }
}

// Save and Cancel hold the map area's resizing while they rearrange the window, and let
// it take its new size at the end, however they end.
class MapResizeHold {
public:
    MapResizeHold() { CalibrationMode().MapResizeSuspended = true; }
    ~MapResizeHold()
    {
        CalibrationMode().MapResizeSuspended = false;
        installedWindows->ResizeMapArea();
    }
    MapResizeHold(const MapResizeHold&) = delete;
    MapResizeHold& operator=(const MapResizeHold&) = delete;
};

void LeaveMode()
{
    CalibrationModeState& mode = CalibrationMode();
    ClearPickFlags();
    mode.CornerMarkersShown = false;
    installedWindows->LeaveCalibrationLayout();
    mode.CalPanelActive = false;
    mode.NewMapCalibration = false;
    mode.PreCalibrationMapFile.clear();
}

}  // namespace

CalibrationWindows& CalibrationWindowHost() { return *installedWindows; }
namespace {
const platform::HostWatch watchedCalibrationWindows{"InstallCalibrationWindows", installedWindows, &defaultWindows};
}  // namespace
void InstallCalibrationWindows(CalibrationWindows* windows) { installedWindows = windows ? windows : &defaultWindows; }

bool GridDigitCountWrong(const std::string& text, int count)
{
    const std::size_t separator = text.find(core::DecimalSeparatorChar);
    const std::string whole = core::TrimBlanks(text.substr(0, separator));
    return static_cast<int>(whole.size()) != count;
}

bool ProjectionHasSetupWindow(const std::string& key)
{
    const ProjectionSetupRow* row = SetupOfKey(key);
    return row && row->setupWindow;
}

void SetupCalPanelGrid(const std::string& gridCode)
{
    CalPanelGridState& grid = CalibrationMode().Grid;
    for (const GridFieldsRow& row : kGridFields) {
        if (gridCode != row.code) continue;
        grid.GridCode = row.code;
        grid.ZoneFieldsEnabled = row.zone;
        grid.LatLonFieldsEnabled = row.latLon;
        grid.GridCaption = R(row.caption);
        if (*row.zonePicture) grid.ZonePicture = row.zonePicture;
        return;
    }
}

void SetupCalPanelForProjection(const std::string& request)
{
    CalibrationModeState& mode = CalibrationMode();
    mode.Grid.ProjectionSetupEnabled = false;
    const std::string key = geodesy::ProjectionKey(mode.CalPanel.Projection);
    const ProjectionSetupRow* row = SetupOfKey(key);
    if (row) {
        SetupCalPanelGrid(row->grid);
        mode.Grid.ProjectionSetupEnabled = row->setupWindow;
        if (*row->datumPreset && mode.NewMapCalibration) {
            mode.CalPanel.Datum = row->datumPreset;
            mode.CalPanel.ShiftEnabled = false;
            mode.Grid.DatumPreset = true;
        }
    }
    installedWindows->ShowCalPanel();
    if (row && row->setupWindow && request == "Setup") installedWindows->ShowProjectionSetup(key);
}

bool CheckCalPanelForSave(const data::CalPanelModel& panel)
{
    const std::string key = geodesy::ProjectionKey(panel.Projection);
    const GridDigits digits = DigitsOfKey(key);
    int counted = 0;
    bool both = false, digitsWrong = false;
    for (int n = 1; n <= data::CalPanelPointCount; ++n) {
        const data::CalPanelPoint& p = panel.Points[static_cast<std::size_t>(n)];
        if (core::IsBlank(p.x) || core::IsBlank(p.y) || !p.include) continue;
        const bool byGrid = data::CalPointCompleteByGrid(key, p.zone, p.easting, p.northing);
        const bool byLatLon = data::CalPointCompleteByLatLon(p.latdeg, p.latmin.Text, p.longdeg, p.longmin.Text);
        if (!byGrid && !byLatLon) {
            ShowError(R("Point ") + std::to_string(n) + " " + R("has not been completed or entered correctly"));
            return false;
        }
        both = both || (byGrid && byLatLon);
        ++counted;
        if (byGrid && !byLatLon && digits.easting > 0)
            digitsWrong = digitsWrong || GridDigitCountWrong(p.easting, digits.easting) ||
                          GridDigitCountWrong(p.northing, digits.northing);
    }
    if (counted < 2) {
        ShowError(R("There must be at least 2 valid Calibration Points"));
        return false;
    }
    const std::vector<std::string> setupErrors = data::CalPanelSetupErrors(panel);
    if (!setupErrors.empty()) {
        std::string text = R("Setup Error for") + " " + panel.Projection + " " + R("Projection") + "\r\n";
        for (const std::string& error : setupErrors) text += "\r\n" + error;
        ShowError(text);
        return false;
    }
    if (both && !AskProceed(R("1 or more of the Calibration Points has both a Lat/Lon and Grid entered") + "\r\n\r\n" +
                            R("By Default the Lat/Lon will be used for Calibration") + "\r\n\r\n" +
                            R("Do you want to proceed ?")))
        return false;
    if (digitsWrong &&
        !AskProceed(R("1 or more of the specified Eastings or Northings may not have the correct number of Digits") +
                    "\r\n\r\n" + DigitRuleOfKey(key) + "\r\n\r\n" + R("Do you want to proceed ?")))
        return false;
    return true;
}

void StartMapCalibration()
{
    platform::FileDialog& dialog = core::FileDialogs().OpenBitmap;
    AddPluginExtensionsToFilter(dialog.Filter);
    const bool chosen = dialog.Execute();
    data::MakeProgramFolderCurrent();
    if (!chosen) return;

    data::MapShellHooks().LoadedMapLeaving();
    CalibrationModeState& mode = CalibrationMode();
    CalibrationWindows& windows = *installedWindows;
    core::TheMapSession().ZoomPercent = 100;
    data::MapViewHooks().SelectAndApplyZoom("100");
    // The image is calibrated by the user's points, not by a chart's own polynomial.
    core::TheMapSession().UseChartPolynomial = false;
    data::MapViewHooks().BeginMapOpen();
    LoadWaypointPicker();  // before the waypoints go with the old map
    ClearForNewImage();
    data::MapShellHooks().MapObjectsReplaced();

    mode.PreCalibrationMapFile = core::TheMapSession().CurrentMapFile;
    core::TheMapSession().MapImageFileName = dialog.FileName;
    dialog.SetInitialDir(core::ExtractFileDir(dialog.FileName));
    data::MapFile().MapOpenX = data::MapFile().MapOpenY = 0;
    core::TheSettings().MapMovingMapFlag = "Yes";
    data::MapFile().MapCode.clear();
    data::SaveCalibrationState();
    data::MapAutoCalOnly = false;
    data::MapPolyCal = false;

    const std::string imageName = CapitalisedImageName(dialog.FileName);
    data::MapShellHooks().SetMainCaption(" Trovimapper [" + imageName + "] " + R("Calibration"));
    // Opened as a new map: a RIK map refuses to be calibrated.
    if (!images::LoadMapImage(dialog.FileName, false, 1)) {
        data::MapViewHooks().EndMapOpen();
        ShowError(R("Cannot Load Image File, a Blank image will be loaded instead") + "\r\n\r\n" +
                  R("Press OK and then select Cancel on the Calibration") + "\r\n\r\n" + R("Window to abort"));
        images::LoadMapImage("", false, 0);
        data::MapViewHooks().BeginMapOpen();
    }
    // The corner handles start at the new image's corners, not at the previous map's
    // border (Cancel puts that back with the rest of the calibration state).
    data::SetNeatLineToImage(core::TheMapSession().MapImageWidth, core::TheMapSession().MapImageHeight);
    // The overview pictures the image being calibrated, under the points placed on it. It
    // has no map file yet: the thumbnails kept beside the previous map's file are not its.
    images::Host().LoadOverviewImage("", core::TheMapSession().MapImageFileName);
    // The image is the map being calibrated: it zooms and scrolls as a map does.
    core::TheMapSession().MapLoaded = true;
    core::TheMapSession().BlankMapShown = false;

    data::ClearCalibrationPoints(data::MaxCalPoints);
    data::ResetCalPanel(mode.CalPanel);
    mode.CalPanel.Params = data::CalPanelProjection{};
    mode.Grid = CalPanelGridState{};
    mode.CalPanel.Datum = core::ReadIniString("Maps", "Last Map Datum", "WGS 84");
    mode.CalPanel.ShiftEnabled = mode.CalPanel.Datum.rfind("Auto", 0) == 0;
    const std::string lastProjection = core::ReadIniString("Maps", "Last Map Projection", "");
    if (!lastProjection.empty()) mode.CalPanel.Projection = geodesy::KnownProjectionName(lastProjection);
    mode.CalPanel.MapName = imageName;
    mode.CalPanelActive = true;
    windows.EnterCalibrationLayout();
    SetupCalPanelForProjection("");
    SelectCalPanelPage(0);
    data::MapShellHooks().HideZoomWindowUnlessShown();
    data::MapViewHooks().EndMapOpen();
    windows.RefreshMap();
    // Only from here on does a projection chosen on the panel preset its datum: the last
    // map's datum stays in the box through the set-up above.
    mode.NewMapCalibration = true;
}

void StartCalibrationCheck()
{
    data::MapShellHooks().LoadedMapLeaving();
    CalibrationModeState& mode = CalibrationMode();
    mode.CalPanelActive = true;
    mode.Grid = CalPanelGridState{};
    installedWindows->EnterCalibrationLayout();
    LoadWaypointPicker();
    data::SaveCalibrationState();
    data::LoadCalPanelFromMap(mode.CalPanel);
    mode.NewMapCalibration = false;
    SetupCalPanelForProjection("");
    SelectCalPanelPage(0);
    installedWindows->RefreshMap();
}

void SaveCalibratedMap()
{
    CalibrationModeState& mode = CalibrationMode();
    if (!CheckCalPanelForSave(mode.CalPanel)) return;

    platform::FileDialog& dialog = core::FileDialogs().SaveMapFile;
    if (dialog.FileName.empty() || mode.NewMapCalibration)
        dialog.FileName = core::UserFilesFolder({core::TheProgramFiles().MapFileFolder,
                                                 core::ExtractFileDir(core::TheMapSession().MapImageFileName)}) +
                          "/" +
                          core::ChangeFileExt(core::ExtractFileName(core::TheMapSession().MapImageFileName), ".map");
    if (!dialog.Execute()) return;
    const std::string mapFile = dialog.FileName;

    const MapResizeHold resizeHold;
    ClearPickFlags();
    const LoadedMapBeforeSave before;
    data::ClearCalibrationPoints(data::CalPanelPointCount);
    std::string error;
    if (!data::ApplyCalPanel(mode.CalPanel, error)) {
        before.Restore();
        ShowError(error);
        return;
    }
    // A calibration that cannot be computed is reported by the engine; no map is written
    // from the fallback fit, the map keeps its own, and the user can correct the points.
    if (!data::CalculateMapCalibration()) {
        before.Restore();
        return;
    }
    data::ComputeMapScale(core::TheMapSession().MapImageWidth, core::TheMapSession().MapImageHeight);
    data::ComputeMapOutline();
    data::UpdateMapFileButton(false);

    // A map file that cannot be written keeps the calibration open, so that the placed
    // points are not lost and the user can save elsewhere.
    const std::string previousMapFile = core::TheMapSession().CurrentMapFile,
                      previousMapFileName = core::TheMapSession().MapFileName;
    core::TheMapSession().CurrentMapFile = core::TheMapSession().MapFileName = mapFile;
    bool written = false;
    try {
        written = data::WriteMapFile(mapFile);
    } catch (const data::FileWriteError& e) {
        ShowError(e.what());
    }
    if (!written) {
        core::TheMapSession().CurrentMapFile = previousMapFile;
        core::TheMapSession().MapFileName = previousMapFileName;
        before.Restore();
        return;
    }
    // The grids are clipped to the saved map's outline, as when the map is opened, not to
    // the outline of the map shown before the calibration.
    data::MapViewHooks().BuildGridClipPolygon(data::MapFile().ClipToNeatLine, true);
    const bool newCalibration = mode.NewMapCalibration;
    LeaveMode();
    dialog.SetInitialDir(core::ExtractFileDir(mapFile));
    data::MapShellHooks().AddRecentMapFile(mapFile);
    ReloadAttachedFiles(mapFile);

    data::MapShellHooks().SetMainCaption(" Trovimapper - " + core::TheMapSession().MapName);
    core::TheMapSession().MapLoaded = true;
    core::TheMapSession().BlankMapShown = false;
    data::MapCalibrationChanged();
    data::MapShellHooks().AfterMapOpened();
    data::MapShellHooks().MapObjectsReplaced();
    // The overview still pictures the map shown before the calibration: the saved map's
    // image is loaded without one.
    images::Host().LoadOverviewImage(core::TheMapSession().MapFileName, core::TheMapSession().MapImageFileName);
    if (newCalibration) {
        core::RunSideWrite([] {
            core::WriteIniString("Maps", "Last Map Datum", data::Calibration().MapDatumName);
            core::WriteIniString("Maps", "Last Map Projection", data::Calibration().MapProjectionName);
        });
    }
    installedWindows->RefreshMap();
    data::MakeProgramFolderCurrent();
}

void EndMapCalibration()
{
    CalibrationModeState& mode = CalibrationMode();
    const MapResizeHold resizeHold;
    data::RestoreCalibrationState();
    const bool blank = !mode.PreCalibrationMapFile.empty();
    // Without a map before the image there is no map again (the image stays in view).
    if (mode.NewMapCalibration && !blank) core::TheMapSession().MapLoaded = false;
    LeaveMode();
    if (blank) data::NewBlankMap(true);
    installedWindows->RefreshMap();
}

void LoadWaypointPicker()
{
    if (!data::AnyWaypoints()) return;
    std::map<int, TSelwaypoints>& list = CalibrationMode().SelWaypointList;
    for (int i = 1; i <= data::WaypointSlots; ++i) {
        const data::WayPoints& w = data::WaypointTable[static_cast<std::size_t>(i)];
        if (core::IsBlank(w.Name) || (w.Lat == 0 && w.Lon == 0)) {
            list.erase(i);
            continue;
        }
        TSelwaypoints entry{w.Name, w.Lat, w.Lon, w.Description};
        geodesy::ConvertDatum(core::TheMapSession().SourceDatumIndex, geodesy::Wgs84DatumIndex, entry.Lat, entry.Lon);
        list[i] = entry;
    }
}

void PlaceCalibrationPoint(int n, int x, int y)
{
    if (n < 1 || n > data::CalPanelPointCount) return;
    data::CalPanelPoint& p = CalibrationMode().CalPanel.Points[static_cast<std::size_t>(n)];
    p.x = std::to_string(x);
    p.y = std::to_string(y);
    installedWindows->ShowCalPanel();
    installedWindows->RefreshMap();
}

void NudgeCalibrationPoint(int n, int dx, int dy)
{
    if (n < 1 || n > data::CalPanelPointCount) return;
    data::CalPanelPoint& p = CalibrationMode().CalPanel.Points[static_cast<std::size_t>(n)];
    int x = 0, y = 0;
    if (!core::TryStrToInt(core::TrimBlanks(p.x), x) || !core::TryStrToInt(core::TrimBlanks(p.y), y)) return;
    PlaceCalibrationPoint(n, x + dx, y + dy);
}

bool CalibrationFixedByChart()
{
    if (!data::MapAutoCalOnly) return false;
    for (int k = data::CalPanelPointCount + 1; k <= data::MaxCalPoints; ++k)
        if (!core::IsBlank(data::Calibration().CalPoints[static_cast<std::size_t>(k)].x)) return true;
    return false;
}

void SelectCalPanelPage(int n)
{
    CalibrationModeState& mode = CalibrationMode();
    ClearPickFlags();
    if (n < 1 || n > data::CalPanelPointCount) return;
    if (CalibrationFixedByChart()) return;
    data::CalPanelPoint& p = mode.CalPanel.Points[static_cast<std::size_t>(n)];
    if (n > 1 && core::IsBlank(p.zone) && core::IsBlank(p.x) && core::IsBlank(p.y))
        p.zone = mode.CalPanel.Points[static_cast<std::size_t>(n - 1)].zone;
    mode.CalPointPickFlags[static_cast<std::size_t>(n)] = true;
}

}  // namespace mapmaking
