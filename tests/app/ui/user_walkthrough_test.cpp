// A user's day with the demo map through the main window built as start-up builds it:
// open the map from the File menu, zoom, place and drag a waypoint, save, clear, load it
// back and close with unsaved work. Positions and the saved file are checked against the
// demo map's own calibration corners and a reader of the waypoint lines written here.
#include "app/program_state.h"
#include "app/ui/form_catalogue.h"
#include "core/command_registry.h"
#include "core/file_dialog_module.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/ui/form_registry.h"
#include "core/ui/small_dialogs.h"
#include "app/ui/main_form.h"
#include "mapview/ui/pane_store_views.h"
#include "mapview/ui/map_scroll_box.h"
#include "app/ui/startup.h"
#include "data/object_tables.h"
#include "data/point_sets.h"
#include "data/shapefile_points.h"
#include "data/track_store.h"
#include "data/vector_file_options.h"
#include "mapview/map_click_actions.h"
#include "app/ui/install_map_window.h"
#include "mapview/ui/map_objects_layer.h"
#include "mapview/ui/map_pane.h"
#include "mapview/ui/overview_window.h"
#include "navigation/moving_map.h"
#include "platform/profile_file.h"
#include "platform/program_folder.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/program_fixture.h"
#include "tests/support/tool_output.h"
#include "ui_fmNameSearch.h"
#include "ui_fmPOI.h"
#include "ui_fmShpFile.h"
#include "windows/ui/name_search_window.h"
#include "windows/ui/poi_window.h"
#include "windows/ui/shp_file_window.h"

#include <QAbstractButton>
#include <QImage>
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QContextMenuEvent>
#include <QScreen>
#include <QListWidget>
#include <QScrollBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <sstream>

namespace {

using platform::ModalResult;

const std::string kDemoFolder = std::string(TROVIM_SOURCE_DIR) + "/resources/demo";
const std::string kUserWalkthroughDemoMap = kDemoFolder + "/demo.map";

// The demo map's corners: pixel (0, 0) = 45.6 N 30 W, (1200, 900) = 45.0 N 29 W, a plain
// latitude/longitude map, so each degree is linear in pixels.
double LonOfX(double x) { return -30.0 + x / 1200.0; }
double LatOfY(double y) { return 45.6 - y / 900.0 * 0.6; }
constexpr double kPixelLon = 1 / 1200.0, kPixelLat = 0.6 / 900.0;

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(from, end - from);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        from = end + 1;
    }
    return lines;
}

// A waypoint file read the plain way: four header lines, then "number,name,lat,lon,...".
struct FileWaypoint {
    std::string name;
    double lat = 0, lon = 0;
    std::string line;
};
std::map<int, FileWaypoint> ReadWaypointLines(const std::string& path, std::vector<std::string>* header = nullptr)
{
    std::map<int, FileWaypoint> out;
    const std::vector<std::string> lines = Lines(ReadFile(path));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i < 4) {
            if (header) header->push_back(lines[i]);
            continue;
        }
        std::vector<std::string> f;
        std::stringstream s(lines[i]);
        for (std::string field; std::getline(s, field, ',');) f.push_back(field);
        if (f.size() < 4) continue;
        out[std::stoi(f[0])] = {f[1], std::stod(f[2]), std::stod(f[3]), lines[i]};
    }
    return out;
}

struct UserWalkthrough : testsupport::ProgramTest {
    QTemporaryDir dataDir;

    void SetUp() override
    {
        ASSERT_TRUE(dataDir.isValid());
        ProgramTest::SetUp();
        form->resize(900, 700);
    }

    static std::vector<int> Waypoints()
    {
        std::vector<int> used;
        for (int n = 1; n <= data::WaypointSlots; ++n)
            if (data::IsUsedSlot(data::WaypointTable[std::size_t(n)])) used.push_back(n);
        return used;
    }
    // The image pixel at the centre of the view (100 % pixels).
    QPointF Centre() const
    {
        const mapview::PaneView v = pane->View();
        return {(v.h + v.clientWidth / 2.0) * 100 / core::TheMapSession().ZoomPercent,
                (v.v + v.clientHeight / 2.0) * 100 / core::TheMapSession().ZoomPercent};
    }
    // The pane pixel of an image pixel in the current view.
    QPoint PaneAt(QPointF image) const
    {
        const mapview::PaneView v = pane->View();
        return {int(std::lround(image.x() * core::TheMapSession().ZoomPercent / 100)) - v.h,
                int(std::lround(image.y() * core::TheMapSession().ZoomPercent / 100)) - v.v};
    }
    std::string SavePath(const char* name) const { return dataDir.filePath(name).toStdString(); }
};

const std::string kDiscard = "\r\n\r\nAre you sure you want to Discard the Changes?";

TEST_F(UserWalkthrough, DayWithTheDemoMap)
{
    // ---- Open the map from the File menu.
    dialogs.AcceptFile(kUserWalkthroughDemoMap);
    ASSERT_TRUE(core::RunCommand("LoadMapClick"));
    ASSERT_TRUE(core::TheMapSession().MapLoaded) << testing::PrintToString(dialogs.Texts());
    EXPECT_EQ(core::TheMapSession().MapImageWidth, 1200);
    EXPECT_EQ(core::TheMapSession().MapImageHeight, 900);
    EXPECT_EQ(core::TheProgramFiles().MapFileFolder, kDemoFolder);
    // The map's data files came with it: the five waypoints of demo.wpt, the route, the track.
    const std::map<int, FileWaypoint> demo = ReadWaypointLines(kDemoFolder + "/demo.wpt");
    ASSERT_EQ(demo.size(), 5u);
    ASSERT_EQ(Waypoints(), (std::vector<int>{1, 2, 3, 4, 5}));
    for (const auto& [n, w] : demo) {
        EXPECT_EQ(data::WaypointTable[std::size_t(n)].Name, w.name);
        EXPECT_DOUBLE_EQ(data::WaypointTable[std::size_t(n)].Lat, w.lat);
        EXPECT_DOUBLE_EQ(data::WaypointTable[std::size_t(n)].Lon, w.lon);
    }
    EXPECT_GT(data::RouteTable[1].Wprr[1].WaypointNumber, 0);
    EXPECT_EQ(data::MapTrackTable[1].PointCount, 120);
    EXPECT_TRUE(core::TheMapSession().WaypointsSaved);
    // Only the file dialog was shown: no error box on the way.
    ASSERT_EQ(dialogs.asked.size(), 1u) << testing::PrintToString(dialogs.Texts());

    // ---- Zoom in and out with the zoom buttons' commands: the centre stays put.
    form->ScrollBox1->setHPosition(200);
    form->ScrollBox1->setVPosition(150);
    const QPointF centre = Centre();
    for (const char* step : {"bZoomUpClick", "bZoomUpClick", "bZoomDownClick", "bZoomDownClick", "Zoom2001Click",
                             "Zoom1001Click"}) {
        SCOPED_TRACE(step);
        const double before = core::TheMapSession().ZoomPercent;
        ASSERT_TRUE(core::RunCommand(step));
        EXPECT_NE(core::TheMapSession().ZoomPercent, before);
        EXPECT_NEAR(Centre().x(), centre.x(), 1.0 + 100 / core::TheMapSession().ZoomPercent);
        EXPECT_NEAR(Centre().y(), centre.y(), 1.0 + 100 / core::TheMapSession().ZoomPercent);
    }
    EXPECT_EQ(core::TheMapSession().ZoomPercent, 100);

    // ---- The waypoint tool: a click on open sea makes waypoint 6 where the calibration says.
    QAbstractButton* tool = form->Button("bWaypoint");
    ASSERT_NE(tool, nullptr);
    tool->click();
    ASSERT_EQ(core::TheMapSession().MapToolMode, mapview::kToolWaypoint);
    const QPoint at = PaneAt(QPointF(700, 500));
    ASSERT_TRUE(form->Map3->rect().contains(at) && form->Map3->rect().contains(at + QPoint(40, 30)));
    pane->MouseDown(Qt::LeftButton, Qt::NoModifier, at);
    pane->MouseUp(Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_EQ(Waypoints(), (std::vector<int>{1, 2, 3, 4, 5, 6})) << testing::PrintToString(dialogs.Texts());
    data::WayPoints& placed = data::WaypointTable[6];
    EXPECT_NEAR(placed.Lon, LonOfX(700), 1e-9);
    EXPECT_NEAR(placed.Lat, LatOfY(500), 1e-9);
    EXPECT_EQ(placed.Name, "6");
    EXPECT_FALSE(core::TheMapSession().WaypointsSaved);
    tool->click();  // the tool back up
    EXPECT_EQ(core::TheMapSession().MapToolMode, 0);

    // ---- Drag it with Shift held: it lands 40 px right and 30 px down.
    pane->MouseDown(Qt::LeftButton, Qt::ShiftModifier, at);
    pane->MouseMove(Qt::LeftButton, Qt::ShiftModifier, at + QPoint(10, 0));
    pane->MouseMove(Qt::LeftButton, Qt::ShiftModifier, at + QPoint(40, 30));
    pane->MouseUp(Qt::LeftButton, Qt::ShiftModifier, at + QPoint(40, 30));
    EXPECT_NEAR(placed.Lon, LonOfX(740), 1.01 * kPixelLon);
    EXPECT_NEAR(placed.Lat, LatOfY(530), 1.01 * kPixelLat);
    const double draggedLat = placed.Lat, draggedLon = placed.Lon;
    EXPECT_EQ(Waypoints().size(), 6u);

    // ---- Save through the Save menu into a folder of our own.
    const std::string saved = SavePath("day.wpt");
    dialogs.asked.clear();
    dialogs.AcceptFile(saved);
    ASSERT_TRUE(core::RunCommand("SaveWayPoints1Click"));
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].kind, "file");
    EXPECT_TRUE(core::TheMapSession().WaypointsSaved);
    EXPECT_EQ(core::TheMapSession().WaypointFileName, saved);
    std::vector<std::string> header;
    const std::map<int, FileWaypoint> file = ReadWaypointLines(saved, &header);
    ASSERT_EQ(header.size(), 4u);
    EXPECT_EQ(header[0], "Trovimapper Waypoint File Version 1.1");
    EXPECT_EQ(header[1], "WGS 84");
    ASSERT_EQ(file.size(), 6u);
    for (const auto& [n, w] : demo) EXPECT_EQ(file.at(n).line, w.line) << n;  // untouched lines as they came
    EXPECT_EQ(file.at(6).name, "6");
    EXPECT_NEAR(file.at(6).lat, draggedLat, 5e-7);
    EXPECT_NEAR(file.at(6).lon, draggedLon, 5e-7);

    // ---- A second waypoint, then Clear Waypoints: confirmed and asked to save; a save
    // dialog cancelled asks again rather than clearing the unsaved waypoints.
    tool->click();
    const QPoint second = PaneAt(QPointF(600, 600));
    pane->MouseDown(Qt::LeftButton, Qt::NoModifier, second);
    pane->MouseUp(Qt::LeftButton, Qt::NoModifier, second);
    tool->click();
    ASSERT_EQ(Waypoints().size(), 7u);
    ASSERT_FALSE(core::TheMapSession().WaypointsSaved);
    const std::string saved2 = SavePath("day2.wpt");
    dialogs.asked.clear();
    dialogs.messageAnswers = {ModalResult::Yes, ModalResult::Yes, ModalResult::Yes};
    dialogs.CancelFile();
    dialogs.AcceptFile(saved2);
    ASSERT_TRUE(core::RunCommand("ClearWaypoints1Click"));
    const std::string saveQuestion =
        "The Waypoints Loaded have changes which have not been Saved\r\n\r\nSave the Waypoint File?";
    EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"Clear ALL the Waypoints from the Map", saveQuestion,
                                                         "Save Waypoint File", saveQuestion, "Save Waypoint File"}));
    EXPECT_TRUE(Waypoints().empty());
    EXPECT_EQ(ReadWaypointLines(saved2).size(), 7u);

    // ---- Load the saved file back from the Load menu.
    dialogs.asked.clear();
    dialogs.AcceptFile(saved2);
    ASSERT_TRUE(core::RunCommand("LoadWayPoints1Click"));
    ASSERT_EQ(Waypoints().size(), 7u) << testing::PrintToString(dialogs.Texts());
    EXPECT_NEAR(data::WaypointTable[6].Lat, draggedLat, 5e-7);
    EXPECT_NEAR(data::WaypointTable[6].Lon, draggedLon, 5e-7);
    EXPECT_EQ(data::WaypointTable[2].Name, "Lighthouse");
    EXPECT_TRUE(core::TheMapSession().WaypointsSaved);
    EXPECT_EQ(core::TheMapSession().WaypointFileName, saved2);

    // ---- Move one again and close: No keeps the window and the work; Yes closes.
    form->ScrollBox1->setHPosition(0);
    form->ScrollBox1->setVPosition(0);
    const QPoint lh = PaneAt(QPointF((data::WaypointTable[2].Lon + 30) * 1200, (45.6 - data::WaypointTable[2].Lat) / 0.6 * 900));
    pane->MouseDown(Qt::LeftButton, Qt::ShiftModifier, lh);
    pane->MouseMove(Qt::LeftButton, Qt::ShiftModifier, lh + QPoint(0, 20));
    pane->MouseUp(Qt::LeftButton, Qt::ShiftModifier, lh + QPoint(0, 20));
    ASSERT_FALSE(core::TheMapSession().WaypointsSaved);
    dialogs.asked.clear();
    dialogs.messageAnswers = {ModalResult::No};
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(dialogs.Texts(),
              std::vector<std::string>{"The Waypoints Loaded have changes which have not been Saved" + kDiscard});
    EXPECT_EQ(Waypoints().size(), 7u);

    dialogs.asked.clear();
    dialogs.messageAnswers = {ModalResult::Yes};
    EXPECT_TRUE(form->close());
    EXPECT_EQ(dialogs.Texts(),
              std::vector<std::string>{"The Waypoints Loaded have changes which have not been Saved" + kDiscard});
    // The session's map is remembered for the next start.
    const auto ini = platform::ProfileDocument::Load(core::SettingsFilePath());
    EXPECT_EQ(ini.ReadString("System", "Last Map File", "?"), kUserWalkthroughDemoMap);
    // Discarding never wrote to the saved file.
    EXPECT_EQ(ReadWaypointLines(saved2).at(2).line, demo.at(2).line);
}

TEST_F(UserWalkthrough, MapOpenedOverAnOpenMapDrawsItsWaypoints)
{
    // Twice from the File menu, then from the recent list.
    for (int open = 0; open < 3; ++open) {
        SCOPED_TRACE(open);
        if (open < 2) {
            dialogs.AcceptFile(kUserWalkthroughDemoMap);
            ASSERT_TRUE(core::RunCommand("LoadMapClick"));
        } else {
            emit form->LoadMenu->aboutToShow();
            QAction* recent = form->Item("OpenRecentMaps1");
            ASSERT_TRUE(recent && recent->menu() && !recent->menu()->actions().isEmpty());
            recent->menu()->actions().first()->trigger();
        }
        ASSERT_TRUE(core::TheMapSession().MapLoaded);
        ASSERT_EQ(Waypoints().size(), 5u);
        for (int n : Waypoints()) {
            const data::WayPoints& w = data::WaypointTable[std::size_t(n)];
            const QPoint at = PaneAt(QPointF((w.Lon + 30) * 1200, (45.6 - w.Lat) / 0.6 * 900));
            const mapview::HitResult hit = pane->Objects().HitTest(at);
            EXPECT_EQ(hit.Control, w.Control) << w.Name;
            EXPECT_TRUE(hit) << w.Name;
        }
    }
}

// What the screen shows of the map: the window's painted pixels, not a fresh rendering, so
// a command that changes the map without asking for a repaint shows no change.
QImage ShownMap(const app::TfmMainForm& form)
{
    QCoreApplication::processEvents();
    const QWidget* view = form.ScrollBox1->viewport();
    const QPoint at = view->mapTo(&form, QPoint(0, 0));
    return form.screen()->grabWindow(form.winId(), at.x(), at.y(), view->width(), view->height()).toImage();
}

int ChangedPixels(const QImage& a, const QImage& b)
{
    int changed = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) changed += a.pixel(x, y) != b.pixel(x, y);
    return changed;
}

TEST_F(UserWalkthrough, MapShowsHiddenObjectsAndLoadedTracksAtOnce)
{
    dialogs.AcceptFile(kUserWalkthroughDemoMap);
    ASSERT_TRUE(core::RunCommand("LoadMapClick"));
    const QImage shown = ShownMap(*form);
    ASSERT_FALSE(shown.isNull());
    for (const char* hide : {"Waypoints2Click", "AllMapObjects3Click"}) {
        SCOPED_TRACE(hide);
        ASSERT_TRUE(core::RunCommand(hide));
        EXPECT_GT(ChangedPixels(shown, ShownMap(*form)), 0);
        ASSERT_TRUE(core::RunCommand(std::string(hide) == "Waypoints2Click" ? "Waypoints3Click" : "AllMapObjects1Click"));
        EXPECT_EQ(ChangedPixels(shown, ShownMap(*form)), 0);
    }
    // A track across the middle of the view, from the Load menu.
    const QPointF centre = Centre();
    const std::string track = SavePath("across.plt");
    std::ofstream(track) << "Trovimapper Track Point File Version 2.1\r\nWGS 84\r\nAltitude is in Feet\r\n"
                            "Reserved 3\r\n0,3,255,Across,0,0,0,255\r\n2\r\n"
                         << LatOfY(centre.y()) << "," << LonOfX(centre.x() - 150) << ",1,-777,0.0\r\n"
                         << LatOfY(centre.y()) << "," << LonOfX(centre.x() + 150) << ",0,-777,0.0\r\n";
    dialogs.AcceptFile(track);
    ASSERT_TRUE(core::RunCommand("LoadPlotFile1Click"));
    ASSERT_EQ(data::TrackTable[1].PointCount, 2);
    EXPECT_GT(ChangedPixels(shown, ShownMap(*form)), 100);
    data::ClearTrack(1, false);
}

TEST_F(UserWalkthrough, NightVisionAndIntensityRecolourTheImageAndNormalBringsItBack)
{
    dialogs.AcceptFile(kUserWalkthroughDemoMap);
    ASSERT_TRUE(core::RunCommand("LoadMapClick"));
    QCoreApplication::processEvents();
    auto picture = [this] { return form->map1->grab().toImage(); };
    const QImage normal = picture();
    // A pixel of the image with some red, green and blue, away from the objects.
    QPoint at;
    for (int y = 5; y < normal.height() && at.isNull(); y += 7)
        for (int x = 5; x < normal.width() && at.isNull(); x += 7) {
            const QColor c = normal.pixelColor(x, y);
            if (c.red() > 40 && c.green() > 40 && c.blue() > 40 && !pane->Objects().HitTest({x, y})) at = {x, y};
        }
    ASSERT_FALSE(at.isNull());
    const QColor original = normal.pixelColor(at);
    auto near = [](const QColor& c, int r, int g, int b) {
        return std::abs(c.red() - r) <= 1 && std::abs(c.green() - g) <= 1 && std::abs(c.blue() - b) <= 1;
    };
    auto checked = [this](const char* item) { return form->Item(item)->isChecked(); };

    ASSERT_TRUE(core::RunCommand("NightVisionRed1Click"));
    EXPECT_PRED4(near, picture().pixelColor(at), original.red(), 0, 0);
    ASSERT_TRUE(core::RunCommand("NightVisionRed1Click"));  // off again
    EXPECT_PRED4(near, picture().pixelColor(at), original.red(), original.green(), original.blue());
    ASSERT_TRUE(core::RunCommand("NightVisionBlue1Click"));
    EXPECT_PRED4(near, picture().pixelColor(at), 0, 0, original.blue());
    ASSERT_TRUE(core::RunCommand("NightVisionBlue1Click"));

    for (auto [item, percent] : {std::pair{"N751", 75}, {"N501", 50}, {"Normal1", 100}}) {
        SCOPED_TRACE(item);
        form->Item(item)->trigger();
        EXPECT_PRED4(near, picture().pixelColor(at), original.red() * percent / 100, original.green() * percent / 100,
                     original.blue() * percent / 100);
        // The intensity items are one choice.
        for (const char* other : {"Normal1", "N751", "N501", "N251"})
            EXPECT_EQ(checked(other), std::string(other) == item) << other;
    }

    // Another map with other colours: night vision works from its own colour table.
    const QString copy = dataDir.filePath("negative");
    ASSERT_TRUE(QDir().mkpath(copy));
    for (const char* name : {"demo.map", "demo.wpt", "demo.rte", "demo.plt"})
        ASSERT_TRUE(QFile::copy(QString::fromStdString(kDemoFolder + "/" + name), copy + "/" + name));
    // The demo image is a palette image: negating its colour table negates every pixel.
    QImage negated(QString::fromStdString(kDemoFolder + "/demo.png"));
    ASSERT_EQ(negated.format(), QImage::Format_Indexed8);
    QList<QRgb> table = negated.colorTable();
    for (QRgb& c : table) c = qRgb(255 - qRed(c), 255 - qGreen(c), 255 - qBlue(c));
    negated.setColorTable(table);
    ASSERT_TRUE(negated.save(copy + "/demo.png"));
    dialogs.AcceptFile((copy + "/demo.map").toStdString());
    ASSERT_TRUE(core::RunCommand("LoadMapClick"));
    const QColor negative = picture().pixelColor(at);
    EXPECT_PRED4(near, negative, 255 - original.red(), 255 - original.green(), 255 - original.blue());
    ASSERT_TRUE(core::RunCommand("NightVisionRed1Click"));
    EXPECT_PRED4(near, picture().pixelColor(at), negative.red(), 0, 0);
    ASSERT_TRUE(core::RunCommand("NightVisionRed1Click"));
    EXPECT_PRED4(near, picture().pixelColor(at), negative.red(), negative.green(), negative.blue());
}

TEST_F(UserWalkthrough, ScrollBarThumbsShowThePartOfTheMapTheyPointAt)
{
    dialogs.AcceptFile(kUserWalkthroughDemoMap);
    ASSERT_TRUE(core::RunCommand("LoadMapClick"));
    ASSERT_TRUE(core::RunCommand("Zoom2001Click"));
    ASSERT_EQ(core::TheMapSession().ZoomPercent, 200);
    const QImage demo(QString::fromStdString(kDemoFolder + "/demo.png"));
    ASSERT_FALSE(demo.isNull());
    for (Qt::Orientation axis : {Qt::Horizontal, Qt::Vertical}) {
        QScrollBar* bar = axis == Qt::Horizontal ? form->ScrollBox1->horizontalScrollBar()
                                                 : form->ScrollBox1->verticalScrollBar();
        for (int target : {bar->maximum(), bar->maximum() / 3, 0}) {
            SCOPED_TRACE(testing::Message() << (axis == Qt::Horizontal ? "across " : "down ") << target);
            // The user drags the thumb there and lets go.
            bar->setSliderDown(true);
            bar->setSliderPosition(target);
            bar->setSliderDown(false);
            QCoreApplication::processEvents();
            const mapview::PaneView v = pane->View();
            EXPECT_EQ(axis == Qt::Horizontal ? v.h : v.v, target);
            const QImage shown = form->map1->grab().toImage();
            int differing = 0;
            for (int y = 3; y < v.clientHeight - 3; y += 37)
                for (int x = 3; x < v.clientWidth - 3; x += 41) {
                    const QPoint image((v.h + x) / 2, (v.v + y) / 2);
                    if (pane->Objects().HitTest({x, y}) || image.x() >= demo.width() || image.y() >= demo.height())
                        continue;
                    // Within a pixel of the image point: halves may round either way.
                    bool found = false;
                    for (int dy = -1; dy <= 1 && !found; ++dy)
                        for (int dx = -1; dx <= 1 && !found; ++dx)
                            found = demo.valid(image + QPoint(dx, dy)) &&
                                    shown.pixel(x, y) == demo.pixel(image + QPoint(dx, dy));
                    differing += !found;
                }
            EXPECT_LE(differing, 3);  // tracks and routes drawn over a few
        }
    }
}

TEST_F(UserWalkthrough, DragToolButtonDragsWaypointsWithoutShift)
{
    dialogs.AcceptFile(kUserWalkthroughDemoMap);
    ASSERT_TRUE(core::RunCommand("LoadMapClick"));
    data::WayPoints& w = data::WaypointTable[2];
    const double lat = w.Lat, lon = w.Lon;
    const QPoint at = PaneAt(QPointF((lon + 30) * 1200, (45.6 - lat) / 0.6 * 900));
    auto drag = [&] {
        pane->MouseDown(Qt::LeftButton, Qt::NoModifier, at);
        pane->MouseMove(Qt::LeftButton, Qt::NoModifier, at + QPoint(10, 0));
        pane->MouseMove(Qt::LeftButton, Qt::NoModifier, at + QPoint(30, 20));
        pane->MouseUp(Qt::LeftButton, Qt::NoModifier, at + QPoint(30, 20));
    };
    drag();  // without the button a plain press does not move it
    EXPECT_EQ(w.Lat, lat);
    EXPECT_EQ(w.Lon, lon);
    QAbstractButton* button = form->Button("bDragMap");
    ASSERT_NE(button, nullptr);
    button->click();
    ASSERT_TRUE(button->isChecked());
    drag();
    EXPECT_NEAR(w.Lon, lon + 30 * kPixelLon, 1.01 * kPixelLon);
    EXPECT_NEAR(w.Lat, lat - 20 * kPixelLat, 1.01 * kPixelLat);
    button->click();
}

TEST_F(UserWalkthrough, PageUpAndDownZoomWhereverTheKeyboardFocusIsInTheMap)
{
    dialogs.AcceptFile(kUserWalkthroughDemoMap);
    ASSERT_TRUE(core::RunCommand("LoadMapClick"));
    form->activateWindow();
    for (QWidget* focus : {static_cast<QWidget*>(form), static_cast<QWidget*>(form->ScrollBox1), form->Map3}) {
        SCOPED_TRACE(focus->metaObject()->className());
        ASSERT_TRUE(core::RunCommand("Zoom1001Click"));
        form->ScrollBox1->setVPosition(0);
        auto press = [focus](int key) {
            QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(focus, &down);
        };
        press(Qt::Key_PageUp);
        EXPECT_GT(core::TheMapSession().ZoomPercent, 100);
        const double zoomed = core::TheMapSession().ZoomPercent;
        press(Qt::Key_PageDown);
        EXPECT_LT(core::TheMapSession().ZoomPercent, zoomed);
        EXPECT_EQ(pane->View().v, 0);  // a zoom, not a page scrolled
    }
}

// "Show tracks on Map" hides and shows the user's tracks; the map's own tracks (its polygons
// and alarm zones) are part of the map and stay on the screen either way.
TEST_F(UserWalkthrough, ShowTracksOnMapStartsTickedAndRulesTheUsersTracks)
{
    QAction* item = form->Item("MenuShowTrack");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(form->Button("bShowTrack")->isChecked());
    dialogs.AcceptFile(kUserWalkthroughDemoMap);
    ASSERT_TRUE(core::RunCommand("LoadMapClick"));
    // A point of the demo map's track in view, and one of a track of the user's.
    const data::TTrackPointRec* mapPoint = data::MapTrackTable[1].Head;
    ASSERT_NE(mapPoint, nullptr);
    const QPoint mapTrack = PaneAt(QPointF((mapPoint->Lon + 30) * 1200, (45.6 - mapPoint->Lat) / 0.6 * 900));
    const double lat = LatOfY(300), lon = LonOfX(300);
    ASSERT_NE(data::AddTrackPoint(1, 1, 45000, -777, lon, lat), nullptr);
    ASSERT_NE(data::AddTrackPoint(1, 0, 45000, -777, LonOfX(420), lat), nullptr);
    data::TrackTable[1].PointCount = 2;
    const QPoint userTrack = PaneAt(QPointF(360, 300));
    auto shown = [this] { return form->ScrollBox1->viewport()->grab().toImage(); };
    auto differs = [](const QImage& a, const QImage& b, QPoint at) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (a.pixel(at + QPoint(dx, dy)) != b.pixel(at + QPoint(dx, dy))) return true;
        return false;
    };
    const QImage with = shown();
    ASSERT_TRUE(core::RunCommand("MenuShowTrackClick"));
    EXPECT_FALSE(item->isChecked());
    const QImage without = shown();
    EXPECT_FALSE(differs(with, without, mapTrack)) << "the map's own track stays";
    EXPECT_TRUE(differs(with, without, userTrack));
    ASSERT_TRUE(core::RunCommand("MenuShowTrackClick"));
    EXPECT_TRUE(item->isChecked());
    EXPECT_FALSE(differs(with, shown(), mapTrack));
    data::ClearTrack(1, false);
}

TEST_F(UserWalkthrough, DistanceDisplayToggleShowsAndHidesTheDistanceWindows)
{
    app::SetWindowTogglesAtStart(*form);
    EXPECT_FALSE(form->Button("bDistanceDisplay")->isChecked());
    dialogs.AcceptFile(kUserWalkthroughDemoMap);
    ASSERT_TRUE(core::RunCommand("LoadMapClick"));
    dialogs.asked.clear();
    form->Button("bDistanceDisplay")->click();
    EXPECT_TRUE(form->Button("bDistanceDisplay")->isChecked());
    EXPECT_TRUE(dialogs.asked.empty());
    // The overview shows itself with the first map; the button adds the two distance windows.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const std::string name = w->objectName().toStdString();
        const bool expected = w == form || name == "fmMapView" || name == "fmDistanceDisplay" || name == "fmLegDistance";
        EXPECT_EQ(w->isVisible(), expected) << name;
    }
    form->Button("bDistanceDisplay")->click();
    for (const char* name : {"fmDistanceDisplay", "fmLegDistance"}) EXPECT_FALSE(core::FindForm(name)->isVisible()) << name;
    // Closing the display itself releases the button.
    ASSERT_TRUE(core::RunCommand("DistanceDisplay1Click"));
    EXPECT_TRUE(core::FindForm("fmDistanceDisplay")->isVisible());
    core::FindForm("fmDistanceDisplay")->close();
    EXPECT_FALSE(form->Button("bDistanceDisplay")->isChecked());
    EXPECT_FALSE(core::FindForm("fmLegDistance")->isVisible());
}

// GIS formats with the demo map: a MapInfo file made by GDAL draws as track 1, the tracks
// export to a shapefile GDAL reads, a gazetteer search scrolls to a place and makes a
// waypoint of it, and a POI set is saved and loaded again.
TEST_F(UserWalkthrough, GisFormatsWithTheDemoMap)
{
    if (!testsupport::HaveTool("ogr2ogr") || !testsupport::HaveTool("dbfcreate")) GTEST_SKIP() << "GDAL or shapelib tools missing";
    dialogs.AcceptFile(kUserWalkthroughDemoMap);
    ASSERT_TRUE(core::RunCommand("LoadMapClick"));
    ASSERT_TRUE(core::TheMapSession().MapLoaded);

    // ---- A MapInfo line across the map, made by ogr2ogr.
    std::ofstream(SavePath("line.geojson")) << R"({"type":"FeatureCollection","features":[{"type":"Feature","properties":{"name":"Ferry"},)"
                                               R"("geometry":{"type":"LineString","coordinates":[[-29.9,45.5],[-29.5,45.3],[-29.1,45.1]]}}]})";
    testsupport::ToolOutput("ogr2ogr -f 'MapInfo File' '" + SavePath("line.mif") + "' '" + SavePath("line.geojson") + "'");
    dialogs.AcceptFile(SavePath("line.mif"));
    ASSERT_TRUE(core::RunCommand("FromMapInfo1Click"));
    ASSERT_EQ(data::TrackTable[1].PointCount, 3) << testing::PrintToString(dialogs.Texts());
    EXPECT_EQ(data::TrackTable[1].TrackName, "MIF file import");
    EXPECT_NEAR(data::TrackTable[1].Tail->Lon, -29.1, 1e-6);

    // ---- The tracks to a shapefile that ogrinfo reads, in latitude/longitude (the options
    // window's answer).
    data::SetShowVectorOptionsHook([](data::VectorFileKind, const std::string&, data::VectorFileOptions& o) {
        o.DatumName = "WGS 84", o.PositionFormat = data::vpLatLon;
        return 999;
    });
    dialogs.AcceptFile(SavePath("tracks.shp"));
    ASSERT_TRUE(core::RunCommand("TrackstoPolylines1Click"));
    const std::string ogr = testsupport::ToolOutput("ogrinfo -ro -al '" + SavePath("tracks.shp") + "'");
    EXPECT_NE(ogr.find("Feature Count: 1"), std::string::npos) << ogr;
    EXPECT_NE(ogr.find("LINESTRING (-29.9 45.5,-29.5 45.3,-29.1 45.1)"), std::string::npos) << ogr;

    // ---- The same shapefile back as track 3 through Polylines & Polygons.
    ASSERT_TRUE(core::RunCommand("PolylinesPolygons1Click"));
    auto* shapes = dynamic_cast<windows::TfmShpFile*>(core::FindForm("fmShpFile"));
    ASSERT_NE(shapes, nullptr);
    EXPECT_TRUE(shapes->isVisible());
    data::SetChooseShapeFieldsHook([](const std::vector<std::string>&, bool, std::string& type, std::string& desc) {
        type = desc = "None";
    });
    shapes->ui->cTrackNo->setValue(3);
    dialogs.AcceptFile(SavePath("tracks.shp"));
    shapes->ui->bOpen->click();
    data::SetChooseShapeFieldsHook(nullptr);
    data::SetShowVectorOptionsHook(nullptr);
    ASSERT_EQ(data::TrackTable[3].PointCount, 3) << testing::PrintToString(dialogs.Texts());
    EXPECT_NEAR(data::TrackTable[3].Tail->Lon, -29.1, 1e-9);
    EXPECT_TRUE(data::TrackTable[3].TrackShown);
    shapes->close();

    // ---- A gazetteer: the search finds the bay, Plot scrolls to it, Wp makes a waypoint.
    const std::string dbf = SavePath("demo.dbf"), q = "'" + dbf + "'";
    testsupport::ToolOutput("dbfcreate " + q + " -s NAME 30 -s FULL_CODE 10 -s LATITUDE 12 -s LONGITUDE 12 && dbfadd " + q +
                            " 'Seal Bay' BAY 45.1 -29.2 && dbfadd " + q + " 'North Cape' CAPE 45.55 -29.95");
    std::filesystem::rename(dbf, SavePath("demo.names"));
    core::WriteIniString("Name Search", "Last File", "demo.names");
    core::WriteIniString("Name Search", "Last Path", dataDir.path().toStdString());
    form->ScrollBox1->setHPosition(0);
    form->ScrollBox1->setVPosition(0);
    ASSERT_TRUE(core::RunCommand("NameSearch1Click"));
    auto* search = dynamic_cast<windows::TfmNameSearch*>(core::FindForm("fmNameSearch"));
    ASSERT_NE(search, nullptr);
    search->ui->cSearchName->setText("seal");
    search->Timer1Timer();
    ASSERT_EQ(search->FoundCount(), 1);
    search->ui->bPlot->click();
    EXPECT_GT(form->ScrollBox1->hPosition(), 0);  // the bay lies right of the first screen
    const int waypointsBefore = int(Waypoints().size());
    search->ui->bWp->click();
    ASSERT_EQ(int(Waypoints().size()), waypointsBefore + 1);
    EXPECT_EQ(data::WaypointTable[std::size_t(Waypoints().back())].Name, "Seal Bay");
    search->close();

    // ---- A POI set saved and loaded again.
    core::WriteIniString("VazoRadu", "VazoRadu Path", dataDir.path().toStdString());
    QImage symbol(13, 13, QImage::Format_RGB32);
    symbol.fill(Qt::blue);
    ASSERT_TRUE(QDir(dir.path()).mkpath("Dsymbols"));
    ASSERT_TRUE(symbol.save(dir.filePath("Dsymbols/poi.bmp")));
    ASSERT_TRUE(core::RunCommand("ManageVazoRaduPOIs1Click"));
    auto* poi = dynamic_cast<windows::TfmPOI*>(core::FindForm("fmPOI"));
    ASSERT_NE(poi, nullptr);
    for (const auto& [button, name] :
         {std::pair{poi->ui->bNewGroup, "Sea"}, {poi->ui->bNewOwner, "Harbour"}, {poi->ui->bNewName, "Moorings"}}) {
        OnNext<core::TfmGetString>([name](core::TfmGetString& d) {
            d.cString->setText(name);
            d.accept();
        });
        button->click();
    }
    OnNext<core::TfmPoiSymbol>([](core::TfmPoiSymbol& d) {
        ASSERT_EQ(d.ListView1->count(), 1);
        d.ListView1->setCurrentRow(0);
        emit d.ListView1->itemDoubleClicked(d.ListView1->item(0));
    });
    poi->ui->bSymbolChange->click();
    data::AddPoint(1, "Buoy", "", 0, -777, "", "", -29.3, 45.2);
    data::PointSetTable[1].PointCount = 1;
    poi->ui->bSave->click();
    data::ClearPointSet(1, false);
    poi->ui->cNames->setCurrentIndex(1);
    poi->cNamesChange();
    ASSERT_EQ(data::PointSetTable[1].PointCount, 1) << testing::PrintToString(dialogs.Texts());
    EXPECT_EQ(data::PointSetTable[1].Head->Name, "BUOY");
    poi->close();
}

// The map-image commands follow the map: off before any map, on for every map shown (a
// calibrated map, the fitted blank map, the blank map after closing); and each image load
// makes the moving map draw its next fix again.
TEST_F(UserWalkthrough, MapImageMenusFollowTheMap)
{
    const char* const items[] = {"CheckCalibration1", "PrintMapImage1", "PrintMapImage2", "SaveMaptoBitmapFile1"};
    const auto enabled = [&](const char* item) {
        const QAction* a = form->Item(item);
        return a && a->isEnabled();
    };
    for (const char* item : items) EXPECT_FALSE(enabled(item)) << "no map yet: " << item;

    const struct {
        const char* step;
        std::function<void()> run;
    } steps[] = {
        {"open the demo map",
         [&] {
             dialogs.AcceptFile(kUserWalkthroughDemoMap);
             ASSERT_TRUE(core::RunCommand("LoadMapClick"));
         }},
        {"blank map (auto scale)", [] { ASSERT_TRUE(core::RunCommand("ClearMap1Click")); }},
        {"open it again",
         [&] {
             dialogs.AcceptFile(kUserWalkthroughDemoMap);
             ASSERT_TRUE(core::RunCommand("LoadMapClick"));
         }},
        {"close the map", [] { ASSERT_TRUE(core::RunCommand("CloseMap1Click")); }},
    };
    for (const auto& step : steps) {
        navigation::MovingMapStateOf().LastPointerCourse = 45;
        step.run();
        for (const char* item : items) EXPECT_TRUE(enabled(item)) << step.step << ": " << item;
        EXPECT_EQ(navigation::MovingMapStateOf().LastPointerCourse, -777.0) << step.step;
    }
}

// The overview window: its guide box follows the main map moved with the scroll bars, and
// its popup menu sizes it (thumbnail size / the size's divisor), shows the neat line's
// corner markers and closes it.
TEST_F(UserWalkthrough, OverviewFollowsTheScrollBarsAndHasItsPopupMenu)
{
    dialogs.AcceptFile(kUserWalkthroughDemoMap);
    ASSERT_TRUE(core::RunCommand("LoadMapClick"));
    auto* overview = dynamic_cast<mapview::TfmMapView*>(core::GetForm("fmMapView"));
    ASSERT_NE(overview, nullptr);
    overview->show();
    mapview::UpdateOverviewGuideBox();
    const QRect before = overview->GuideRect();
    QScrollBar* across = form->ScrollBox1->horizontalScrollBar();
    QScrollBar* down = form->ScrollBox1->verticalScrollBar();
    ASSERT_GT(across->maximum(), 0);
    across->setValue(across->maximum());
    down->setValue(down->maximum());
    EXPECT_GT(overview->GuideRect().left(), before.left());
    EXPECT_GT(overview->GuideRect().top(), before.top());

    const auto choose = [&](const QString& caption) {
        QTimer::singleShot(0, [caption] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* a : menu->actions())
                if (a->text() == caption) a->trigger();
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), overview->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(overview, &event);
    };
    // The demo image is 1200 x 900: a 300 x 225 thumbnail.
    for (const auto& [caption, size] : {std::pair{"Large", QSize(300, 225)}, std::pair{"Very Small", QSize(66, 50)},
                                        std::pair{"Normal", QSize(200, 150)}}) {
        choose(caption);
        EXPECT_EQ(overview->size(), size) << caption;
    }
    choose("Large");
    choose("Show Corner Markers");
    EXPECT_TRUE(overview->CornerMarkersShown());
    // The neat line runs along the image's top edge: blue across the thumbnail's first row.
    EXPECT_EQ(overview->grab().toImage().pixelColor(150, 0), QColor(Qt::blue));
    choose("Close");
    EXPECT_FALSE(overview->isVisible());
}

}  // namespace

// Windows made at start-up, before the main window shows, open on the map at their first
// opening, clear of the position read-out above it and the status bar below it.
TEST_F(UserWalkthrough, WindowsMadeAtStartUpOpenOnTheMap)
{
    QCoreApplication::processEvents();
    const QRect map(form->ScrollBox1->mapToGlobal(QPoint(0, 0)), form->ScrollBox1->size());
    for (const char* name : {"fmMapView", "fmTrackReplay", "fmPointControl", "fmTrackControl", "fmRoutes"}) {
        SCOPED_TRACE(name);
        QWidget* window = core::FindForm(name);
        ASSERT_TRUE(window);
        if (!window->isWindow()) continue;  // docked
        window->show();
        QCoreApplication::processEvents();
        const QRect at = window->frameGeometry();
        EXPECT_TRUE(map.contains(at)) << at.x() << "," << at.y() << " " << at.width() << "x" << at.height();
        window->hide();
    }
}
