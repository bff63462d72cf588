// TfmDatumShift ("Datum Shift Values"): the two arc-second shifts and the ellipsoid of the
// user datum "Auto Shift ....." of a map being calibrated. The calibration panel reads its
// fields back when it closes (ApplyDatumShiftFields).
#pragma once

#include <QDialog>

namespace core {
class TDpnComboBox;
class TdpnLEdit;
}  // namespace core

namespace mapmaking {

class TfmDatumShift : public QDialog {
public:
    explicit TfmDatumShift(QWidget* parent = nullptr);  // FormCreate

    core::TdpnLEdit *lat = nullptr, *Lon = nullptr, *datum = nullptr;
    core::TDpnComboBox* ellipsoid = nullptr;

    // The shift values and the shift datum's names from the fields; datum 0 takes the
    // ellipsoid.
    void ApplyDatumShiftFields() const;
};

}  // namespace mapmaking
