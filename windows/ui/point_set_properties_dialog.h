// "Point Set Properties" (fmPointProperties): the display settings of one point set, each
// control acting on the set at once; the name is taken on Save and Close.
#pragma once

#include "data/held_slot.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace core {
class TdpnLEdit;
class TDpnComboBox;
class TFnpComboColorLabel;
class TRxSpinEditLabel;
}  // namespace core

namespace data {
struct TPointSet;
}  // namespace data

namespace windows {

class TfmPointProperties : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int SetNumber MEMBER SetNumber)
public:
    explicit TfmPointProperties(QWidget* parent = nullptr);
    int SetNumber = 1;

    QLabel* Label3 = nullptr;
    core::TdpnLEdit* cPointDesc = nullptr;
    core::TFnpComboColorLabel *color1 = nullptr, *color2 = nullptr;
    core::TRxSpinEditLabel *size1 = nullptr, *cFontSize = nullptr;
    core::TDpnComboBox *cFormat = nullptr, *cStyle = nullptr;
    QToolButton* bShow1 = nullptr;
    QPushButton *bLoad1 = nullptr, *bSave1 = nullptr, *bClear1 = nullptr, *bClose = nullptr, *bHelp = nullptr;

    void ShowSet();
    void bLoad1Click();
    void bSave1Click();
    void bClear1Click();
    void bCloseClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The shown set's slot, or nullptr once the set was emptied since it was shown.
    data::TPointSet* Shown() const;
    void Store(const std::function<void(data::TPointSet&)>& change);
    bool loading_ = false;
    data::HeldSlot shown_;
};

}  // namespace windows
