// TfmMainForm: the frame of the program's main window: what it sets up when created, the
// map scroller with its paint boxes, the mouse wheel, the rubber-band cursor line, the
// file panel buttons and the close handler that asks about unsaved work and shuts the
// program down. The menu and tool-bar commands are added by the command units.
#pragma once

#include "core/key_commands.h"
#include "core/menu_tables.h"
#include "core/recent_files.h"
#include "core/startup_state.h"
#include "data/held_slot.h"
#include "mapview/ui/map_frame.h"

#include <QMainWindow>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QAbstractButton;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QAction;
class QStatusBar;
class QTimer;
class QToolBar;
class QToolButton;

namespace mapview {
class TScrollBox1;
}  // namespace mapview

namespace app {

class TStatusPanel;
class TAlarmMedia;
class TGpsLink;

class TfmMainForm : public QMainWindow, public mapview::MapFrame {
public:
    explicit TfmMainForm(QWidget* parent = nullptr);  // runs FormCreate
    ~TfmMainForm() override;

    // Controls of the frame.
    QWidget* RightPanel = nullptr;
    QStatusBar* StatusBar = nullptr;
    QToolBar* dpnPanel1 = nullptr;
    QMenu* FileMenu = nullptr;
    QMenu* LoadMenu = nullptr;
    QMenu* SaveMenu = nullptr;
    QAction* ExitItem = nullptr;
    core::TMRUManager MRUManager1;
    QWidget* Panel1 = nullptr;     // position bar with the file panel
    QToolBar* Panel1Bar = nullptr;
    QToolBar* toolbar1Bar = nullptr;  // holds the user tool bar
    QWidget* toolbar1 = nullptr;
    QToolButton* bCustToolbar = nullptr;
    QFrame* tbLine = nullptr;
    std::vector<QWidget*> UserToolbarControls;
    core::UserToolbarSettings UserToolbarSettingsInUse;
    std::array<TStatusPanel*, 4> StatusPanels{};
    QTimer* SoundTimer = nullptr;
    QTimer* NMEAfileTimer = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* MultiTrackTimer = nullptr;
    QLabel* cProximityImage = nullptr;

    // ---- commands
    // A menu item chosen (its check mark already toggled when it has one).
    void RunMenuItem(const core::MenuItemDef& item, QAction* action);
    // A tool button clicked: its handler runs; a toggle whose command is missing goes
    // back up.
    void RunToolButton(QAbstractButton* button);
    void ReleaseOtherClickTools(QAbstractButton* down);
    void UserToolbarButtonClick(QAbstractButton* button);
    void ApplyStates(const core::StateChanges& changes);
    QAction* Item(const std::string& name) const;
    QAbstractButton* Button(const std::string& name) const;
    // Status bar panel 0..3.
    void SetStatusText(int panel, const std::string& text) override;
    std::string StatusText(int panel) const override;
    // The object popup for an object of that kind and number (waypoint, feature ...).
    void PopupObjectMenu(core::PopupObjectKind kind, int number, const QPoint& globalPos);
    core::PopupObjectKind PopupKind() const { return popupKind_; }
    int PopupNumber() const { return popupNumber_; }
    // The receiver menus for the make and model in force.
    void ApplyReceiverMenus(const std::string& make, const std::string& model);
    // The navigation alarm of a waypoint (picture, sound or the alarm window).
    void ShowNavigationArrow(const std::string& kind, int number, const std::string& message, double turnAngle);
    void SoundTimerTimer();
    void BuildUserToolbar();
    void LayoutUserToolbar();
    void ShowUserToolbar();
    void HideUserToolbar();
    void bHideBarClick();
    void bShowBarClick();
    // F2..F12 run their bound commands.
    void HandleFunctionKeyEvent(int qtKey);

    // Map3's cursor by number (see cursors.h).
    int Map3Cursor() const override { return map3Cursor_; }
    void SetMap3Cursor(int number) override;

    // Shows or hides an optional control or menu item by name; a control that does not
    // exist yet gets the setting when it is made (ControlWanted tells what was asked).
    void SetControlVisible(const std::string& name, bool visible);
    // -1 when nothing was asked, else 0 or 1.
    int ControlWanted(const std::string& name) const;
    // Tag 23 marks a tool-bar control hidden for lack of room.
    void SetControlTag(const std::string& name, int tag);
    int ControlTag(const std::string& name) const;

    void FormCreate();
    void FormShow() {}
    // The close handler; false when the user chose to keep the program running.
    bool FormClose();
    // Ends the program without the close questions (a client program's command 1): the
    // shut-down steps run and unsaved data stays unsaved, as the user left it.
    void EndWithoutQuestions();
    void ExitItemClick();
    void WptFileButtonClick();
    void EventFileButtonClick();
    void MapFileButtonClick();
    void TrackFileButtonClick();
    void RouteFileButtonClick();
    void ActiveFormChanged();
    // mode 'd' draws (erasing the line before), 'r' erases the remembered line, 'e'
    // forgets it.
    void DrawCursorLine(char mode, double lat1, double lon1, double lat2, double lon2) override;
    void InstallLoadSubmenu();
    // The wheel over the map: angle deltas add up and every 120 units scroll one step.
    void MouseWheel(int deltaY, int deltaX, bool middleButtonHeld);

    // The close handler has decided to shut down.
    bool Closing() const { return core::Startup().ProgramClosing; }
    // Shut-down: the last map, its zoom and position, and the folders into the settings.
    // Throws platform::ProfileWriteError when the settings file cannot take them.
    void WriteShutdownSettings();
    QWidget& FrameWindow() override { return *this; }

    bool MapButtonDown = false;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void RegisterCommands();
    void RegisterWindowCommands();
    void InstallHooks();
    void UninstallHooks();
    void FillRecentMapsMenu();
    void ZoomToText(const std::string& zoom);
    void ZoomToFitWindow();

    core::PopupObjectKind popupKind_ = core::PopupObjectKind::Waypoint;
    int popupNumber_ = 0;
    data::HeldSlot popupSlot_;  // the popup's waypoint or map feature
    bool firstShow_ = true;
    std::unique_ptr<TAlarmMedia> alarm_;
    std::unique_ptr<TGpsLink> gpsLink_;  // received lines, the decoders' host, start and stop
    struct Hooks;
    std::shared_ptr<Hooks> hooks_;  // shared: its type is complete in the command unit only
    void WheelStep(Qt::Orientation axis, bool forward);
    void ShutDown();

    int map3Cursor_ = 0;
    int wheelRestY_ = 0;
    int wheelRestX_ = 0;
    std::map<std::string, int> wantedVisible_;
    std::map<std::string, int> tags_;
};

// The main window once created (the first permanent window), else nullptr.
extern TfmMainForm* fmMainForm;

}  // namespace app
