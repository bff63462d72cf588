// TfmMapAdv: the loaded map's options that have no field on the calibration panel: the
// files attached to the map, the moving map's map search, the polynomial calibration and,
// for BSB charts, whose calibration is used.
#pragma once

#include <QDialog>

class QCheckBox;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace core {
class TFilenameEditLabel;
}  // namespace core

namespace mapmaking {

class TfmMapAdv : public QDialog {
public:
    explicit TfmMapAdv(QWidget* parent = nullptr);  // FormCreate and FormShow

    core::TFilenameEditLabel* FilenameEdit1 = nullptr;
    QListWidget* ListBox1 = nullptr;  // the map's attached files
    QCheckBox* cbmmIncludeMap = nullptr;
    QCheckBox* cbPolyMapCalibration = nullptr;
    QRadioButton* UseManufacturers = nullptr;  // cUseWpx item 0
    QRadioButton* UseTrovimappers = nullptr;   // cUseWpx item 1

    void FormShow();
    void bAddClick();
    void bRemoveClick();
    void cbmmIncludeMapClick();
    void cbPolyMapCalibrationClick();
    void cUseWpxClick();

protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace mapmaking
