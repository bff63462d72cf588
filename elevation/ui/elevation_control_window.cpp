// The 3D map control window and the section on the map.
#include "elevation/ui/elevation_control_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

#include <algorithm>
#include <cmath>

#include "core/ui/form_place.h"
#include "core/ui/form_registry.h"
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "core/ui/box_label.h"
#include "core/ui/function_keys.h"
#include "core/ui/help.h"
#include "core/ui/window_roller.h"
#include "core/units.h"
#include "data/map_file.h"
#include "data/object_stores.h"
#include "elevation/map_3d_export.h"
#include "elevation/ui/map_3d_window.h"
#include "mapview/ui/cursors.h"
#include "mapview/ui/map_frame.h"
#include "mapview/ui/map_scroll_box.h"
#include "platform/ui/qt_text.h"
#include "ui_fmElevControl.h"

namespace elevation {
namespace {

// Edits and draws the one map section held in Section3D(), which the tool window, the map and the
// 3D export share. The whole-map, border and visible-area buttons first press the box tool, which
// resets the section, and then pass their corners to SetElevationSection; that stores them,
// refreshes the read-outs of an open window and repaints the map. The tool's state lives in
// SectionSelectMode, the button's check and the map cursor, which have to change together. The
// grid spacing is carried across each reset and kept in the ini settings between windows.
constexpr const char* kElevationControlSection = "Elevation Control";
constexpr double kFeetPerMetre = 3.2808398950131233596;
// No reset: the window while it is open, which it clears when it closes
TfmElevControl* current = nullptr;

void Repaint() { data::StoreMapView().RepaintMap(); }

// The main window's tool commands, when a main window runs them.
void RunMainWindowCommand(const char* command)
{
    if (core::CommandRegistered(command)) core::RunCommand(command);
}

// The section tool excludes the other map tools: the click tools, the track and point
// control tools, the object selection and the distance line.
void EndOtherMapTools()
{
    RunMainWindowCommand("ResetToolModes");
    // A window that FindForm does not find is skipped. The method is called by its name at run
    // time, so renaming ReleaseToolButtons in either window would still compile but no longer
    // release its buttons.
    for (const char* form : {"fmTrackControl", "fmPointControl"})
        if (QWidget* window = core::FindForm(form)) QMetaObject::invokeMethod(window, "ReleaseToolButtons");
    RunMainWindowCommand("ClearObjectSelection");
    RunMainWindowCommand("EndCursorLine");
}

}  // namespace

// Takes the corners as drawn, so x1 may be greater than x2: the outline is normalized when painted
// and the export swaps the sides. All four are stored before the read-outs and the repaint use
// them.
void SetElevationSection(int x1, int y1, int x2, int y2)
{
    auto& s = Section3D();
    s.Left = x1;
    s.Top = y1;
    s.Right = x2;
    s.Bottom = y2;
    if (current) current->UpdateSectionReadouts();
    Repaint();
}

void DrawElevationSection(QPainter& painter, int scrollX, int scrollY, double zoomPercent)
{
    const auto& s = Section3D();
    // A section alone is not enough for the outline: after EndElevationSectionSelect the corners
    // are still set, but nothing is drawn.
    if (!s.IsSet() || !s.SectionSelectMode) return;
    // Goes from image pixels to zoomed pane pixels to window pixels: at 50 % an image column of
    // 300 lies at 150, and with a scroll of 100 it is drawn at 50.
    auto at = [&](int v, int scroll) { return int(std::nearbyint(v * 0.01 * zoomPercent)) - scroll; };
    const QRect box(QPoint(at(s.Left, scrollX), at(s.Top, scrollY)),
                    QPoint(at(s.Right, scrollX), at(s.Bottom, scrollY)));
    painter.setPen(QPen(Qt::red, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box.normalized());
}

TfmElevControl::TfmElevControl(QWidget* parent) : QWidget(parent, Qt::Tool), ui(std::make_unique<Ui::fmElevControl>())
{
    ui->setupUi(this);
    WinRoller1 = new core::TWinRoller(this);
    WinRoller1->SetEnabled(true);
    // Rolled up, the window still shows the section button, with 3 pixels to spare.
    WinRoller1->SetRemainHeight(ui->bSelect3DmapSection->height() + 3);
    connect(ui->bSelect3DmapSection, &QToolButton::clicked, this, &TfmElevControl::bSelect3DmapSectionClick);
    connect(ui->SpeedButton1, &QToolButton::clicked, this, &TfmElevControl::SpeedButton1Click);
    connect(ui->SpeedButton2, &QToolButton::clicked, this, &TfmElevControl::SpeedButton2Click);
    connect(ui->SpeedButton3, &QToolButton::clicked, this, &TfmElevControl::SpeedButton3Click);
    connect(ui->bInvert, &QToolButton::clicked, this, &TfmElevControl::bInvertClick);
    connect(ui->bConfig, &QToolButton::clicked, this, &TfmElevControl::bConfigClick);
    connect(ui->bHelp, &QToolButton::clicked, this, &TfmElevControl::bHelpClick);

    // The spacing comes from the list; a developer may type any.
    ui->cDelta->setEditable(core::TheProgramFiles().DeveloperMode);
    Section3D().GridDelta = core::ReadIniInteger(kElevationControlSection, "Grid Delta", 8);
    ui->cDelta->setCurrentText(QString::number(Section3D().GridDelta));
    // Connected after the stored spacing has been put in the box, so that restoring it does not
    // run cDeltaChange.
    connect(ui->cDelta, &QComboBox::currentTextChanged, this, &TfmElevControl::cDeltaChange);
    WinRoller1->SetRoller(core::ReadIniBool(kElevationControlSection, "Roller", false));
    core::RestoreFormPlace(*this, kElevationControlSection, 100, 100);
    current = this;
    UpdateSectionReadouts();
}

TfmElevControl::~TfmElevControl()
{
    // Cleared first, so that nothing set off by the steps below reaches the half-destroyed window
    // through SetElevationSection.
    current = nullptr;
    Section3D().SectionSelectMode = false;
    // Put back after the reset, so the chosen spacing outlives the window whatever the reset does
    // to it.
    const int delta = Section3D().GridDelta;
    ResetSection3DState();
    Section3D().GridDelta = delta;
    Repaint();
}

void TfmElevControl::closeEvent(QCloseEvent* event)
{
    // The section tool goes with the window: the map's cross cursor too.
    if (Section3D().SectionSelectMode)
        if (mapview::MapFrame* frame = mapview::CurrentMapFrame()) frame->SetMap3Cursor(mapview::crDefault);
    // Cleared only after the test above, which needs the mode to know whether the cross cursor has
    // to be taken back.
    Section3D().SectionSelectMode = false;
    QWidget::closeEvent(event);
    core::SaveFormPlace(*this, kElevationControlSection);
    core::WriteIniBool(kElevationControlSection, "Roller", WinRoller1->Roller());
    core::WriteIniInteger(kElevationControlSection, "Grid Delta", Section3D().GridDelta);
}

// Switches the tool off but leaves the corners, so the section can still be exported. setChecked
// does not emit clicked, so bSelect3DmapSectionClick, which would reset the section, does not run.
void TfmElevControl::EndElevationSectionSelect()
{
    ui->bSelect3DmapSection->setChecked(false);
    Section3D().SectionSelectMode = false;
}

void TfmElevControl::UpdateSectionReadouts()
{
    const bool km = core::IsUnit(core::TheSettings().DistanceUnit, "Kilometers");
    // Every distance unit but Kilometers is read out in feet. At 2 metres per pixel and a spacing
    // of 8 the boxes show 2.0 and 16.0 in metres, or 6.6 and 52.5 in feet.
    const double perPixel = data::MapFile().MapMetresPerPixelX * (km ? 1 : kFeetPerMetre);
    ui->cMperPixelCaption->setText(km ? tr("Meters per Pixel") : tr("Feet per Pixel"));
    ui->cMperPixel->SetCaption(platform::ToQString(core::FormatFixed(perPixel, 15, 1)));
    ui->cMperGridCaption->setText(km ? tr("Meters per Grid") : tr("Feet per Grid"));
    ui->cMperGrid->SetCaption(platform::ToQString(core::FormatFixed(perPixel * Section3D().GridDelta, 15, 1)));
    const auto& s = Section3D();
    QString vertices;
    if (s.IsSet()) {
        // Columns times rows, both as fractions: 100 to 899 at spacing 8 is 800 / 8 = 100, and the
        // same downwards makes 10000. A box drawn backwards along one axis gives a negative
        // product, hence the fabs. This is an estimate for display; the export checks the grid
        // that PlanMap3DGrid returns.
        const double n = (std::min(s.Right, core::TheMapSession().MapImageWidth) - s.Left + 1) / double(s.GridDelta) *
                         ((std::min(s.Bottom, core::TheMapSession().MapImageHeight) - s.Top + 1) / double(s.GridDelta));
        vertices = platform::ToQString(core::FormatFixed(std::fabs(n), 15, 0));
    }
    ui->cNumVertices->SetCaption(vertices);
}

// The button has already changed its check when clicked arrives, so isChecked() is the new state.
// Turning the tool on and turning it off both start from a reset section.
void TfmElevControl::bSelect3DmapSectionClick()
{
    auto& s = Section3D();
    const int delta = s.GridDelta;
    ResetSection3DState();
    s.GridDelta = delta;
    s.SectionSelectMode = ui->bSelect3DmapSection->isChecked();
    if (s.SectionSelectMode) EndOtherMapTools();
    if (mapview::MapFrame* frame = mapview::CurrentMapFrame())
        frame->SetMap3Cursor(s.SectionSelectMode ? mapview::crCross : mapview::crDefault);
    UpdateSectionReadouts();
    Repaint();
}

// setChecked emits no clicked, so the slot is called by hand. It resets the section, so callers
// must press the tool before they set their corners.
void TfmElevControl::PressBoxTool()
{
    ui->bSelect3DmapSection->setChecked(true);
    bSelect3DmapSectionClick();
}

void TfmElevControl::SpeedButton1Click()
{
    PressBoxTool();
    // Pixels count from 0: an image 1000 wide ends at 999.
    SetElevationSection(0, 0, core::TheMapSession().MapImageWidth - 1, core::TheMapSession().MapImageHeight - 1);
}

void TfmElevControl::SpeedButton2Click()
{
    PressBoxTool();
    int left = 9999999, top = 9999999, right = -999999, bottom = -999999;
    // The border points are numbered from 1; element 0 is not read.
    for (int i = 1; i <= data::MapFile().MapBorderPointCount; ++i) {
        left = std::min(left, data::MapFile().MapBorderX[std::size_t(i)]);
        right = std::max(right, data::MapFile().MapBorderX[std::size_t(i)]);
        top = std::min(top, data::MapFile().MapBorderY[std::size_t(i)]);
        bottom = std::max(bottom, data::MapFile().MapBorderY[std::size_t(i)]);
    }
    SetElevationSection(left, top, right, bottom);
}

void TfmElevControl::SpeedButton3Click()
{
    PressBoxTool();
    mapview::MapFrame* frame = mapview::CurrentMapFrame();
    // Without a map pane the tool stays pressed and the section stays reset.
    if (!frame || !frame->ScrollBox1) return;
    // The inverse of the scaling in DrawElevationSection: at 200 % k is 0.5, so a view 800 wide
    // scrolled to 400 gives a left of 201 and a right of 599.
    const double k = 100 / core::TheMapSession().ZoomPercent;
    const int h = frame->ScrollBox1->hPosition(), v = frame->ScrollBox1->vPosition();
    const QSize client = frame->ScrollBox1->viewport()->size();
    auto round = [](double value) { return int(std::nearbyint(value)); };
    // Left, right and bottom are moved one pixel inwards. A view larger than the map is cut at the
    // last image pixel.
    SetElevationSection(round(k * h) + 1, round(k * v),
                        std::min(round(k * (h + client.width())) - 1, core::TheMapSession().MapImageWidth - 1),
                        std::min(round(k * (v + client.height())) - 1, core::TheMapSession().MapImageHeight - 1));
}

void TfmElevControl::cDeltaChange()
{
    bool ok = false;
    const int delta = ui->cDelta->currentText().toInt(&ok);
    // Text that is not a whole number counts as 16, while the box keeps what was typed. Which
    // spacings can be exported is checked later, in Create3DMap.
    Section3D().GridDelta = ok ? delta : 16;
    UpdateSectionReadouts();
}

// Starts the export, which checks the section and the spacing itself.
void TfmElevControl::bInvertClick() { Create3DMap(); }

void TfmElevControl::bConfigClick() { core::RunCommand("ElevationConfigurationClick"); }

void TfmElevControl::bHelpClick() { core::ShowHelpTopic("h", "kiv3d\\kiv3d_Control.html", "", false); }

void TfmElevControl::keyPressEvent(QKeyEvent* event)
{
    if (!core::HandleZoomFunctionKey(event->key())) QWidget::keyPressEvent(event);
}

}  // namespace elevation
