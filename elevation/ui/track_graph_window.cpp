// The track profile graph.
#include "elevation/ui/track_graph_window.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <cmath>

#include "core/ui/form_place.h"
#include "core/globals.h"
#include "core/units.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "core/ui/color_combo.h"
#include "core/ui/help.h"
#include "core/ui/labelled_controls.h"
#include "core/ui/shown_items.h"
#include "core/ui/window_roller.h"
#include "data/elevation_source.h"
#include "data/track_dates.h"
#include "data/track_store.h"
#include "data/object_stores.h"
#include "geodesy/position_text.h"
#include "mapview/map_click_actions.h"
#include "mapview/position_markers.h"
#include "platform/dialogs.h"
#include "platform/ui/qt_text.h"
#include "ui_fmTrackGraph.h"

namespace elevation {
namespace {

constexpr const char* kTrackGraphSection = "Track Profile";
// Painting, scaling and picking all measure from this column, so the three stay in step when it
// changes.
constexpr int kLeft = 50;  // the Y axis column

// Deep zoom puts points far outside the plot. The limit keeps the conversion to int defined and
// still leaves such points well off the visible area.
int Clamp(double v) { return int(std::clamp(v, -10000.0, 10000.0)); }

// The value is formatted into a field 20 wide, so the padding blanks are trimmed before the text
// is measured and drawn.
QString Fixed(double value, int digits)
{
    return platform::ToQString(core::TrimBlanks(core::FormatFixed(value, 20, digits)));
}

// An unknown text selects the first item, so the combo does not end up without a unit.
void SelectText(QComboBox* combo, const std::string& text)
{
    const int i = core::FindShownItem(*combo, text);
    combo->setCurrentIndex(i < 0 ? 0 : i);
}

}  // namespace

TfmTrackGraph::TfmTrackGraph(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), ui(std::make_unique<Ui::fmTrackGraph>())
{
    ui->setupUi(this);
    // The plot is an ordinary child widget; this filter is what routes its painting, clicks and
    // hints to eventFilter below.
    ui->pb->installEventFilter(this);
    ui->pb->setMouseTracking(true);
    WinRoller1 = new core::TWinRoller(this);
    WinRoller1->SetEnabled(true);
    ui->cTrackNo->setDecimals(0);
    ui->cTrackNo->setRange(1, data::TrackCount);
    for (auto* bar : {ui->DistScale, ui->DistStart, ui->AltScale, ui->AltStart}) bar->setRange(0, 100);
    core::FillColorCombo(*ui->cBackColor, false);

    // The first-run size is 536 by 265, and a stored size below 200 either way is raised to 200.
    const core::FormBounds bounds = core::RestoreFormBounds(kTrackGraphSection, 536, 265);
    // The place kept is the frame's (x, y), the size the client area's.
    resize(std::max(200, bounds.Width), std::max(200, bounds.Height));
    move(bounds.Left, bounds.Top);
    // The choices are restored before the signals are connected; otherwise each restored value
    // would build the profile again.
    SelectText(ui->cDistanceUnit, core::ReadIniString(kTrackGraphSection, "Distance Unit", "Meters"));
    SelectText(ui->cTimeUnit, core::ReadIniString(kTrackGraphSection, "Time Unit", "Hours"));
    SelectText(ui->cYunit, core::ReadIniString(kTrackGraphSection, "Altitude Unit", "Meters"));
    SelectText(ui->cSpeedUnit, core::ReadIniString(kTrackGraphSection, "Speed Unit", "KPH"));
    SpeedProfile = core::ReadIniInteger(kTrackGraphSection, "Alt or Speed", 0) != 0;
    TimeAxis = core::ReadIniInteger(kTrackGraphSection, "Distance or Time", 0) != 0;
    (SpeedProfile ? ui->cAlt_Speed1 : ui->cAlt_Speed0)->setChecked(true);
    (TimeAxis ? ui->cDist_Time1 : ui->cDist_Time0)->setChecked(true);
    BackColor = core::ReadIniInteger(kTrackGraphSection, "Back Color", 65535);
    ui->cBackColor->SetSelectedColor(BackColor);
    // The handlers are not connected yet, so this ticks the boxes without assigning Lines or Dots.
    ui->cLines->setChecked(true);
    ui->cDots->setChecked(true);

    auto reload = [this] { Reload(); };
    // LoadTrack must run before CurrentTrack is assigned: it compares the two to see that the
    // track changed. Going from track 3 to 5, the other order would leave the section list of
    // track 3 in place.
    connect(ui->cTrackNo, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        LoadTrack(int(value), CurrentSection);
        CurrentTrack = int(value);
    });
    connect(ui->cSectionNo, &QComboBox::textActivated, this, [this](const QString& text) {
        // Section 0 stands for the whole track. The comparison uses the translated word, the same
        // one LoadTrack puts in the list.
        CurrentSection = text == tr("All") ? 0 : text.toInt();
        LoadTrack(CurrentTrack, CurrentSection);
    });
    // The units are applied while the profile is built, so a new unit needs a reload and not just
    // a repaint.
    for (auto* combo : {ui->cDistanceUnit, ui->cTimeUnit, ui->cYunit, ui->cSpeedUnit})
        connect(combo, &QComboBox::currentIndexChanged, this, reload);
    // Only the second button of the pair is connected. Its toggled signal comes for on and for
    // off, so one handler covers both and the profile is loaded once per change.
    connect(ui->cAlt_Speed1, &QRadioButton::toggled, this, [this](bool on) {
        SpeedProfile = on;
        Reload();
    });
    connect(ui->cDist_Time1, &QRadioButton::toggled, this, [this](bool on) {
        TimeAxis = on;
        Reload();
    });
    // Lines, dots and background affect only the drawing, so these handlers repaint and leave the
    // profile and the zoom alone.
    connect(ui->cLines, &QCheckBox::toggled, this, [this](bool on) {
        Lines = on;
        ui->pb->update();
    });
    connect(ui->cDots, &QCheckBox::toggled, this, [this](bool on) {
        Dots = on;
        ui->pb->update();
    });
    connect(ui->cBackColor, &QComboBox::currentIndexChanged, this, [this] {
        BackColor = ui->cBackColor->GetSelectedColor();
        ui->pb->update();
    });
    for (auto* bar : {ui->DistScale, ui->DistStart, ui->AltScale, ui->AltStart})
        connect(bar, &QScrollBar::valueChanged, this, &TfmTrackGraph::ScalesChange);
    connect(ui->bRefresh, &QPushButton::clicked, this, &TfmTrackGraph::bRefreshClick);
    connect(ui->bClose, &QPushButton::clicked, this, &QWidget::close);
    connect(ui->bHelp, &QPushButton::clicked, this, &TfmTrackGraph::bHelpClick);

    // Again loaded before CurrentTrack is set, so that the section list is filled on opening.
    LoadTrack(1, 0);
    CurrentTrack = 1;
    CurrentSection = 0;
}

TfmTrackGraph::~TfmTrackGraph() = default;

void TfmTrackGraph::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    core::SaveFormPlaceAndSize(*this, kTrackGraphSection);
    core::WriteIniString(kTrackGraphSection, "Distance Unit", platform::FromQString(ui->cDistanceUnit->currentText()));
    core::WriteIniString(kTrackGraphSection, "Time Unit", platform::FromQString(ui->cTimeUnit->currentText()));
    core::WriteIniString(kTrackGraphSection, "Altitude Unit", platform::FromQString(ui->cYunit->currentText()));
    core::WriteIniString(kTrackGraphSection, "Speed Unit", platform::FromQString(ui->cSpeedUnit->currentText()));
    core::WriteIniInteger(kTrackGraphSection, "Alt or Speed", SpeedProfile ? 1 : 0);
    core::WriteIniInteger(kTrackGraphSection, "Distance or Time", TimeAxis ? 1 : 0);
    core::WriteIniInteger(kTrackGraphSection, "Back Color", BackColor);
}

void TfmTrackGraph::Reload() { LoadTrack(CurrentTrack, CurrentSection); }

// Builds the profile for one section, or for all with section 0, and returns the view to the full
// range. The caller stores the track and section; this method only compares with CurrentTrack.
void TfmTrackGraph::LoadTrack(int track, int section)
{
    if (track <= 0) return;
    // Override cursors stack, so each set needs its restore. That restore comes before the message
    // about too many points, so the message is not shown under a wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setWindowTitle(tr("Track Profile") + QStringLiteral(" - [%1] ").arg(track) +
                   platform::ToQString(data::TrackTable[std::size_t(std::min(track, data::TrackCount))].TrackName));
    for (auto* bar : {ui->DistScale, ui->DistStart, ui->AltScale, ui->AltStart}) {
        // Without the block each reset would call ScalesChange, which would still work from the
        // previous profile.
        const QSignalBlocker block(bar);
        bar->setValue(0);
    }
    ProfileUnits units;
    units.Distance = platform::FromQString(ui->cDistanceUnit->currentText());
    units.Time = platform::FromQString(ui->cTimeUnit->currentText());
    units.Altitude = platform::FromQString(ui->cYunit->currentText());
    units.Speed = platform::FromQString(ui->cSpeedUnit->currentText());
    // Without an installed elevation source the ground is reported as kNoElevation.
    auto groundFeet = [](double lat, double lon) {
        auto* source = data::InstalledElevationSource();
        return source ? source->Elevation(lat, lon, core::TheMapSession().SourceDatumIndex, 'f').Elevation
                      : data::kNoElevation;
    };
    Profile = BuildTrackProfile(track, section, units, groundFeet);
    // The index belonged to the previous points; -1 matches none of the new ones.
    Highlighted = -1;
    // The list is rebuilt only for another track, so picking a section or a unit keeps the chosen
    // entry.
    if (track != CurrentTrack) {
        const QSignalBlocker block(ui->cSectionNo);
        ui->cSectionNo->clear();
        ui->cSectionNo->addItem(tr("All"));
        for (int s = 1; s <= Profile.Sections; ++s) ui->cSectionNo->addItem(QString::number(s));
    }
    QApplication::restoreOverrideCursor();
    if (Profile.Truncated)
        platform::ShowMessage(
            platform::FromQString(tr("The number of points in this track exceeds the limit of 20000.")));
    // The full scales must be fresh before they are copied. With all bars at 0 this is the same
    // view that ScalesChange would give.
    ComputeFullScales();
    ScaleX = FullScaleX;
    ScaleY = FullScaleY;
    OriginX = XMin();
    OriginY = YMin();
    ui->pb->update();
}

void TfmTrackGraph::ShowTrack(int track)
{
    CurrentTrack = track;
    {
        // Without the block, valueChanged would load the track once more before bRefreshClick
        // does.
        const QSignalBlocker block(ui->cTrackNo);
        ui->cTrackNo->setValue(track);
    }
    bRefreshClick();
    show();
}

void TfmTrackGraph::bRefreshClick()
{
    LoadTrack(CurrentTrack, 0);
    // This does not emit textActivated, so showing "All" causes no second load.
    ui->cSectionNo->setCurrentIndex(0);
}

// These four pick the range for the chosen axes; painting and scaling ask them and not Profile, so
// a mode switch needs no other change there.
double TfmTrackGraph::XMin() const { return TimeAxis ? Profile.TimeMin : Profile.DistMin; }
double TfmTrackGraph::XMax() const { return TimeAxis ? Profile.TimeMax : Profile.DistMax; }
double TfmTrackGraph::YMin() const { return SpeedProfile ? Profile.SpeedMin : Profile.AltMin; }
double TfmTrackGraph::YMax() const { return SpeedProfile ? Profile.SpeedMax : Profile.AltMax; }

// The 32 pixels below hold the tick marks, the X labels and the axis title, the last starting 18
// pixels under the axis.
int TfmTrackGraph::Bottom() const { return ui->pb->height() - 32; }

// Scales are values per pixel. A range of 0 to 1000 on a widget 550 wide leaves 500 pixels after
// the axis column, so FullScaleX is 2.
void TfmTrackGraph::ComputeFullScales()
{
    // At the smallest accepted size 20 pixels remain each way, so the divisors below stay
    // positive. A smaller widget keeps the scales it had.
    if (ui->pb->height() < 52 || ui->pb->width() < 70) return;
    FullScaleY = (YMax() - YMin()) / Bottom();
    FullScaleX = (XMax() - XMin()) / (ui->pb->width() - kLeft);
    // A flat track or a single point has no range; 10 replaces the 0 that Pixel would divide by.
    if (FullScaleY == 0) FullScaleY = 10;
    if (FullScaleX == 0) FullScaleX = 10;
}

void TfmTrackGraph::ScalesChange()
{
    // Bar 0 gives factor 1, bar 50 gives 0.5, and 98 or more gives 0.02, a fifty-fold zoom.
    // Without the stop at 98, bar 100 would make the scale 0.
    auto zoom = [](int p) { return (100 - std::min(p, 98)) * 0.01; };
    ScaleX = zoom(ui->DistScale->value()) * FullScaleX;
    ScaleY = zoom(ui->AltScale->value()) * FullScaleY;
    // The start bar is a percentage of the whole range: with values 0 to 1000, bar 25 puts 250 at
    // the left edge.
    OriginX = XMin() + ui->DistStart->value() * 0.01 * (XMax() - XMin());
    OriginY = YMin() + ui->AltStart->value() * 0.01 * (YMax() - YMin());
    ui->pb->update();
}

// With OriginX 100 and ScaleX 2, x 300 lands on pixel 150. Y is subtracted from Bottom because
// screen rows count downward.
QPoint TfmTrackGraph::Pixel(double x, double y) const
{
    return {Clamp(std::round((x - OriginX) / ScaleX) + kLeft), Clamp(Bottom() - std::round((y - OriginY) / ScaleY))};
}

// Labels and titles come first, outside the plot. Then the clip is set and background, axes, track
// and grid are drawn over one another in that order.
void TfmTrackGraph::Paint(QPainter& painter)
{
    if (Profile.Points.empty()) return;
    const int bottom = Bottom(), width = ui->pb->width();
    // The steps are chosen from the value range covered by 45 pixels across and 20 pixels up, so
    // they follow the zoom.
    const AxisStep xs = AxisStepFor(ScaleX * 45), ys = AxisStepFor(ScaleY * 20);
    painter.setPen(QPen(Qt::black, 1));
    painter.setFont(QFont("Small Fonts", 7));
    const QFontMetrics metrics = painter.fontMetrics();
    // X axis labels and title.
    for (double v = XMin(); v < XMax() && xs.Step > 0; v += xs.Step) {
        // Ticks count from XMin and not from the visible edge, so they keep their values while the
        // view is scrolled; those left of the view are skipped.
        if (v < OriginX) continue;
        const int x = Pixel(v, 0).x();
        painter.drawLine(x, bottom, x, bottom + 3);
        const QString label = Fixed(v, xs.Decimals);
        painter.drawText(x - metrics.horizontalAdvance(label) / 2, bottom + 4 + metrics.ascent(), label);
    }
    const QString xTitle = TimeAxis ? tr("Time") : tr("Distance");
    painter.drawText((width - kLeft) / 2 + kLeft - metrics.horizontalAdvance(xTitle) / 2,
                     bottom + 18 + metrics.ascent(), xTitle);
    // Y axis labels (0 upward, then 0 downward) and the turned title.
    auto yTicks = [&](const std::function<void(double)>& at) {
        // A step of 0 or less would keep the loops below from ending.
        if (ys.Step <= 0) return;
        // For a range of -15 to 25 with step 10 this visits 0, 10, 20 and then 0, -10, so the
        // ticks stay on multiples of the step.
        for (double v = 0; v < YMax(); v += ys.Step) at(v);
        for (double v = 0; v > YMin(); v -= ys.Step) at(v);
    };
    yTicks([&](double v) {
        if (v < OriginY) return;
        const int y = Pixel(0, v).y();
        painter.drawLine(kLeft, y, kLeft - 3, y);
        const QString label = Fixed(v, ys.Decimals);
        painter.drawText(46 - metrics.horizontalAdvance(label), y - metrics.height() / 2 - 2 + metrics.ascent(), label);
    });
    {
        const QString yTitle = SpeedProfile ? tr("Speed") : tr("Altitude");
        // The turned coordinates and the larger font apply to the title alone; restore brings both
        // back.
        painter.save();
        painter.setFont(QFont("Arial", 8));
        painter.translate(painter.fontMetrics().ascent(),
                          bottom / 2 + painter.fontMetrics().horizontalAdvance(yTitle) / 2);
        painter.rotate(-90);
        painter.drawText(0, 0, yTitle);
        painter.restore();
    }

    painter.save();
    // From here nothing can spill into the axis columns when zoomed. The extra pixel in height
    // keeps the X axis line itself inside the clip.
    painter.setClipRect(QRect(kLeft, 0, width - kLeft, bottom + 1));
    painter.fillRect(QRect(kLeft, 0, width - kLeft, bottom + 1), core::ColorFromTColor(BackColor));
    auto axes = [&] {
        painter.setPen(Qt::red);
        painter.drawLine(kLeft, bottom, width, bottom);
        painter.drawLine(kLeft, bottom, kLeft, 0);
    };
    // axes leaves the pen red, and the two lines after it, at the upper and right ends of the
    // data, rely on that.
    axes();
    painter.drawLine(Pixel(0, YMax()), Pixel(XMax(), YMax()));
    painter.drawLine(Pixel(XMax(), YMin()), Pixel(XMax(), YMax()));
    painter.setPen(Qt::blue);
    painter.drawLine(Pixel(0, 0), Pixel(XMax(), 0));

    painter.setPen(Qt::black);
    QPoint last;
    // True at the start because last holds no point yet; a line may be drawn only from a point
    // already placed.
    bool broken = true;
    int lastSection = -1;
    for (int i = 0; i < int(Profile.Points.size()); ++i) {
        const TProfilePoint& p = Profile.Points[std::size_t(i)];
        // Only the altitude graph skips such a point; the speed graph still draws it. As
        // lastSection is kept, the line resumes within the same section without a second label.
        if (!SpeedProfile && p.Altitude == data::kNoElevation) {
            broken = true;  // no altitude breaks the line
            continue;
        }
        const QPoint at = Pixel(XOf(p), YOf(p));
        if (broken || p.Section != lastSection) {
            if (p.Section != lastSection) {
                const QString label = QString::number(p.Section);
                // The label stands above its point unless it would leave the top. With a text
                // height of 10, a point at row 40 puts it at 28, one at row 6 at row 6.
                const int top = at.y() - metrics.height() < 0 ? at.y() : at.y() - metrics.height() - 2;
                painter.drawText(at.x(), top + metrics.ascent(), label);
            }
        } else if (Lines) {
            painter.drawLine(last, at);
        }
        // Kept up to date even with lines switched off, since the next point may need it.
        last = at;
        broken = false;
        lastSection = p.Section;
        if (Dots) painter.fillRect(QRect(at.x() - 1, at.y() - 1, 3, 3), Qt::blue);
        // The loop index also counts skipped points, so it matches the index that PickPoint
        // stored.
        if (i == Highlighted) {
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(QRect(at.x() - 5, at.y() - 5, 11, 11));
        }
    }
    // Dotted grid over the data, then the axes again.
    painter.setPen(QPen(QColor(192, 192, 192), 1, Qt::DotLine));
    for (double v = XMin(); v < XMax() && xs.Step > 0; v += xs.Step)
        if (v >= OriginX) painter.drawLine(Pixel(v, YMin()), Pixel(v, YMax()));
    yTicks([&](double v) {
        if (v >= OriginY) painter.drawLine(Pixel(XMin(), v), Pixel(XMax(), v));
    });
    // Drawn a second time because the grid has just crossed the axis lines.
    axes();
    painter.restore();
}

// Returns an empty text, and leaves the highlight alone, for a click outside the plot or with no
// points.
QString TfmTrackGraph::PickPoint(QPoint at)
{
    if (Profile.Points.empty() || at.x() < kLeft || at.y() > Bottom()) return {};
    // The reverse of Pixel: column 150 with ScaleX 2 and OriginX 100 gives 300.
    const double xValue = (at.x() - kLeft) * ScaleX + OriginX;
    const double yValue = (Bottom() - at.y()) * ScaleY + OriginY;
    // The nearest point is sought along X only; the height of the click serves just for the
    // read-out. The empty list was refused above, as the result is used as an index.
    Highlighted = NearestProfilePoint(Profile.Points, TimeAxis, xValue);
    ui->pb->update();
    const TProfilePoint& p = Profile.Points[std::size_t(Highlighted)];
    // The picked point is marked on the map while the tracks are drawn there.
    if (const auto& map = mapview::ClickHooks(); map.TracksShown && map.TracksShown()) {
        mapview::SetPlottedPosition(p.Latitude, p.Longitude);
        data::StoreMapView().RepaintMap();
    }
    QString text = tr("Mouse Point") + " -  " + (TimeAxis ? tr("Time") : tr("Distance")) + ": " + Fixed(xValue, 3) +
                   "     " + (SpeedProfile ? tr("Speed") : tr("Alt")) + ": " + Fixed(yValue, 1);
    text += "\n" + tr("Track Point") + " -  " + tr("PID") + " : " + QString::number(p.PointNumber) + "   " +
            tr("Section") + " : " + QString::number(p.Section);
    text +=
        "\n" + platform::ToQString(core::TrimBlanks(geodesy::FormatPosition(false, false, p.Latitude, p.Longitude)));
    auto number = [](double v) { return platform::ToQString(core::TrimBlanks(core::FormatFixed(v, 15, 1))); };
    // Track dates are kept in UTC and shown in local time; a date of 0 means none and is tested on
    // the original value.
    const double local = core::UtcToLocalTime(p.Date);
    QString last = p.Date != 0 ? platform::ToQString(data::FormatTrackDate(local) + " " + data::FormatTrackTime(local))
                               : tr("No Date") + " ";
    last += "   ";
    last += p.Altitude != data::kNoElevation ? "  " + tr("Alt") + " : " + QString::number(std::lround(p.Altitude))
                                             : tr("Alt") + " : " + tr("No Altitude") + " ";
    last += "     " + tr("Dist") + " : " + number(p.Distance);
    last += "     " + tr("Speed") + " : " + number(p.Speed);
    last += "   " + tr("Heading") + " : " + number(p.Heading);
    text += "\n" + last;
    // The text stays on the plot until the next pick replaces it, so hovering later shows the last
    // picked point.
    ui->pb->setToolTip(text);
    return text;
}

bool TfmTrackGraph::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->pb) {
        switch (event->type()) {
            case QEvent::Paint: {
                QPainter painter(ui->pb);
                Paint(painter);
                // True ends the event here, so the widget's own painting does not run over the
                // graph.
                return true;
            }
            case QEvent::Resize:
                // The full scales follow the new size first; ScalesChange then applies the bars to
                // them, so zoom and position survive a resize.
                ComputeFullScales();
                ScalesChange();
                break;
            case QEvent::MouseButtonPress:
                PickPoint(static_cast<QMouseEvent*>(event)->position().toPoint());
                break;
            case QEvent::ToolTip: {
                // The read-out belongs to the plot: beside the axes no hint is shown.
                const QPoint at = static_cast<QHelpEvent*>(event)->pos();
                if (at.x() < kLeft || at.y() > Bottom()) {
                    QToolTip::hideText();
                    // True swallows the event; passed on, it would bring up the stored text beside
                    // the axes.
                    return true;
                }
                // Inside the plot the event goes on to the widget, which shows the text set by
                // PickPoint.
                break;
            }
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfmTrackGraph::bHelpClick() { core::ShowHelpTopic("h", "track_profile.html", "", false); }

}  // namespace elevation
