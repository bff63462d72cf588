// The moving-map control window "fmMovingMapControl": Start/Stop, the screen update
// rate, track log distance, track tail and scroll method, four switches, and the speed,
// altitude and course boxes. Docks into the main window's right-hand panel with
// "Dock Controls" and rolls up to 55 pixels.
#pragma once

#include "platform/hook.h"
#include "navigation/navigation.h"

#include <QWidget>

#include <functional>
#include <string>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace navigation {

class TfmMovingMapControl final : public QWidget {
    Q_OBJECT
public:
    // What the window needs of the main window; the program installs them when it makes
    // the window. Menu items are found by name; empty hooks do nothing.
    struct MainWindowLinks {
        platform::Hook<bool(const std::string& item)> ItemChecked{"MainWindowLinks.ItemChecked"};
        platform::Hook<void(const std::string& item, bool checked)> SetItemChecked{"MainWindowLinks.SetItemChecked"};
        platform::Hook<bool()> MovingMapStopped{"MainWindowLinks.MovingMapStopped"};  // "Start NMEA Communication" is enabled
        // The docked stack: the navigation control window below this one, if open.
        platform::Hook<QWidget*()> NavigationWindow{"MainWindowLinks.NavigationWindow"};
        QWidget* DockPanel = nullptr;  // the right-hand panel when "Dock Controls" is on
    };

    explicit TfmMovingMapControl(MainWindowLinks links, QWidget* parent = nullptr);  // FormCreate

    QPushButton* bStart = nullptr;
    QToolButton* bIgnore = nullptr;
    QToolButton* bHelp = nullptr;
    QToolButton* bRoll = nullptr;
    QToolButton* bCheck4NewMap = nullptr;
    QToolButton* bFindMap = nullptr;
    QToolButton* bFindInMapDir = nullptr;
    QToolButton* bScrollMap = nullptr;
    QLabel* nSpeedtxt = nullptr;
    QLabel* nAltitudetxt = nullptr;
    QLabel* nAltitudeLabel = nullptr;
    QLabel* nCourseTxt = nullptr;
    QLabel* nMagCoursetxt = nullptr;
    QSpinBox* NavNMEAupdateRate = nullptr;
    QComboBox* cbTrackUpdateDistance = nullptr;
    QSpinBox* TrackTailLength = nullptr;
    QComboBox* cbScrollMethod = nullptr;
    int FullHeight = 0;

    void bStartClick();
    void bRollClick();
    void bFindMapClick();
    // The Start button of a running (false: stopped) moving map.
    void ShowRunning(bool running);
    void ShowDepthCaption();
    // Speed, course, magnetic course and altitude of a fix; the rolled-up caption.
    void ShowSpeedReadout(const SpeedReadout& readout);
    bool Docked() const { return links_.DockPanel != nullptr; }
    // "50.000" shows "50", "0.500" shows "0.5".
    static QString DistanceText(double distance);
    int RolledHeight() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;  // FormKeyDown: the map keys act on the main map

private:
    void RestackNavigationWindow();
    MainWindowLinks links_;
    bool firstShow_ = false;
};

// The roll-up of the control windows that dock in the main window's right-hand panel.
// Rolled height: 55 pixels at 96 pixels per inch.
int RolledControlHeight(const QWidget& window);
// Rolls the window up from its full height, or down again from the rolled height; a height
// the user set by hand stays as it is.
void RollControlWindow(QWidget& window, QToolButton& roll, int fullHeight);

}  // namespace navigation
