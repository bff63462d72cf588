// "Range Rings Setup" ("fmRangeRings"): the rings drawn round the moving-map position.
// Every change takes effect at once; closing writes the settings.
#pragma once

#include "platform/hook.h"
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace core {
class TFnpComboColor;
}  // namespace core

namespace mapview {

class TfmRangeRings : public QWidget {
    Q_OBJECT
public:
    // repaint: the map overlay is drawn again.
    explicit TfmRangeRings(std::function<void()> repaint = {}, QWidget* parent = nullptr);

    QCheckBox* cRingsOn = nullptr;
    QSpinBox* cNumRings = nullptr;
    core::TFnpComboColor* cRingColor = nullptr;
    QSpinBox* cRingWidth = nullptr;
    QLineEdit* cRingRadius = nullptr;
    QComboBox* cRadiusUnit = nullptr;

    // The rings were switched on or off elsewhere (the key command): the check box follows,
    // so that neither a later change here nor the close writes the old state back.
    void ShowRingsOn();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Changed();
    void RadiusChanged();

    platform::Hook<void()> repaint_;
    bool creating_ = true;
};

}  // namespace mapview
