// The track replay window "fmTrackReplay": speed buttons, Start/Stop, restart, clear,
// the track number, and the speed, altitude, heading and distance read-outs of the
// replayed point. Its timer runs the replay tick.
#pragma once

#include "navigation/track_replay.h"

#include <QWidget>

class QLabel;
class QSpinBox;
class QTimer;
class QToolButton;

namespace core {
class TFnpComboColor;
class TWinRoller;
}

namespace navigation {

class TfmTrackReplay final : public QWidget, private ReplayView {
    Q_OBJECT
public:
    explicit TfmTrackReplay(QWidget* parent = nullptr);  // FormCreate
    ~TfmTrackReplay() override;

    QLabel* Speed = nullptr;
    QToolButton* bMinus5 = nullptr;
    QToolButton* bMinus = nullptr;
    QToolButton* bPlus = nullptr;
    QToolButton* bPlus5 = nullptr;
    QToolButton* bStart = nullptr;
    QToolButton* bClear = nullptr;
    QToolButton* bReStart = nullptr;
    QToolButton* bHelp = nullptr;
    core::TFnpComboColor* ReplayColor = nullptr;  // the replayed path's colour
    QSpinBox* spTrackNo = nullptr;
    QLabel* cSpeed = nullptr;
    QLabel* cAltitude = nullptr;
    QLabel* cHeading = nullptr;
    QLabel* cDistance = nullptr;
    QTimer* Timer1 = nullptr;
    core::TWinRoller* WinRoller1 = nullptr;

    void SpeedStep(int step);
    void bStartClick();
    void bReStartClick();
    void bClearClick();
    void ReplayColorChange();
    void spTrackNoChange(int track);
    void cDistanceDblClick();
    void Timer1Timer();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;  // Escape closes; Page Up/Down and F2..F12 zoom the map
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // ReplayView
    bool Closing() override;
    void DrawStep(double lat1, double lon1, double lat2, double lon2) override;
    void KeepInView(double lat, double lon) override;
    void RepaintMap() override;
    void ShowReadouts(const std::string& speed, const std::string& altitude, const std::string& heading,
                      const std::string& distance) override;
    void Stopped() override;

    void StartTimer();
};

}  // namespace navigation
