// The simulator window: its buttons change the simulated course and speed, its timer
// moves the position and hands the sentence to the NMEA input.
#include "navigation/ui/nmea_simulator_window.h"
#include "core/ui/form_place.h"
#include "core/units.h"
#include "core/unknown_values.h"

#include "core/globals.h"
#include "core/settings_store.h"
#include "core/ui/help.h"
#include "data/map_pixel.h"
#include "geodesy/datum_conversion.h"
#include "data/map_open_hooks.h"
#include "mapview/map_click_actions.h"
#include "mapview/ui/map_frame.h"
#include "mapview/ui/map_keys.h"
#include "navigation/moving_map.h"
#include "navigation/nmea_simulator.h"
#include "platform/ui/qt_text.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <cmath>

namespace navigation {

namespace {

// Steers a simulated position by hand and feeds it to the moving map. The simulated course, speed
// and position live in the shared state from SimulatorStateOf(), not in the widget, so they
// outlast the window. The constructor fills in a start position, installs the map click hook and
// starts two timers: Timer1 advances the simulation, Timer2 blinks the "Here" button. A press on
// "Here" sets SimStartPick, and the next map click then arrives through the static
// SetSimulatedPosition, which stores the new start. The buttons change the state first and the
// labels are then read back from it.
constexpr const char* kNmeaSimulatorPlaceSection = "NMEA Simulator";
constexpr int kStartPositionCursor = 83;  // "MMSTARTPOSITION"

QPushButton* Button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // A click must not move the keyboard focus to a button: key presses then reach keyPressEvent
    // of the window, and Space cannot press the last button again.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QLabel* Box(QWidget* parent, const char* name, const QString& colour, const QString& hint)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    l->setAutoFillBackground(true);
    l->setStyleSheet("background:" + colour + "; color: black; font-weight: bold");
    l->setToolTip(hint);
    return l;
}

}  // namespace

TfmMMsimulator::TfmMMsimulator(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setObjectName("fmMMsimulator");
    setWindowTitle(tr("NMEA Simulator"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(2);
    Direction = Box(this, "Direction", "lime", tr("Direction (degrees)"));
    Direction->setText(tr("0 deg"));
    Speed = Box(this, "Speed", "red", tr("Speed"));
    grid->addWidget(Direction, 0, 0, 1, 4);
    // The step is the second value; the 5 in an object name is not the step, which is 10 for the
    // course and 20 for the speed.
    const std::pair<const char*, double> course[] = {
        {"bMinus5", -10}, {"bMinus", -1}, {"bPlus", 1}, {"bPlus5", 10}};
    const std::pair<const char*, double> speed[] = {
        {"bSpeedMinus5", -20}, {"bSpeedMinus", -1}, {"bSpeedPlus", 1}, {"bSpeedPlus5", 20}};
    for (int i = 0; i < 4; ++i) {
        const double dc = course[i].second, ds = speed[i].second;
        QPushButton* c = Button(this, course[i].first, dc == -10 ? "-10" : dc == -1 ? "-" : dc == 1 ? "+" : "+10");
        // The step is captured by value because dc and ds end with each pass of the loop.
        connect(c, &QPushButton::clicked, this, [this, dc] { CourseClick(dc); });
        grid->addWidget(c, 1, i);
        QPushButton* s = Button(this, speed[i].first, ds == -20 ? "-20" : ds == -1 ? "-" : ds == 1 ? "+" : "+20");
        connect(s, &QPushButton::clicked, this, [this, ds] { SpeedClick(ds); });
        grid->addWidget(s, 3, i);
    }
    grid->addWidget(Speed, 2, 0, 1, 4);
    bStartHere = Button(this, "bStartHere", tr("Here"));
    bStartHere->setToolTip(tr("To set up the NMEA Simulator\r\n1. Click on this Button\r\n2. Click on the map at the "
                              "position you want to Start\r\n3. Start NMEA Communication with the GPS"));
    bHelp = Button(this, "bHelp", tr("Help"));
    grid->addWidget(bStartHere, 4, 0, 1, 2);
    grid->addWidget(bHelp, 4, 2, 1, 2);
    connect(bStartHere, &QPushButton::clicked, this, &TfmMMsimulator::bStartHereClick);
    connect(bHelp, &QPushButton::clicked, this, [] {
        core::ShowHelpTopic("h", "nmea_simulator.html", "", true);
    });

    adjustSize();
    core::RestoreFormPlace(*this, kNmeaSimulatorPlaceSection, 100, 100);

    // Speed and course are kept from an earlier opening in this run: closing the window
    // only pauses the simulation.
    TSimulatorState& sim = SimulatorStateOf();
    sim.WindowOpen = true;
    // A pick belongs to one opening of the window, so none is pending until "Here" is pressed.
    sim.SimStartPick = false;
    ShowSpeed();
    // A zero course keeps the "0 deg" text set above; any other is shown as a bare whole number,
    // cut towards zero, so 12.9 reads 12.
    if (sim.SimCourse != 0) Direction->setText(QString::number(static_cast<long long>(std::trunc(sim.SimCourse))));
    // The start is the centre of the map window, in the NMEA output datum.
    if (core::TheMapSession().MapLoaded) {
        const MapViewGeometry g = MapPaneHostOf().Geometry();
        // A zoom that is zero or negative counts as 100, which also keeps the divisions below from
        // dividing by zero.
        const double zoom = g.zoomPercent > 0 ? g.zoomPercent : 100.0;
        // From the window's centre at the current zoom back to a pixel of the unzoomed map: at 200
        // % with hPos 300 and a client width of 800, 0.5 * (300 + 400) gives 350.
        const int cx = static_cast<int>(std::trunc(100.0 / zoom * (g.hPos + g.clientWidth / 2)));
        const int cy = static_cast<int>(std::trunc(100.0 / zoom * (g.vPos + g.clientHeight / 2)));
        double lat = data::MapPixelToLat(cx, cy), lon = data::MapPixelToLon(cx, cy);
        // When the centre has no position, the simulated position stays as the state already held
        // it.
        if (lat != core::NoPosition && lon != core::NoPosition) {
            geodesy::ConvertDatum(core::TheMapSession().SourceDatumIndex, core::TheMapSession().NmeaOutputDatumIndex,
                                  lat, lon);
            sim.SimLat = lat;
            sim.SimLon = lon;
        }
    }

    // The hook is a plain static function, so it finds its data through SimulatorStateOf(); the
    // destructor takes it out again.
    mapview::ClickHooks().SetSimulatedPosition = &TfmMMsimulator::SetSimulatedPosition;

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TfmMMsimulator::Timer1Timer);
    Timer1->start();
    Timer2 = new QTimer(this);
    // The weight flips every half second, so one full blink takes a second; it goes on until
    // "Here" is pressed.
    Timer2->setInterval(500);
    connect(Timer2, &QTimer::timeout, this, &TfmMMsimulator::Timer2Timer);
    Timer2->start();
}

TfmMMsimulator::~TfmMMsimulator()
{
    SimulatorStateOf().WindowOpen = false;
    SimulatorStateOf().SimStartPick = false;
    mapview::ClickHooks().SetSimulatedPosition = nullptr;
}

void TfmMMsimulator::ShowSpeed()
{
    // The unit is only appended as text and the number is not converted here: 45.7 with KPH reads
    // "45 KPH". With a unit other than these three the number stands alone.
    const std::string unit = core::TheSettings().SpeedUnit;
    QString text = QString::number(static_cast<long long>(std::trunc(SimulatorStateOf().SimSpeed)));
    if (core::IsUnit(unit, "KPH") || core::IsUnit(unit, "MPH") || core::IsUnit(unit, "Knots"))
        text += " " + platform::ToQString(unit);
    Speed->setText(text);
}

void TfmMMsimulator::CourseClick(double delta)
{
    // The label is read back from the state instead of adding delta here, so it shows whatever
    // course StepSimCourse settled on.
    StepSimCourse(SimulatorStateOf(), delta);
    Direction->setText(QString::number(static_cast<long long>(std::trunc(SimulatorStateOf().SimCourse))));
}

void TfmMMsimulator::SpeedClick(double delta)
{
    StepSimSpeed(SimulatorStateOf(), delta);
    ShowSpeed();
}

void TfmMMsimulator::Timer1Timer() { SimulatorTick(); }

void TfmMMsimulator::Timer2Timer()
{
    QFont f = bStartHere->font();
    f.setBold(!f.bold());
    bStartHere->setFont(f);
}

void TfmMMsimulator::bStartHereClick()
{
    // The blink may stop while the text is bold, so the timer is stopped first and the plain
    // weight is then set explicitly.
    Timer2->stop();
    QFont f = bStartHere->font();
    f.setBold(false);
    bStartHere->setFont(f);
    // The next left click on the map is the start, unless a map tool is chosen first.
    SimulatorStateOf().SimStartPick = true;
    StopMovingMap();
    // Without a map frame only the cursor change is skipped; the pick is still pending.
    if (mapview::MapFrame* frame = mapview::CurrentMapFrame()) frame->SetMap3Cursor(kStartPositionCursor);
}

bool TfmMMsimulator::SetSimulatedPosition(double lat, double lon)
{
    TSimulatorState& sim = SimulatorStateOf();
    // Both flags are needed: the window exists and "Here" was pressed. Otherwise the state is left
    // untouched.
    if (!sim.WindowOpen || !sim.SimStartPick) return false;
    // One press of "Here" is good for one click; the next click gets false until the button is
    // pressed again.
    sim.SimStartPick = false;
    data::MapViewHooks().SetMapCursorForMode();
    // lat and lon are this function's own copies, so the conversion does not reach the caller's
    // values.
    geodesy::ConvertDatum(core::TheMapSession().SourceDatumIndex, core::TheMapSession().NmeaOutputDatumIndex, lat, lon);
    sim.SimLat = lat;
    sim.SimLon = lon;
    QApplication::beep();
    return true;
}

void TfmMMsimulator::showEvent(QShowEvent* event)
{
    // firstShow_ starts false and turns true at the first show, so hiding and showing the same
    // window later does not stop a running moving map.
    if (!firstShow_) {
        firstShow_ = true;
        // A moving map fed by a receiver is stopped so that it starts again with the
        // simulator as its source; one already fed by the simulator keeps running.
        const TMovingMapState& run = MovingMapStateOf();
        if (!(run.MovingMapOn && run.Input == MovingMapInput::Simulator)) StopMovingMap();
    }
    QWidget::showEvent(event);
}

void TfmMMsimulator::closeEvent(QCloseEvent* event)
{
    // No further ticks come from this window once it closes; course, speed and position remain in
    // the shared state.
    Timer1->stop();
    core::SaveFormPlace(*this, kNmeaSimulatorPlaceSection);
    QWidget::closeEvent(event);
}

void TfmMMsimulator::keyPressEvent(QKeyEvent* event)
{
    // Keys that do not zoom the map go on to Qt's normal handling.
    if (!mapview::ZoomKeyDown(event->key())) QWidget::keyPressEvent(event);
}

}  // namespace navigation
