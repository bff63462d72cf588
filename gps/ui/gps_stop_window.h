// The stop-transfer window "fmGPSstop": a small always-on-top window with the button
// "Stop Transfer" that every receiver transfer shows while it runs.
#pragma once

#include "platform/hook.h"
#include <QWidget>

#include <functional>

class QToolButton;

namespace gps {

class TfmGPSstop final : public QWidget {
    Q_OBJECT
public:
    explicit TfmGPSstop(QWidget* parent = nullptr);

    // Screen positions of the main window's map area left edge and status bar top; the
    // main window installs it. Without one the window keeps its place.
    platform::Hook<QPoint()> MapAreaLeftAndStatusTop{"TfmGPSstop.MapAreaLeftAndStatusTop"};

    QToolButton* bStop = nullptr;

public slots:
    // Requests the abort of the configured make's transfer.
    void bStopClick();

protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace gps
