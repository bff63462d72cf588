// "Elevation" (fmElevationDisplay): a rollable tool window showing the elevation under the
// mouse with the DEM file and its resolution, fed by the map's mouse moves while it exists.
#pragma once

#include <QWidget>

#include <string>

class QComboBox;
class QTimer;

namespace core {
class TBoxLabel;
class TWinRoller;
}  // namespace core

namespace elevation {

class TfmElevationDisplay final : public QWidget {
    Q_OBJECT
public:
    explicit TfmElevationDisplay(QWidget* parent = nullptr);
    ~TfmElevationDisplay() override;

    // elevation in metres, data::kNoElevation for none.
    void ShowElevation(const std::string& fileName, const std::string& resolution, double elevation);

    core::TBoxLabel* cElevation = nullptr;
    core::TBoxLabel* cFileName = nullptr;
    core::TBoxLabel* cResolution = nullptr;
    QComboBox* cUnit = nullptr;
    core::TWinRoller* WinRoller1 = nullptr;
    QTimer* Timer1 = nullptr;

public slots:
    void Timer1Timer();

protected:
    void closeEvent(QCloseEvent* event) override;  // keeps the place, unit and roll
    // The map's keys (scrolling, zoom steps, function keys) act on the map, also while the
    // unit box has the focus.
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The window while it exists (ElevationDisplayOn), else nullptr.
TfmElevationDisplay* ElevationDisplay();

}  // namespace elevation
