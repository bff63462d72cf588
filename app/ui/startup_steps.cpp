// The program's start-up and shut-down steps, the idle ones and the recording decorator.
#include "app/ui/startup_steps.h"

#include "app/configuration.h"
#include "app/data_file_commands.h"
#include "app/ui/config_form.h"
#include "core/ui/form_registry.h"
#include "app/ui/install_map_window.h"
#include "app/ui/main_form.h"
#include "app/ui/tool_bars.h"
#include "core/file_dialog_module.h"
#include "core/globals.h"
#include "core/key_commands.h"
#include "core/settings_store.h"
#include "core/ui/help.h"
#include "data/map_opening.h"
#include "data/object_stores.h"
#include "data/point_sets.h"
#include "data/route_table.h"
#include "data/track_store.h"
#include "data/event_file.h"
#include "data/point_file.h"
#include "data/route_file.h"
#include "data/track_file.h"
#include "data/waypoint_file.h"
#include "geodesy/datums.h"
#include "gps/garmin_commands.h"
#include "gps/garmin_link.h"
#include "gps/lowrance_link.h"
#include "gps/magellan_commands.h"
#include "gps/mlr_link.h"
#include "gps/serial_link.h"
#include "gps/silva_link.h"
#include "images/map_image_loader.h"
#include "mapmaking/calibration_mode.h"
#include "mapmaking/feature_edit_state.h"
#include "mapview/map_index.h"
#include "mapview/night_vision.h"
#include "mapview/ui/map_pane.h"
#include "navigation/moving_map.h"
#include "navigation/vehicle_tracking.h"
#include "platform/library_loader.h"
#include "platform/program_folder.h"
#include "platform/rik_engine.h"


namespace app {

namespace {

// Log text for a flag, "1" or "0". The Arg overloads take only bool and int: a plain string
// literal passed here would convert to bool and be logged as "1", so texts go into the argument
// list directly, without Arg.
std::string Arg(bool v) { return v ? "1" : "0"; }
std::string Arg(int v) { return std::to_string(v); }

// The steps that do the real work. Each one hands its call to the module that owns the job, and
// the class has no fields, so a single shared object serves every caller. A step that needs the
// main window or the active map pane looks it up at the moment of the call instead of keeping a
// pointer, so windows may come and go between steps.
class ProgramSteps final : public StartupSteps {
public:
    void LoadDatumFile() override { geodesy::LoadDatumFile(); }
    // The plug-in folder is asked for at each call, so the executable's folder in force at that
    // moment counts.
    void LoadImagePlugins() override { images::LoadImagePlugins(platform::ExecutableFolder()); }
    QWidget* CreateForm(const std::string& name) override { return core::CreateForm(name); }
    void CreateFileDialogs() override { core::FileDialogs(); }
    void ReadConfiguration(TfmMainForm& main) override
    {
        // The configuration window reads every setting when it is created and is freed
        // at once; its pages come with the window itself.
        gps::InitGarminLink();
        gps::InitLowranceLink();
        gps::InitMagellanLink();
        gps::InitMlrLink();
        gps::InitSilvaLink();
        // The hooks are set before ReadSettings so that they are in place while the settings are
        // read. They are built on the main window passed in, which therefore has to exist before
        // this step. The object is gone at the end of the step, so nothing may keep a pointer to
        // it.
        Configuration config;
        config.hooks = ProgramConfigHooks(&main);
        config.ReadSettings();
    }
    // The app:: prefix is needed: inside the class the bare name finds this member first, and the
    // step would call itself without end.
    void BuildUserToolbar(TfmMainForm& form) override { app::BuildUserToolbar(form); }

    void ClearWaypoints(bool forgetFile) override { data::ClearWaypoints(forgetFile); }
    void ClearEvents() override { data::ClearEvents(); }
    void ClearRoutes() override { data::ClearRoutes(); }
    void InitTrackLists() override { data::InitTrackLists(); }
    void InitTrackFlags() override { data::InitTrackFlags(); }
    void ClearAllTracks(bool refresh) override { data::ClearAllTracks(refresh); }
    void InitMapTrackLists() override { data::InitMapTrackLists(); }
    void ClearAllMapTracks() override { data::ClearAllMapTracks(); }
    void InitPointSetLists() override { data::InitPointSetLists(); }
    void ClearAllPointSets(bool refresh) override { data::ClearAllPointSets(refresh); }
    void InitMapPointSetLists() override { data::InitMapPointSetLists(); }
    void ClearAllMapPointSets() override { data::ClearAllMapPointSets(); }

    int OpenMap(const std::string& file) override { return data::OpenMap(file); }
    void NewBlankMap(bool clearObjects) override { data::NewBlankMap(clearObjects); }
    void SelectZoomText(const std::string& zoomText) override { SelectMapZoomText(zoomText); }
    void ZoomComboChange() override
    {
        // Without an active pane the step does nothing, so it can be called before a map pane
        // exists.
        if (mapview::MapPane* pane = mapview::ActiveMapPane()) pane->ZoomComboChange();
    }
    void ScrollMapTo(int x, int y) override
    {
        // As with the zoom step, a missing pane means the scroll request is dropped; it is not
        // kept for a pane that appears later.
        if (mapview::MapPane* pane = mapview::ActiveMapPane()) pane->ScrollMapTo(x, y);
    }
    void ReadWaypointFile(const std::string& path) override
    {
        // The file readers run inside LoadAndRefit, handed over as a lambda. It holds the path by
        // reference, so it is valid only while this call lasts and must not be stored for later.
        LoadAndRefit([&] { data::ReadWaypointFile(path); });
    }
    void ReadEventFile(const std::string& path) override
    {
        LoadAndRefit([&] { data::ReadEventFile(path); });
    }
    void ReadRouteFile(const std::string& path) override
    {
        LoadAndRefit([&] { data::ReadRouteFile(path); });
    }
    void ReadTrackFile(int track, const std::string& path, bool refresh) override
    {
        // The track number and the refresh flag travel in the lambda by reference as well; refresh
        // is passed on to the reader unchanged.
        LoadAndRefit([&] { data::ReadTrackFile(track, path, refresh); });
    }
    void ReadPointFile(int set, const std::string& path, bool refresh) override
    {
        LoadAndRefit([&] { data::ReadPointFile(set, path, refresh); });
    }
    // The first argument is dropped: StartMovingMap(true, 2) and StartMovingMap(false, 2) do the
    // same here. Only a decorator such as the recorder sees the difference.
    void StartMovingMap(bool, int inputMode) override { navigation::StartMovingMap(inputMode); }

    void MarkKeyCommandsAvailable(const std::vector<int>& codes) override { core::MarkKeyCommandsAvailable(codes); }
    // The folder comes from the program file settings at the time of the call, so ProgramFolder
    // must be filled in before this step runs.
    void PruneMapFolderIndex() override { mapview::PruneMapFolderIndex(core::TheProgramFiles().ProgramFolder); }
    int FindDatumIndex(const std::string& name) override { return geodesy::FindDatumIndex(name); }
    bool LoadRikEngine() override { return platform::LoadRikEngineAtStart(); }
    void bHideBarClick() override
    {
        // fmMainForm is tested because the step can be reached while there is no main window; then
        // nothing happens. The two user tool bar steps below keep the same rule.
        if (fmMainForm) fmMainForm->bHideBarClick();
    }
    void ShowUserToolbar() override
    {
        if (fmMainForm) fmMainForm->ShowUserToolbar();
    }
    void HideUserToolbar() override
    {
        if (fmMainForm) fmMainForm->HideUserToolbar();
    }
    void ShowHelpTopic(const std::string& kind, const std::string& topic, const std::string& anchor,
                       bool flag) override
    {
        core::ShowHelpTopic(kind, topic, anchor, flag);
    }

    bool CalibratePanelVisible() override { return mapmaking::CalibrationMode().CalPanelActive; }
    void EndMapCalibration() override { mapmaking::EndMapCalibration(); }
    // The app:: prefix again keeps the step from calling itself, since the member has the same
    // name and parameter.
    bool TrackSaved(int track) override { return app::TrackSaved(track); }
    // The feature editor keeps a "saved" flag while the step asks for "unsaved", hence the
    // negation: FeatureTrackSaved false gives true here.
    bool MapCreateFeatureUnsaved() override { return !mapmaking::FeatureEdit().FeatureTrackSaved; }
    void StopMovingMap() override { navigation::StopMovingMap(); }
    void CloseMapImageReaders() override { images::CloseAllReaders(); }
    void EndRikObject() override { platform::EndRikEngine(); }
    // The settings are written by the main window itself, so this step must come before that
    // window is freed.
    void WriteSettings(TfmMainForm& form) override { form.WriteShutdownSettings(); }
    void GarminClosePort() override { gps::CloseGpsPort(); }
    void RestoreNormalColours() override
    {
        // The system gets its colours back when night vision or dimming changed them.
        if (mapview::NightVisionOn || mapview::DimmingOn) mapview::RestoreNormalColours();
    }
    void FreeMapObjectLists() override { core::ClearMapObjectLists(); }
    void StopMultiTrack() override { navigation::StopMultiTrack(); }
    void FreeImageLibraries() override { platform::ReleaseKeptLibraries(); }
    // Only the list is emptied; the calibration state that holds it stays and can be asked again
    // afterwards.
    void FreeWaypointPickerRecords() override { mapmaking::CalibrationMode().SelWaypointList.clear(); }
    void CloseAllHtmlHelp() override { core::CloseAllHtmlHelp(); }
    // Clears the bitmap alone; the other values of the loaded image state are left as they are.
    void FreeMapImageBitmap() override { images::LoadedImageState().bitmap.Clear(); }
};

// No reset: the program's own steps, which keep no values
ProgramSteps programSteps;
// No reset: the call log start-up installs and its shut-down removes
StartupSteps* installed = nullptr;

}  // namespace

// Opens nothing: the name is only noted as the current map, so code that asks for CurrentMapFile
// afterwards finds it. The result is 0 for every name, also for a file that does not exist.
int IdleStartupSteps::OpenMap(const std::string& file)
{
    core::TheMapSession().CurrentMapFile = file;
    return 0;
}

// The name is ignored and every datum, known or not, comes out as WGS 84, so no datum table has to
// be loaded.
int IdleStartupSteps::FindDatumIndex(const std::string&) { return geodesy::Wgs84DatumIndex; }

// Gives the program's own steps even while others are installed. A decorator built on this
// reference can be installed without ending up forwarding to itself.
StartupSteps& ProgramStartupSteps() { return programSteps; }

// Keeps the bare pointer and takes no ownership: the object must live until nullptr or another
// object is installed. There is one place only, so a second call replaces the first instead of
// stacking on it.
void InstallStartupSteps(StartupSteps* steps) { installed = steps; }

// The choice is made at each call. The default arguments in startup.h are evaluated per call too,
// so a newly installed object serves the next call, while a reference fetched earlier still leads
// to the old one.
StartupSteps& StartupStepsOf() { return installed ? *installed : programSteps; }

// ---- the recording decorator

void RecordingStartupSteps::Log(const char* name, const std::vector<std::string>& args)
{
    // Builds one line per call, such as "ScrollMapTo(10,20)", or "ClearEvents()" without
    // arguments. Nothing is quoted or escaped, so a path with a comma in it looks like two
    // arguments.
    std::string line = name;
    line += '(';
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i) line += ',';
        line += args[i];
    }
    line += ')';
    calls_.push_back(std::move(line));
}

// Every recorded step logs first and forwards second. A step that fails by an exception is
// therefore still in the log, and if a step sets off further recorded ones, they stand after it.
void RecordingStartupSteps::LoadDatumFile()
{
    Log("LoadDatumFile");
    inner_.LoadDatumFile();
}

void RecordingStartupSteps::LoadImagePlugins()
{
    Log("LoadImagePlugins");
    inner_.LoadImagePlugins();
}

QWidget* RecordingStartupSteps::CreateForm(const std::string& name)
{
    Log("CreateForm", {name});
    return inner_.CreateForm(name);
}
// Logged under CreateForm with the name Dm1, although a separate step does the work, so that the
// log shows the file dialog module at its place among the windows created.
void RecordingStartupSteps::CreateFileDialogs()
{
    Log("CreateForm", {"Dm1"});
    inner_.CreateFileDialogs();
}
// Logged as the creation of fmConfig for the same reason; the main window passed in leaves no
// trace in the log.
void RecordingStartupSteps::ReadConfiguration(TfmMainForm& main)
{
    Log("CreateForm", {"fmConfig"});
    inner_.ReadConfiguration(main);
}
void RecordingStartupSteps::BuildUserToolbar(TfmMainForm& form)
{
    Log("BuildUserToolbar");
    inner_.BuildUserToolbar(form);
}
void RecordingStartupSteps::ClearWaypoints(bool forgetFile)
{
    Log("ClearWaypoints", {Arg(forgetFile)});
    inner_.ClearWaypoints(forgetFile);
}
void RecordingStartupSteps::ClearEvents()
{
    Log("ClearEvents");
    inner_.ClearEvents();
}
void RecordingStartupSteps::ClearRoutes()
{
    Log("ClearRoutes");
    inner_.ClearRoutes();
}
void RecordingStartupSteps::InitTrackLists()
{
    Log("InitTrackLists");
    inner_.InitTrackLists();
}
void RecordingStartupSteps::InitTrackFlags()
{
    Log("InitTrackFlags");
    inner_.InitTrackFlags();
}
void RecordingStartupSteps::ClearAllTracks(bool refresh)
{
    Log("ClearAllTracks", {Arg(refresh)});
    inner_.ClearAllTracks(refresh);
}
void RecordingStartupSteps::InitMapTrackLists()
{
    Log("InitMapTrackLists");
    inner_.InitMapTrackLists();
}
void RecordingStartupSteps::ClearAllMapTracks()
{
    Log("ClearAllMapTracks");
    inner_.ClearAllMapTracks();
}
void RecordingStartupSteps::InitPointSetLists()
{
    Log("InitPointSetLists");
    inner_.InitPointSetLists();
}
void RecordingStartupSteps::ClearAllPointSets(bool refresh)
{
    Log("ClearAllPointSets", {Arg(refresh)});
    inner_.ClearAllPointSets(refresh);
}
void RecordingStartupSteps::InitMapPointSetLists()
{
    Log("InitMapPointSetLists");
    inner_.InitMapPointSetLists();
}
void RecordingStartupSteps::ClearAllMapPointSets()
{
    Log("ClearAllMapPointSets");
    inner_.ClearAllMapPointSets();
}
// Steps with a result log the question, not the answer: the inner result goes back unchanged and
// has to be checked by the caller.
int RecordingStartupSteps::OpenMap(const std::string& file)
{
    Log("OpenMap", {file});
    return inner_.OpenMap(file);
}
void RecordingStartupSteps::NewBlankMap(bool clearObjects)
{
    Log("NewBlankMap", {Arg(clearObjects)});
    inner_.NewBlankMap(clearObjects);
}
void RecordingStartupSteps::SelectZoomText(const std::string& zoomText)
{
    Log("SelectZoomText", {zoomText});
    inner_.SelectZoomText(zoomText);
}
void RecordingStartupSteps::ZoomComboChange()
{
    Log("ZoomComboChange");
    inner_.ZoomComboChange();
}
void RecordingStartupSteps::ScrollMapTo(int x, int y)
{
    Log("ScrollMapTo", {Arg(x), Arg(y)});
    inner_.ScrollMapTo(x, y);
}
void RecordingStartupSteps::ReadWaypointFile(const std::string& path)
{
    Log("ReadWaypointFile", {path});
    inner_.ReadWaypointFile(path);
}
void RecordingStartupSteps::ReadEventFile(const std::string& path)
{
    Log("ReadEventFile", {path});
    inner_.ReadEventFile(path);
}
void RecordingStartupSteps::ReadRouteFile(const std::string& path)
{
    Log("ReadRouteFile", {path});
    inner_.ReadRouteFile(path);
}
// The arguments are logged in call order with the flag as a digit: track 2, "a.plt" and false give
// "ReadTrackFile(2,a.plt,0)".
void RecordingStartupSteps::ReadTrackFile(int track, const std::string& path, bool refresh)
{
    Log("ReadTrackFile", {Arg(track), path, Arg(refresh)});
    inner_.ReadTrackFile(track, path, refresh);
}
void RecordingStartupSteps::ReadPointFile(int set, const std::string& path, bool refresh)
{
    Log("ReadPointFile", {Arg(set), path, Arg(refresh)});
    inner_.ReadPointFile(set, path, refresh);
}
// Both arguments are logged and forwarded, also the flag that the program's own step ignores.
void RecordingStartupSteps::StartMovingMap(bool freshStart, int inputMode)
{
    Log("StartMovingMap", {Arg(freshStart), Arg(inputMode)});
    inner_.StartMovingMap(freshStart, inputMode);
}
void RecordingStartupSteps::MarkKeyCommandsAvailable(const std::vector<int>& codes)
{
    std::string text;
    // The codes become one argument separated by spaces, as commas separate arguments: 3, 7 and 12
    // give "MarkKeyCommandsAvailable(3 7 12)", and an empty list gives
    // "MarkKeyCommandsAvailable()". The brackets around the choice of separator matter: without
    // them the number would belong to the "" branch only, and every code after the first would be
    // lost.
    for (std::size_t i = 0; i < codes.size(); ++i) text += (i ? " " : "") + std::to_string(codes[i]);
    Log("MarkKeyCommandsAvailable", {text});
    inner_.MarkKeyCommandsAvailable(codes);
}
void RecordingStartupSteps::PruneMapFolderIndex()
{
    Log("PruneMapFolderIndex");
    inner_.PruneMapFolderIndex();
}
int RecordingStartupSteps::FindDatumIndex(const std::string& name)
{
    Log("FindDatumIndex", {name});
    return inner_.FindDatumIndex(name);
}
bool RecordingStartupSteps::LoadRikEngine()
{
    Log("LoadRikEngine");
    return inner_.LoadRikEngine();
}
void RecordingStartupSteps::bHideBarClick()
{
    Log("bHideBarClick");
    inner_.bHideBarClick();
}
void RecordingStartupSteps::ShowUserToolbar()
{
    Log("ShowUserToolbar");
    inner_.ShowUserToolbar();
}
void RecordingStartupSteps::HideUserToolbar()
{
    Log("HideUserToolbar");
    inner_.HideUserToolbar();
}
// An empty text still keeps its place between the commas, so the position of each argument in the
// line stays fixed at four.
void RecordingStartupSteps::ShowHelpTopic(const std::string& kind, const std::string& topic, const std::string& anchor,
                                          bool flag)
{
    Log("ShowHelpTopic", {kind, topic, anchor, Arg(flag)});
    inner_.ShowHelpTopic(kind, topic, anchor, flag);
}
bool RecordingStartupSteps::CalibratePanelVisible()
{
    Log("CalibratePanelVisible");
    return inner_.CalibratePanelVisible();
}
void RecordingStartupSteps::EndMapCalibration()
{
    Log("EndMapCalibration");
    inner_.EndMapCalibration();
}
bool RecordingStartupSteps::TrackSaved(int track)
{
    Log("TrackSaved", {Arg(track)});
    return inner_.TrackSaved(track);
}
bool RecordingStartupSteps::MapCreateFeatureUnsaved()
{
    Log("MapCreateFeatureUnsaved");
    return inner_.MapCreateFeatureUnsaved();
}
void RecordingStartupSteps::StopMovingMap()
{
    Log("StopMovingMap");
    inner_.StopMovingMap();
}
void RecordingStartupSteps::CloseMapImageReaders()
{
    Log("CloseMapImageReaders");
    inner_.CloseMapImageReaders();
}
void RecordingStartupSteps::EndRikObject()
{
    Log("EndRikObject");
    inner_.EndRikObject();
}
// Logs the settings file in force, which is not an argument of the step, so the log tells where
// the settings were to go. The path is fetched before the inner step runs.
void RecordingStartupSteps::WriteSettings(TfmMainForm& form)
{
    Log("WriteSettings", {core::SettingsFilePath()});
    inner_.WriteSettings(form);
}
void RecordingStartupSteps::GarminClosePort()
{
    Log("GarminClosePort");
    inner_.GarminClosePort();
}
// The line is logged even when neither night vision nor dimming is on and the program's own step
// changes nothing: the log tells that a step was called, not that it had an effect.
void RecordingStartupSteps::RestoreNormalColours()
{
    Log("RestoreNormalColours");
    inner_.RestoreNormalColours();
}
void RecordingStartupSteps::FreeMapObjectLists()
{
    Log("FreeMapObjectLists");
    inner_.FreeMapObjectLists();
}
void RecordingStartupSteps::StopMultiTrack()
{
    Log("StopMultiTrack");
    inner_.StopMultiTrack();
}
void RecordingStartupSteps::FreeImageLibraries()
{
    Log("FreeImageLibraries");
    inner_.FreeImageLibraries();
}
void RecordingStartupSteps::FreeWaypointPickerRecords()
{
    Log("FreeWaypointPickerRecords");
    inner_.FreeWaypointPickerRecords();
}
void RecordingStartupSteps::CloseAllHtmlHelp()
{
    Log("CloseAllHtmlHelp");
    inner_.CloseAllHtmlHelp();
}
void RecordingStartupSteps::FreeMapImageBitmap()
{
    Log("FreeMapImageBitmap");
    inner_.FreeMapImageBitmap();
}

}  // namespace app
