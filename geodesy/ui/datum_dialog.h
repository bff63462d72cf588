// TfmDatumDialog ("Select Datum"): asks which datum the positions of a file being read are
// in, showing what the file itself says. The caller sets FileDatumText (and may preset
// SelectedDatum and the caption), runs it modally and reads DialogResult and SelectedDatum.
#pragma once

#include "core/ui/closing_dialog.h"

#include <string>

class QLabel;

namespace core {
class TDpnComboBox;
}  // namespace core

namespace geodesy {

class TfmDatumDialog : public core::ClosingDialog {
public:
    explicit TfmDatumDialog(QWidget* parent = nullptr);  // FormCreate

    std::string SelectedDatum = "WGS 84";
    std::string FileDatumText;
    int DialogResult = -1;  // 0 after Continue

    QLabel* Label1 = nullptr;
    core::TDpnComboBox* cDatum = nullptr;

    void bContinueClick();

protected:
    void showEvent(QShowEvent* event) override;  // FormShow
    void FormClose() override;                   // FormClose: the box's text is kept
};

// Asks through "fmDatumDialog" which datum a file's positions are in, with the caption, what
// the file says and the preselected datum, which the box's text then replaces. False when
// the user cancels; the window goes with the question.
bool AskFileDatum(const std::string& caption, const std::string& fileDatumText, std::string& datum);

}  // namespace geodesy
