// "Distance Between Waypoints" (fmWpDistance): two waypoint lists and the great-circle and
// rhumb-line distance and bearings between the two waypoints chosen.
#pragma once

#include <QDialog>

#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

namespace windows {

class TfmWpDistance final : public QDialog {
    Q_OBJECT
public:
    explicit TfmWpDistance(QWidget* parent = nullptr);

    void UpdateResults();

    QTableWidget *FromWp, *ToWp;
    QLabel *Label1, *Label2, *Label3, *Label11, *Label12, *Label13;
    QPushButton *bHelp, *bClose;

protected:
    void showEvent(QShowEvent* event) override;  // FormShow

private:
    std::vector<int> rows_;  // the waypoint of each row (row n at n - 1)
};

}  // namespace windows
