// The distance and bearing display "fmDistanceDisplay": the distance, true and magnetic
// bearing of the distance line and the running total of the measured legs.
#pragma once

#include "platform/hook.h"
#include <QWidget>

#include <functional>
#include <string>

class QPushButton;

namespace core {
class TWinRoller;
}

namespace core {
class TBoxLabelLabel;
}  // namespace core

namespace navigation {

class TfmLegDistance;

class TfmDistanceDisplay final : public QWidget {
    Q_OBJECT
public:
    explicit TfmDistanceDisplay(QWidget* parent = nullptr);  // FormCreate
    ~TfmDistanceDisplay() override;

    core::TBoxLabelLabel* dDistance = nullptr;
    core::TBoxLabelLabel* dTrueBearing = nullptr;
    core::TBoxLabelLabel* dMagBearing = nullptr;
    core::TBoxLabelLabel* dTotalDistance = nullptr;
    QPushButton* bZero = nullptr;
    core::TWinRoller* WinRoller1 = nullptr;

    // Told when the window closes, so the main window releases its button.
    platform::Hook<void()> OnClosed{"TfmDistanceDisplay.OnClosed"};
    // The leg distance window when it is open, else nullptr.
    platform::Hook<TfmLegDistance*()> OpenLegWindow{"TfmDistanceDisplay.OpenLegWindow"};
    // Told when the total is zeroed, so the map drops the distance line.
    platform::Hook<void()> RepaintMap{"TfmDistanceDisplay.RepaintMap"};
    // The map is worked from this window by its keys, except while the main window's name
    // search panel is shown; the zoom presets (F2 to F12) always apply.
    platform::Hook<bool()> NamePanelVisible{"TfmDistanceDisplay.NamePanelVisible"};

    void ShowDistanceAndBearing(double lat1, double lon1, double lat2, double lon2);
    // A closed segment: into "fmLegDistance" when that window is open.
    void ShowLegDistance(double metres);
    // One measured leg from the distance-bearing tool: caption, total and the leg.
    void ShowLeg(const std::string& caption, const std::string& total, double legMetres);
    void dTotalDistanceDblClick();  // also bZero
    // The distance caption of the unit in force and the running total (at each show, and
    // when the unit changes).
    void ShowDistanceUnit();

protected:
    void showEvent(QShowEvent* event) override;    // FormShow
    void closeEvent(QCloseEvent* event) override;  // FormClose
    void keyPressEvent(QKeyEvent* event) override;  // FormKeyDown

private:
    bool placed_ = false;
};

}  // namespace navigation
