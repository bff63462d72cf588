// "3D Map Control" (fmElevControl): the box tool and buttons that set the 3D map section,
// the grid spacing and its read-outs; and the section as the map window draws and sets it.
#pragma once

#include <QWidget>

#include <memory>

class QPainter;

namespace Ui {
class fmElevControl;
}

namespace core {
class TWinRoller;
}  // namespace core

namespace elevation {

class TfmElevControl final : public QWidget {
    Q_OBJECT
public:
    explicit TfmElevControl(QWidget* parent = nullptr);
    ~TfmElevControl() override;

    std::unique_ptr<Ui::fmElevControl> ui;
    core::TWinRoller* WinRoller1 = nullptr;

public slots:
    void EndElevationSectionSelect();
    void UpdateSectionReadouts();
    void bSelect3DmapSectionClick();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void cDeltaChange();
    void bInvertClick();
    void bConfigClick();
    void bHelpClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;  // FormKeyDown: F2..F12 run their presets
    void closeEvent(QCloseEvent* event) override;

private:
    void PressBoxTool();
};

// The box drawn on the map (image pixels at 100 %, as drawn) becomes the section.
void SetElevationSection(int x1, int y1, int x2, int y2);
// The section outline on the map (dotted red) while the box tool is on; scroll is the pane
// pixel at the window's top-left.
void DrawElevationSection(QPainter& painter, int scrollX, int scrollY, double zoomPercent);

}  // namespace elevation
