// "Compass Rose Configuration" ("fmCompassRose"): edits the compass rose settings; they
// are taken when the window closes.
#pragma once

#include "core/ui/closing_dialog.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace core {
class TFnpComboColor;
}  // namespace core

namespace navigation {

class TfmCompassRose : public core::ClosingDialog {
    Q_OBJECT
public:
    explicit TfmCompassRose(QWidget* parent = nullptr);

    QCheckBox* cbmmShowCompass = nullptr;
    QSpinBox *SpinmmCompassSize = nullptr, *SpinmmCompassCircleWidth = nullptr, *SpinmmCompassLineWidth = nullptr,
             *SpinmmCompassCrossLength = nullptr;
    QComboBox* cbmmCompassTrMg = nullptr;
    core::TFnpComboColor *ccmmCompassCircleColor = nullptr, *ccmmCompassLineColor = nullptr;

protected:
    void FormClose() override;
};

}  // namespace navigation
