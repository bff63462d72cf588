// The NMEA traffic window "fmNMEAout": lists received NMEA lines and sent autopilot
// sentences while it is open; a popup menu chooses input, output or both.
#pragma once

#include <QWidget>

#include <functional>

#include "gps/gps_window_links.h"

class QPlainTextEdit;
class QMenu;
class QAction;

namespace gps {

class TfmNMEAout final : public QWidget, public gps::NmeaTrafficView {
    Q_OBJECT
public:
    explicit TfmNMEAout(QWidget* parent = nullptr);
    ~TfmNMEAout() override;

    int LineCount() override;
    void ClearLines() override;
    void AddLine(const std::string& text) override;

    QPlainTextEdit* Memo1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Pause1 = nullptr;
    QAction* Start1 = nullptr;
    QAction* InputOutput1 = nullptr;
    QAction* InputOnly1 = nullptr;
    QAction* OutputOnly1 = nullptr;
    QAction* GPRMCInputOnly1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    static void SetFlags(bool input, bool output);
};

}  // namespace gps
