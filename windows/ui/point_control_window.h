// The Point Control window "fmPointControl": the 75 point sets with swatch, name and count;
// showing all sets, the create and box tools on set 1, the active points' commands, moving,
// appending and saving sets, and the set's properties and point list.
#pragma once

#include <QWidget>

#include <memory>
#include <string>

class QMenu;
class QTreeWidget;

namespace Ui {
class fmPointControl;
}

namespace windows {

class ToolWindowSize;

// What Point Control needs of the main window; the program installs it.
class PointControlHost {
public:
    virtual ~PointControlHost() = default;
    // Opens the window of that form name for the set; answers the set the window leaves
    // (the "to" set of an append), 0 when the program has no such window.
    virtual int OpenSetWindow(const std::string& form, int set, bool modal) = 0;
    virtual void ResetToolModes() = 0;
    virtual void EndOtherSelections() = 0;  // track box tools, object selection, distance line
    virtual void SetPointsShown(bool shown) = 0;
    virtual bool PointsShown() = 0;
    virtual void SetCreatePointTool(bool down) = 0;  // the main window's bCreatePoint follows
    virtual void SetMapCursor(int cursor) = 0;       // by number; -1 the tool mode's cursor
    virtual void ApplyZoomPreset(int preset) = 0;
    virtual void WindowClosed() = 0;  // releases bShowPointControl
};
void InstallPointControlHost(PointControlHost* host);  // not owned; nullptr: idle (no main window)

class TfmPointControl : public QWidget {
    Q_OBJECT
public:
    explicit TfmPointControl(QWidget* parent = nullptr);
    ~TfmPointControl() override;

    std::unique_ptr<Ui::fmPointControl> ui;
    QTreeWidget* TrackList = nullptr;
    QMenu* PopupMenu2 = nullptr;

    void FillSetList();
    void UpdateSetRow(int set);
    void RefreshSetNames();
    void ClearAllSetRows();
    int SelectedSet() const;  // selected row + 1, 0 when none
    bool CheckPointSetSelected() const;

    void SpeedButton2Click();
    void SpeedButton3Click();
    void TrackListChange();
    void TrackListDblClick();
    void bAppendClick();
    void bSavePointSetClick();
    void bTrackListClick();
    void bDeleteClick();
    void bNoPointsClick();
    void bDragPointsClick();
    void bpcCreatePointClick();
    void bTcShowrackClick();

public slots:
    void ReleaseToolButtons();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SelectRow(int row);
    std::unique_ptr<ToolWindowSize> size_;
    bool shownOnce_ = false;
};

}  // namespace windows
