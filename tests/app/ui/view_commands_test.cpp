// The view commands of the running program that depend on its state: the Map View button
// without a map, the main tool bar hidden and shown (kept in the settings, through a
// configuration Save and the next start), the Find Maps at Position tool's checks of its
// fields before Plot and Find Map, objects hidden from the View menu shown again on a new
// map, the hint of a map object as the mouse rests on it, and the map repainted after the
// grid set-up from the map popup.
#include "app/map_commands.h"
#include "app/ui/config_form.h"
#include "core/command_registry.h"
#include "core/settings_store.h"
#include "core/startup_state.h"
#include "core/ui/labelled_controls.h"
#include "data/map_pixel.h"
#include "data/object_tables.h"
#include "geodesy/ui/edit_position_window.h"
#include "mapview/ui/grid_config_window.h"
#include "mapview/ui/map_objects_layer.h"
#include "mapview/position_markers.h"
#include "mapview/ui/map_scroll_box.h"
#include "mapview/ui/object_items.h"
#include "platform/ui/qt_text.h"
#include "tests/support/program_fixture.h"

#include "ui_fmConfig.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QThread>
#include <QToolBar>

#include <functional>
#include <string>
#include <vector>

namespace {

const std::string kNoMap = "A Map must be Loaded to do this Operation";
const std::string kIncomplete = "All the Position Fields are not entered correctly";

struct ViewCommandsTest : testsupport::ProgramTest {
    QAction* Item(const char* name) { return form->Item(name); }
    // Whether the control takes room on the main tool bar: its own widget and the bar's entry.
    bool Shown(const char* name)
    {
        form->show();
        QCoreApplication::processEvents();
        QWidget* w = form->dpnPanel1->findChild<QWidget*>(name);
        if (!w || !w->isVisibleTo(form->dpnPanel1)) return false;
        for (QWidget* p = w; p && p != form->dpnPanel1; p = p->parentWidget())
            if (!p->isVisibleTo(form->dpnPanel1) || p->geometry().width() == 0) return false;
        return true;
    }
    void SaveConfiguration()
    {
        OnNext<app::TfmConfig>([](app::TfmConfig& config) { config.ui->bSave->click(); });
        ASSERT_TRUE(core::RunCommand("Configuration1Click"));
    }
};

TEST_F(ViewCommandsTest, MapViewWithoutAMapSaysSoAndTheButtonComesUp)
{
    ASSERT_FALSE(core::TheMapSession().MapLoaded);
    QAbstractButton* button = form->Button("bMapView");
    if (button->isChecked()) button->click();  // up first, as the user would
    dialogs.asked.clear();
    for (const auto& press : {std::function<void()>([button] { button->click(); }),
                              std::function<void()>([this] { Item("MapView1")->trigger(); })}) {
        press();
        EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{kNoMap});
        EXPECT_FALSE(button->isChecked());
        EXPECT_FALSE(Item("MapView1")->isChecked());
        const QWidget* overview = core::FindForm("fmMapView");
        EXPECT_TRUE(overview == nullptr || !overview->isVisible());
        dialogs.asked.clear();
    }
}

TEST_F(ViewCommandsTest, HiddenToolbarStaysHiddenThroughAConfigurationSaveAndTheNextStart)
{
    Item("MainToolbar1")->trigger();  // unchecked: hides the bar
    ASSERT_TRUE(Shown("bShowBar"));
    ASSERT_FALSE(Shown("bZoomUp"));
    EXPECT_FALSE(core::ReadIniBool("System", "Toolbar Visible", true));

    SaveConfiguration();
    EXPECT_FALSE(core::TheSettings().ToolbarVisible);
    EXPECT_FALSE(Item("MainToolbar1")->isChecked());
    EXPECT_TRUE(Shown("bShowBar"));

    Restart();
    EXPECT_FALSE(Item("MainToolbar1")->isChecked());
    EXPECT_TRUE(Shown("bShowBar"));
    EXPECT_FALSE(Shown("bZoomUp"));

    form->Button("bShowBar")->click();
    EXPECT_TRUE(Shown("bZoomUp"));
    EXPECT_TRUE(core::ReadIniBool("System", "Toolbar Visible", false));
    SaveConfiguration();
    EXPECT_TRUE(core::TheSettings().ToolbarVisible);
    EXPECT_TRUE(Item("MainToolbar1")->isChecked());
}

struct PositionToolTest : testsupport::DemoMapTest {
    geodesy::TfmEditPosition* Open()
    {
        core::RunCommand("FromEnteredPosition1Click");
        return dynamic_cast<geodesy::TfmEditPosition*>(core::FindForm("fmEditPosition"));
    }
};

// Each case leaves a field of its format empty; neither button reads the others.
TEST_F(PositionToolTest, PlotAndFindMapRefuseIncompleteFields)
{
    struct Case {
        const char* what;
        bool grid;
        std::vector<std::pair<const char*, const char*>> fields;
        const char* format = "utm";
    };
    const Case cases[] = {
        {"nothing typed", false, {}},
        {"no longitude minutes", false, {{"LatDeg", "45"}, {"LatMin", "18"}, {"LongDeg", "29"}}},
        {"no latitude degrees", false, {{"LatMin", "18"}, {"LongDeg", "29"}, {"LongMin", "30"}}},
        {"grid without easting", true, {{"zone", "27"}, {"northing", "5020000"}}},
        {"grid without northing", true, {{"zone", "27"}, {"easting", "540000"}}},
        {"grid easting not a number", true, {{"zone", "27"}, {"easting", "54x"}, {"northing", "5020000"}}},
        // A grid the window has no fields for reads nothing of what was typed.
        {"grid without fields", true, {{"easting", "540000"}, {"northing", "5020000"}}, "mtsp2500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core::TheMapSession().PositionFormat = c.format;
        geodesy::TfmEditPosition* window = Open();
        ASSERT_NE(window, nullptr);
        (c.grid ? window->GridItem : window->DegreesItem)->click();
        for (core::TdpnLEdit* edit : window->findChildren<core::TdpnLEdit*>()) edit->clear();
        for (const auto& [name, text] : c.fields) window->findChild<core::TdpnLEdit*>(name)->setText(text);
        mapview::ForgetPlottedPosition();
        for (QPushButton* button : {window->bPlotPosition, window->bFindMap}) {
            dialogs.asked.clear();
            button->click();
            EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{kIncomplete}) << button->objectName().toStdString();
        }
        EXPECT_EQ(mapview::ThePositionMarkers().PlottedLat, -1);
        EXPECT_EQ(mapview::ThePositionMarkers().PlottedLon, -1);
        const QWidget* maps = core::FindForm("fmGetMap1");
        EXPECT_TRUE(maps == nullptr || !maps->isVisible());
        EXPECT_TRUE(window->isVisible());
        window->close();
    }
}

// Find Map marks the position it looks for on the map, as Plot does, and lists the maps
// for the entered position.
TEST_F(PositionToolTest, FindMapMarksThePositionItLooksFor)
{
    geodesy::TfmEditPosition* window = Open();
    ASSERT_NE(window, nullptr);
    mapview::ForgetPlottedPosition();
    window->ShowPositionFields(45.3, -29.5);  // the middle of the demo map, on WGS 84
    window->bFindMap->click();
    EXPECT_NEAR(mapview::ThePositionMarkers().PlottedLat, 45.3, 1e-6);
    EXPECT_NEAR(mapview::ThePositionMarkers().PlottedLon, -29.5, 1e-6);
    const QWidget* maps = core::FindForm("fmGetMap1");
    ASSERT_NE(maps, nullptr);
    EXPECT_EQ(maps->windowTitle().toStdString(), "Maps Available for Entered position");
    window->close();
}

// Opening a map with the user's objects kept shows every kept waypoint and event on the new
// map, those hidden from the View menu too.
struct KeptObjectsOnANewMap : testsupport::DemoMapTest {};

TEST_F(KeptObjectsOnANewMap, HiddenWaypointsAndEventsShowAgain)
{
    ASSERT_TRUE(core::TheMapSession().KeepMapObjects);
    data::EventTable[1].Lat = data::MapPixelToLat(300, 200);
    data::EventTable[1].Lon = data::MapPixelToLon(300, 200);
    data::EventTable[1].SymbolSize = 17;
    pane->Objects().CreateEventControl(1);
    const auto shown = [](data::MapObjectControl* control) {
        const auto* item = dynamic_cast<const mapview::ObjectItem*>(control);
        return item && item->Shown();
    };
    std::vector<int> waypoints;
    for (int n = 1; n <= data::WaypointSlots; ++n)
        if (shown(data::WaypointTable[std::size_t(n)].Control)) waypoints.push_back(n);
    ASSERT_FALSE(waypoints.empty()) << "the demo map shows its waypoints";
    ASSERT_TRUE(shown(data::EventTable[1].Control));

    form->Item("Waypoints2")->trigger();  // View > Hide > Waypoints
    form->Item("Events5")->trigger();     // View > Hide > Events
    ASSERT_FALSE(shown(data::WaypointTable[std::size_t(waypoints.front())].Control));
    ASSERT_FALSE(shown(data::EventTable[1].Control));

    dialogs.messageAnswers.push_back(platform::ModalResult::Yes);
    dialogs.AcceptFile(core::TheMapSession().MapFileName);
    form->Item("LoadMap")->trigger();
    ASSERT_TRUE(core::TheMapSession().MapLoaded);
    for (int n : waypoints) EXPECT_TRUE(shown(data::WaypointTable[std::size_t(n)].Control)) << n;
    EXPECT_TRUE(shown(data::EventTable[1].Control));
    EXPECT_TRUE(core::TheSettings().WaypointsShown);
    EXPECT_TRUE(core::TheSettings().EventsShown);
}

// The hint shows where the mouse rests; while the cursor line runs upwards a waypoint's
// hint stands 65 pixels higher.
struct MapObjectHint : testsupport::DemoMapTest {};

TEST_F(MapObjectHint, AWaypointShowsItsHintWhereTheMouseRests)
{
    form->show();
    QCoreApplication::processEvents();
    // A waypoint in the window, clear of the screen's top edge.
    const QPoint scroll(form->ScrollBox1->hPosition(), form->ScrollBox1->vPosition());
    QPoint at;
    int slot = 0;
    for (int n = 1; n <= data::WaypointSlots && !slot; ++n) {
        const auto* item = dynamic_cast<const mapview::ObjectItem*>(data::WaypointTable[std::size_t(n)].Control);
        if (!item || !item->Shown()) continue;
        at = item->Bounds().center() - scroll;
        if (form->Map3->rect().contains(at) && form->Map3->mapToGlobal(at).y() > 120) slot = n;
    }
    ASSERT_NE(slot, 0) << "the demo map shows its waypoints";
    const std::string hint = pane->Objects().HintAt(at);
    ASSERT_EQ(hint.rfind("Wpt:" + std::to_string(slot), 0), 0u) << hint;
    // The hint label on the screen; it hides a moment after it is told to.
    const auto shownTip = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "qtooltip_label" && w->isVisible()) return w;
        return static_cast<QWidget*>(nullptr);
    };
    const auto hidden = [&shownTip] {
        QElapsedTimer waited;
        waited.start();
        while (shownTip() && waited.elapsed() < 5000) {
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
        return shownTip() == nullptr;
    };
    const auto rest = [this, &shownTip](QPoint where) {
        QHelpEvent help(QEvent::ToolTip, where, form->Map3->mapToGlobal(where));
        QApplication::sendEvent(form->Map3, &help);
        QCoreApplication::processEvents();
        return shownTip();
    };
    EXPECT_EQ(form->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 100) << "hints come up 100 ms after a rest";
    const QWidget* tip = rest(at);
    ASSERT_NE(tip, nullptr) << "no hint shown";
    const int level = tip->y();
    EXPECT_EQ(QToolTip::text(), platform::ToQString(hint));

    // Resting on the open map hides it.
    ASSERT_TRUE(pane->Objects().HintAt(QPoint(2, 2)).empty());
    rest(QPoint(2, 2));
    EXPECT_TRUE(hidden());

    core::Startup().CursorLineUpward = true;
    tip = rest(at);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->y(), level - 65);
    core::Startup().CursorLineUpward = false;
}

// "Grid Line Setup" from the map popup repaints the grid and object layers once the grid
// window closes, whatever way it was closed.
struct GridSetupFromMapPopup : testsupport::DemoMapTest {};

TEST_F(GridSetupFromMapPopup, RepaintsTheMapOverlayWhenTheWindowCloses)
{
    form->show();
    QCoreApplication::processEvents();
    struct PaintCount final : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint) ++paints;
            return false;
        }
    } grid, objects;
    form->map2a->installEventFilter(&grid);
    form->Map3->installEventFilter(&objects);
    bool ran = false;
    OnNext<mapview::TfmGridConfig>([&](mapview::TfmGridConfig& window) {
        ran = true;
        QCoreApplication::processEvents();
        grid.paints = objects.paints = 0;
        window.reject();
    });
    QAction* item = form->Item("GridSetup1");
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_TRUE(ran);
    QCoreApplication::processEvents();
    EXPECT_GT(grid.paints, 0);
    EXPECT_GT(objects.paints, 0);
    form->map2a->removeEventFilter(&grid);
    form->Map3->removeEventFilter(&objects);
}

}  // namespace
