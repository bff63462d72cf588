// "Project New Waypoint or Trackpoint" (fmProjectWp): a new waypoint, or a new point of
// track 1, at a distance and bearing from a waypoint or from the last point of track 1.
#pragma once

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace windows {

class TfmProjectWp final : public QWidget {
    Q_OBJECT
public:
    explicit TfmProjectWp(QWidget* parent = nullptr);  // FormCreate

    void FillProjectWpList();
    // Puts the name of waypoint n (above 0) into the start box.
    void SetWaypoint(int n);
    void bProjectClick();

    QComboBox *cWpName, *cUnit, *cMT, *cProjection;
    QLineEdit *cDistance, *cBearing;
    QPushButton *bProject, *bCancel, *bRefreshWp, *bHelp;

protected:
    void closeEvent(QCloseEvent* event) override;  // FormClose
};

}  // namespace windows
