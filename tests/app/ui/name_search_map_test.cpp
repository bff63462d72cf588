// The name search on the main map built as start-up builds it: "Find Maps" lists the map
// files written here that hold the place and opens the chosen one, the advanced search's
// circle is painted by the map renderer at its radius and a map click moves its centre, and
// with "E" down a click on the map moves the chosen place to the clicked position.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QTableView>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QWindow>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include "app/program_state.h"
#include "app/ui/find_map_window.h"
#include "app/ui/form_catalogue.h"
#include "core/ui/form_registry.h"
#include "app/ui/install_map_window.h"
#include "app/ui/main_form.h"
#include "app/ui/startup.h"
#include "core/command_registry.h"
#include "core/file_dialog_module.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "data/map_opening.h"
#include "data/object_stores.h"
#include "data/object_tables.h"
#include "data/place_names.h"
#include "data/symbols.h"
#include "mapview/ui/map_objects_layer.h"
#include "mapview/map_click_actions.h"
#include "mapview/ui/map_pane.h"
#include "mapview/ui/map_renderer.h"
#include "mapview/ui/map_scroll_box.h"
#include "platform/program_folder.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/event_waits.h"
#include "tests/support/program_fixture.h"
#include "tests/support/tool_output.h"
#include "ui_fmNameSearch.h"
#include "windows/ui/adv_name_search_window.h"
#include "windows/ui/name_search_window.h"

namespace {

const std::string kDemoFolder = std::string(TROVIM_SOURCE_DIR) + "/resources/demo";

// The demo map: pixel (0, 0) = 45.6 N 30 W, (1200, 900) = 45.0 N 29 W.
double LonOfX(double x) { return -30.0 + x / 1200.0; }
double LatOfY(double y) { return 45.6 - y / 900.0 * 0.6; }

template <class T>
T* Child(QWidget* window, const char* name)
{
    auto* child = window->findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class NameSearchMapTest : public testsupport::ProgramTest {
protected:
    void SetUp() override
    {
        if (!testsupport::HaveTool("dbfcreate")) GTEST_SKIP() << "shapelib tools missing";
        ProgramTest::SetUp();
        folder = dir.path().toStdString();
        form->resize(900, 700);
        // Two places on the demo island, on WGS 84.
        const std::string dbf = folder + "/places.dbf", q = "'" + dbf + "'";
        testsupport::ToolOutput("dbfcreate " + q +
                                " -s NAME 30 -s FULL_CODE 10 -s LATITUDE 12 -s LONGITUDE 12 && dbfadd " + q +
                                " 'Seal Bay' BAY 45.3 -29.5 && dbfadd " + q + " 'North Cape' CAPE 45.55 -29.95");
        std::filesystem::rename(dbf, folder + "/places.names");
        core::WriteIniString("Name Search", "Last File", "places.names");
        core::WriteIniString("Name Search", "Last Path", folder);
    }
    windows::TfmNameSearch* OpenSearchFor(const char* text)
    {
        EXPECT_TRUE(core::RunCommand("NameSearch1Click"));
        auto* search = dynamic_cast<windows::TfmNameSearch*>(core::FindForm("fmNameSearch"));
        if (!search) return nullptr;
        search->ui->cSearchName->setText(text);
        search->Timer1Timer();
        EXPECT_EQ(search->FoundCount(), 1);
        return search;
    }
    // The renderer's picture of the window's view.
    QImage Picture() const
    {
        const mapview::PaneView view = pane->View();
        QImage image(view.clientWidth, view.clientHeight, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        pane->PaintView(painter);
        return image;
    }
    void ClickMap(QPoint at)
    {
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, form->Map3->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(form->Map3, &event);
        }
    }

    QTemporaryDir mapsDir;
    std::string folder;
};

TEST_F(NameSearchMapTest, FindMapsListsTheMapsHoldingThePlaceAndOpensTheChosenOne)
{
    // Two copies of the demo map and one two degrees of longitude east of it (off the place).
    const std::string maps = mapsDir.path().toStdString();
    const std::string demo = ReadText(kDemoFolder + "/demo.map");
    std::filesystem::copy_file(kDemoFolder + "/demo.png", maps + "/demo.png");
    std::ofstream(maps + "/west.map", std::ios::binary) << demo;
    std::ofstream(maps + "/copy.map", std::ios::binary) << demo;
    std::string east = demo;
    for (const auto& [from, to] :
         {std::pair{"  30,  0.0000,W", "  28,  0.0000,W"}, std::pair{"  29,  0.0000,W", "  27,  0.0000,W"},
          std::pair{" -30.000000,", " -28.000000,"}, std::pair{" -29.000000,", " -27.000000,"}})
        for (std::size_t at = east.find(from); at != std::string::npos; at = east.find(from, at))
            east.replace(at, std::string_view(from).size(), to);
    ASSERT_NE(east, demo);
    std::ofstream(maps + "/east.map", std::ios::binary) << east;
    core::TheProgramFiles().MapFilePath = maps;

    auto* search = OpenSearchFor("seal");
    ASSERT_NE(search, nullptr);
    search->ui->bFindMaps->click();
    auto* list = dynamic_cast<app::TfmGetMap1*>(core::FindForm("fmGetMap1"));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->windowTitle().toStdString(), "Maps Available for Selected Location");
    std::vector<std::string> entries;
    for (int i = 0; i < list->MapList->count(); ++i) entries.push_back(list->MapList->item(i)->text().toStdString());
    EXPECT_EQ(entries, (std::vector<std::string>{"copy.map", "west.map"}));
    EXPECT_NEAR(data::NameSearchMarkState().Lat, 45.3, 1e-9);

    list->MapList->setCurrentRow(1);
    list->bSelect->click();
    EXPECT_EQ(core::TheMapSession().CurrentMapFile, maps + "/west.map");
    EXPECT_TRUE(core::TheMapSession().MapLoaded);
    // The map is scrolled so that the place is in the window's middle.
    const mapview::PaneView v = pane->View();
    EXPECT_NEAR(LonOfX(v.h + v.clientWidth / 2), -29.5, 2.0 / 1200);
    EXPECT_NEAR(LatOfY(v.v + v.clientHeight / 2), 45.3, 2.0 * 0.6 / 900);
    list->close();
    search->close();
}

// A letter the names' code page lacks (Turkish "İ" and "ı") is in no name: typed, it lists
// none, not the names holding the "?" it would become.
TEST_F(NameSearchMapTest, ALetterTheCodePageLacksMatchesNoName)
{
    const std::string dbf = folder + "/marks.dbf", q = "'" + dbf + "'";
    testsupport::ToolOutput("dbfcreate " + q + " -s NAME 30 -s FULL_CODE 10 -s LATITUDE 12 -s LONGITUDE 12 && dbfadd " +
                            q + " 'Soru? Koyu' BAY 45.3 -29.5 && dbfadd " + q + " 'Seal Bay' BAY 45.2 -29.4");
    std::filesystem::rename(dbf, folder + "/marks.names");
    core::WriteIniString("Name Search", "Last File", "marks.names");
    ASSERT_TRUE(core::RunCommand("NameSearch1Click"));
    auto* search = dynamic_cast<windows::TfmNameSearch*>(core::FindForm("fmNameSearch"));
    ASSERT_NE(search, nullptr);
    const struct {
        const char* typed;  // UTF-8
        int found;
    } cases[] = {{"?", 1}, {"soru", 1}, {"\xC4\xB0", 0}, {"\xC4\xB1", 0}, {"Soru\xC4\xB0", 0}, {"", 2}};
    for (const auto& c : cases) {
        search->ui->cSearchName->setText(QString::fromUtf8(c.typed));
        search->Timer1Timer();
        EXPECT_EQ(search->FoundCount(), c.found) << c.typed;
    }
}

TEST_F(NameSearchMapTest, TheSearchCircleIsPaintedAtItsRadius)
{
    ASSERT_EQ(data::OpenMap(kDemoFolder + "/demo.map"), data::MapOpened);
    form->ScrollBox1->setHPosition(0);
    form->ScrollBox1->setVPosition(0);
    const QImage before = Picture();
    auto* search = OpenSearchFor("seal");
    ASSERT_NE(search, nullptr);
    search->ui->bAdvancedSearch->click();
    auto* advanced = search->findChild<windows::TfmAdvNameSearch*>("fmAdvNameSearch");
    ASSERT_NE(advanced, nullptr);
    // 5 km round 45.4 N 29.7 W: pixel (360, 300) of the map at 100 %.
    advanced->ShowPosition(45.4, -29.7);
    Child<QLineEdit>(advanced, "cDistance")->setText("5");
    Child<QComboBox>(advanced, "cDistanceUnit")->setCurrentText("Kilometers");
    Child<QPushButton>(advanced, "bProject")->click();
    if (!Child<QCheckBox>(advanced, "cDraw")->isChecked()) Child<QCheckBox>(advanced, "cDraw")->click();
    if (!Child<QCheckBox>(advanced, "cHatch")->isChecked()) Child<QCheckBox>(advanced, "cHatch")->click();
    ASSERT_TRUE(data::SearchCircleState().Draw);

    // Metres per pixel along the parallel at the map's middle latitude, on the WGS 84 ellipsoid.
    const double a = 6378137, e2 = 0.00669437999014, phi = 45.3 * std::numbers::pi / 180;
    const double metresPerPixel =
        a * std::cos(phi) / std::sqrt(1 - e2 * std::sin(phi) * std::sin(phi)) * (std::numbers::pi / 180) / 1200;
    const double radius = 5000 / metresPerPixel;  // about 76.5 pixels
    const int cx = 360, cy = 300;
    const auto changedTo = [&before](const QImage& after, int x, int y, QRgb colour) {
        return after.pixel(x, y) == colour && before.pixel(x, y) != colour;
    };
    const auto edgeRight = [&](const QImage& after) {
        for (int dx = 20; dx < 150; ++dx)
            if (changedTo(after, cx + dx, cy, qRgb(255, 0, 0))) return dx;
        return -1;
    };
    // Hatching: blue pixels new inside the circle, clear of the crosshair.
    const auto hatched = [&](const QImage& after) {
        int count = 0;
        for (int y = cy - 60; y <= cy + 60; ++y)
            for (int x = cx - 60; x <= cx + 60; ++x) {
                const double r = std::hypot(x - cx, y - cy);
                if (r > 25 && r < 60 && changedTo(after, x, y, qRgb(0, 0, 255))) ++count;
            }
        return count;
    };
    QImage drawn = Picture();
    EXPECT_NEAR(edgeRight(drawn), radius, 3.0);
    EXPECT_GT(hatched(drawn), 50);

    Child<QCheckBox>(advanced, "cHatch")->click();
    drawn = Picture();
    EXPECT_NEAR(edgeRight(drawn), radius, 3.0);
    EXPECT_EQ(hatched(drawn), 0);

    // A click on the map with the window open moves the centre there and fills the edits.
    core::TheMapSession().MapToolMode = mapview::kToolWaypoint;
    const int waypoints = data::CountWaypoints();
    ClickMap(QPoint(500, 200));
    EXPECT_NEAR(data::SearchCircleState().Lat, LatOfY(200), 1e-9);
    EXPECT_NEAR(data::SearchCircleState().Lon, LonOfX(500), 1e-9);
    EXPECT_EQ(Child<QLineEdit>(advanced, "LatDeg")->text(), "45");
    EXPECT_EQ(Child<QComboBox>(advanced, "LongEW")->currentText(), "W");
    EXPECT_EQ(data::CountWaypoints(), waypoints);

    // A press on an object moves the centre to the object's place.
    const int slot = data::FindFreeWaypointSlot();
    ASSERT_GT(slot, 0);
    data::InitWaypointDisplay(slot);
    data::WaypointTable[std::size_t(slot)].Lat = LatOfY(120);
    data::WaypointTable[std::size_t(slot)].Lon = LonOfX(300);
    pane->Objects().CreateWaypointControl(slot);
    ClickMap(QPoint(300, 120));
    EXPECT_NEAR(data::SearchCircleState().Lat, LatOfY(120), 1e-9);
    EXPECT_NEAR(data::SearchCircleState().Lon, LonOfX(300), 1e-9);
    EXPECT_EQ(data::CountWaypoints(), waypoints + 1);

    // Typing another distance takes "Draw" off, and the circle off the map with it.
    const auto circled = [&](const QImage& after) {
        int count = 0;
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x) count += changedTo(after, x, y, qRgb(255, 0, 0));
        return count;
    };
    EXPECT_GT(circled(Picture()), 100);
    auto* distance = Child<QLineEdit>(advanced, "cDistance");
    distance->end(false);
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_0, Qt::NoModifier, "0");
    QCoreApplication::sendEvent(distance, &typed);
    EXPECT_EQ(distance->text(), "50");
    EXPECT_FALSE(Child<QCheckBox>(advanced, "cDraw")->isChecked());
    EXPECT_EQ(circled(Picture()), 0);

    advanced->close();
    EXPECT_EQ(edgeRight(Picture()), -1);  // closing the window takes the circle away
    search->close();
}

// Under each lat/long display format a map click fills the position boxes as that format
// shows a position (".268000" of a degree, "16 4.8000" minutes and seconds...); Refresh and
// Search read them back as the clicked place: the circle's centre and the radius filter's,
// which keeps the place 1 km from the click and drops the other one.
TEST_F(NameSearchMapTest, RefreshAndSearchCentreOnTheClickedPlaceUnderEachFormat)
{
    ASSERT_EQ(data::OpenMap(kDemoFolder + "/demo.map"), data::MapOpened);
    form->ScrollBox1->setHPosition(0);
    form->ScrollBox1->setVPosition(0);
    core::TheMapSession().MapToolMode = mapview::kToolWaypoint;
    auto* search = OpenSearchFor("seal");
    ASSERT_NE(search, nullptr);
    search->ui->bReset->click();  // every name
    ASSERT_EQ(search->FoundCount(), 2);
    search->ui->bAdvancedSearch->click();
    auto* advanced = search->findChild<windows::TfmAdvNameSearch*>("fmAdvNameSearch");
    ASSERT_NE(advanced, nullptr);
    Child<QLineEdit>(advanced, "cDistance")->setText("2");
    Child<QComboBox>(advanced, "cDistanceUnit")->setCurrentText("Kilometers");
    const auto found = [search] {
        std::vector<std::string> names;
        const QAbstractItemModel* model = search->ui->Grid1->model();
        for (int r = 0; r < model->rowCount(); ++r) names.push_back(model->index(r, 0).data().toString().toStdString());
        return names;
    };

    // About 1 km from Seal Bay (45.3 N 29.5 W) and from North Cape (45.55 N 29.95 W), clear of
    // the demo objects.
    const std::pair<QPoint, const char*> clicks[] = {{QPoint(610, 440), "Seal Bay"}, {QPoint(70, 85), "North Cape"}};
    ASSERT_GT(pane->View().clientHeight, 440);
    for (const char* format : {"d", "dm", "dms"}) {
        core::TheMapSession().LatLonFormat = format;
        for (const auto& [at, place] : clicks) {
            SCOPED_TRACE(std::string(format) + " near " + place);
            dialogs.asked.clear();
            ClickMap(at);
            const double lat = LatOfY(at.y()), lon = LonOfX(at.x());
            data::SearchCircleState().Lat = data::SearchCircleState().Lon = core::NoPosition;
            Child<QPushButton>(advanced, "bRefresh")->click();
            EXPECT_NEAR(data::SearchCircleState().Lat, lat, 1e-5);
            EXPECT_NEAR(data::SearchCircleState().Lon, lon, 1e-5);
            data::SearchCircleState().Lat = data::SearchCircleState().Lon = core::NoPosition;
            Child<QPushButton>(advanced, "bProject")->click();
            EXPECT_TRUE(dialogs.Texts().empty()) << testing::PrintToString(dialogs.Texts());
            EXPECT_NEAR(data::SearchCircleState().Lat, lat, 1e-5);
            EXPECT_NEAR(data::SearchCircleState().Lon, lon, 1e-5);
            EXPECT_EQ(found(), std::vector<std::string>{place});
        }
    }
    advanced->close();
    search->close();
}

// "Refresh Screen" takes the found place's mark off the map.
// Opening the database, at the window's start and through "Load", chosen or cancelled,
// leaves the program folder current.
// Each way of filtering the names again shows the hourglass while the grid takes the
// places found, and gives the cursor back afterwards.
TEST_F(NameSearchMapTest, TheHourglassShowsWhileTheNamesAreFilteredAgain)
{
    ASSERT_TRUE(core::RunCommand("NameSearch1Click"));
    auto* search = dynamic_cast<windows::TfmNameSearch*>(core::FindForm("fmNameSearch"));
    ASSERT_NE(search, nullptr);
    int filtered = 0, hourglass = 0;
    QObject::connect(search->ui->Grid1->model(), &QAbstractItemModel::modelReset, search, [&] {
        ++filtered;
        const QCursor* shown = QGuiApplication::overrideCursor();
        hourglass += shown && shown->shape() == Qt::WaitCursor;
    });
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"a name typed", [search] { search->ui->cSearchName->setText("seal"), search->Timer1Timer(); }},
        {"Left", [search] { search->ui->cLeft->click(); }},
        {"On Map", [search] { search->ui->cOnMap->click(); }},
        {"a type chosen", [search] { search->ui->cTypeCode->setCurrentIndex(1), emit search->ui->cTypeCode->activated(1); }},
        {"the name cleared", [search] { search->ui->bReset->click(); }},
        {"the type cleared", [search] { search->ui->bResetCode->click(); }},
    };
    for (const auto& [what, act] : ways) {
        SCOPED_TRACE(what);
        const int before = filtered;
        act();
        EXPECT_EQ(filtered, before + 1);
        EXPECT_EQ(hourglass, filtered);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
    search->close();
}

TEST_F(NameSearchMapTest, OpeningTheDatabaseLeavesTheProgramFolderCurrent)
{
    namespace fs = std::filesystem;
    const fs::path before = fs::current_path();
    const fs::path program = fs::canonical(core::GetProgramFolder());
    const fs::path elsewhere = fs::path(folder) / "elsewhere";
    fs::create_directories(elsewhere);
    fs::current_path(elsewhere);
    ASSERT_TRUE(core::RunCommand("NameSearch1Click"));
    auto* search = dynamic_cast<windows::TfmNameSearch*>(core::FindForm("fmNameSearch"));
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(fs::canonical(fs::current_path()), program) << "at the start";
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancelled" : "chosen");
        fs::current_path(elsewhere);
        if (cancel)
            dialogs.CancelFile();
        else
            dialogs.AcceptFile(folder + "/places.names");
        search->ui->bLoad->click();
        EXPECT_EQ(fs::canonical(fs::current_path()), program);
    }
    fs::current_path(before);
}

// Load with the settings file unable to take a write: the database chosen is opened (not
// the one the settings still name), and the failure to keep its name is said once.
TEST_F(NameSearchMapTest, LoadOpensTheChosenDatabaseWhenTheSettingsCannotKeepIt)
{
    const std::string dbf = folder + "/other.dbf", q = "'" + dbf + "'";
    testsupport::ToolOutput("dbfcreate " + q + " -s NAME 30 -s FULL_CODE 10 -s LATITUDE 12 -s LONGITUDE 12 && dbfadd " +
                            q + " 'Gull Rock' ROCK 45.2 -29.4");
    std::filesystem::rename(dbf, folder + "/other.names");
    auto* search = OpenSearchFor("seal");
    ASSERT_NE(search, nullptr);
    const std::string settings = core::SettingsFilePath();
    const std::string kept = ReadText(settings);
    std::filesystem::remove(settings);
    std::filesystem::create_directory(settings);
    dialogs.asked.clear();
    dialogs.AcceptFile(folder + "/other.names");
    // Clicked as the user clicks: dispatched by the program's event loop.
    QMetaObject::invokeMethod(search->ui->bLoad, &QAbstractButton::click, Qt::QueuedConnection);
    QCoreApplication::sendPostedEvents(search->ui->bLoad, QEvent::MetaCall);
    int said = 0;
    for (const std::string& text : dialogs.Texts()) said += text.find(core::UnableToWriteText(settings)) != std::string::npos;
    EXPECT_EQ(said, 1);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    search->ui->cSearchName->setText("gull");
    search->Timer1Timer();
    EXPECT_EQ(search->FoundCount(), 1);
    std::filesystem::remove_all(settings);
    std::ofstream(settings, std::ios::binary) << kept;
    search->close();
}

TEST_F(NameSearchMapTest, RefreshScreenClearsThePlaceMark)
{
    ASSERT_EQ(data::OpenMap(kDemoFolder + "/demo.map"), data::MapOpened);
    auto* search = OpenSearchFor("seal");
    ASSERT_NE(search, nullptr);
    search->ui->bPlot->click();  // also centres the map on the place
    search->close();
    const data::NameSearchMark mark = data::NameSearchMarkState();
    ASSERT_NEAR(mark.Lat, 45.3, 1e-9);
    const QImage marked = Picture();
    data::ResetNameSearchMark();
    const QImage unmarked = Picture();
    ASSERT_NE(marked, unmarked);
    data::NameSearchMarkState() = mark;

    QAction* refresh = form->Item("Test1");
    ASSERT_NE(refresh, nullptr);
    ASSERT_EQ(refresh->text(), "Refresh Screen");
    refresh->trigger();
    EXPECT_EQ(data::NameSearchMarkState().Lat, core::NoPosition);
    EXPECT_EQ(Picture(), unmarked);
}

// Every 600 records looked at, the search puts "Searching" and half their count into the
// window's status bar and paints it there and then, while the search still runs.
TEST_F(NameSearchMapTest, ALongSearchPaintsSearchingEvery600Records)
{
    if (!testsupport::HaveTool("ogr2ogr")) GTEST_SKIP() << "GDAL tools missing";
    {
        std::ofstream csv(folder + "/many.csv");
        csv << "NAME,FULL_CODE,LATITUDE,LONGITUDE\n";
        for (int i = 1; i <= 1250; ++i) csv << "Place " << i << ",BAY,45.3,-29.5\n";
    }
    testsupport::ToolOutput("ogr2ogr -f 'ESRI Shapefile' '" + folder + "/many.dbf' '" + folder + "/many.csv'");
    std::filesystem::rename(folder + "/many.dbf", folder + "/many.names");
    core::WriteIniString("Name Search", "Last File", "many.names");
    ASSERT_TRUE(core::RunCommand("NameSearch1Click"));
    auto* search = dynamic_cast<windows::TfmNameSearch*>(core::FindForm("fmNameSearch"));
    ASSERT_NE(search, nullptr);
    ASSERT_EQ(search->FoundCount(), 1250);

    // The numbered texts the status bar paints, paint by paint.
    struct PaintedTexts : QObject {
        std::vector<std::string> texts;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            const QString text = static_cast<QStatusBar*>(watched)->currentMessage();
            if (event->type() == QEvent::Paint && text.startsWith("Searching ")) texts.push_back(text.toStdString());
            return false;
        }
    } painted;
    ASSERT_TRUE(
        testsupport::ProcessUntil([search] { return search->windowHandle() && search->windowHandle()->isExposed(); }));
    search->ui->StatusBar1->installEventFilter(&painted);
    search->ui->bReset->click();  // searches again for every name
    search->ui->StatusBar1->removeEventFilter(&painted);
    EXPECT_EQ(painted.texts, (std::vector<std::string>{"Searching 300", "Searching 600"}));
    EXPECT_EQ(search->FoundCount(), 1250);
    EXPECT_EQ(search->ui->StatusBar1->currentMessage(), "");  // cleared as the search ends
    search->close();
}

// The status bar draws its text as "Searching" behind a short black line that turns by an
// eighth of a turn at each drawing (a line looks the same after half a turn), whatever count
// follows the word; without a text it draws no line.
TEST_F(NameSearchMapTest, TheStatusDrawsSearchingBehindATurningLine)
{
    ASSERT_TRUE(core::RunCommand("NameSearch1Click"));
    auto* search = dynamic_cast<windows::TfmNameSearch*>(core::FindForm("fmNameSearch"));
    ASSERT_NE(search, nullptr);
    QStatusBar& bar = *search->ui->StatusBar1;
    const auto drawn = [&bar](const char* text) {
        bar.showMessage(text);
        return bar.grab().toImage();
    };
    // The black pixels left of where the text starts.
    const auto markPixels = [](const QImage& image) {
        int black = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < 14 * image.devicePixelRatio(); ++x) black += image.pixel(x, y) == qRgb(0, 0, 0);
        return black;
    };
    std::vector<QImage> steps;
    steps.push_back(drawn("Searching 300"));
    for (int step = 1; step <= 4; ++step) steps.push_back(drawn("Searching"));
    for (int a = 0; a < 4; ++a) {
        EXPECT_GT(markPixels(steps[std::size_t(a)]), 0) << a;
        for (int b = a + 1; b < 4; ++b) EXPECT_NE(steps[std::size_t(a)], steps[std::size_t(b)]) << a << " " << b;
    }
    EXPECT_EQ(steps[4], steps[0]);  // half a turn on, and the count is not drawn
    EXPECT_EQ(markPixels(drawn("")), 0);
    search->close();
}

TEST_F(NameSearchMapTest, WithEDownAMapClickMovesTheChosenPlace)
{
    ASSERT_EQ(data::OpenMap(kDemoFolder + "/demo.map"), data::MapOpened);
    form->ScrollBox1->setHPosition(100);
    form->ScrollBox1->setVPosition(50);
    core::TheMapSession().MapToolMode = mapview::kToolWaypoint;
    // A database copied from a CD is read-only; opening it makes it writable for "E".
    namespace fs = std::filesystem;
    const fs::path names = folder + "/places.names";
    fs::permissions(names, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    auto* search = OpenSearchFor("cape");
    ASSERT_NE(search, nullptr);
    EXPECT_NE(fs::status(names).permissions() & fs::perms::owner_write, fs::perms::none);
    search->ui->bEditPos->click();
    const int waypointsBefore = data::CountWaypoints();

    const mapview::PaneView v = pane->View();
    const QPoint at(240, 170);
    ClickMap(at);
    const std::vector<data::PlaceRecord> places = data::ReadPlaceNames(folder + "/places.names");
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[1].Name, "North Cape");
    EXPECT_NEAR(places[1].Lat, LatOfY(v.v + at.y()), 1e-5 + 1e-9);
    EXPECT_NEAR(places[1].Lon, LonOfX(v.h + at.x()), 1e-5 + 1e-9);
    EXPECT_NEAR(places[0].Lat, 45.3, 1e-9);             // the other place keeps its position
    EXPECT_EQ(data::CountWaypoints(), waypointsBefore);  // the pick makes nothing else
    EXPECT_NEAR(data::NameSearchMarkState().Lon, LonOfX(v.h + at.x()), 1e-9);

    // With "E" up the click is the tool's again.
    search->ui->bEditPos->click();
    ClickMap(at);
    EXPECT_EQ(data::CountWaypoints(), waypointsBefore + 1);
    EXPECT_NEAR(data::ReadPlaceNames(folder + "/places.names")[1].Lat, places[1].Lat, 1e-9);
    search->close();
}

}  // namespace
