// The property dialogs of one point: "Point Properties" (fmPtProperties) for a point of a
// point set and "Track Point Properties" (fmTpProperties) for a track point. Save keeps the
// changes in memory; Cancel writes nothing, and neither does Save once the point's set or
// track lost points meanwhile (the point may be gone, its memory another point's).
#pragma once

#include "core/ui/closing_dialog.h"
#include "data/held_point.h"

#include <QDialog>

class QComboBox;
class QPushButton;

namespace core {
class TdpnLEdit;
class TRxSpinEditLabel;
}  // namespace core

namespace windows {

class TfmPtProperties : public QDialog {
    Q_OBJECT
public:
    explicit TfmPtProperties(QWidget* parent = nullptr);
    core::TdpnLEdit *cName = nullptr, *cAux1 = nullptr, *cAux2 = nullptr, *cAux3 = nullptr;
    core::TRxSpinEditLabel* cRotation = nullptr;
    QPushButton *bSave = nullptr, *bCancel = nullptr, *bEditPosition = nullptr, *bHelp = nullptr;

    // A point of a user set; Save writes to it only while the set still holds it.
    void Load(const data::HeldSetPoint& point);
    void bSaveClick();

private:
    data::HeldSetPoint point_;
    double lat_ = 0, lon_ = 0;
};

class TfmTpProperties : public core::ClosingDialog {
    Q_OBJECT
public:
    explicit TfmTpProperties(QWidget* parent = nullptr);
    core::TdpnLEdit* cAltitude = nullptr;
    QComboBox* cAltUnit = nullptr;
    QPushButton *bSave = nullptr, *bCancel = nullptr, *bEditPosition = nullptr, *bEditDate = nullptr, *bHelp = nullptr;

    // A point of a user track; Save writes to it only while the track still holds it.
    void Load(const data::HeldTrackPoint& point);
    void cAltUnitChange();
    void bEditDateClick();
    void bSaveClick();

protected:
    void FormClose() override;  // keeps the altitude unit

private:
    // The altitude list holds metres, then feet.
    bool InFeet() const { return cAltUnit->currentIndex() == 1; }
    data::HeldTrackPoint point_;
    double lat_ = 0, lon_ = 0, date_ = 0;
};

}  // namespace windows
