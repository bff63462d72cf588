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
    // ellipsoid. An emptied shift box is no shift: 0 seconds.
    void ApplyDatumShiftFields() const;

    // However it is closed, the window stays open, with a message naming the box, while a
    // shift box holds a text that is neither empty nor one number.
    void done(int result) override;
};

}  // namespace mapmaking
