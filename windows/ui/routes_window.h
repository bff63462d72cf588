// The route editor "fmRoutes": the route list, the points of the selected route with legs
// and bearings, point and route moves, Add Wp by clicks on the map, the route properties
// dialog, receiver transfers, and the routes drawn on the map through the map renderer.
#pragma once

#include <QWidget>

#include <memory>
#include <string>

class QAbstractButton;
class QPainter;
class QTreeWidget;

namespace Ui {
class fmRoutes;
}

namespace core {
class TWinRoller;
}  // namespace core

namespace mapview {
class MapPane;
}

namespace windows {

// What the route editor needs of the main window; the program installs it.
class RoutesWindowHost {
public:
    virtual ~RoutesWindowHost() = default;
    // "Show Routes on Map" checked and bShowRoute pressed exactly when shown; repaints.
    virtual void SetRoutesShown(bool shown) = 0;
    virtual bool RoutesShown() = 0;
    virtual void SetWaypointToolEnabled(bool enabled) = 0;
    // Map cursor by number; -1 lets the tool mode choose it.
    virtual void SetMapCursor(int cursor) = 0;
    virtual int MapCursor() = 0;
    virtual void EditorClosed() = 0;  // releases bShowRouteEditor
};
void InstallRoutesWindowHost(RoutesWindowHost* host);  // not owned; nullptr: idle (no main window)

// Draws the routes in the map pane's Routes overlay and lets waypoint clicks extend the
// selected route while Add Wp is down.
void InstallRouteDrawing(mapview::MapPane& pane);
// The overview's routes: every listed route that is shown, 2 pixels wide, none selected,
// on a thumbnail of scaleX x scaleY image pixels a pixel.
void DrawOverviewRoutes(QPainter& painter, double scaleX, double scaleY);

class TfmRoutes : public QWidget {
    Q_OBJECT
public:
    explicit TfmRoutes(QWidget* parent = nullptr);
    ~TfmRoutes() override;

    std::unique_ptr<Ui::fmRoutes> ui;
    QTreeWidget* RoutesView = nullptr;
    QTreeWidget* RouteDetailView = nullptr;

    void RefreshRouteList(bool hideWhileFilling, int selectIndex);
    void ShowRouteDetail(int route);
    void RepaintRoutesOnMap();
    // Add Wp released: the map cursor it replaced comes back.
    void EndRouteAddMode();
    int SelectedRow() const;
    void SetPlotRoutesDown(bool down);

    void RoutesViewChange();
    void bWpUpClick();
    void bWpDownClick();
    void bWpDeleteClick();
    void bRtClearClick();
    void bRouteUpClick();
    void bRouteDownClick();
    void bWpLinkClick();
    void bPropertiesClick();
    void bShowClick();
    void bPlotRoutesClick();
    void bWpAddClick();
    void bSendClick();
    void bGetClick();
    void bRollClick();
    void bHelpClick();
    // Rolled up, the window keeps a strip of 55 pixels (scaled above 96 pixels per inch).
    static int RolledHeight();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FitLanguage();
    int SelectedDetailPoint() const;  // detail row + 1, 0 when none
    void RoutesChanged();
    void SelectDetailRow(int row);
    core::TWinRoller* roller_ = nullptr;
    bool shown_ = false;
    int cursorBeforeAddWp_ = -1;  // the map cursor Add Wp replaced
};

}  // namespace windows
