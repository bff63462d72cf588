// The navigation windows: the navigation control window "fmNavControl" with the read-outs
// of each fix, and "Set Active Route" ("fmSetActiveRoute") choosing the route to follow.
#pragma once

#include "platform/hook.h"
#include "core/unknown_values.h"
#include "navigation/navigation.h"

#include <QDialog>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace navigation {

class TfmNavControl : public QWidget {
    Q_OBJECT
public:
    // What the buttons reach in the main window.
    struct Links {
        platform::Hook<void()> CancelNavigation{"TfmNavControl.CancelNavigation"};
        platform::Hook<void()> OpenSetActiveRoute{"TfmNavControl.OpenSetActiveRoute"};
        platform::Hook<void()> OpenNavigateToWaypoint{"TfmNavControl.OpenNavigateToWaypoint"};
        // The moving-map control window, if open: docked, this window sits below it.
        platform::Hook<QWidget*()> MovingMapControl{"TfmNavControl.MovingMapControl"};
        QWidget* DockPanel = nullptr;   // the right-hand panel when "Dock Controls" is on
        QWidget* RightPanel = nullptr;  // hidden at close unless the moving-map control window keeps it
    };
    explicit TfmNavControl(Links links, QWidget* parent = nullptr);  // FormCreate: restores its place, docks

    void ClearDisplays();
    void ShowPlainCaption();  // "Navigation Control", also when rolled up
    void ShowArrived();
    void ShowTexts(const NavControlTexts& texts);
    void bShowRouteClick();
    void bRollClick();
    bool Docked() const { return links_.DockPanel != nullptr; }

    QLabel *NextWp = nullptr, *distance = nullptr, *cts = nullptr, *xte = nullptr, *ete = nullptr, *eta = nullptr;
    QPushButton *bShowRoute = nullptr, *bMore = nullptr, *bCancelNav = nullptr, *bRoutenav = nullptr, *bWpNav = nullptr;
    QToolButton *bHelp = nullptr, *bRoll = nullptr;
    int FullHeight = 0;
    double RouteRemaining = core::Unknown;
    double SpeedKmh = 0;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;  // FormKeyDown: the map keys act on the main map

private:
    // Docked: below the moving-map control window, at the panel's left edge.
    void MoveInPanel();
    Links links_;
};

// "Route Remaining" ("fmRouteToGo"): the distance and times to the end of the active route,
// worked out once from the navigation window's values.
class TfmRouteToGo : public QDialog {
    Q_OBJECT
public:
    TfmRouteToGo(double routeRemaining, double speedKmh, QWidget* parent = nullptr);

    QLabel *distance = nullptr, *ete = nullptr, *eta = nullptr;
};

// "Route Detail" ("fmRouteDetail"): the points of a route with their legs; "Navigate To"
// (opened from the navigation window) follows the active route from the chosen point.
class TfmRouteDetail : public QDialog {
    Q_OBJECT
public:
    explicit TfmRouteDetail(QWidget* parent = nullptr);
    void ShowRoute(const std::string& mode, int route);
    void bNavToClick();

    QLabel *Label1 = nullptr, *Label2 = nullptr;
    QTableWidget* List = nullptr;
    QPushButton* bNavTo = nullptr;

private:
    std::vector<int> rowWaypoints_;
};

class TfmSetActiveRoute : public QDialog {
    Q_OBJECT
public:
    // navigationChanged: the main window shows the new state (menu items, navigation window).
    explicit TfmSetActiveRoute(std::function<void(bool navigating)> navigationChanged = {}, QWidget* parent = nullptr);

    // With no route loaded, asks for a route file first.
    void FillRouteList();
    void bSetClick();
    void bLoadClick();
    void bDisableClick();

    QListWidget* RouteList = nullptr;
    QCheckBox* cbReverse = nullptr;
    QPushButton *bSet = nullptr, *bLoad = nullptr, *bDisable = nullptr, *bCancel = nullptr;

private:
    platform::Hook<void(bool navigating)> navigationChanged_;
};

}  // namespace navigation
