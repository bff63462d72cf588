// "Append Point Sets" (fmAppendPoints): appends one point set to another. The opener presets
// the "from" set in SetNumber and reads the set that holds the result back from it.
#pragma once

#include <QDialog>

class QPushButton;

namespace core {
class TRxSpinEditLabel;
}  // namespace core

namespace windows {

class TfmAppendPoints : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int SetNumber MEMBER SetNumber)
public:
    explicit TfmAppendPoints(QWidget* parent = nullptr);
    int SetNumber = 1;
    core::TRxSpinEditLabel* cFrom = nullptr;
    core::TRxSpinEditLabel* cTo = nullptr;
    QPushButton* bAppend = nullptr;
    QPushButton* bCancel = nullptr;

    void bAppendClick();

protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace windows
