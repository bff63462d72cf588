// The NMEA simulator window "fmMMsimulator": course and speed buttons, "Here" to pick the
// start on the map, and the once-a-second tick that feeds a simulated RMC sentence to the
// NMEA input while the moving map runs.
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QTimer;

namespace navigation {

class TfmMMsimulator final : public QWidget {
    Q_OBJECT
public:
    explicit TfmMMsimulator(QWidget* parent = nullptr);  // FormCreate
    ~TfmMMsimulator() override;

    QLabel* Direction = nullptr;
    QLabel* Speed = nullptr;
    QPushButton* bStartHere = nullptr;
    QPushButton* bHelp = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;

    void Timer1Timer();
    void Timer2Timer();
    void bStartHereClick();
    // The course buttons add -10, -1, +1, +10; the speed buttons -20, -1, +1, +20.
    void CourseClick(double delta);
    void SpeedClick(double delta);
    // A left click on the map after "Here" (position in the map datum); false when the
    // window does not wait for one.
    static bool SetSimulatedPosition(double lat, double lon);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;  // Page Up/Down and F2..F12 zoom the main map

private:
    void ShowSpeed();
    bool firstShow_ = false;
};

}  // namespace navigation
