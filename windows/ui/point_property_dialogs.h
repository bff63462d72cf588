// The property dialogs of one point: "Point Properties" (fmPtProperties) for a point of a
// point set and "Track Point Properties" (fmTpProperties) for a track point. Save keeps the
// changes in memory; Cancel writes nothing.
#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;

namespace core {
class TdpnLEdit;
class TRxSpinEditLabel;
}  // namespace core

namespace data {
struct PointRecord;
struct TTrackPointRec;
}  // namespace data

namespace windows {

class TfmPtProperties : public QDialog {
    Q_OBJECT
public:
    explicit TfmPtProperties(QWidget* parent = nullptr);
    core::TdpnLEdit *cName = nullptr, *cAux1 = nullptr, *cAux2 = nullptr, *cAux3 = nullptr;
    core::TRxSpinEditLabel* cRotation = nullptr;
    QPushButton *bSave = nullptr, *bCancel = nullptr, *bEditPosition = nullptr, *bHelp = nullptr;

    void Load(data::PointRecord* point);
    void bSaveClick();

private:
    data::PointRecord* point_ = nullptr;
    double lat_ = 0, lon_ = 0;
};

class TfmTpProperties : public QDialog {
    Q_OBJECT
public:
    explicit TfmTpProperties(QWidget* parent = nullptr);
    ~TfmTpProperties() override;
    core::TdpnLEdit* cAltitude = nullptr;
    QComboBox* cAltUnit = nullptr;
    QPushButton *bSave = nullptr, *bCancel = nullptr, *bEditPosition = nullptr, *bEditDate = nullptr, *bHelp = nullptr;

    void Load(data::TTrackPointRec* point);
    void cAltUnitChange();
    void bEditDateClick();
    void bSaveClick();

private:
    data::TTrackPointRec* point_ = nullptr;
    double lat_ = 0, lon_ = 0, date_ = 0;
};

}  // namespace windows
