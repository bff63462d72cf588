// Calibration mode's windows: the panel placed in the main window's strip, the marks
// overlay and the pick of points by clicks on the image.
#include "mapmaking/ui/calibration_windows.h"

#include <QPainter>
#include <QTabWidget>

#include <cmath>
#include <memory>

#include "core/command_registry.h"
#include "core/string_helpers.h"
#include "data/map_calibration.h"
#include "data/map_file.h"
#include "mapmaking/calibration_mode.h"
#include "mapmaking/ui/calibration_frame.h"
#include "mapmaking/ui/calibration_panel.h"
#include "mapmaking/ui/projection_windows.h"
#include "mapview/map_click_actions.h"
#include "mapview/ui/map_frame.h"
#include "mapview/ui/map_pane.h"
#include "mapview/ui/map_renderer.h"

namespace mapmaking::ui {

namespace {

CalibrationFrame* installedFrame = nullptr;
std::unique_ptr<TfmCalpanel> panel;

void RepaintMapPane()
{
    if (mapview::MapPane* pane = mapview::ActiveMapPane()) {
        mapview::MapFrame& frame = pane->Frame();
        for (QWidget* w : {frame.map1, frame.map2a, frame.Map3})
            if (w) w->update();
    }
}

class QtCalibrationWindows final : public CalibrationWindows {
public:
    void EnterCalibrationLayout() override
    {
        if (!panel) panel = std::make_unique<TfmCalpanel>();
        if (installedFrame) installedFrame->ShowCalibrationStrip(*panel->CalibratePanel1, panel->width());
        panel->caltabs1->setCurrentIndex(0);
        if (mapview::MapPane* pane = mapview::ActiveMapPane())
            pane->SetOverlay(mapview::OverlaySlot::CalibrationMarks, PaintCalibrationMarks);
    }
    void LeaveCalibrationLayout() override
    {
        if (mapview::MapFrame* frame = mapview::CurrentMapFrame()) frame->SetMap3Cursor(0);
        if (mapview::MapPane* pane = mapview::ActiveMapPane())
            pane->SetOverlay(mapview::OverlaySlot::CalibrationMarks, {});
        if (installedFrame) installedFrame->HideCalibrationStrip();
        if (panel) {
            panel->TakeBackContent();
            // Released later: the panel's own Save or Cancel button is still running.
            panel.release()->deleteLater();
        }
        RepaintMapPane();
    }
    void ShowCalPanel() override
    {
        if (panel) panel->ShowModel();
    }
    void ShowProjectionSetup(const std::string& key) override { ShowProjectionSetupWindow(key, panel.get()); }
    void RefreshMap() override { RepaintMapPane(); }
};

// A pixel text that is no whole number gives no point to draw.
bool PixelOf(const std::string& xText, const std::string& yText, int& x, int& y)
{
    return app::TryStrToInt(app::TrimBlanks(xText), x) && app::TryStrToInt(app::TrimBlanks(yText), y);
}

}  // namespace

CalibrationFrame* InstalledCalibrationFrame() { return installedFrame; }
void InstallCalibrationFrame(CalibrationFrame* frame) { installedFrame = frame; }

TfmCalpanel* CalibrationPanel() { return panel.get(); }

void RegisterCalibrationCommands()
{
    static QtCalibrationWindows windows;
    InstallCalibrationWindows(&windows);
    mapview::ClickActionHooks& hooks = mapview::ClickHooks();
    hooks.CalibrationPointArmed = [](int n) {
        return n >= 1 && n <= CalPanelPointCount && CalibrationMode().CalPointPickFlags[static_cast<std::size_t>(n)];
    };
    hooks.SetCalibrationPoint = [](int n, int x, int y) { PlaceCalibrationPoint(n, x, y); };
    hooks.NudgeCalibrationPoint = [](int n, int dx, int dy) { NudgeCalibrationPoint(n, dx, dy); };
    app::RegisterCommand("LoadBitmap1Click", [] { StartMapCalibration(); });
    app::RegisterCommand("CheckCalibration1Click", [] { StartCalibrationCheck(); });
}

void PaintCalibrationMarks(QPainter& painter, const mapview::OverlayContext& context)
{
    const CalibrationModeState& mode = CalibrationMode();
    if (!mode.CalPanelActive) return;
    const double zoom = context.zoomPercent * 0.01;
    QFont font = painter.font();
    font.setPointSize(24);
    painter.setFont(font);
    painter.setBrush(Qt::NoBrush);
    for (int n = 1; n <= MaxCalPoints; ++n) {
        const auto i = static_cast<std::size_t>(n);
        const bool onPanel = n <= CalPanelPointCount;
        const std::string& xText = onPanel ? mode.CalPanel.Points[i].x : CalPoints[i].x;
        const std::string& yText = onPanel ? mode.CalPanel.Points[i].y : CalPoints[i].y;
        const bool included = onPanel ? mode.CalPanel.Points[i].include : CalPoints[i].include;
        int px = 0, py = 0;
        if (app::IsBlank(xText) || app::IsBlank(yText) || !PixelOf(xText, yText, px, py)) continue;
        const int x = static_cast<int>(std::lround(px * zoom)) - context.scrollX;
        const int y = static_cast<int>(std::lround(py * zoom)) - context.scrollY;
        const QColor colour = included ? QColor(Qt::red) : QColor(0, 0, 128);
        painter.setPen(QPen(colour, 1));
        // Three rings round the pixel, the outer one thicker.
        painter.drawEllipse(QPoint(x, y), 5, 5);
        painter.drawEllipse(QPoint(x, y), 12, 12);
        painter.setPen(QPen(colour, 2));
        painter.drawEllipse(QPoint(x, y), 20, 20);
        // The number's top-left corner at (x + 25, y - 15).
        painter.drawText(QRect(x + 25, y - 15, 60, 40), Qt::AlignLeft | Qt::AlignTop, QString::number(n));
    }
    if (!mode.CornerMarkersShown) return;
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::yellow);
    for (int k = 1; k <= 4; ++k) {
        const int x = static_cast<int>(data::MapBorderX[static_cast<std::size_t>(k)] * zoom) - context.scrollX;
        const int y = static_cast<int>(data::MapBorderY[static_cast<std::size_t>(k)] * zoom) - context.scrollY;
        painter.drawRect(x - 6, y - 6, 12, 12);
    }
}

}  // namespace mapmaking::ui
