// The map-creation settings windows: "KivMC Configuration" (fmMapCrConfig: the product's
// folder, the mount point of its CD and the work buffer size) and "Easting and Northing
// Adjustment" (fmMCadjust).
#pragma once

#include "platform/hook.h"
#include "core/ui/closing_dialog.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace core {
class TDirectoryEditLabel;
class TDriveComboBoxLabel;
}  // namespace core

namespace mapmaking {

class TfmMapCrConfig final : public QDialog {
    Q_OBJECT
public:
    explicit TfmMapCrConfig(QWidget* parent = nullptr);  // FormCreate

    core::TDirectoryEditLabel* MapCreatePathEdit = nullptr;
    core::TDriveComboBoxLabel* CDpath = nullptr;
    QLineEdit* cmcBufferMemSize = nullptr;

    void LoadSettings();
    // False (nothing written, the window stays) when the buffer size is no integer.
    bool StoreSettings();
    void bSaveClick();
};

class TfmMCadjust final : public core::ClosingDialog {
    Q_OBJECT
public:
    explicit TfmMCadjust(QWidget* parent = nullptr);  // FormCreate

    QCheckBox* cbAdjust = nullptr;
    QLineEdit* xAdjust = nullptr;
    QLineEdit* yAdjust = nullptr;
    // The adjustment was switched on or off (the feature window's button caption).
    platform::Hook<void(bool active)> AdjustChanged{"TfmMCadjust.AdjustChanged"};

    void cbAdjustClick();

protected:
    void FormClose() override;  // FormClose
};

}  // namespace mapmaking
