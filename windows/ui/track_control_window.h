// The Track Control window "fmTrackControl": the 75 track slots with colour, name, point
// count and length; moving, sorting, splitting and saving tracks; the windows of a track
// opened by form name; and the map tools on the points of the active track.
#pragma once

#include <QWidget>

#include <memory>
#include <string>

class QMenu;
class QTreeWidget;

namespace Ui {
class fmTrackControl;
}

namespace windows {

class ToolWindowSize;

// What Track Control needs of the main window; the program installs it.
class TrackControlHost {
public:
    virtual ~TrackControlHost() = default;
    // Opens the window of that form name for the track (modal or not); false when the
    // program has no such window.
    virtual bool OpenTrackWindow(const std::string& form, int track, bool modal) = 0;
    virtual void ResetToolModes() = 0;
    // The other tool windows' box tools, the object selection and the distance line ended.
    virtual void EndOtherSelections() = 0;
    virtual void SetTracksShown(bool shown) = 0;
    virtual bool TracksShown() = 0;
    // The main window's "create track points" tool follows this window's button.
    virtual void SetTrackPointTool(bool down) = 0;
    virtual bool TrackPointToolDown() = 0;
    virtual bool TrackPointToolEnabled() = 0;
    virtual void SetMapCursor(int cursor) = 0;  // by number; -1 the tool mode's cursor
    virtual void ApplyZoomPreset(int preset) = 0;
    virtual void WindowHidden() = 0;  // releases bShowTrackControl
};
void InstallTrackControlHost(TrackControlHost* host);  // not owned; nullptr: idle (no main window)

class TfmTrackControl : public QWidget {
    Q_OBJECT
public:
    explicit TfmTrackControl(QWidget* parent = nullptr);
    ~TfmTrackControl() override;

    std::unique_ptr<Ui::fmTrackControl> ui;
    QTreeWidget* TrackList = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QMenu* PopupMenu2 = nullptr;

    void FillTrackList();
    void UpdateTrackRow(int track);
    void RefreshTrackNames();
    void ClearAllTrackRows();
    int SelectedTrack() const;  // selected row + 1, 0 when none
    bool CheckTrackSelected() const;

    void TrackListChange();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void MoveSelectedTracktotrack11Click();
    void SortTracksByName();
    void bSplitClick();
    void TrackListDblClick();
    void bTrackListClick();
    void AddDateTimetoTrackPoints1Click();
    void TrackReverse1Click();
    void bSaveTrackClick();
    void SaveActivePointsClick();
    void DeleteActivePointsClick();
    void BoxToolClick(int tool);
    void bNoPointsClick(int mode);
    // "Turn off Active Track Points" pressed, as the track readers and downloads do first.
    void TurnOffActivePoints();
    void bTrackPointClick();
    // The track-point buttons follow the main window's tool: down with it, and with it
    // disabled (the moving map runs) both released and disabled.
    void ShowTrackPointTools();
    void bTrackHintClick();
    void bTcShowrackClick();
    void bRollClick();
    void bLargerClick();
    void bSmallerClick();

public slots:
    void ReleaseToolButtons();
    void ClearDragMode() { ReleaseToolButtons(); }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SelectRow(int row);
    void FreeActivePointControls(int mode);
    void Repaint() const;
    std::unique_ptr<ToolWindowSize> size_;
};

}  // namespace windows
