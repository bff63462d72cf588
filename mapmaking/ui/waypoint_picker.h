// TfmWpSelect ("Select Waypoint"): the calibration panel takes a point's position from a
// waypoint. TargetDatum is the datum the caller wants the position in; PickedLatitude is
// core::NoPosition unless Use Wp picked a waypoint during this showing.
#pragma once

#include <QDialog>

#include "core/unknown_values.h"

class QLabel;
class QTreeWidget;

namespace mapmaking {

class TfmWpSelect : public QDialog {
public:
    explicit TfmWpSelect(QWidget* parent = nullptr);  // FormCreate

    int TargetDatum = 118;
    int ListDatum = 118;
    bool ListBuilt = false;
    double PickedLatitude = core::NoPosition, PickedLongitude = core::NoPosition;

    QLabel* Label2 = nullptr;
    QTreeWidget* cWpName = nullptr;

    void FillList();
    void bSelectClick();
    void CancelClick();

protected:
    void showEvent(QShowEvent* event) override;  // FormShow
};

}  // namespace mapmaking
