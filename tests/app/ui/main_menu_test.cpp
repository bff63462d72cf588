// The main window's menus and tool bars against the command tables, the run-time state
// rules, the object popup by object kind, and missing commands that say so.
#include "app/program_state.h"
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/menu_tables.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "data/object_tables.h"
#include "geodesy/position_text.h"
#include "core/ui/form_registry.h"
#include "app/ui/main_form.h"
#include "platform/scripted_dialogs.h"
#include "platform/ui/qt_text.h"
#include "tests/support/main_form_as_built.h"
#include "tests/support/program_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <gtest/gtest.h>

#include <fstream>
#include <set>

namespace {

struct MainMenuFixture : testsupport::MainFormAsBuiltTest {
    QAction* Item(const char* name) { return form->Item(name); }
};

// "&&" shows one "&"; a single "&" marks the access key and stays in Qt's text.
QString Shown(const char* caption) { return platform::ToQString(caption); }

void WalkItems(app::TfmMainForm& form, QMenu* menu, std::span<const core::MenuItemDef> items)
{
    std::vector<QMenu*> parents{menu};
    for (std::size_t i = 0; i < items.size(); ++i) {
        const core::MenuItemDef& item = items[i];
        SCOPED_TRACE(item.name);
        QAction* a = form.Item(item.name);
        ASSERT_NE(a, nullptr);
        parents.resize(item.level + 1);
        EXPECT_TRUE(parents[item.level]->actions().contains(a));
        EXPECT_EQ(a->text(), Shown(item.caption));
        EXPECT_EQ(a->shortcut(), QKeySequence(QString(item.shortcut)));
        // A mirror item's check mark is its button's state (the map view starts shown).
        bool checked = (item.flags & core::miChecked) != 0;
        for (const core::MirrorDef& m : core::MirrorTable())
            if (std::string(m.item) == item.name) checked = form.Button(m.button)->isChecked();
        EXPECT_EQ(a->isChecked(), checked);
        EXPECT_EQ(a->isVisible(), (item.flags & core::miHidden) == 0);
        if (a->isVisible()) {
            EXPECT_EQ(a->isEnabled(), (item.flags & core::miDisabled) == 0);
        }
        if (item.separator) {
            // The separator stands right above its item.
            const QList<QAction*> siblings = parents[item.level]->actions();
            const qsizetype at = siblings.indexOf(a);
            ASSERT_GT(at, 0);
            EXPECT_TRUE(siblings[at - 1]->isSeparator());
            EXPECT_EQ(siblings[at - 1]->objectName(), QString(item.separator));
        }
        if (i + 1 < items.size() && items[i + 1].level > item.level) {
            ASSERT_NE(a->menu(), nullptr);
            parents.push_back(a->menu());
        }
    }
}

}  // namespace

TEST_F(MainMenuFixture, MenusAreBuiltFromTheTables)
{
    const QList<QAction*> top = form->menuBar()->actions();
    std::size_t index = 0;
    std::set<std::string> names;
    for (const core::MenuDef& menu : core::MainMenuTable()) {
        SCOPED_TRACE(menu.name);
        ASSERT_LT(index, static_cast<std::size_t>(top.size()));
        EXPECT_EQ(top[index]->objectName(), QString(menu.name));
        // No empty entry: the caption-less first item stays out of sight.
        EXPECT_EQ(top[index]->isVisible(), (menu.flags & core::miHidden) == 0 && !menu.items.empty());
        if (top[index]->isVisible()) {
            EXPECT_FALSE(top[index]->text().isEmpty());
        }
        if (!menu.items.empty()) WalkItems(*form, top[index]->menu(), menu.items);
        ++index;
        for (const auto& item : menu.items) EXPECT_TRUE(names.insert(item.name).second) << item.name;
    }
    WalkItems(*form, form->GpsObjectMenu, core::GpsObjectMenuTable());
    WalkItems(*form, form->MapMenu, core::MapMenuTable());
    WalkItems(*form, form->LoadMenu, core::LoadMenuTable());
    WalkItems(*form, form->SaveMenu, core::SaveMenuTable());
    EXPECT_EQ(Item("ChangeImageFile1")->text(), "Change Image File Name, Path && Drive");
    EXPECT_EQ(form->FileMenu->actions()[0], Item("OpenFile1"));
    for (const core::ToolButtonDef& b : core::MainToolbarTable()) {
        if (std::string(b.name) == "ZoomCombo") continue;
        QAbstractButton* button = form->Button(b.name);
        ASSERT_NE(button, nullptr) << b.name;
        EXPECT_EQ(button->toolTip(), QString(b.hint)) << b.name;
    }
    EXPECT_TRUE(form->Button("bMapView")->isChecked());
}

TEST_F(MainMenuFixture, StateRulesOfNavigationMovingMapAndReceiver)
{
    form->ApplyStates(core::NavigationStates(true));
    EXPECT_FALSE(Item("NavigateTo")->isEnabled());
    EXPECT_TRUE(Item("CancelNavigation1")->isEnabled());
    EXPECT_TRUE(Item("CancelNavigation2")->isEnabled());
    form->ApplyStates(core::NavigationStates(false));
    EXPECT_TRUE(Item("NavigateTo1")->isEnabled());
    EXPECT_FALSE(Item("CancelNavigation2")->isEnabled());

    EXPECT_FALSE(Item("StopCommunication1")->isEnabled());
    EXPECT_FALSE(Item("ManOverboard")->isEnabled());
    form->ApplyStates(core::MovingMapStates(true));
    EXPECT_FALSE(Item("StartCommunication1")->isEnabled());
    EXPECT_TRUE(Item("SetWaypointPosition1")->isEnabled());

    form->ApplyReceiverMenus("magellan", "");
    for (const char* menu : {"Lowrance", "LowranceWS1", "nmea_only1", "Garmin1", "MLR1", "BruntonSilva1"})
        EXPECT_FALSE(Item(menu)->isVisible()) << menu;
    EXPECT_TRUE(Item("Magellan1")->isVisible());
    EXPECT_FALSE(Item("SimulatedGPS1")->isEnabled());
    form->ApplyReceiverMenus("lowrance", "Lowrance USR File");
    EXPECT_FALSE(Item("Lowrance")->isVisible());
    EXPECT_TRUE(Item("LowranceWS1")->isVisible());
    EXPECT_TRUE(Item("LowranceLoadUSRFile1")->isVisible());
    EXPECT_FALSE(Item("ImportWaypointsfromLowranceSoftware1")->isVisible());
}

TEST_F(MainMenuFixture, FunctionKeysRunTheReceiverCommandsOfTheShownMake)
{
    struct Case {
        const char* make;
        int code;
        std::vector<std::string> handlers;
    };
    const Case cases[] = {
        {"silva", 53, {"SilvaGetWaypointsfromGPS3Click"}},
        {"silva", 58, {"silvaSendRoutestoGPS4Click"}},
        {"silva", 59, {}},  // no track upload to this make
        {"mlr", 55, {"GetTrackfromGPS2Click"}},
        {"mlr", 57, {"SendWaypointstoGPS2Click"}},
        {"magellan", 54, {"MagGetRoutefromGPSClick"}},
        {"magellan", 59, {"SendTracktoGPS2Click"}},
        {"lowrance", 56, {"DownloadEvents1Click"}},
    };
    std::vector<std::string> ran;
    for (const Case& c : cases)
        for (const std::string& h : c.handlers) core::RegisterCommand(h, [&ran, h] { ran.push_back(h); });
    for (const Case& c : cases) {
        form->ApplyReceiverMenus(c.make, "");
        core::TheSettings().FunctionKeyCommands[7] = c.code;
        ran.clear();
        form->HandleFunctionKeyEvent(Qt::Key_F7);
        EXPECT_EQ(ran, c.handlers) << c.make << " " << c.code;
    }
}

TEST_F(MainMenuFixture, ObjectPopupByKind)
{
    using K = core::PopupObjectKind;
    struct Case {
        K kind;
        const char* make;
        std::set<std::string> shown;
    };
    const std::set<std::string> all = {"Hide1", "ShowAttachment1", "NavigateTo1", "UploadSingleWaypoint1",
                                       "ProjectNewWaypoint1", "TpCreateWaypoint1", "NewTrackSection1", "N6", "N32"};
    const Case cases[] = {
        {K::Waypoint, "garmin", {"Hide1", "ShowAttachment1", "NavigateTo1", "UploadSingleWaypoint1", "ProjectNewWaypoint1", "N6", "N32"}},
        {K::Waypoint, "nmea", {"Hide1", "ShowAttachment1", "NavigateTo1", "ProjectNewWaypoint1", "N6", "N32"}},
        {K::MapFeature, "garmin", {"Hide1", "ShowAttachment1", "NavigateTo1", "N6"}},
        {K::Event, "garmin", {"Hide1", "N6"}},
        {K::TrackPoint, "garmin", {"TpCreateWaypoint1", "NewTrackSection1", "N32"}},
        {K::Point, "garmin", {"N6"}},
    };
    for (const Case& c : cases) {
        core::TheSettings().GpsMake = c.make;
        form->PopupObjectMenu(c.kind, 0, QPoint());
        for (const std::string& name : all)
            EXPECT_EQ(Item(name.c_str())->isVisible(), c.shown.count(name) > 0)
                << name << " kind " << static_cast<int>(c.kind) << " " << c.make;
    }
    // A waypoint without attachment: disabled; with a map attachment the caption changes.
    core::TheSettings().GpsMake = "garmin";
    form->PopupObjectMenu(K::Waypoint, 0, QPoint());
    EXPECT_FALSE(Item("ShowAttachment1")->isEnabled());
    core::ObjectPopupContext context;
    context.attachment = "maps\\harbour.MAP";
    EXPECT_EQ(core::ObjectPopupStates(context).attachmentCaption, "Load Attached Map");
    // Navigate To: a map feature without a waypoint number has nothing to navigate to.
    data::MapFeatureTable[7].WaypointNumber = -1;
    form->PopupObjectMenu(K::MapFeature, 7, QPoint());
    EXPECT_FALSE(Item("NavigateTo1")->isEnabled());
    data::MapFeatureTable[7].WaypointNumber = 1001;
    form->PopupObjectMenu(K::MapFeature, 7, QPoint());
    EXPECT_TRUE(Item("NavigateTo1")->isEnabled());
    form->PopupObjectMenu(K::Waypoint, 7, QPoint());
    EXPECT_TRUE(Item("NavigateTo1")->isEnabled());
    context.kind = K::TrackPoint;
    context.newSegment = true;
    const auto changes = core::ObjectPopupStates(context).changes;
    EXPECT_NE(std::find(changes.begin(), changes.end(),
                        core::StateChange{"NewTrackSection1", core::StateProp::Checked, true}),
              changes.end());
}

TEST_F(MainMenuFixture, MissingCommandSaysSoAndMirrorsFollowTheirButtons)
{
    platform::ScriptedDialogs dialogs;
    Item("WaypointDistances1")->trigger();
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].text, "\"Distance Between Waypoints\" is not available in this version.");

    // A mirror item whose button has no command yet: the button goes back up, the item
    // follows it, and the user is told.
    form->Button("bShowTrack")->setChecked(false);
    Item("MenuShowTrack")->trigger();
    EXPECT_FALSE(form->Button("bShowTrack")->isChecked());
    EXPECT_FALSE(Item("MenuShowTrack")->isChecked());
    EXPECT_EQ(dialogs.asked.size(), 2u);
    // With a command the button stays down and the item is checked.
    bool ran = false;
    core::RegisterCommand("bShowTrackClick", [&] { ran = true; });
    Item("MenuShowTrack")->trigger();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(form->Button("bShowTrack")->isChecked());
    EXPECT_TRUE(Item("MenuShowTrack")->isChecked());
    form->Button("bShowTrack")->setChecked(false);
    EXPECT_FALSE(Item("MenuShowTrack")->isChecked());

    // Click tools: at most one down.
    form->Button("bWaypoint")->setChecked(true);
    form->Button("bEvent")->setChecked(true);
    EXPECT_FALSE(form->Button("bWaypoint")->isChecked());
    EXPECT_TRUE(Item("Event1")->isChecked());
}

TEST_F(MainMenuFixture, StatusPanelsAndLogSwitches)
{
    form->SetStatusText(2, "Waypoints Used : 3 of 250");
    EXPECT_EQ(form->StatusText(2), "Waypoints Used : 3 of 250");
    Item("LogTracktoFile1")->trigger();
    EXPECT_TRUE(core::TheSettings().AutoLogTrackToFile);
    EXPECT_TRUE(core::ReadIniBool("Navigation", "Auto Log Track to File", false));
}

// The choice is read back at the next start, from the key the configuration reads.
TEST_F(MainMenuFixture, UserToolbarItemKeepsItsChoiceForTheNextStart)
{
    for (int click = 0; click < 2; ++click) {
        Item("UserToolbar1")->trigger();
        const bool shown = Item("UserToolbar1")->isChecked();
        EXPECT_EQ(core::TheSettings().UserToolbarVisible, shown);
        EXPECT_EQ(core::ReadIniBool("System", "User Toolbar Visible", !shown), shown);
    }
}

// The map-file items of the program as it starts.
struct MapFileItems : testsupport::ProgramTest {
    QAction* Item(const char* name) { return form->Item(name); }
};

TEST_F(MapFileItems, ReachTheMapDataFile)
{
    // Load Map File asks for a map data file (cancelled here).
    Item("LoadMap")->trigger();
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].kind, "file");

    // Save Map File writes the map data file under the chosen name.
    const std::string file = (dir.path() + "/saved.map").toStdString();
    dialogs.AcceptFile(file);
    Item("SaveMap1")->trigger();
    ASSERT_EQ(dialogs.asked.size(), 2u);
    EXPECT_EQ(dialogs.asked[1].text, "Save Map File");
    std::ifstream in(file, std::ios::binary);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "Trovimapper Map Data File Version 2.2\r");
    EXPECT_EQ(core::TheMapSession().CurrentMapFile, file);

    // Close Map and Blank Map run without a question for a saved map.
    core::TheMapSession().MapFileSaved = true;
    Item("CloseMap1")->trigger();
    Item("ClearMap1")->trigger();
    EXPECT_EQ(dialogs.asked.size(), 2u) << dialogs.Texts().back();
    EXPECT_TRUE(core::IsBlank(core::TheMapSession().MapFileName));

    // A map opened since the Load menu was last shown is offered when it opens again.
    EXPECT_FALSE(Item("OpenRecentMaps1")->isEnabled());
    form->MRUManager1.Add(file);
    emit form->LoadMenu->aboutToShow();
    ASSERT_TRUE(Item("OpenRecentMaps1")->isEnabled());
    ASSERT_EQ(Item("OpenRecentMaps1")->menu()->actions().size(), 1);
    EXPECT_EQ(Item("OpenRecentMaps1")->menu()->actions()[0]->text(), QString::fromStdString(file));
}

namespace {

// The latitude and longitude read-outs hold their longest texts, hemisphere letter
// included, in every position format.
TEST_F(MainMenuFixture, PositionReadOutsShowTheirWholeText)
{
    const QLabel* lat = form->findChild<QLabel*>("LatDegPanel");
    const QLabel* lon = form->findChild<QLabel*>("LongDegPanel");
    ASSERT_TRUE(lat && lon);
    for (const char* format : {"d", "dm", "dms"}) {
        core::TheMapSession().LatLonFormat = format;
        for (double v : {-45.6, 89.99999, 0.5}) {
            const QString latText = platform::ToQString(geodesy::FormatLatitudeText(v));
            EXPECT_LE(lat->fontMetrics().horizontalAdvance(latText), lat->contentsRect().width())
                << format << " " << latText.toStdString();
        }
        for (double v : {-179.99999, 123.456, -0.5}) {
            const QString lonText = platform::ToQString(geodesy::FormatLongitudeText(v));
            EXPECT_LE(lon->fontMetrics().horizontalAdvance(lonText), lon->contentsRect().width())
                << format << " " << lonText.toStdString();
        }
    }
}

}  // namespace

// The user tool bar moved to a side and back to the top stands again between the main
// tool bar and the position bar, each on its own row.
TEST_F(MapFileItems, UserToolbarBackAtTheTopStandsBetweenTheMainBarAndThePositionBar)
{
    form->show();
    form->toolbar1Bar->setVisible(true);
    core::TheSettings().UserToolbarVisible = true;
    for (const char* position : {"Left", "Top", "Right", "Top", "Top"}) {
        core::WriteIniString("Toolbar", "Position", position);
        form->BuildUserToolbar();
        QApplication::processEvents();
    }
    EXPECT_EQ(form->toolBarArea(form->toolbar1Bar), Qt::TopToolBarArea);
    const QRect main = form->dpnPanel1->geometry(), user = form->toolbar1Bar->geometry(),
                position = form->Panel1Bar->geometry();
    EXPECT_GE(user.top(), main.bottom());
    EXPECT_GE(position.top(), user.bottom());
    EXPECT_TRUE(form->toolBarBreak(form->toolbar1Bar));
    EXPECT_TRUE(form->toolBarBreak(form->Panel1Bar));
}

namespace {

// A map opened from the Load menu joins the recent maps; one whose reading stops at a damaged
// line gives way to the blank map, as its message says, and stays out of them.
struct RecentMaps : testsupport::DemoMapTest {};

TEST_F(RecentMaps, AMapThatStopsAtADamagedLineIsNotAdded)
{
    std::string text;
    {
        std::ifstream in(Path("demo/demo.map"), std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::size_t point = text.find("Point01,xy");
    ASSERT_NE(point, std::string::npos);
    const std::string whole = Path("demo/whole.map"), damaged = Path("demo/damaged.map");
    std::ofstream(whole, std::ios::binary) << text;
    std::ofstream(damaged, std::ios::binary) << text.replace(point, 7, "PointAB");  // stops the read

    dialogs.AcceptFile(whole);
    ASSERT_TRUE(core::RunCommand("LoadMapClick"));
    ASSERT_EQ(core::TheMapSession().CurrentMapFile, whole);
    const std::vector<std::string> recent = form->MRUManager1.Strings();
    ASSERT_NE(std::find(recent.begin(), recent.end(), whole), recent.end());

    dialogs.asked.clear();
    dialogs.AcceptFile(damaged);
    ASSERT_TRUE(core::RunCommand("LoadMapClick"));
    ASSERT_FALSE(dialogs.Texts().empty());
    EXPECT_EQ(dialogs.Texts().back().rfind("Error opening the map, the blank map is shown instead.", 0), 0u)
        << dialogs.Texts().back();
    EXPECT_TRUE(core::TheMapSession().BlankMapShown);
    EXPECT_EQ(form->MRUManager1.Strings(), recent);
}

}  // namespace
