// Where the windows of the menus open, through the main window as start-up builds it: each
// opened and closed six times from its menu item comes back to the same place; the ones
// that belong in the middle of the screen are there, also those the windows of the menus
// open in turn; none covers the menus, the tool bar or the position read-outs. Run under a
// window manager (QT_QPA_PLATFORM=xcb) the same walk checks the frames the window manager
// draws, at each screen size it runs on.
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/ui/form_place.h"
#include "core/ui/form_registry.h"
#include "core/ui/help.h"
#include "core/ui/window_roller.h"
#include "data/map_calibration.h"
#include "data/object_tables.h"
#include "elevation/ui/elevation_display_window.h"
#include "gps/ui/garmin_track_window.h"
#include "mapview/ui/map_scroll_box.h"
#include "platform/ui/path_controls.h"
#include "platform/ui/qt_dialogs.h"
#include "tests/support/event_waits.h"
#include "tests/support/program_fixture.h"
#include "tests/support/window_layout.h"
#include "windows/ui/bulk_value_dialogs.h"
#include "windows/ui/routes_window.h"
#include "windows/ui/waypoint_properties_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

struct MenuWindow {
    const char* item;
    const char* form;
    bool centred;
};

// Every window a menu item opens (with the demo map loaded, no receiver attached).
constexpr MenuWindow kMenuWindows[] = {
    {"ChangeImageFile1", "fmMapImage", true},
    {"AllDRGMapsfromCD1", "fmImportDRG", false},
    {"AllBSBChartsfromCD1", "fmBSBImport", false},
    {"MaptechRMLorPCXCharts1", "fmMaptechImport", true},
    {"QuoVadisNavigatorMaps1", "fmQVimport", true},
    {"ECWMaps1", "fmECWimport", true},
    {"TrovimappermapFilesfromCD1", "fmImportKivMaps", false},
    {"FromArcInfoE00Files1", "fmE00File", false},
    {"Points1", "fmShpFileWp", false},
    {"PolylinesPolygons1", "fmShpFile", false},
    {"PrintWaypointList1", "fmPrintWp", false},
    {"PrintEventList1", "fmPrintEv", false},
    {"PrintRouteList1", "fmPrintRoute", false},
    {"PrintMapImage1", "fmPrintDRG", false},
    {"ExportWaypointstoTextFile1", "fmExportWp", true},
    {"ExportTrackstoTextFile1", "fmExportTrack", true},
    {"Configuration1", "fmConfig", true},
    {"CustomizeToolbar1", "fmCustToolbar", false},
    {"AssignFunctionKeys1", "fmFKeys", true},
    {"MarkingControl1", "fmMarkControl", false},
    {"MarkNearestWaypoints1", "fmNearest", false},
    {"WaypointList1", "fmWpView", false},
    {"EventList1", "fmEvView", false},
    {"MapFeatureList1", "fmMfList", false},
    {"MapCommentList1", "fmMcList", false},
    {"WaypointDistances1", "fmWpDistance", false},
    {"DistanceDisplay1", "fmDistanceDisplay", false},
    {"Routes1", "fmRoutes", false},
    {"TrackControl1", "fmTrackControl", false},
    {"TrackReplayControl1", "fmTrackReplay", false},
    {"TrackMoveControl1", "fmTrackMove", false},
    {"TrackFilterControl1", "fmTrackFilter", false},
    {"TrackProfile1", "fmTrackGraph", false},
    {"TrackReverse1", "fmTrackReverse", true},
    {"DatumList1", "fmDatumList", true},
    {"IndexMap1", "fmIndexMap", false},
    {"MapView1", "fmMapView", false},
    {"Grids1", "fmGridConfig", false},
    {"FromEnteredPosition1", "fmEditPosition", false},
    {"NameSearch1", "fmNameSearch", false},
    {"AreaCalculation1", "fmAreaCalc", false},
    {"projectNewWaypoint2", "fmProjectWp", false},
    {"GPSFixData1", "fmGPSfix", false},
    {"ShowNMEA1", "fmNMEAout", true},
    {"SoftwareSimulator1", "fmMMsimulator", false},
    {"ChangeTrackLogFileName1", "fmTrackLogFile", true},
    {"RangeRingsSetup1", "fmRangeRings", false},
    {"RegionalMap1", "fmRegMap", false},
    {"AlongaRoute2", "fmSetActiveRoute", false},
    {"WaypointfromaList2", "fmSetWpRoute", true},
    {"ElevationControl1", "fmElevControl", false},
    {"ShowElevationDisplay1", "fmElevationDisplay", false},
    {"ElevationConfiguration1", "fmElevConfig", false},
    {"MergeWaypointsfromGPS1", "fmMergeWp", false},
    {"MergeEventsfromGPS1", "fmMergeEv", false},
    {"ManageVazoRaduPOIs1", "fmPOI", false},
    {"MapCreate2", "fmMapCreate", false},
    {"MapCreateConfiguration1", "fmMapCrConfig", true},
    {"About1", "AboutBox", true},
    // Last: opened after every other window came and went.
    {"PointControl1", "fmPointControl", false},
};

std::string Where(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

class WindowPlacement : public testsupport::DemoMapTest {
protected:
    void SetUp() override
    {
        DemoMapTest::SetUp();
        form->move(0, 0);
        SettledFrame(form);
    }
    // The window's frame once it has settled. Under a window manager the frame comes a
    // moment after the window shows, and the window may still be moved once its frame is
    // known. The frame is asked of the window, not of the widget, which keeps the one it saw
    // last moved, and only a frame the window manager finished counts. Offscreen there is no
    // window manager.
    static QRect SettledFrame(const QWidget* window)
    {
        QCoreApplication::processEvents();
        if (QGuiApplication::platformName() == "offscreen") return window->frameGeometry();
        std::optional<QRect> last;
        QElapsedTimer still;
        still.start();
        testsupport::ProcessUntil(
            [window, &last, &still] {
                const QWindow* handle = window->windowHandle();
                if (!handle || !handle->isExposed() || !core::IsDrawnFrame(handle->frameMargins())) return false;
                const QRect frame = window->geometry().marginsAdded(handle->frameMargins());
                if (frame != last) {
                    last = frame;
                    still.restart();
                }
                return still.elapsed() >= 150;
            },
            6000);
        return last.value_or(window->frameGeometry());
    }
    // The menus, the tool bars and the position read-outs, on the screen.
    std::vector<QRect> Bars() const
    {
        std::vector<QRect> bars;
        std::vector<const QWidget*> widgets{form->menuBar()};
        for (const QToolBar* bar : form->findChildren<QToolBar*>()) widgets.push_back(bar);
        for (const QWidget* w : widgets)
            if (w->isVisible()) bars.emplace_back(w->mapToGlobal(QPoint(0, 0)), w->size());
        return bars;
    }
    // Opens the window from its menu item, takes its frame once it shows and closes it
    // (with every other window the item opened). A modal window is handled in its own loop.
    std::optional<QRect> OpenAndClose(const MenuWindow& w)
    {
        QAction* item = form->Item(w.item);
        if (!item) return std::nullopt;
        const std::optional<QRect> frame = FrameWhenOpened(w.form, [item] { item->trigger(); }, true);
        CloseAllBut(nullptr);
        // A window freed when it closes is gone before the next opening, as in the program.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return frame;
    }
    // Runs open, takes the frame of the window of that name once it shows, runs whileShown on
    // the window and closes it (with every other window but the main one, when asked).
    std::optional<QRect> FrameWhenOpened(const char* name, const std::function<void()>& open, bool closeOthers = false,
                                         const std::function<void(QWidget&)>& whileShown = {})
    {
        std::optional<QRect> frame;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [this, &frame, name, closeOthers, &whileShown] {
            QWidget* window = VisibleForm(name);
            if (frame || !window) return;
            frame = SettledFrame(window);
            if (whileShown) whileShown(*window);
            if (closeOthers) CloseAllBut(window);
            window->close();
        });
        poll.start(10);
        open();
        testsupport::ProcessUntil([&frame] { return frame.has_value(); }, 5000);
        return frame;
    }
    // Opens the window of the menu item and, once it shows, acts in it (a modal window in its
    // own loop, which ends when the window is closed).
    std::function<void()> InWindowOfItem(const char* item, const char* name, std::function<void(QWidget&)> act)
    {
        return [this, item, name, act] {
            QAction* action = form->Item(item);
            ASSERT_TRUE(action) << item;
            bool acted = false;
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, [&acted, name, &act] {
                QWidget* window = VisibleForm(name);
                if (acted || !window) return;
                acted = true;
                act(*window);
                if (testing::Test::HasFatalFailure()) window->close();  // a modal window ends its loop
            });
            poll.start(10);
            action->trigger();
            testsupport::ProcessUntil([&acted] { return acted; }, 5000);
        };
    }
    // True when the frame's middle is the screen's, to the pixel.
    bool Centred(const QRect& frame) const
    {
        const QPoint middle = form->screen()->availableGeometry().center();
        return std::abs(frame.center().x() - middle.x()) <= 1 && std::abs(frame.center().y() - middle.y()) <= 1;
    }
    // Shows the window of that name, not modally, and leaves it open.
    static QWidget* Shown(const char* name)
    {
        QWidget* window = core::GetForm(name);
        if (!window) return nullptr;
        window->show();
        SettledFrame(window);
        return window;
    }
    static QWidget* VisibleForm(const char* name)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName().compare(name, Qt::CaseInsensitive) == 0) return w;
        return nullptr;
    }
    void CloseAllBut(const QWidget* keep) const
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != form && w != keep && w->isVisible() && !w->inherits("QMenu")) w->close();
    }
};

TEST_F(WindowPlacement, MenuWindowsReopenWhereTheyClosedClearOfTheBars)
{
    const QRect screen = form->screen()->availableGeometry();
    const std::vector<QRect> bars = Bars();
    ASSERT_FALSE(bars.empty());
    for (const MenuWindow& w : kMenuWindows) {
        SCOPED_TRACE(w.form);
        std::optional<QRect> first;
        for (int round = 0; round < 6; ++round) {
            const std::optional<QRect> frame = OpenAndClose(w);
            ASSERT_TRUE(frame) << w.item << " opened no window at round " << round;
            if (!first) first = frame;
            EXPECT_EQ(frame->topLeft(), first->topLeft())
                << "round " << round << ": " << Where(*frame) << ", first " << Where(*first);
        }
        const QRect at = *first;
        const std::string where = Where(at);
        if (w.centred) {
            EXPECT_LE(std::abs(at.center().x() - screen.center().x()), 1) << where;
            EXPECT_LE(std::abs(at.center().y() - screen.center().y()), 1) << where;
            continue;
        }
        for (const QRect& bar : bars) EXPECT_FALSE(bar.intersects(at)) << where;
    }
}

// On a busy machine the window manager frames the main window only after the program has
// shown the windows that start with it: a window put beside the map then (Map View, on the
// demo map) was placed by the main window's client area unframed, a title bar too high, over
// the bars. Held back, the window manager frames the main window late; the window beside the
// map is placed again, clear of the bars as on a quiet machine.
TEST_F(WindowPlacement, WindowsShownBeforeTheMainWindowIsFramedStayClearOfTheBars)
{
    const char* manager = std::getenv("TROVIM_TEST_WINDOW_MANAGER");
    if (!manager) GTEST_SKIP() << "no window manager of the test's own to hold back";
    const pid_t wm = std::stoi(manager);
    struct Resume {
        pid_t wm;
        ~Resume() { kill(wm, SIGCONT); }
    } resume{wm};
    // A first start again: no place kept for any window, the demo map opened.
    Restart([this, wm] {
        QFile settings(dir.filePath("trovim.ini"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
        settings.write("[Help]\r\nShow Start=0\r\nGetting Started=0\r\n");
        settings.close();
        ASSERT_EQ(kill(wm, SIGSTOP), 0);
    });
    QWidget* overview = VisibleForm("fmMapView");
    ASSERT_NE(overview, nullptr) << "Map View does not start with the demo map";
    ASSERT_FALSE(core::HasDrawnFrame(*form)) << "the main window was framed while the window manager was held";
    ASSERT_EQ(kill(wm, SIGCONT), 0);
    SettledFrame(form);
    const QRect at = SettledFrame(overview);
    for (const QRect& bar : Bars()) EXPECT_FALSE(bar.intersects(at)) << Where(at) << " over " << Where(bar);
    const QWidget* map = form->ScrollBox1;
    EXPECT_TRUE(QRect(map->mapToGlobal(QPoint(0, 0)), map->size()).contains(at)) << Where(at) << " on the map";
}

// A window that shows the map image's path keeps to the screen however deep the folder is:
// the path is cut in its middle, its file name still shown, the whole of it in the tip.
TEST_F(WindowPlacement, AWindowShowingALongPathStaysWithinTheScreen)
{
    const QRect screen = form->screen()->availableGeometry();
    std::string folder = "/maps";
    while (folder.size() < 400) folder += "/a-rather-deep-folder-of-scanned-charts";
    const std::string image = folder + "/harbour.png";
    core::TheMapSession().MapImageFileName = image;
    const std::optional<QRect> frame =
        FrameWhenOpened("fmMapImage", [this] { form->Item("ChangeImageFile1")->trigger(); }, true, [&](QWidget& window) {
            const auto* label = window.findChild<platform::PathLabel*>();
            ASSERT_TRUE(label);
            EXPECT_EQ(label->toolTip().toStdString(), image);
            EXPECT_TRUE(label->text().endsWith("harbour.png")) << label->text().toStdString();
            EXPECT_TRUE(label->text().startsWith("/maps/")) << label->text().toStdString();
        });
    ASSERT_TRUE(frame);
    EXPECT_TRUE(screen.contains(*frame)) << Where(*frame);
}

// The dialogs that belong in the middle of the screen and that no menu item opens (their
// tool windows do): centred at their first showing, frame and all.
TEST_F(WindowPlacement, DialogsOfTheToolWindowsOpenCentred)
{
    const QRect screen = form->screen()->availableGeometry();
    for (const char* name : {"fmTrackprop", "fmTrackTime", "fmPointProperties", "fmPjUser", "fmCompassRose"}) {
        SCOPED_TRACE(name);
        QWidget* window = core::GetForm(name);
        ASSERT_TRUE(window);
        window->show();
        const QRect at = SettledFrame(window);
        EXPECT_LE(std::abs(at.center().x() - screen.center().x()), 1) << Where(at);
        EXPECT_LE(std::abs(at.center().y() - screen.center().y()), 1) << Where(at);
        window->close();
    }
}

// A centred window that the user resizes from its right or bottom edge stays where it is:
// a user's resize, like a user's move, stands. The resize comes from the window manager, as
// the user's drag does (another X client asks for it; Qt did not).
TEST_F(WindowPlacement, ACentredWindowResizedByTheUserStaysWhereItIs)
{
    if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "no window manager";
    QWidget* window = Shown("fmTrackprop");
    ASSERT_TRUE(window);
    const QRect centred = SettledFrame(window);
    ASSERT_TRUE(Centred(centred)) << Where(centred);
    for (int step = 1; step <= 5; ++step) {
        SCOPED_TRACE("resize " + std::to_string(step));
        const QSize size = window->size() + QSize(20, 12);
        ASSERT_EQ(QProcess::execute("xdotool", {"windowsize", QString::number(window->winId()),
                                                QString::number(size.width()), QString::number(size.height())}),
                  0);
        ASSERT_TRUE(testsupport::ProcessUntil([window, size] { return window->size() == size; }, 5000))
            << "the window manager did not resize it";
        const QRect at = SettledFrame(window);
        EXPECT_EQ(at.topLeft(), centred.topLeft()) << Where(at) << ", centred at " << Where(centred);
    }
    window->close();
}

// A centred window that opens before the window manager has framed any window (at once
// after a start: the main window and the overview not framed yet) is centred in the frame
// it then gets: the window system was asked to put the frame at the place worked out
// without one, and the client area inside that frame is where the request put it, no
// user's move.
TEST_F(WindowPlacement, ACentredWindowOpenedBeforeAnyFrameIsKnownIsCentredInItsFrame)
{
    if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "no window manager";
    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        Restart();
        QWidget* window = Shown("fmTrackprop");
        ASSERT_TRUE(window);
        const QRect at = SettledFrame(window);
        EXPECT_TRUE(Centred(at)) << Where(at);
        window->close();
    }
}

// The dialogs that belong in the middle of the screen and are made where they are used,
// over the window that asks: centred on the screen all the same, frame and all.
TEST_F(WindowPlacement, DialogsMadeWhereTheyAreUsedOpenCentredOnTheScreen)
{
    const QRect screen = form->screen()->availableGeometry();
    QWidget* waypoints = Shown("fmWpView");
    ASSERT_TRUE(waypoints);
    int waypoint = 1;
    while (waypoint < 500 && data::WaypointTable[waypoint].Lat == 0) ++waypoint;
    windows::TfmWpProperties properties(form);
    properties.Fill(waypoint);
    properties.move(screen.topLeft() + QPoint(10, 10));  // away from the middle, as the dialogs asked from it
    properties.show();
    auto* routes = dynamic_cast<windows::TfmRoutes*>(Shown("fmRoutes"));
    ASSERT_TRUE(routes && routes->RoutesView->topLevelItemCount() > 0) << "the demo map has a route";
    routes->RoutesView->setCurrentItem(routes->RoutesView->topLevelItem(0));
    const auto click = [](QWidget* window, const char* button) {
        return [window, button] { window->findChild<QAbstractButton*>(button)->click(); };
    };
    struct Case {
        std::string form;
        std::function<void()> open;
    };
    std::vector<Case> cases = {
        {"fmEditDate", click(&properties, "bEditDate")},
        {"fmAddWp2Route", click(routes, "bProperties")},
        {"fmGarminTrack", [] { gps::AskGarminTrackName(); }},
        {"fmHelpMessage", [] { core::LoadHtmlHelp("/no/such/help"); }},
    };
    for (const std::string& name : windows::BulkValueFormNames())
        if (name != "fmChangeSymbol")  // the symbol picker opens where the list is
            cases.push_back({name, [name, waypoints] { windows::AskBulkValue(name, waypoints); }});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        const std::optional<QRect> at = FrameWhenOpened(c.form.c_str(), c.open);
        ASSERT_TRUE(at) << "not opened";
        EXPECT_LE(std::abs(at->center().x() - screen.center().x()), 1) << Where(*at);
        EXPECT_LE(std::abs(at->center().y() - screen.center().y()), 1) << Where(*at);
    }
}

// Route Properties shows its captions clear of its lists, at the size it opens with on this
// screen.
TEST_F(WindowPlacement, RoutePropertiesShowsItsCaptionsClearOfTheLists)
{
    auto* routes = dynamic_cast<windows::TfmRoutes*>(Shown("fmRoutes"));
    ASSERT_TRUE(routes && routes->RoutesView->topLevelItemCount() > 0) << "the demo map has a route";
    routes->RoutesView->setCurrentItem(routes->RoutesView->topLevelItem(0));
    std::string overlapping = "<not opened>";
    FrameWhenOpened(
        "fmAddWp2Route", [routes] { routes->findChild<QAbstractButton*>("bProperties")->click(); }, false,
        [&overlapping](QWidget& properties) { overlapping = testsupport::OverlappingControls(properties); });
    EXPECT_EQ(overlapping, "");
}

// The projection set-up windows of the calibration panel, for the loaded map: each chosen in
// the panel's list (its window opens at once) and opened again with "Projection Setup";
// Robinson and Space Oblique Mercator, which the list does not offer, for a map of that
// projection. Each opens in the middle of the screen.
TEST_F(WindowPlacement, ProjectionSetupWindowsOpenCentred)
{
    struct Case {
        const char* projection;
        const char* form;
    };
    const auto setupOpens = [this](const Case& c, const std::function<void()>& open, const char* how) {
        const std::optional<QRect> at = FrameWhenOpened(c.form, open);
        ASSERT_TRUE(at) << how << " opened nothing";
        EXPECT_TRUE(Centred(*at)) << how << ": " << Where(*at);
    };
    const auto calibrationPanel = [this](QComboBox*& projections, QAbstractButton*& setup) {
        form->Item("CheckCalibration1")->trigger();
        projections = form->findChild<QComboBox*>("xcbMapProjection");
        setup = form->findChild<QAbstractButton*>("bProjOptions");
        ASSERT_TRUE(projections && setup) << "no calibration panel";
    };
    const auto endCalibration = [this] { form->findChild<QAbstractButton*>("bCalibrateCancel")->click(); };

    const Case kListed[] = {
        {"Lambert Conformal Conic", "fmPjLambert"},
        {"(EQC) Equidistant Conic", "fmPjEquConic"},
        {"Albers Equal Area", "fmPjAlbers"},
        {"Transverse Mercator", "fmPjTmercator"},
        {"(A)Lambert Azimuthual Equal Area", "fmPjLambertAee"},
        {"Bonne", "fmPjBonne"},
        {"Vertical Near-Sided Perspective", "fmPjVNSP"},
        {"Sinusoidal", "fmPjSinusoidal"},
        {"Polyconic (American)", "fmPjPolyconic"},
        {"Van Der Grinten", "fmPjVanDG"},
        {"(WIV) Wagner IV", "fmPjWagner4"},
    };
    QComboBox* projections = nullptr;
    QAbstractButton* setup = nullptr;
    calibrationPanel(projections, setup);
    if (HasFatalFailure()) return;
    for (const Case& c : kListed) {
        SCOPED_TRACE(c.form);
        const int index = projections->findText(c.projection);
        ASSERT_GE(index, 0) << c.projection << " is not in the list";
        setupOpens(
            c,
            [projections, index] {
                projections->setCurrentIndex(index);
                emit projections->activated(index);
            },
            "chosen");
        setupOpens(c, [setup] { setup->click(); }, "Projection Setup");
    }
    endCalibration();

    QFile demo(QString::fromStdString(Path("demo/demo.map")));
    ASSERT_TRUE(demo.open(QIODevice::ReadOnly));
    const QByteArray demoText = demo.readAll();
    ASSERT_TRUE(demoText.contains(",Latitude/Longitude,"));
    for (const Case& c : {Case{"Robinson", "fmPjRobinson"}, Case{"Space Oblique Mercator", "fmPjSom"}}) {
        SCOPED_TRACE(c.form);
        const std::string map = Path(std::string("demo/") + c.form + ".map");
        QFile file(QString::fromStdString(map));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(demoText).replace(",Latitude/Longitude,", QByteArray(",") + c.projection + ","));
        file.close();
        dialogs.AcceptFile(map);
        form->Item("LoadMap")->trigger();
        ASSERT_EQ(data::Calibration().MapProjectionName, c.projection) << "the map did not open";
        calibrationPanel(projections, setup);
        if (HasFatalFailure()) return;
        setupOpens(c, [setup] { setup->click(); }, "Projection Setup");
        endCalibration();
    }
}

// Holds the DEM scan's progress window open while it is looked at: its timer, which runs
// the scan and then closes the window, is stopped as the window shows.
class ScanWindowHeld final : public QObject {
public:
    ScanWindowHeld() { QCoreApplication::instance()->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == "fmElevScanDems")
            if (auto* timer = watched->findChild<QTimer*>("Timer1")) timer->stop();
        return false;
    }
};

// The windows that open in the middle of the screen from other windows: the chart import's
// options, from "Options" of the folder import and while a single chart with a zero datum
// shift is imported, and the DEM scan's progress, from "Save" of the elevation settings with
// elevation data in use.
TEST_F(WindowPlacement, WindowsOpenedFromOtherWindowsOpenCentred)
{
    const std::string chart = Path("zero shift.kap");
    QFile file(QString::fromStdString(chart));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "BSB/NA=ZERO SHIFT,NU=1\r\n    RA=1000,800,DU=254\r\nKNP/GD=NAD27,PR=MERCATOR\r\n"
        "REF/1,0,0,38.0,-76.5\r\nREF/2,1000,0,38.0,-76.4\r\n"
        "REF/3,1000,800,37.9,-76.4\r\nREF/4,0,800,37.9,-76.5\r\nDTM/0.0,0.0\r\n\x1a");
    file.close();
    const auto click = [](const char* button) {
        return [button](QWidget& window) {
            auto* pressed = window.findChild<QAbstractButton*>(button);
            ASSERT_TRUE(pressed) << "no " << button;
            pressed->click();
        };
    };
    struct Case {
        std::string form;
        std::string how;
        std::function<void()> open;
    };
    const ScanWindowHeld held;
    const Case kCases[] = {
        {"fmBSBoptions", "Options", InWindowOfItem("AllBSBChartsfromCD1", "fmBSBImport", click("bOptions"))},
        {"fmBSBoptions", "single chart",
         [this, chart] {
             dialogs.AcceptFile(chart);
             dialogs.AcceptFile(Path("zero shift.map"));
             form->Item("SingleBSBChart1")->trigger();
         }},
        // Last: elevation data stay in use.
        {"fmElevScanDems", "elevation settings",
         InWindowOfItem("ElevationConfiguration1", "fmElevConfig",
                        [click](QWidget& settings) {
                            auto* useElevation = settings.findChild<QCheckBox*>("cUseElevation");
                            ASSERT_TRUE(useElevation);
                            useElevation->setChecked(true);
                            click("bSave")(settings);
                        })},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.how);
        const std::optional<QRect> at = FrameWhenOpened(c.form.c_str(), c.open, true);
        ASSERT_TRUE(at) << c.form << " not opened";
        EXPECT_TRUE(Centred(*at)) << Where(*at);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The track list opens in the middle of the screen from Track Control's "List" button. Moved
// there, it stays where the user put it while it shows, also when asked for again; closing
// frees it, and the next opening makes a new list in the middle of the screen again.
TEST_F(WindowPlacement, TrackListOpensCentredEachTimeItIsOpened)
{
    form->Item("TrackControl1")->trigger();
    QWidget* control = nullptr;
    ASSERT_TRUE(
        testsupport::ProcessUntil([&control] { return (control = VisibleForm("fmTrackControl")) != nullptr; }, 5000));
    auto* listButton = control->findChild<QAbstractButton*>("bTrackList");
    ASSERT_TRUE(listButton);
    const auto openList = [listButton] {
        listButton->click();
        QPointer<QWidget> list;
        testsupport::ProcessUntil([&list] { return (list = VisibleForm("fmTrackList")) != nullptr; }, 5000);
        return list;
    };

    QPointer<QWidget> list = openList();
    ASSERT_TRUE(list);
    const QRect first = SettledFrame(list);
    EXPECT_TRUE(Centred(first)) << Where(first);

    const QRect moved(form->screen()->availableGeometry().topLeft() + QPoint(10, 10), first.size());
    ASSERT_FALSE(Centred(moved)) << "the list fills the screen";
    core::MoveFrameTo(*list, moved.topLeft());
    EXPECT_EQ(Where(SettledFrame(list)), Where(moved));
    listButton->click();
    EXPECT_EQ(Where(SettledFrame(list)), Where(moved)) << "asked for again while it shows";

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("reopened " + std::to_string(round + 1));
        list->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(list) << "closing frees it";
        list = openList();
        ASSERT_TRUE(list);
        const QRect at = SettledFrame(list);
        EXPECT_TRUE(Centred(at)) << Where(at);
        core::MoveFrameTo(*list, moved.topLeft());
        SettledFrame(list);
    }
}

// A place kept with the title bar off the screen, or on a larger screen, comes back with
// the title bar on this one: a negative Left or Top gives 0, and one beyond the screen (or
// on its edge, the title bar below it) gives 100, also for a window the form owner did not
// make (Advanced Name Search). Closed there, the window keeps that place.
TEST_F(WindowPlacement, SavedPlacesOffTheScreenOpenWithTheTitleBarOnIt)
{
    const QRect screen = form->screen()->geometry();
    struct Case {
        MenuWindow window;
        const char* section;
        QPoint saved;
        QPoint opens;
    };
    const Case kCases[] = {
        {{"ShowElevationDisplay1", "fmElevationDisplay", false}, "Elevation Display", {-1, -20}, {0, 0}},
        {{"TrackMoveControl1", "fmTrackMove", false}, "Track Move", {screen.width() + 500, 300}, {100, 300}},
        {{"AreaCalculation1", "fmAreaCalc", false}, "Area", {300, screen.height() + 10}, {300, 100}},
        {{"", "fmAdvNameSearch", false}, "Advanced Name Search", {screen.width() + 1134, 200}, {100, 200}},
        {{"", "fmAdvNameSearch", false}, "Advanced Name Search", {300, screen.height()}, {100, 100}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.window.form) + " kept at " + std::to_string(c.saved.x()) + "," +
                     std::to_string(c.saved.y()));
        Restart([&c] {
            core::WriteIniInteger(c.section, "Left", c.saved.x());
            core::WriteIniInteger(c.section, "Top", c.saved.y());
        });
        std::optional<QRect> frame;
        if (std::string(c.window.form) == "fmAdvNameSearch") {
            QWidget* search = Shown("fmNameSearch");
            ASSERT_TRUE(search);
            frame = FrameWhenOpened(c.window.form, [search] {
                search->findChild<QAbstractButton*>("bAdvancedSearch")->click();
            });
            search->close();
        } else {
            frame = OpenAndClose(c.window);
        }
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->topLeft(), c.opens) << Where(*frame);
        Restart();  // some keep their place when they are freed
        EXPECT_EQ(QPoint(core::ReadIniInteger(c.section, "Left", -1), core::ReadIniInteger(c.section, "Top", -1)),
                  c.opens);
    }
}

// A window that stands in its place at the screen's top edge stays there when it is resized
// (Elevation Display rolls itself up a moment after it opens, and the user rolls it down
// and up), and when the window system reports it afterwards where it passed while it was
// framed: its client area at the frame's place, the title bar off the screen (a busy window
// manager sends that report after a resize now and then; here the client area is put there
// to make one). Closed, it keeps that place.
TEST_F(WindowPlacement, LateReportsOfAPlaceOffTheScreenAreCorrected)
{
    const char* section = "Elevation Display";
    Restart([section] {
        core::WriteIniInteger(section, "Left", 0);
        core::WriteIniInteger(section, "Top", 0);
    });
    QAction* item = form->Item("ShowElevationDisplay1");
    ASSERT_TRUE(item);
    item->trigger();
    QWidget* window = nullptr;
    testsupport::ProcessUntil([&window] { return (window = VisibleForm("fmElevationDisplay")) != nullptr; }, 5000);
    auto* display = dynamic_cast<elevation::TfmElevationDisplay*>(window);
    ASSERT_TRUE(display);
    EXPECT_EQ(SettledFrame(display).topLeft(), QPoint(0, 0));
    for (int roll = 0; roll < 4; ++roll) {
        display->WinRoller1->Button()->click();
        const QRect frame = SettledFrame(display);
        EXPECT_EQ(frame.topLeft(), QPoint(0, 0)) << "roll " << roll << ": " << Where(frame);
    }
    // Only a window manager reports places (offscreen there is none to correct).
    if (QGuiApplication::platformName() != "offscreen") {
        display->setGeometry(QRect(QPoint(0, 0), display->size()));
        const QRect reported = SettledFrame(display);
        EXPECT_EQ(reported.topLeft(), QPoint(0, 0)) << "reported at the frame's place: " << Where(reported);
    }
    display->close();
    Restart();
    EXPECT_EQ(QPoint(core::ReadIniInteger(section, "Left", -1), core::ReadIniInteger(section, "Top", -1)),
              QPoint(0, 0));
}

// After a restart a window opens at the frame place its section keeps, though its own size
// is not known when it asks for the place (it was kept on the screen for a width of 640
// then, which moved a window kept near the right-hand edge); closed, it keeps the same
// frame place, not its client area's, and a second restart brings it back there again.
TEST_F(WindowPlacement, SavedPlacesNearTheScreenEdgeComeBackFrameForFrame)
{
    struct Case {
        MenuWindow window;
        const char* section;
    };
    const Case kCases[] = {
        {{"AreaCalculation1", "fmAreaCalc", false}, "Area"},
        {{"TrackMoveControl1", "fmTrackMove", false}, "Track Move"},
        {{"TrackReplayControl1", "fmTrackReplay", false}, "Track Replay"},
        {{"projectNewWaypoint2", "fmProjectWp", false}, "Project Wp"},
        {{"DistanceDisplay1", "fmDistanceDisplay", false}, "Distance Display"},
        {{"Points1", "fmShpFileWp", false}, "Shape File Import Wp"},
        {{"NameSearch1", "fmNameSearch", false}, "Name Search"},
    };
    const QRect screen = form->screen()->availableGeometry();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.window.form);
        // First opened to learn its frame's size, then kept 10 pixels from the right-hand
        // and bottom edges of the screen.
        const std::optional<QRect> size = OpenAndClose(c.window);
        ASSERT_TRUE(size);
        const QPoint saved(screen.right() - size->width() - 10, screen.bottom() - size->height() - 10);
        for (int run = 0; run < 2; ++run) {
            // The first run left the place in the settings; the second, what the program kept.
            Restart([&] {
                if (run > 0) return;
                core::WriteIniInteger(c.section, "Left", saved.x());
                core::WriteIniInteger(c.section, "Top", saved.y());
            });
            const std::optional<QRect> frame = OpenAndClose(c.window);
            ASSERT_TRUE(frame);
            EXPECT_EQ(Where(*frame), Where(QRect(saved, size->size()))) << "run " << run;
            EXPECT_EQ(QPoint(core::ReadIniInteger(c.section, "Left", -1), core::ReadIniInteger(c.section, "Top", -1)),
                      saved);
        }
    }
}

// A window with a place of its own in the settings opens there, to the pixel, and keeps it.
TEST_F(WindowPlacement, FindMapsAtPositionOpensAtItsSavedPlace)
{
    const QPoint saved(200, 159);
    core::WriteIniInteger("Find Map for Position", "Left", saved.x());
    core::WriteIniInteger("Find Map for Position", "Top", saved.y());
    const MenuWindow findMaps{"FromEnteredPosition1", "fmEditPosition", false};
    for (int round = 0; round < 3; ++round) {
        const std::optional<QRect> frame = OpenAndClose(findMaps);
        ASSERT_TRUE(frame);
        EXPECT_EQ(Where(*frame), Where(QRect(saved, frame->size()))) << "round " << round;
        EXPECT_EQ(core::ReadIniInteger("Find Map for Position", "Left", -1), saved.x());
        EXPECT_EQ(core::ReadIniInteger("Find Map for Position", "Top", -1), saved.y());
    }
}

}  // namespace

// Once a window has closed, the window manager hands its client area back to the screen,
// for some at the frame's corner, and Qt takes that for the client area's place: a place
// kept after the window closed (Track Profile keeps it when it is freed) is the frame's
// place it closed at.
TEST_F(WindowPlacement, PlaceKeptAfterClosingIsWhereTheFrameWas)
{
    QAction* item = form->Item("TrackProfile1");
    ASSERT_TRUE(item);
    item->trigger();
    QWidget* window = nullptr;
    testsupport::ProcessUntil([&window] { return (window = VisibleForm("fmTrackGraph")) != nullptr; }, 5000);
    ASSERT_TRUE(window);
    const QPoint closedAt = SettledFrame(window).topLeft();
    window->close();
    window->setGeometry(QRect(closedAt, window->size()));
    Restart();
    EXPECT_EQ(QPoint(core::ReadIniInteger("Track Profile", "Left", -1), core::ReadIniInteger("Track Profile", "Top", -1)),
              closedAt);
}

// A failure's message comes up above every window of the program, the tool windows that
// stay on top (the index map, the distance display) included, also while the user works in
// the main window below them: the window manager stacks the message over them, so the
// clicks meant for its button reach it.
TEST_F(WindowPlacement, AFailureMessageComesUpAboveTheToolWindowsThatStayOnTop)
{
    std::vector<QWidget*> tools;
    for (const char* name : {"fmIndexMap", "fmDistanceDisplay"}) {
        QWidget* tool = Shown(name);
        ASSERT_TRUE(tool) << name;
        tools.push_back(tool);
    }
    // The user works in the main window, under the tool windows' layer.
    form->activateWindow();
    testsupport::ProcessUntil([this] { return QApplication::activeWindow() == form; }, 3000);
    // The settings file cannot take the tool bar's setting: its place holds a folder.
    QFile::remove(QString::fromStdString(core::SettingsFilePath()));
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(core::SettingsFilePath())));

    platform::QtDialogs boxes;
    platform::InstallDialogs(&boxes);
    bool seen = false;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_TRUE(box);
        seen = true;
        SettledFrame(box);
        if (QGuiApplication::platformName() == "offscreen") {
            EXPECT_TRUE(box->windowFlags() & Qt::WindowStaysOnTopHint);
        } else {
            // The window manager's stacking, bottom first.
            QStringList stacking;
            const auto above = [&](const QWidget* w) {
                const qsizetype under = stacking.indexOf(QString::number(w->winId(), 16));
                return under >= 0 && stacking.indexOf(QString::number(box->winId(), 16)) > under;
            };
            testsupport::ProcessUntil(
                [&] {
                    QProcess xprop;
                    xprop.start("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"});
                    xprop.waitForFinished(5000);
                    const QString out = QString::fromLatin1(xprop.readAllStandardOutput());
                    stacking.clear();
                    for (QString id : out.mid(out.indexOf('#') + 1).split(',', Qt::SkipEmptyParts))
                        stacking << QString::number(id.trimmed().toULongLong(nullptr, 16), 16);
                    return std::all_of(tools.begin(), tools.end(), above);
                },
                3000);
            for (const QWidget* tool : tools) EXPECT_TRUE(above(tool)) << tool->objectName().toStdString();
        }
        box->close();
    });
    ASSERT_TRUE(core::RunCommand("bHideBarClick"));
    platform::InstallDialogs(&dialogs);
    EXPECT_TRUE(seen);
}
