// The tool bar customisation window "fmCustToolbar": the available commands and the
// buttons on the user tool bar, their order, the bar's place and look; written to the
// settings file when the window closes.
#pragma once

#include "core/toolbar_lists.h"

#include "core/ui/closing_dialog.h"

class QCheckBox;
class QComboBox;
class QListWidget;

namespace app {

class TfmCustToolbar : public core::ClosingDialog {
public:
    explicit TfmCustToolbar(QWidget* parent = nullptr);

    QListWidget* avList = nullptr;
    QListWidget* curList = nullptr;
    QComboBox* cTbPosition = nullptr;
    QCheckBox* cTbFlow = nullptr;
    QCheckBox* cTbFlat = nullptr;
    core::ToolbarLists Lists;

    void bAddClick();
    void bRemoveClick();
    void bUpClick();
    void bDownClick();
    // Writes the "Toolbar" section (errors are ignored).
    void FormClose() override;

private:
    void ShowLists();
    void TakeSelection();
};

}  // namespace app
