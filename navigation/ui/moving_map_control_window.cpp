// The moving-map control window.
#include "navigation/ui/moving_map_control_window.h"
#include "core/ui/form_registry.h"

#include "core/ui/form_place.h"
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/ui/help.h"
#include "core/ui/input_pictures.h"
#include "core/ui/number_boxes.h"
#include "core/string_helpers.h"
#include "gps/nmea_input.h"
#include "mapview/ui/map_keys.h"
#include "navigation/moving_map.h"
#include "platform/dialogs.h"
#include "platform/ui/qt_text.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>

#include <cmath>

namespace navigation {

namespace {

// Starts and stops the moving map, edits its settings and shows the speed, altitude and courses of
// a fix. The constructor builds the grid, then connects the widgets so that a change goes straight
// into the shared settings or, for two switches, into a main window item through the links.
// showEvent loads most of the values again, as they may have changed elsewhere. The window either
// floats or sits in the dock panel; Docked decides whether its place is restored and saved and
// whether the navigation window below must follow its height.
constexpr const char* kPlaceSection = "Moving Map Control";

QToolButton* Tool(QWidget* parent, const char* name, const QString& text, const QString& hint, bool toggle)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(hint);
    b->setCheckable(toggle);
    // A click leaves the keyboard focus where it was, so the keys keep going to the widget that
    // had them.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QLabel* ValueBox(QWidget* parent, const char* name, const QString& colour)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumWidth(60);
    l->setStyleSheet("background:" + colour + "; color: white; font-weight: bold");
    return l;
}

}  // namespace

// The base class is initialised before links_, so DockPanel is read while links is still intact.
// After the move the body must use links_. With a dock panel the window becomes a plain child of
// it and the given parent is ignored; without one it is a tool window that stays on top.
TfmMovingMapControl::TfmMovingMapControl(MainWindowLinks links, QWidget* parent)
    : QWidget(links.DockPanel ? links.DockPanel : parent,
              links.DockPanel ? Qt::Widget : Qt::Tool | Qt::WindowStaysOnTopHint),
      links_(std::move(links))
{
    setObjectName("fmMovingMapControl");
    setWindowTitle(tr("Moving Map Control"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(3, 3, 3, 3);
    grid->setSpacing(2);

    bStart = new QPushButton(tr("Start"), this);
    bStart->setObjectName("bStart");
    bStart->setToolTip(tr("Start/Stop NMEA Communication with the GPS for Moving Map Display"));
    bIgnore = Tool(this, "bIgnore", "V", tr("Ignore NMEA Valid Data Flag"), true);
    bHelp = Tool(this, "bHelp", "?", tr("Show the Help"), false);
    bRoll = Tool(this, "bRoll", "", tr("Reduce/Expand Control Window"), false);
    bRoll->setArrowType(Qt::UpArrow);
    bCheck4NewMap = Tool(this, "bCheck4NewMap", "M", tr("Check for More Detailed Map"), true);
    bFindMap = Tool(this, "bFindMap", "F", tr("Find Maps at GPS Position"), false);
    bFindInMapDir = Tool(this, "bFindInMapDir", "D",
                         tr("Moving Map looks for Maps only in the \r\nFolder of the currently loaded map"), true);
    bScrollMap = Tool(this, "bScrollMap", "S", tr("Automatically Scroll Map to keep Position in View"), true);
    grid->addWidget(bStart, 0, 0, 1, 2);
    grid->addWidget(bIgnore, 0, 2);
    grid->addWidget(bHelp, 0, 3);
    grid->addWidget(bRoll, 0, 4);
    grid->addWidget(bCheck4NewMap, 1, 0);
    grid->addWidget(bFindMap, 1, 1);
    grid->addWidget(bFindInMapDir, 1, 2);
    grid->addWidget(bScrollMap, 1, 3);

    nSpeedtxt = ValueBox(this, "nSpeedtxt", "red");
    nAltitudetxt = ValueBox(this, "nAltitudetxt", "teal");
    nCourseTxt = ValueBox(this, "nCourseTxt", "lime");
    nMagCoursetxt = ValueBox(this, "nMagCoursetxt", "blue");
    nAltitudeLabel = new QLabel(tr("Alt"), this);
    grid->addWidget(new QLabel(tr("Speed"), this), 2, 0);
    grid->addWidget(nSpeedtxt, 2, 1, 1, 4);
    grid->addWidget(nAltitudeLabel, 3, 0);
    grid->addWidget(nAltitudetxt, 3, 1, 1, 4);
    grid->addWidget(new QLabel(tr("True"), this), 4, 0);
    grid->addWidget(nCourseTxt, 4, 1, 1, 4);
    grid->addWidget(new QLabel(tr("Mag"), this), 5, 0);
    grid->addWidget(nMagCoursetxt, 5, 1, 1, 4);

    NavNMEAupdateRate = new QSpinBox(this);
    NavNMEAupdateRate->setObjectName("NavNMEAupdateRate");
    NavNMEAupdateRate->setRange(1, 9999);
    NavNMEAupdateRate->setToolTip(tr("Screen Update Rate"));
    cbTrackUpdateDistance = new QComboBox(this);
    cbTrackUpdateDistance->setObjectName("cbTrackUpdateDistance");
    cbTrackUpdateDistance->setEditable(true);
    core::MarkDecimalBox(*cbTrackUpdateDistance);
    cbTrackUpdateDistance->setToolTip(tr("Track Update Interval"));
    // Steps of 1 up to 10, of 10 up to 100 and of 100 up to 1000. The box is editable, so values
    // between them, such as 2.5, can be typed.
    for (int i = 0; i <= 10; ++i) cbTrackUpdateDistance->addItem(QString::number(i));
    for (int i = 20; i <= 100; i += 10) cbTrackUpdateDistance->addItem(QString::number(i));
    for (int i = 200; i <= 1000; i += 100) cbTrackUpdateDistance->addItem(QString::number(i));
    TrackTailLength = new QSpinBox(this);
    TrackTailLength->setObjectName("TrackTailLength");
    TrackTailLength->setRange(0, 1000000);
    TrackTailLength->setToolTip(tr("Track Tail Length\r\nSet to 0 to show all Points"));
    cbScrollMethod = new QComboBox(this);
    cbScrollMethod->setObjectName("cbScrollMethod");
    cbScrollMethod->setToolTip(tr("Map Scroll Method"));
    // The index is what ScrollMethod stores: 0 keeps the position centred, 1 centres near the
    // edge, 2 shows more map ahead. Changing the order would change the meaning of settings
    // already saved.
    cbScrollMethod->addItems({tr("Keep Map Centered on Position"), tr("Center when Near Window Edge"),
                              tr("Show More Map in Heading Direction")});
    grid->addWidget(new QLabel(tr("UR"), this), 6, 0);
    grid->addWidget(NavNMEAupdateRate, 6, 1, 1, 4);
    grid->addWidget(new QLabel(tr("TI"), this), 7, 0);
    grid->addWidget(cbTrackUpdateDistance, 7, 1, 1, 4);
    grid->addWidget(new QLabel(tr("TT"), this), 8, 0);
    grid->addWidget(TrackTailLength, 8, 1, 1, 4);
    grid->addWidget(new QLabel(tr("SM"), this), 9, 0);
    grid->addWidget(cbScrollMethod, 9, 1, 1, 4);

    // A docked window gets its place from the panel, so only a floating one has a saved place to
    // restore.
    if (!Docked()) {
        core::RestoreFormPlace(*this, kPlaceSection, 100, 100);
    }
    // Comes after the last row is added and after any restored place, so that FullHeight is the
    // height the whole grid needs. RollControlWindow compares against it exactly.
    adjustSize();
    FullHeight = height();
    bCheck4NewMap->setChecked(core::TheSettings().AlwaysCheckForNewMap);
    bFindInMapDir->setChecked(core::TheSettings().CurrentMapDirOnly);
    bScrollMap->setChecked(links_.ItemChecked("AutoCenterPosition1"));

    // The connections are made only after the lists are filled: adding the first item to an empty
    // combo box changes its current index and text, which would otherwise overwrite the stored
    // scroll method and track interval.
    connect(bStart, &QPushButton::clicked, this, &TfmMovingMapControl::bStartClick);
    connect(bRoll, &QToolButton::clicked, this, &TfmMovingMapControl::bRollClick);
    connect(bFindMap, &QToolButton::clicked, this, &TfmMovingMapControl::bFindMapClick);
    // The switches use clicked, which setChecked does not emit, so loading their states in code
    // writes nothing back.
    connect(bIgnore, &QToolButton::clicked, this, [this](bool on) {
        links_.SetItemChecked("IgnoreValidDataFlag1", on);
    });
    connect(bScrollMap, &QToolButton::clicked, this, [this](bool on) {
        links_.SetItemChecked("AutoCenterPosition1", on);
    });
    connect(bCheck4NewMap, &QToolButton::clicked, this, [](bool on) { core::TheSettings().AlwaysCheckForNewMap = on; });
    connect(bFindInMapDir, &QToolButton::clicked, this, [](bool on) { core::TheSettings().CurrentMapDirOnly = on; });
    connect(bHelp, &QToolButton::clicked, this, [] {
        core::ShowHelpTopic("h", "moving_map_control.html", "", true);
    });
    connect(NavNMEAupdateRate, &QSpinBox::valueChanged, this, [](int v) { core::TheSettings().NmeaUpdateRate = v; });
    // A text without a number yet leaves the interval as it is until one is typed.
    connect(cbTrackUpdateDistance, &QComboBox::currentTextChanged, this, [](const QString& text) {
        double distance = 0;
        if (core::TryTextToNumber(core::TypedNumberString(text), distance))
            core::TheSettings().TrackLogDistance = distance;
    });
    // Left with a text that is no number, the box says so and shows again the interval in effect.
    connect(cbTrackUpdateDistance->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        const std::string text = core::TrimBlanks(core::TypedNumberString(cbTrackUpdateDistance->currentText()));
        double distance = 0;
        // A valid number needs nothing more here, as the text handler above has already stored it.
        if (core::TryTextToNumber(text, distance)) return;
        // The box is put right before the message appears. Should the message take the focus and
        // end the editing a second time, the text is then a number and the handler returns at
        // once. An emptied box is refilled without a message.
        cbTrackUpdateDistance->setCurrentText(DistanceText(core::TheSettings().TrackLogDistance));
        if (!text.empty()) platform::ShowMessage(core::NotANumberMessage("Track Update Interval", text));
    });
    // A distance picked from the list hands the keys back to the map; typed digits stay here.
    connect(cbTrackUpdateDistance, &QComboBox::activated, this, [] { core::ReturnFocusToMainWindow(); });
    // The track drawing applies the tail while the moving map runs.
    connect(TrackTailLength, &QSpinBox::valueChanged, this, [](int v) { core::TheSettings().TrackTailLength = v; });
    connect(cbScrollMethod, &QComboBox::currentIndexChanged, this, [](int index) {
        core::TheSettings().ScrollMethod = index;
        // The next fix redraws the screen.
        MovingMapStateOf().LastPointerX = 7777;
    });

    // Docking needs the final size: the panel takes this window's width and the navigation window
    // is placed at its height.
    if (Docked()) {
        RestackNavigationWindow();
        links_.DockPanel->setFixedWidth(width());
        links_.DockPanel->show();
    }
}

QString TfmMovingMapControl::DistanceText(double distance)
{
    std::string text = core::FormatFixed(distance, 7, 3);
    // A decimal comma becomes a point, because the trimming below looks for a point.
    for (char& c : text)
        if (c == ',') c = '.';
    text = core::TrimBlanks(text);
    // Zeros are cut only behind a decimal point; without this test "100" would shrink to "1".
    // "12.340" becomes "12.34", and "100.000" becomes "100." and then "100".
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0') text.pop_back();
        if (!text.empty() && text.back() == '.') text.pop_back();
    }
    return platform::ToQString(text);
}

// Above 96 dots per inch the height is scaled, rounded and reduced by 2: at 120 it is 68.75,
// rounded to 69, less 2, so 67. At 96 or below, or without a screen, it is 55.
int RolledControlHeight(const QWidget& window)
{
    const double dpi = window.screen() ? window.screen()->logicalDotsPerInch() : 96.0;
    return dpi > 96.0 ? static_cast<int>(std::lround(dpi * 55.0 / 96.0)) - 2 : 55;
}

// The present height is the only record of the state: a window is rolled or open only if its
// height equals one of the two values exactly. The arrow and the height change together, up for
// open and down for rolled. A caller with windows stacked below must move them afterwards.
void RollControlWindow(QWidget& window, QToolButton& roll, int fullHeight)
{
    const int rolled = RolledControlHeight(window);
    if (window.height() == rolled) {
        roll.setArrowType(Qt::UpArrow);
        window.setFixedHeight(fullHeight);
    } else if (window.height() == fullHeight) {
        roll.setArrowType(Qt::DownArrow);
        window.setFixedHeight(rolled);
    }
}

int TfmMovingMapControl::RolledHeight() const { return RolledControlHeight(*this); }

// The caption is more than a label: bStartClick reads it to tell which way to switch. Text and
// icon are therefore set here together.
void TfmMovingMapControl::ShowRunning(bool running)
{
    bStart->setText(running ? tr("Stop") : tr("Start"));
    bStart->setIcon(style()->standardIcon(running ? QStyle::SP_MediaStop : QStyle::SP_MediaPlay));
}

void TfmMovingMapControl::ShowDepthCaption() { nAltitudeLabel->setText(tr("Depth")); }

void TfmMovingMapControl::bStartClick()
{
    // Compared with the translated text, the same one ShowRunning sets. A button not reading
    // "Start" counts as running, so the click stops the moving map.
    if (bStart->text() != tr("Start")) {
        ShowRunning(false);
        StopMovingMap();
    } else {
        ShowRunning(true);
        StartMovingMap(0);
    }
}

void TfmMovingMapControl::bRollClick()
{
    // Roll first, then restack, as the navigation window is placed by the new height.
    RollControlWindow(*this, *bRoll, FullHeight);
    RestackNavigationWindow();
}

void TfmMovingMapControl::bFindMapClick()
{
    // Latitude and longitude both exactly 0 count as no position yet. One of them being 0 is still
    // a position: latitude 0 with longitude 25 runs the command.
    if ((gps::FixStateOf().Lat != 0 || gps::FixStateOf().Lon != 0))
        core::RunCommand("KeyFindMapAtMovingMapPosition");
}

// Puts the navigation window directly below this one, keeping its x. Does nothing when floating or
// when that window is not open.
void TfmMovingMapControl::RestackNavigationWindow()
{
    if (!Docked()) return;
    if (QWidget* nav = links_.NavigationWindow()) nav->move(nav->x(), height());
}

void TfmMovingMapControl::showEvent(QShowEvent* event)
{
    firstShow_ = true;
    if (Docked()) move(0, 0);
    // The caption is set from the main window's state at each show, since the moving map may have
    // been started or stopped while this window was hidden.
    ShowRunning(!links_.MovingMapStopped());
    bIgnore->setChecked(links_.ItemChecked("IgnoreValidDataFlag1"));
    // Setting these boxes fires the change handlers connected in the constructor, which write the
    // loaded values back to the same settings.
    NavNMEAupdateRate->setValue(core::TheSettings().NmeaUpdateRate);
    TrackTailLength->setValue(core::TheSettings().TrackTailLength);
    cbScrollMethod->setCurrentIndex(core::TheSettings().ScrollMethod);
    cbTrackUpdateDistance->setCurrentText(DistanceText(core::TheSettings().TrackLogDistance));
    const TMovingMapState& s = MovingMapStateOf();
    // Either sign of depth data is enough to rename the altitude row.
    if (s.DepthFileFound || gps::FixStateOf().DepthSeen) ShowDepthCaption();
    MapPaneHostOf().InvalidateMap();
    QWidget::showEvent(event);
}

void TfmMovingMapControl::closeEvent(QCloseEvent* event)
{
    if (!MovingMapStateOf().MovingMapOn) MapPaneHostOf().InvalidateMap();
    // With this window gone, the navigation window moves up to the top of the panel; if it is not
    // open either, the panel has nothing left to show and is hidden.
    if (Docked()) {
        QWidget* nav = links_.NavigationWindow();
        if (nav)
            nav->move(nav->x(), 0);
        else
            links_.DockPanel->hide();
    }
    QWidget::closeEvent(event);
    // A docked position is relative to the panel, and saving it would overwrite the place of the
    // floating window.
    if (!Docked()) core::SaveFormPlace(*this, kPlaceSection);
}

void TfmMovingMapControl::keyPressEvent(QKeyEvent* event)
{
    // The map gets the key first; only one it does not use reaches Qt's own handling.
    if (!mapview::MapKeyDown(event->key(), event->modifiers())) QWidget::keyPressEvent(event);
}

}  // namespace navigation

namespace navigation {

// Takes texts that are already formatted and copies them into the boxes without converting units.
void TfmMovingMapControl::ShowSpeedReadout(const SpeedReadout& r)
{
    nSpeedtxt->setText(platform::ToQString(r.Speed));
    nCourseTxt->setText(platform::ToQString(r.Course));
    nMagCoursetxt->setText(platform::ToQString(r.MagCourse));
    nAltitudetxt->setText(platform::ToQString(r.Altitude));
    // Below 70 pixels, as at the rolled height of 55, the boxes have no room, so the title carries
    // the readout. The plain title returns with the first readout after unrolling, not at the
    // click itself.
    setWindowTitle(height() < 70 ? platform::ToQString(r.RolledCaption) : tr("Moving Map Control"));
}

}  // namespace navigation
