// The main window's status bar: four panels, two drawn by the program (messages; the
// receiver's texts with its two indicator dots while the moving map runs) and two plain.
#pragma once

#include "platform/hook.h"
#include "core/globals.h"

#include <QWidget>

#include <array>
#include <functional>

class QStatusBar;

namespace app {

class TStatusPanel : public QWidget {
public:
    TStatusPanel(int index, bool drawn, QWidget* parent);
    void SetText(const QString& text);
    const QString& Text() const { return text_; }
    int Index() const { return index_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int index_;
    bool drawn_;
    QString text_;
};

// Panel 1's dots, black at start; the receiver decoders change them. Running tells
// whether the moving map runs.
struct StatusIndicators {
    platform::Hook<bool()> Running{"StatusIndicators.Running"};
    platform::Hook<core::TColor()> ReceiveColour{"StatusIndicators.ReceiveColour"};
    platform::Hook<core::TColor()> FixColour{"StatusIndicators.FixColour"};
};
StatusIndicators& Indicators();

// Panels 0..3 added to the bar; widths 250, 160, 160, 50 (200 for 1 and 2 above 96 dpi).
std::array<TStatusPanel*, 4> BuildStatusPanels(QStatusBar& bar, int pixelsPerInch);

}  // namespace app
