// TfmMainForm: the frame of the program's main window: what it sets up when created, the
// map scroller with its paint boxes, the mouse wheel, the rubber-band cursor line, the
// file panel buttons and the close handler that asks about unsaved work and shuts the
// program down. The menu and tool-bar commands are added by the command units.
#pragma once

#include "app/ui/recent_files.h"

#include <QMainWindow>

#include <map>
#include <string>

class QComboBox;
class QMenu;
class QAction;
class QStatusBar;
class QToolBar;

namespace app {

class TScrollBox1;

class TfmMainForm : public QMainWindow {
public:
    explicit TfmMainForm(QWidget* parent = nullptr);  // runs FormCreate
    ~TfmMainForm() override;

    // Controls of the frame.
    TScrollBox1* ScrollBox1 = nullptr;
    QWidget* map1 = nullptr;   // the map image
    QWidget* map2a = nullptr;  // overlays
    QWidget* Map3 = nullptr;   // takes the mouse
    QWidget* RightPanel = nullptr;
    QStatusBar* StatusBar = nullptr;
    QToolBar* dpnPanel1 = nullptr;
    QComboBox* ZoomCombo = nullptr;
    QMenu* FileMenu = nullptr;
    QMenu* LoadMenu = nullptr;
    QMenu* SaveMenu = nullptr;
    QAction* ExitItem = nullptr;
    TMRUManager MRUManager1;

    // Map3's cursor by number (see cursors.h).
    int Map3Cursor() const { return map3Cursor_; }
    void SetMap3Cursor(int number);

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
    void ExitItemClick();
    void WptFileButtonClick();
    void EventFileButtonClick();
    void MapFileButtonClick();
    void TrackFileButtonClick();
    void RouteFileButtonClick();
    void ActiveFormChanged();
    // mode 'd' draws (erasing the line before), 'r' erases the remembered line, 'e'
    // forgets it.
    void DrawCursorLine(char mode, double lat1, double lon1, double lat2, double lon2);
    void InstallLoadSubmenu();
    // The wheel over the map: angle deltas add up and every 120 units scroll one step.
    void MouseWheel(int deltaY, int deltaX, bool middleButtonHeld);

    // No key is held over the window (the cursor line is drawn only then).
    bool KeysReleased = true;
    bool MapButtonDown = false;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void WheelStep(Qt::Orientation axis, bool forward);
    void WriteShutdownSettings();
    void ShutDown();

    int map3Cursor_ = 0;
    int wheelRestY_ = 0;
    int wheelRestX_ = 0;
    bool closing_ = false;
    std::map<std::string, int> wantedVisible_;
    std::map<std::string, int> tags_;
};

// The main window once created (the first permanent window), else nullptr.
extern TfmMainForm* fmMainForm;

}  // namespace app
