// The track replay window.
#include "navigation/ui/track_replay_window.h"

#include "core/ui/color_combo.h"
#include "core/ui/form_place.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/ui/help.h"
#include "core/ui/window_roller.h"
#include "mapview/ui/map_keys.h"
#include "navigation/moving_map.h"
#include "platform/ui/qt_text.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

namespace navigation {

namespace {

constexpr const char* kTrackReplayPlaceSection = "Track Replay";

QToolButton* Tool(QWidget* parent, const char* name, const QString& text, const QString& hint)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(hint);
    // A click on the button leaves the keyboard focus where it was.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QLabel* Readout(QWidget* parent, const char* name, const QString& hint)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setToolTip(hint);
    l->setMinimumWidth(70);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}

}  // namespace

TfmTrackReplay::TfmTrackReplay(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName("fmTrackReplay");
    setWindowTitle(tr("Track Replay Control"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(3, 3, 3, 3);
    grid->setSpacing(2);
    Speed = new QLabel(this);
    Speed->setObjectName("Speed");
    Speed->setAlignment(Qt::AlignCenter);
    bMinus5 = Tool(this, "bMinus5", "-10", tr("Replay Speed"));
    bMinus = Tool(this, "bMinus", "-", tr("Replay Speed"));
    bPlus = Tool(this, "bPlus", "+", tr("Replay Speed"));
    bPlus5 = Tool(this, "bPlus5", "+10", tr("Replay Speed"));
    bStart = Tool(this, "bStart", tr("Start"), tr("Start / Stop Track Replay"));
    bStart->setCheckable(true);
    bClear = Tool(this, "bClear", tr("Clear"), tr("Clear Track up to current replay position"));
    bReStart = Tool(this, "bReStart", tr("Restart"), tr("Replay Track from Start"));
    bHelp = Tool(this, "bHelp", "?", tr("Show the Help"));
    ReplayColor = new core::TFnpComboColor(this);
    ReplayColor->setObjectName("ReplayColor");
    ReplayColor->setToolTip(tr("Track Replay Color"));
    ReplayColor->setFocusPolicy(Qt::NoFocus);
    spTrackNo = new QSpinBox(this);
    spTrackNo->setObjectName("spTrackNo");
    spTrackNo->setRange(1, 75);
    spTrackNo->setToolTip(tr("Track Number to Replay"));
    cSpeed = Readout(this, "cSpeed", tr("Speed"));
    cAltitude = Readout(this, "cAltitude", tr("Altitude"));
    cHeading = Readout(this, "cHeading", tr("Heading"));
    cDistance = Readout(this, "cDistance", tr("Distance travelled"));
    // QLabel has no double-click signal, so eventFilter watches this label for the event.
    cDistance->installEventFilter(this);

    grid->addWidget(bMinus5, 0, 0);
    grid->addWidget(bMinus, 0, 1);
    grid->addWidget(Speed, 0, 2);
    grid->addWidget(bPlus, 0, 3);
    grid->addWidget(bPlus5, 0, 4);
    grid->addWidget(bStart, 1, 0);
    grid->addWidget(bReStart, 1, 1);
    grid->addWidget(bClear, 1, 2);
    grid->addWidget(spTrackNo, 1, 3);
    grid->addWidget(bHelp, 1, 4);
    grid->addWidget(cSpeed, 2, 0, 1, 2);
    grid->addWidget(cAltitude, 2, 2, 1, 3);
    grid->addWidget(cHeading, 3, 0, 1, 2);
    grid->addWidget(cDistance, 3, 2, 1, 3);
    grid->addWidget(ReplayColor, 4, 0, 1, 5);
    WinRoller1 = core::AddCornerRoller(*this, *grid);

    core::RestoreFormPlace(*this, kTrackReplayPlaceSection, 100, 100);

    // The replay state lives outside the window and may still hold values from an earlier one. It
    // is reset to its defaults first, then given the stored colour, then rewound; resetting later
    // would throw the colour away.
    TReplayState& replay = ReplayStateOf();
    replay = TReplayState{};
    replay.ReplayPenColor = core::ReadIniInteger("Track Replay", "Color", 0xFF0000);
    RewindReplay(replay);
    Speed->setText(QString::number(replay.ReplaySpeed));
    core::FillColorComboPalette(*ReplayColor);
    ReplayColor->SetSelectedColor(replay.ReplayPenColor);

    // The connections come after the controls have their first values. Setting the range of
    // spTrackNo, for instance, moves its value from 0 to 1, and spTrackNoChange would then use a
    // Timer1 that does not exist yet.
    Timer1 = new QTimer(this);
    connect(Timer1, &QTimer::timeout, this, &TfmTrackReplay::Timer1Timer);
    connect(bMinus5, &QToolButton::clicked, this, [this] { SpeedStep(-10); });
    connect(bMinus, &QToolButton::clicked, this, [this] { SpeedStep(-1); });
    connect(bPlus, &QToolButton::clicked, this, [this] { SpeedStep(1); });
    connect(bPlus5, &QToolButton::clicked, this, [this] { SpeedStep(10); });
    connect(bStart, &QToolButton::clicked, this, &TfmTrackReplay::bStartClick);
    connect(bReStart, &QToolButton::clicked, this, &TfmTrackReplay::bReStartClick);
    connect(bClear, &QToolButton::clicked, this, &TfmTrackReplay::bClearClick);
    connect(spTrackNo, &QSpinBox::valueChanged, this, &TfmTrackReplay::spTrackNoChange);
    // The activated signal comes only from a choice by the user, so selecting the stored colour in
    // code does not write it back to the settings.
    connect(ReplayColor, &QComboBox::activated, this, &TfmTrackReplay::ReplayColorChange);
    connect(bHelp, &QToolButton::clicked, this, [] {
        core::ShowHelpTopic("h", "track_replay.html", "", true);
    });
}

TfmTrackReplay::~TfmTrackReplay() { Timer1->stop(); }

// Common end of bStartClick and bReStartClick. Both have made sure of the replay position
// beforehand, since nothing is rewound here.
void TfmTrackReplay::StartTimer()
{
    TReplayState& replay = ReplayStateOf();
    Timer1->setInterval(ReplayInterval(replay.ReplaySpeed));
    Timer1->start();
    replay.Running = true;
    ClearReplayedPosition();
}

// The speed is changed even while the replay stands still; the timer gets the new interval in both
// cases but starts again only if Running is set. Without that test a speed button would set a
// stopped replay going.
void TfmTrackReplay::SpeedStep(int step)
{
    TReplayState& replay = ReplayStateOf();
    replay.ReplaySpeed = SteppedReplaySpeed(replay.ReplaySpeed, step);
    Speed->setText(QString::number(replay.ReplaySpeed));
    Timer1->stop();
    Timer1->setInterval(ReplayInterval(replay.ReplaySpeed));
    if (replay.Running) Timer1->start();
}

void TfmTrackReplay::bStartClick()
{
    TReplayState& replay = ReplayStateOf();
    // The button is checkable and has already switched when clicked arrives, so unchecked here
    // means that the user has just asked to stop.
    if (!bStart->isChecked()) {
        Timer1->stop();
        replay.Running = false;
        return;
    }
    // After a stop the current point normally still holds and the replay goes on from there. Only
    // when it no longer holds does the replay begin again at the start.
    if (!replay.CurrentPoint.Holds()) {
        RewindReplay(replay);
        RepaintMap();
    }
    StartTimer();
}

void TfmTrackReplay::bReStartClick()
{
    TReplayState& replay = ReplayStateOf();
    // setChecked does not emit clicked, so bStartClick does not run as well; the rewind and the
    // start of the timer are done below.
    bStart->setChecked(true);
    replay.DistanceMetres = 0;
    RewindReplay(replay);
    RepaintMap();
    StartTimer();
    replay.Busy = false;
}

void TfmTrackReplay::bClearClick()
{
    TReplayState& replay = ReplayStateOf();
    // No track points are deleted. The cleared mark moves up to the number of points replayed so
    // far, and the repaint lets the map show the change.
    replay.ClearedCount = replay.ReplayCount;
    RepaintMap();
}

void TfmTrackReplay::ReplayColorChange()
{
    const int color = ReplayColor->GetSelectedColor();
    // A negative value is no usable colour, so both the replay state and the stored setting keep
    // the old one.
    if (color < 0) return;
    ReplayStateOf().ReplayPenColor = color;
    core::WriteIniInteger("Track Replay", "Color", color);
}

// Changing the track ends a running replay and rewinds on the new track, without starting it. The
// timer and the flags are reset here because unchecking bStart in code does not call bStartClick.
void TfmTrackReplay::spTrackNoChange(int track)
{
    TReplayState& replay = ReplayStateOf();
    Timer1->stop();
    replay.Running = replay.Busy = false;
    replay.ReplayTrack = track;
    bStart->setChecked(false);
    RewindReplay(replay);
    RepaintMap();
}

// Sets the travelled distance back without moving the replay position. The label is written at
// once, as a stopped replay would not refresh it.
void TfmTrackReplay::cDistanceDblClick()
{
    ReplayStateOf().DistanceMetres = 0;
    cDistance->setText("0");
}

// The window passes itself as the ReplayView, so the tick reports back through the private
// overrides below, such as KeepInView, ShowReadouts and Stopped.
void TfmTrackReplay::Timer1Timer() { ReplayTick(ReplayStateOf(), *this); }

bool TfmTrackReplay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cDistance && event->type() == QEvent::MouseButtonDblClick) {
        cDistanceDblClick();
        // True ends the handling of the event here; other events go on to the base class.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Closing need not destroy the window, and the timer of a hidden widget keeps firing, so the timer
// is stopped here and not only in the destructor. Both counts go to 0 together, which leaves no
// replayed and no cleared points on record.
void TfmTrackReplay::closeEvent(QCloseEvent* event)
{
    TReplayState& replay = ReplayStateOf();
    replay.ReplayCount = replay.ClearedCount = 0;
    Timer1->stop();
    replay.Running = false;
    core::SaveFormPlace(*this, kTrackReplayPlaceSection);
    QWidget::closeEvent(event);
}

void TfmTrackReplay::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // Keys that the map zoom does not take go on to the default handling.
    if (!mapview::ZoomKeyDown(event->key())) QWidget::keyPressEvent(event);
}

bool TfmTrackReplay::Closing() { return MapPaneHostOf().Closing(); }

// The coordinates are not used: the whole map is invalidated instead of drawing the single step.
void TfmTrackReplay::DrawStep(double, double, double, double) { MapPaneHostOf().InvalidateMap(); }

// Scrolls only when the point lies outside the visible part; a point exactly on the border counts
// as inside. With the view at (0, 0), 800 wide and 600 high, a point at (900, 300) scrolls to
// (500, 0), which puts it in the middle. A position without a pixel on the loaded map is ignored.
void TfmTrackReplay::KeepInView(double lat, double lon)
{
    MapPaneHost& pane = MapPaneHostOf();
    int x = 0, y = 0;
    if (!LoadedMapPixel(lat, lon, x, y)) return;
    const MapViewGeometry g = pane.Geometry();
    if (x < g.hPos || y < g.vPos || x > g.hPos + g.clientWidth || y > g.vPos + g.clientHeight)
        pane.ScrollTo(x - g.clientWidth / 2, y - g.clientHeight / 2);
}

void TfmTrackReplay::RepaintMap() { MapPaneHostOf().InvalidateMap(); }

void TfmTrackReplay::ShowReadouts(const std::string& speed, const std::string& altitude, const std::string& heading,
                                  const std::string& distance)
{
    cSpeed->setText(platform::ToQString(speed));
    cAltitude->setText(platform::ToQString(altitude));
    cHeading->setText(platform::ToQString(heading));
    cDistance->setText(platform::ToQString(distance));
}

// Brings the window in line with a replay that ended by itself: it stops the timer and releases
// the Start button. The replay state is not touched here.
void TfmTrackReplay::Stopped()
{
    Timer1->stop();
    bStart->setChecked(false);
}

}  // namespace navigation
