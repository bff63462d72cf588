// "Trovimapper3D" (fmElevMapCreate): the progress window of the 3D map export, and the
// Create 3D Map command that checks the section and runs it.
#pragma once

#include "core/ui/closing_dialog.h"
#include "platform/hook.h"

#include <QDialog>

#include <string>

class QProgressBar;
class QPushButton;
class QTimer;

namespace core {
class TBoxLabel;
}  // namespace core

namespace elevation {

class TfmElevMapCreate final : public core::ClosingDialog {
    Q_OBJECT
public:
    explicit TfmElevMapCreate(QWidget* parent = nullptr);

    core::TBoxLabel* cAction = nullptr;
    QPushButton* bAbort = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QTimer* Timer1 = nullptr;
    bool AbortFlag = false;
    std::string WrittenFile;  // the ".3d1" written, empty when none

    // Writes the section image (left, top, width, height in image pixels) to the file; the
    // map image writer installs it. False: no image is appended.
    static inline platform::Hook<bool(int left, int top, int width, int height, const std::string& file)>
        WriteSectionImage{"TfmElevMapCreate.WriteSectionImage"};

public slots:
    void Timer1Timer();
    void Write3DMapFileClick();

protected:
    void FormClose() override;  // keeps the place
};

// The Create 3D Map command.
void Create3DMap();

}  // namespace elevation
