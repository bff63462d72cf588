// Calibration mode's windows: the panel placed in the main window's strip, the marks
// overlay and the pick of points by clicks on the image.
#include "mapmaking/ui/calibration_windows.h"
#include "platform/hook.h"

#include <QFontMetrics>
#include <QLayout>
#include <QPainter>
#include <QTabWidget>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>

#include "core/command_registry.h"
#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/map_calibration.h"
#include "data/map_file.h"
#include "geodesy/position_text.h"
#include "mapmaking/calibration_mode.h"
#include "mapmaking/ui/calibration_frame.h"
#include "mapmaking/ui/calibration_panel.h"
#include "mapmaking/ui/projection_windows.h"
#include "mapview/map_click_actions.h"
#include "mapview/ui/map_frame.h"
#include "mapview/ui/map_pane.h"
#include "mapview/ui/map_renderer.h"
#include "platform/ui/qt_text.h"

namespace mapmaking {

namespace {

CalibrationFrame* installedFrame = nullptr;
// No reset: the calibration panel while it is open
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
    void ResizeMapArea() override
    {
        mapview::MapPane* pane = mapview::ActiveMapPane();
        if (!pane) return;
        // The strip just left: the window's layout gives the map area its width now, not
        // at the next event round, so that the view is refilled at that size.
        if (QLayout* layout = pane->Frame().FrameWindow().layout()) layout->activate();
        pane->ScrollBox1Resize();
    }
};

// A pixel text that is no whole number gives no point to draw.
bool PixelOf(const std::string& xText, const std::string& yText, int& x, int& y)
{
    return core::TryStrToInt(core::TrimBlanks(xText), x) && core::TryStrToInt(core::TrimBlanks(yText), y);
}

// Three rings round the pixel, the outer one thicker, and the point's number with its
// top-left corner at (numberX, y - 15); an excluded point is drawn in navy.
void PaintPointRings(QPainter& painter, int n, int x, int y, bool included, int numberX)
{
    QFont font = painter.font();
    font.setPointSize(24);
    painter.setFont(font);
    painter.setBrush(Qt::NoBrush);
    const QColor colour = included ? QColor(Qt::red) : QColor(0, 0, 128);
    painter.setPen(QPen(colour, 1));
    painter.drawEllipse(QPoint(x, y), 5, 5);
    painter.drawEllipse(QPoint(x, y), 12, 12);
    painter.setPen(QPen(colour, 2));
    painter.drawEllipse(QPoint(x, y), 20, 20);
    painter.drawText(QRect(numberX, y - 15, 60, 40), Qt::AlignLeft | Qt::AlignTop, QString::number(n));
}

// What the label of a point says: its grid position when it has no latitude, else its
// position as the read-outs show it; empty when a text is no number.
std::string PointLabel(const data::TCalPoint& point)
{
    if (core::IsBlank(point.latdeg))
        return " " + core::TrimBlanks(point.zone) + " " + point.easting + "  " + point.northing + "  " + point.utmns +
               " ";
    try {
        const double lat = geodesy::DegMinTextToDegrees(core::Axis::Latitude, point.latdeg, point.latmin, point.latns);
        const double lon =
            geodesy::DegMinTextToDegrees(core::Axis::Longitude, point.longdeg, point.longmin, point.longew);
        return geodesy::FormatPosition(false, true, lat, lon) + " ";
    } catch (const core::ConversionError&) {
        return {};
    }
}

// The map's calibration points with their rings, numbers and a white box under each
// with its position; near the image's right and bottom edges the texts move inward.
void PaintPointLabels(QPainter& painter, const mapview::OverlayContext& context)
{
    const double zoom = context.zoomPercent * 0.01;
    for (int n = 1; n <= data::MaxCalPoints; ++n) {
        const data::TCalPoint& point = data::Calibration().CalPoints[static_cast<std::size_t>(n)];
        int px = 0, py = 0;
        if (core::IsBlank(point.x) || core::IsBlank(point.y) || !PixelOf(point.x, point.y, px, py)) continue;
        const int x = static_cast<int>(std::lround(px * zoom)) - context.scrollX;
        int y = static_cast<int>(std::lround(py * zoom)) - context.scrollY;
        const bool nearRight = core::TheMapSession().MapImageWidth < x + 100;
        QFont font = painter.font();
        font.setPointSize(24);
        const int numberWidth = QFontMetrics(font).horizontalAdvance(QString::number(n));
        PaintPointRings(painter, n, x, y, point.include, nearRight ? x - numberWidth - 50 + 25 : x + 25);

        const QString label = platform::ToQString(PointLabel(point));
        if (label.isEmpty()) continue;
        font.setPointSize(8);
        painter.setFont(font);
        const QFontMetrics metrics(font);
        const int labelWidth = metrics.horizontalAdvance(label);
        const int labelX = nearRight ? x - labelWidth - 50 : x;
        if (core::TheMapSession().MapImageHeight < y + 50) y -= 54;
        const QRect box(labelX + 25, y + 18, labelWidth, metrics.height());
        painter.fillRect(box, Qt::white);
        painter.setPen(Qt::black);
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, label);
    }
}

}  // namespace

CalibrationFrame* InstalledCalibrationFrame() { return installedFrame; }
namespace {
const platform::HostWatch watchedCalibrationFrame{"InstallCalibrationFrame", installedFrame};
}  // namespace
void InstallCalibrationFrame(CalibrationFrame* frame)
{
    // The panel shown in the strip of a main window that goes lives in that strip: it goes
    // too, taking its content back first, so that the next main window builds its own.
    if (panel && frame != installedFrame) {
        panel->TakeBackContent();
        panel.reset();
    }
    installedFrame = frame;
}

TfmCalpanel* CalibrationPanel() { return panel.get(); }

void RegisterCalibrationCommands()
{
    // No reset: an adapter made once, which keeps no values; the seams that reach it are emptied
    static QtCalibrationWindows windows;
    InstallCalibrationWindows(&windows);
    mapview::ClickActionHooks& hooks = mapview::ClickHooks();
    hooks.CalibrationPointArmed = [](int n) {
        return n >= 1 && n <= data::CalPanelPointCount &&
               CalibrationMode().CalPointPickFlags[static_cast<std::size_t>(n)];
    };
    hooks.SetCalibrationPoint = [](int n, int x, int y) { PlaceCalibrationPoint(n, x, y); };
    hooks.NudgeCalibrationPoint = [](int n, int dx, int dy, int& x, int& y) {
        NudgeCalibrationPoint(n, dx, dy);
        const data::CalPanelPoint& p = CalibrationMode().CalPanel.Points[static_cast<std::size_t>(n)];
        return PixelOf(p.x, p.y, x, y);
    };
    core::RegisterCommand("LoadBitmap1Click", [] { StartMapCalibration(); });
    core::RegisterCommand("CheckCalibration1Click", [] { StartCalibrationCheck(); });
}

namespace {

// The calibration points 1 to 30 that have a pixel: 1 to 9 from the panel's fields, the
// others from the calibration tables.
void ForEachCalibrationPoint(const std::function<void(int n, int x, int y, bool included)>& visit)
{
    const CalibrationModeState& mode = CalibrationMode();
    for (int n = 1; n <= data::MaxCalPoints; ++n) {
        const auto i = static_cast<std::size_t>(n);
        const bool onPanel = n <= data::CalPanelPointCount;
        const std::string& xText = onPanel ? mode.CalPanel.Points[i].x : data::Calibration().CalPoints[i].x;
        const std::string& yText = onPanel ? mode.CalPanel.Points[i].y : data::Calibration().CalPoints[i].y;
        const bool included = onPanel ? mode.CalPanel.Points[i].include : data::Calibration().CalPoints[i].include;
        int px = 0, py = 0;
        if (core::IsBlank(xText) || core::IsBlank(yText) || !PixelOf(xText, yText, px, py)) continue;
        visit(n, px, py, included);
    }
}

}  // namespace

void PaintOverviewCalibrationPoints(QPainter& painter, double scaleX, double scaleY)
{
    if (!CalibrationMode().CalPanelActive || scaleX <= 0 || scaleY <= 0) return;
    QFont font("Small Fonts");
    font.setPointSize(6);
    painter.setFont(font);
    ForEachCalibrationPoint([&](int n, int px, int py, bool included) {
        const QPoint at(static_cast<int>(std::lround(px / scaleX)), static_cast<int>(std::lround(py / scaleY)));
        const QColor colour = included ? QColor(Qt::red) : QColor(0, 0, 0x80);  // navy
        painter.setPen(QPen(colour, 1));
        painter.setBrush(colour);
        painter.drawEllipse(QRect(at.x() - 2, at.y() - 2, 4, 4));
        painter.drawText(at + QPoint(4, 0), QString::number(n));
    });
}

void PaintCalibrationMarks(QPainter& painter, const mapview::OverlayContext& context)
{
    const CalibrationModeState& mode = CalibrationMode();
    if (!mode.CalPanelActive) {
        // Outside the mode the map's own points are labelled when the marker file asks so.
        if (core::TheSettings().ShowCalPoints && context.target == mapview::DrawTarget::Screen)
            PaintPointLabels(painter, context);
        return;
    }
    const double zoom = context.zoomPercent * 0.01;
    ForEachCalibrationPoint([&](int n, int px, int py, bool included) {
        const int x = static_cast<int>(std::lround(px * zoom)) - context.scrollX;
        const int y = static_cast<int>(std::lround(py * zoom)) - context.scrollY;
        PaintPointRings(painter, n, x, y, included, x + 25);
    });
    // The corner markers are the map's draggable corner handles (the objects layer).
}

}  // namespace mapmaking
