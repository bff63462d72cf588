// The "Selection Control" tool window (fmMarkControl): the three box-selection modes and
// Delete, Save and Invert of the marked objects, each running the main window's command.
#pragma once

#include <QWidget>

class QToolButton;

namespace windows {

class TfmMarkControl final : public QWidget {
    Q_OBJECT
public:
    explicit TfmMarkControl(QWidget* parent = nullptr);

    QToolButton *bCutWp, *bCutEvent, *bCutTrackPoint;
    QToolButton *bSaveObjects, *bDeleteObjects, *bInvert;

    // Delete and Save are offered while a selection mode is on.
    void UpdateButtons();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace windows
