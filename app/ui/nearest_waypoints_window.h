// "Select Nearest Waypoints" ("fmNearest"): marks the waypoints within a distance of a
// chosen waypoint or of track 1.
#pragma once

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace app {

class TfmNearest : public QWidget {
    Q_OBJECT
public:
    explicit TfmNearest(QWidget* parent = nullptr);

    // The chosen waypoint's name goes into the source box (numbers above 0).
    void SetWaypoint(int waypoint);
    void FillSourceList();
    void bProjectClick();

    QComboBox* cWpName = nullptr;
    QLineEdit* cDistance = nullptr;
    QComboBox* cUnit = nullptr;
    QPushButton *bRefreshWp = nullptr, *bProject = nullptr, *bCancel = nullptr, *bHelp = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace app
