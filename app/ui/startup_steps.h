// The calls start-up and shut-down make on the other subsystems, in their order: the
// permanent windows, the object stores, the start-up map and data files, the tool bars
// and help, and what shut-down stops, closes and frees. Start-up reaches them through
// one StartupSteps, so that a recording decorator can log every step in the order it
// ran (the call log of TROVIM_CALL_LOG and the start-up tests).
#pragma once

#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace app {

class TfmMainForm;

class StartupSteps {
public:
    virtual ~StartupSteps() = default;

    // The tables filled once before any window uses them: the user's datums of
    // "datums.dat" and the image plug-ins described by the "*.imp" files.
    virtual void LoadDatumFile() = 0;
    virtual void LoadImagePlugins() = 0;

    // Permanent windows, the file dialog module and the configuration read.
    virtual QWidget* CreateForm(const std::string& name) = 0;
    virtual void CreateFileDialogs() = 0;
    virtual void ReadConfiguration(TfmMainForm& main) = 0;
    virtual void BuildUserToolbar(TfmMainForm& form) = 0;

    // Object stores, in the order start-up initialises them.
    virtual void ClearWaypoints(bool forgetFile) = 0;
    virtual void ClearEvents() = 0;
    virtual void ClearRoutes() = 0;
    virtual void InitTrackLists() = 0;
    virtual void InitTrackFlags() = 0;  // every track saved (also at shut-down)
    virtual void ClearAllTracks(bool refresh) = 0;
    virtual void InitMapTrackLists() = 0;
    virtual void ClearAllMapTracks() = 0;
    virtual void InitPointSetLists() = 0;
    virtual void ClearAllPointSets(bool refresh) = 0;
    virtual void InitMapPointSetLists() = 0;
    virtual void ClearAllMapPointSets() = 0;

    // The start-up map, its zoom and position, and the command line's data files.
    virtual int OpenMap(const std::string& file) = 0;
    virtual void NewBlankMap(bool clearObjects) = 0;
    virtual void SelectZoomText(const std::string& zoomText) = 0;
    virtual void ZoomComboChange() = 0;
    virtual void ScrollMapTo(int x, int y) = 0;
    virtual void ReadWaypointFile(const std::string& path) = 0;
    virtual void ReadEventFile(const std::string& path) = 0;
    virtual void ReadRouteFile(const std::string& path) = 0;
    virtual void ReadTrackFile(int track, const std::string& path, bool refresh) = 0;
    virtual void ReadPointFile(int set, const std::string& path, bool refresh) = 0;
    virtual void StartMovingMap(bool freshStart, int inputMode) = 0;

    // Once the windows stand.
    virtual void MarkKeyCommandsAvailable(const std::vector<int>& codes) = 0;
    virtual void PruneMapFolderIndex() = 0;
    virtual int FindDatumIndex(const std::string& name) = 0;
    virtual bool LoadRikEngine() = 0;
    virtual void bHideBarClick() = 0;
    virtual void ShowUserToolbar() = 0;
    virtual void HideUserToolbar() = 0;
    virtual void ShowHelpTopic(const std::string& kind, const std::string& topic, const std::string& anchor,
                               bool flag) = 0;

    // Closing: the questions about unsaved work, then shut-down.
    virtual bool CalibratePanelVisible() = 0;
    virtual void EndMapCalibration() = 0;
    virtual bool TrackSaved(int track) = 0;
    virtual bool MapCreateFeatureUnsaved() = 0;
    virtual void StopMovingMap() = 0;
    virtual void CloseMapImageReaders() = 0;
    virtual void EndRikObject() = 0;
    virtual void WriteSettings(TfmMainForm& form) = 0;  // the last map, its zoom and the folders
    virtual void GarminClosePort() = 0;
    virtual void RestoreNormalColours() = 0;
    virtual void FreeMapObjectLists() = 0;
    virtual void StopMultiTrack() = 0;
    virtual void FreeImageLibraries() = 0;
    virtual void FreeWaypointPickerRecords() = 0;
    virtual void CloseAllHtmlHelp() = 0;
    virtual void FreeMapImageBitmap() = 0;
};

// Every step does nothing and answers neutrally: nothing unsaved, no calibration panel,
// no RIK engine, WGS 84. The map opener keeps the name it was given as the current map,
// so that shut-down writes it back instead of forgetting the user's last map.
class IdleStartupSteps : public StartupSteps {
public:
    void LoadDatumFile() override {}
    void LoadImagePlugins() override {}
    QWidget* CreateForm(const std::string&) override { return nullptr; }
    void CreateFileDialogs() override {}
    void ReadConfiguration(TfmMainForm&) override {}
    void BuildUserToolbar(TfmMainForm&) override {}
    void ClearWaypoints(bool) override {}
    void ClearEvents() override {}
    void ClearRoutes() override {}
    void InitTrackLists() override {}
    void InitTrackFlags() override {}
    void ClearAllTracks(bool) override {}
    void InitMapTrackLists() override {}
    void ClearAllMapTracks() override {}
    void InitPointSetLists() override {}
    void ClearAllPointSets(bool) override {}
    void InitMapPointSetLists() override {}
    void ClearAllMapPointSets() override {}
    int OpenMap(const std::string& file) override;
    void NewBlankMap(bool) override {}
    void SelectZoomText(const std::string&) override {}
    void ZoomComboChange() override {}
    void ScrollMapTo(int, int) override {}
    void ReadWaypointFile(const std::string&) override {}
    void ReadEventFile(const std::string&) override {}
    void ReadRouteFile(const std::string&) override {}
    void ReadTrackFile(int, const std::string&, bool) override {}
    void ReadPointFile(int, const std::string&, bool) override {}
    void StartMovingMap(bool, int) override {}
    void MarkKeyCommandsAvailable(const std::vector<int>&) override {}
    void PruneMapFolderIndex() override {}
    int FindDatumIndex(const std::string&) override;
    bool LoadRikEngine() override { return false; }
    void bHideBarClick() override {}
    void ShowUserToolbar() override {}
    void HideUserToolbar() override {}
    void ShowHelpTopic(const std::string&, const std::string&, const std::string&, bool) override {}
    bool CalibratePanelVisible() override { return false; }
    void EndMapCalibration() override {}
    bool TrackSaved(int) override { return true; }
    bool MapCreateFeatureUnsaved() override { return false; }
    void StopMovingMap() override {}
    void CloseMapImageReaders() override {}
    void EndRikObject() override {}
    void WriteSettings(TfmMainForm&) override {}
    void GarminClosePort() override {}
    void RestoreNormalColours() override {}
    void FreeMapObjectLists() override {}
    void StopMultiTrack() override {}
    void FreeImageLibraries() override {}
    void FreeWaypointPickerRecords() override {}
    void CloseAllHtmlHelp() override {}
    void FreeMapImageBitmap() override {}
};

// A decorator: every step is appended to Calls() as one line ("ClearWaypoints(1)",
// "CreateForm(fmMapView)", "MarkKeyCommandsAvailable(71 72)"), then run by the steps it
// wraps, which answer.
class RecordingStartupSteps : public StartupSteps {
public:
    explicit RecordingStartupSteps(StartupSteps& inner) : inner_(inner) {}
    const std::vector<std::string>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }

    void LoadDatumFile() override;
    void LoadImagePlugins() override;
    QWidget* CreateForm(const std::string& name) override;
    void CreateFileDialogs() override;
    void ReadConfiguration(TfmMainForm& main) override;
    void BuildUserToolbar(TfmMainForm& form) override;
    void ClearWaypoints(bool forgetFile) override;
    void ClearEvents() override;
    void ClearRoutes() override;
    void InitTrackLists() override;
    void InitTrackFlags() override;
    void ClearAllTracks(bool refresh) override;
    void InitMapTrackLists() override;
    void ClearAllMapTracks() override;
    void InitPointSetLists() override;
    void ClearAllPointSets(bool refresh) override;
    void InitMapPointSetLists() override;
    void ClearAllMapPointSets() override;
    int OpenMap(const std::string& file) override;
    void NewBlankMap(bool clearObjects) override;
    void SelectZoomText(const std::string& zoomText) override;
    void ZoomComboChange() override;
    void ScrollMapTo(int x, int y) override;
    void ReadWaypointFile(const std::string& path) override;
    void ReadEventFile(const std::string& path) override;
    void ReadRouteFile(const std::string& path) override;
    void ReadTrackFile(int track, const std::string& path, bool refresh) override;
    void ReadPointFile(int set, const std::string& path, bool refresh) override;
    void StartMovingMap(bool freshStart, int inputMode) override;
    void MarkKeyCommandsAvailable(const std::vector<int>& codes) override;
    void PruneMapFolderIndex() override;
    int FindDatumIndex(const std::string& name) override;
    bool LoadRikEngine() override;
    void bHideBarClick() override;
    void ShowUserToolbar() override;
    void HideUserToolbar() override;
    void ShowHelpTopic(const std::string& kind, const std::string& topic, const std::string& anchor,
                       bool flag) override;
    bool CalibratePanelVisible() override;
    void EndMapCalibration() override;
    bool TrackSaved(int track) override;
    bool MapCreateFeatureUnsaved() override;
    void StopMovingMap() override;
    void CloseMapImageReaders() override;
    void EndRikObject() override;
    void WriteSettings(TfmMainForm& form) override;
    void GarminClosePort() override;
    void RestoreNormalColours() override;
    void FreeMapObjectLists() override;
    void StopMultiTrack() override;
    void FreeImageLibraries() override;
    void FreeWaypointPickerRecords() override;
    void CloseAllHtmlHelp() override;
    void FreeMapImageBitmap() override;

private:
    void Log(const char* name, const std::vector<std::string>& args = {});

    StartupSteps& inner_;
    std::vector<std::string> calls_;
};

// The program's own steps: each calls its subsystem.
StartupSteps& ProgramStartupSteps();

// The steps start-up and shut-down run; not owned; nullptr restores the program's own.
void InstallStartupSteps(StartupSteps* steps);
StartupSteps& StartupStepsOf();

}  // namespace app
