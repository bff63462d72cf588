// The vehicle window "fmMultiTrack" docked in the main window's right-hand panel, the
// vehicle symbols as items of the map objects layer, and the window side of vehicle
// tracking that puts them together.
#pragma once

#include "platform/hook.h"
#include <QWidget>

#include <functional>
#include <string>

class QComboBox;
class QPainter;
class QPushButton;
class QTreeWidget;

namespace mapview {
class MapObjectsLayer;
}

namespace navigation {

class TfmMultiTrack final : public QWidget {
    Q_OBJECT
public:
    explicit TfmMultiTrack(QWidget* parent = nullptr);

    // The active list back to the single item " -None-"; the vehicle list emptied.
    void ResetLists();
    void ClearLists();
    void AddVehicleRow(const std::string& id, bool trackIt);
    // The ID joins the active list; true when the list showed " -None-" and now shows it.
    bool AddActiveVehicle(const std::string& id);

    // The Start/Stop button's caption and glyph: "Stop" while tracking runs, else "Start".
    void ShowTracking(bool running);
    void ActiveVehicleChange();
    void bStartStopClick();
    void bPropertiesClick();
    void bDeleteClick();
    void bHelpClick();

    QComboBox* ActiveVehicleId;
    QTreeWidget* VehicleList;
    QPushButton *bStartStop, *bProperties, *bClose, *bHelp, *bDelete;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    int SelectedSlot(const std::string& id) const;
};

// What the vehicle side needs of the main window.
struct VehicleWindowLinks {
    // The window by form name, created when asked and absent; nullptr without one.
    platform::Hook<QWidget*(bool create)> Window{"VehicleWindowLinks.Window"};
    platform::Hook<QWidget*()> DockPanel{"VehicleWindowLinks.DockPanel"};  // the right-hand panel; nullptr: not docked
    platform::Hook<int()> MapHeight{"VehicleWindowLinks.MapHeight"};       // of the map scroll box
    platform::Hook<mapview::MapObjectsLayer*()> Objects{"VehicleWindowLinks.Objects"};
    platform::Hook<void(double lat, double lon)> CentreMapOnPosition{"VehicleWindowLinks.CentreMapOnPosition"};
    // Status-bar panel widths 0..2: read and set.
    platform::Hook<int(int panel)> PanelWidth{"VehicleWindowLinks.PanelWidth"};
    platform::Hook<void(int panel, int width)> SetPanelWidth{"VehicleWindowLinks.SetPanelWidth"};
};

// Vehicles on the overview: a yellow dot with a red rim at each vehicle's image pixel
// divided by the overview's scale.
void DrawMultiTrackOnMapView(QPainter& painter, double scaleX, double scaleY);

// Installs the window side of vehicle tracking, the "MultiTrack" menu commands and the
// shut-down hook; the links are kept until UninstallVehicleWindow.
void InstallVehicleWindow(VehicleWindowLinks links);
void UninstallVehicleWindow();

}  // namespace navigation
