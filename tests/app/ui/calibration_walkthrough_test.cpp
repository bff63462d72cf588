// A scanned map calibrated as a user does it, through the main window built as start-up
// builds it: "Load and Calibrate Map Image", the projection chosen on the panel, four
// points placed by clicks at 50 % on a scrolled map, two typed in degrees and two as grid
// references, Save, and the written map reopened. The scan's pixels follow a known,
// slightly rotated affine of a grid at 5 m per pixel; PROJ's cs2cs gives the positions.
#include "app/program_state.h"
#include "app/ui/form_catalogue.h"
#include "core/ui/form_registry.h"
#include "app/ui/install_map_window.h"
#include "app/ui/main_form.h"
#include "app/ui/startup.h"
#include "core/command_registry.h"
#include "core/file_dialog_module.h"
#include "core/globals.h"
#include "core/string_helpers.h"
#include "core/ui/labelled_controls.h"
#include "geodesy/map_projection.h"
#include "data/map_calibration.h"
#include "data/map_opening.h"
#include "data/map_pixel.h"
#include "mapmaking/calibration_mode.h"
#include "mapmaking/ui/calibration_panel.h"
#include "mapmaking/ui/calibration_windows.h"
#include "mapmaking/ui/map_advanced_window.h"
#include "mapmaking/ui/projection_windows.h"
#include "mapview/ui/map_pane.h"
#include "mapview/ui/map_renderer.h"
#include "mapview/ui/map_scroll_box.h"
#include "mapview/ui/overview_window.h"
#include "mapview/ui/pane_store_views.h"
#include "platform/program_folder.h"
#include "platform/scripted_dialogs.h"
#include "tests/mapmaking/reference_tools.h"

#include "tests/support/program_fixture.h"
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <cstdio>
#include <filesystem>
#include <sstream>

namespace {

using mapmakingtest::Capture;
using mapmakingtest::Quoted;

constexpr int kWidth = 2000, kHeight = 1500;
constexpr double kMetresPerPixel = 5.0, kRotationDegrees = 1.0;

// One grid of the walkthrough: how it is chosen on the panel and what PROJ calls it.
struct GridCase {
    const char* name;
    const char* projection;   // panel projection text
    const char* datum;        // the panel's datum after the choice
    const char* proj;         // the grid for cs2cs
    const char* geographic;   // latitude/longitude on the map datum for cs2cs
    double e0, n0;            // the grid position of pixel (0, 0)
    const char* zone;         // grid reference: zone or square letters
    double squareE, squareN;  // subtracted from a grid reference (the British 100 km square)
    const char* preset;       // transverse Mercator preset, or nullptr
};

const GridCase kCases[] = {
    {"UTM", "(UTM) Universal Transverse Mercator", "WGS 84", "+proj=utm +zone=32 +datum=WGS84",
     "+proj=longlat +datum=WGS84", 500000, 5300000, "32", 0, 0, nullptr},
    {"TransverseMercator", "Transverse Mercator", "WGS 84",
     "+proj=tmerc +lat_0=0 +lon_0=9 +k=1 +x_0=3500000 +y_0=0 +ellps=WGS84 +units=m", "+proj=longlat +ellps=WGS84",
     3510000, 5300000, "", 0, 0, "German Grid Zone 3"},
    {"BritishNationalGrid", "(BNG) British National Grid", "Ord Srvy Grt Britn",
     "+proj=tmerc +lat_0=49 +lon_0=-2 +k=0.9996012717 +x_0=400000 +y_0=-100000 +ellps=airy +units=m",
     "+proj=longlat +ellps=airy", 410000, 190000, "SU", 400000, 100000, nullptr},
};

class CalibrationWalkthrough : public testsupport::ProgramTest, public ::testing::WithParamInterface<GridCase> {
protected:
    QTemporaryDir dataDir;

    void SetUp() override
    {
        ASSERT_TRUE(dataDir.isValid());
        ProgramTest::SetUp();
        form->resize(900, 700);
    }

    // The scan's grid position of an image pixel: x runs east and y south, turned by the
    // rotation.
    static void GridOf(const GridCase& g, double x, double y, double& e, double& n)
    {
        const double t = kRotationDegrees * M_PI / 180;
        e = g.e0 + kMetresPerPixel * (x * std::cos(t) + y * std::sin(t));
        n = g.n0 - kMetresPerPixel * (-x * std::sin(t) + y * std::cos(t));
    }
    // The scan, drawn once for all grids; each test loads its own copy.
    static std::string SharedScan()
    {
        static QTemporaryDir folder;
        static const std::string scan = folder.filePath("scan.png").toStdString();
        static const bool made =
            mapmakingtest::Run("convert -size " + std::to_string(kWidth) + "x" + std::to_string(kHeight) +
                               " xc:white -stroke black -draw 'line 0,0 1999,1499' " + Quoted(scan));
        return made ? scan : std::string();
    }
    // cs2cs of the pixels' grid positions: latitude and longitude on the map datum.
    static std::vector<std::pair<double, double>> LatLonOf(const GridCase& g, const std::vector<QPoint>& pixels)
    {
        std::string input;
        for (const QPoint& p : pixels) {
            double e = 0, n = 0;
            GridOf(g, p.x(), p.y(), e, n);
            char line[80];
            std::snprintf(line, sizeof line, "%.4f %.4f\n", e, n);
            input += line;
        }
        const std::string out =
            Capture("printf '" + input + "' | cs2cs -f %.10f " + std::string(g.proj) + " +to " + g.geographic);
        std::vector<std::pair<double, double>> result;
        std::istringstream lines(out);
        double lon = 0, lat = 0, h = 0;
        while (lines >> lon >> lat >> h) result.emplace_back(lat, lon);
        return result;
    }

    mapmaking::TfmCalpanel& Panel() { return *mapmaking::CalibrationPanel(); }
    void Type(const QString& control, const std::string& text)
    {
        auto* edit = qobject_cast<QLineEdit*>(Panel().Control(control));
        ASSERT_NE(edit, nullptr) << control.toStdString();
        edit->setText(QString::fromStdString(text));
    }
    void Choose(const QString& control, const QString& text)
    {
        auto* combo = qobject_cast<QComboBox*>(Panel().Control(control));
        ASSERT_NE(combo, nullptr) << control.toStdString();
        combo->setCurrentText(text);
    }
    // Point n's page, then a click on its pixel with the map scrolled to show it.
    void PlaceByClick(int n, QPoint pixel)
    {
        Panel().caltabs1->setCurrentIndex(n);
        const QPoint zoomed(int(std::lround(pixel.x() * core::TheMapSession().ZoomPercent / 100)),
                            int(std::lround(pixel.y() * core::TheMapSession().ZoomPercent / 100)));
        form->ScrollBox1->setHPosition(std::max(0, zoomed.x() - 100));
        form->ScrollBox1->setVPosition(std::max(0, zoomed.y() - 100));
        const mapview::PaneView v = pane->View();
        const QPoint at = zoomed - QPoint(v.h, v.v);
        ASSERT_TRUE(form->Map3->rect().contains(at));
        pane->MouseDown(Qt::LeftButton, Qt::NoModifier, at);
        pane->MouseUp(Qt::LeftButton, Qt::NoModifier, at);
    }
};

TEST_P(CalibrationWalkthrough, ScanCalibratedAndReopened)
{
    REQUIRE_TOOLS("convert", "cs2cs");
    const GridCase& g = GetParam();
    const std::string scan = dataDir.filePath("scan.png").toStdString();
    const std::string source = SharedScan();
    ASSERT_FALSE(source.empty());
    ASSERT_TRUE(std::filesystem::copy_file(source, scan));

    dialogs.AcceptFile(scan);
    ASSERT_TRUE(core::RunCommand("LoadBitmap1Click"));
    ASSERT_NE(mapmaking::CalibrationPanel(), nullptr);
    EXPECT_EQ(core::TheMapSession().MapImageWidth, kWidth);
    EXPECT_EQ(Panel().xMapName->text(), "Scan.png");
    // The main window gave the panel its strip and its file buttons up.
    QWidget* strip = form->findChild<QWidget*>("CalibratePanel");
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->isVisible());
    EXPECT_FALSE(form->Button("MapFileButton")->isEnabled());
    ASSERT_TRUE(core::RunCommand("Zoom501Click"));
    ASSERT_EQ(core::TheMapSession().ZoomPercent, 50);

    Choose("xcbMapProjection", g.projection);
    mapmaking::SetupCalPanelForProjection("");
    if (g.preset) {
        mapmaking::TfmProjectionSetup setup("Trans");
        setup.cSelectGrid->setCurrentText(g.preset);
        setup.cSelectGridChange();
    }
    EXPECT_EQ(Panel().xMapDatumCombo->currentText().toStdString(), g.datum);

    const std::vector<QPoint> placed = {{200, 200}, {1800, 240}, {1760, 1300}, {240, 1260}};
    const auto typed = LatLonOf(g, placed);
    ASSERT_EQ(typed.size(), placed.size());
    for (int n = 1; n <= 4; ++n) {
        const QPoint pixel = placed[std::size_t(n - 1)];
        PlaceByClick(n, pixel);
        const QString k = QString::number(n);
        EXPECT_EQ(Panel().Control("x" + k)->property("text").toInt(), pixel.x());
        EXPECT_EQ(Panel().Control("y" + k)->property("text").toInt(), pixel.y());
        if (n <= 2) {
            const auto [lat, lon] = typed[std::size_t(n - 1)];
            char minutes[32];
            Type("latdeg" + k, std::to_string(int(std::fabs(lat))));
            std::snprintf(minutes, sizeof minutes, "%.6f", (std::fabs(lat) - int(std::fabs(lat))) * 60);
            Type("latmin" + k, minutes);
            Choose("latns" + k, lat < 0 ? "S" : "N");
            Type("longdeg" + k, std::to_string(int(std::fabs(lon))));
            std::snprintf(minutes, sizeof minutes, "%.6f", (std::fabs(lon) - int(std::fabs(lon))) * 60);
            Type("longmin" + k, minutes);
            Choose("longew" + k, lon < 0 ? "W" : "E");
        } else {
            double e = 0, north = 0;
            GridOf(g, pixel.x(), pixel.y(), e, north);
            char text[32];
            if (*g.zone) Type("zone" + k, g.zone);
            std::snprintf(text, sizeof text, "%.2f", e - g.squareE);
            Type("easting" + k, text);
            std::snprintf(text, sizeof text, "%.2f", north - g.squareN);
            Type("northing" + k, text);
        }
    }

    // Going back to a placed point's page brings the point into view.
    form->ScrollBox1->setHPosition(0);
    Panel().caltabs1->setCurrentIndex(2);
    const mapview::PaneView view = pane->View();
    EXPECT_GT(view.h, 0);
    EXPECT_LT(900 - view.h, view.clientWidth);

    // A map file that cannot be written keeps the calibration open with its points, to be
    // saved elsewhere.
    dialogs.AcceptFile(dataDir.filePath("no such folder/scan.map").toStdString());
    Panel().bCalibrateOK->click();
    EXPECT_TRUE(mapmaking::CalibrationMode().CalPanelActive);
    ASSERT_NE(mapmaking::CalibrationPanel(), nullptr);
    EXPECT_EQ(Panel().Control("x1")->property("text").toInt(), placed[0].x());

    const std::string mapFile = dataDir.filePath("scan.map").toStdString();
    dialogs.AcceptFile(mapFile);
    Panel().bCalibrateOK->click();
    ASSERT_TRUE(std::filesystem::exists(mapFile)) << testing::PrintToString(dialogs.Texts());
    EXPECT_FALSE(mapmaking::CalibrationMode().CalPanelActive);
    EXPECT_EQ(mapmaking::CalibrationPanel(), nullptr);
    EXPECT_FALSE(strip->isVisible());
    EXPECT_TRUE(form->Button("MapFileButton")->isEnabled());

    ASSERT_EQ(data::OpenMap(mapFile), data::MapOpened);
    ASSERT_TRUE(core::RunCommand("Zoom1001Click"));  // map pixels at full size
    ASSERT_EQ(core::TheMapSession().ZoomPercent, 100);
    std::vector<QPoint> probes;
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) probes.emplace_back(37 + i * 211, 23 + j * 157);
    const auto expected = LatLonOf(g, probes);
    ASSERT_EQ(expected.size(), probes.size());
    for (std::size_t i = 0; i < probes.size(); ++i) {
        const QPoint p = probes[i];
        const auto [lat, lon] = expected[i];
        const double metresLat = (data::MapPixelToLat(p.x(), p.y()) - lat) * 111200;
        const double metresLon = (data::MapPixelToLon(p.x(), p.y()) - lon) * 111200 * std::cos(lat * M_PI / 180);
        EXPECT_LT(std::hypot(metresLat, metresLon), 0.5 * kMetresPerPixel) << p.x() << "," << p.y();
        int x = 0, y = 0;
        data::LatLonToMapPixel(x, y, lat, lon);
        EXPECT_LE(std::hypot(x - p.x(), y - p.y()), 0.5) << p.x() << "," << p.y();
    }
}

INSTANTIATE_TEST_SUITE_P(Grids, CalibrationWalkthrough, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

using CalibrationMarks = CalibrationWalkthrough;

// The marks go through the map renderer: a placed point is ringed at its zoomed pixel and
// numbered beside it; an excluded point is drawn in navy.
TEST_F(CalibrationMarks, RingsAndNumbersAtTheZoom)
{
    REQUIRE_TOOLS("convert");
    const std::string scan = dataDir.filePath("plain.png").toStdString();
    ASSERT_TRUE(mapmakingtest::Run("convert -size 600x500 xc:white " + Quoted(scan)));
    dialogs.AcceptFile(scan);
    ASSERT_TRUE(core::RunCommand("LoadBitmap1Click"));
    ASSERT_TRUE(core::RunCommand("Zoom501Click"));
    Type("x1", "100");
    Type("y1", "200");
    Type("x2", "400");
    Type("y2", "300");
    qobject_cast<QCheckBox*>(Panel().Control("include2"))->setChecked(false);
    form->ScrollBox1->setHPosition(0);
    form->ScrollBox1->setVPosition(0);

    QImage image(300, 250, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    pane->Renderer().PaintMarks(painter, pane->ViewState());
    painter.end();
    const auto red = [&](int x, int y) {
        return QColor(image.pixel(x, y)).red() > 200 && QColor(image.pixel(x, y)).green() < 80;
    };
    for (int r : {5, 12, 20}) {
        EXPECT_TRUE(red(50 + r, 100)) << r;
        EXPECT_TRUE(red(50 - r, 100)) << r;
        EXPECT_TRUE(red(50, 100 - r)) << r;
    }
    EXPECT_EQ(image.pixel(50, 100), qRgb(255, 255, 255));  // the rings are not filled
    bool numbered = false;
    for (int x = 75; x < 100; ++x)
        for (int y = 85; y < 125; ++y) numbered = numbered || red(x, y);
    EXPECT_TRUE(numbered);
    EXPECT_EQ(image.pixel(200 + 12, 150), qRgb(0, 0, 128));  // point 2 excluded: navy

    // Cancel takes the marks away with the panel.
    Panel().bCalibrateCancel->click();
    EXPECT_EQ(mapmaking::CalibrationPanel(), nullptr);
    QImage after(300, 250, QImage::Format_RGB32);
    after.fill(Qt::white);
    QPainter again(&after);
    pane->Renderer().PaintMarks(again, pane->ViewState());
    again.end();
    EXPECT_EQ(after.pixel(55, 100), qRgb(255, 255, 255));
}

}  // namespace

namespace {

using CalibrationPanelReach = CalibrationWalkthrough;

// A user's calibration of a plain picture of one colour on latitude and longitude: two
// corners typed in (one degree apart, the top-left one at northLat, eastLon), saved under
// the file name given.
void CalibratePlainImage(platform::ScriptedDialogs& dialogs, const QString& folder,
                         const char* name, QColor colour, int northLat = 45, int eastLon = 10)
{
    QImage picture(600, 500, QImage::Format_RGB32);
    picture.fill(colour);
    const QString image = folder + "/" + name + ".png";
    ASSERT_TRUE(picture.save(image));
    dialogs.AcceptFile(image.toStdString());
    ASSERT_TRUE(core::RunCommand("LoadBitmap1Click"));
    mapmaking::TfmCalpanel& panel = *mapmaking::CalibrationPanel();
    const QString top = QString::number(northLat), bottom = QString::number(northLat - 1),
                  left = QString::number(eastLon), right = QString::number(eastLon + 1);
    const std::pair<QString, QString> fields[] = {
        {"x1", "0"},       {"y1", "0"},       {"latdeg1", top},  {"latmin1", "0"},
        {"longdeg1", left}, {"longmin1", "0"}, {"x2", "599"},     {"y2", "499"},
        {"latdeg2", bottom},  {"latmin2", "0"},  {"longdeg2", right}, {"longmin2", "0"},
    };
    for (const auto& [control, text] : fields) qobject_cast<QLineEdit*>(panel.Control(control))->setText(text);
    for (const char* ew : {"longew1", "longew2"}) qobject_cast<QComboBox*>(panel.Control(ew))->setCurrentText("E");
    dialogs.AcceptFile((folder + "/" + name + ".map").toStdString());
    panel.bCalibrateOK->click();
}

TEST_F(CalibrationPanelReach, EveryPointIsOneClickAwayAndTheZoomWindowLeavesTheFieldsFree)
{
    QImage picture(600, 500, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const QString scan = dataDir.filePath("plain.png");
    ASSERT_TRUE(picture.save(scan));
    dialogs.AcceptFile(scan.toStdString());
    ASSERT_TRUE(core::RunCommand("LoadBitmap1Click"));
    QWidget* strip = form->findChild<QWidget*>("CalibratePanel");
    ASSERT_NE(strip, nullptr);
    QCoreApplication::processEvents();

    // Every page has a whole button inside the strip, no scroll arrows.
    EXPECT_FALSE(Panel().caltabs1->tabBar()->isVisible());
    for (int n = 0; n <= 9; ++n) {
        auto* button = Panel().CalibratePanel1->findChild<QAbstractButton*>(QString("bPage%1").arg(n));
        ASSERT_NE(button, nullptr) << n;
        EXPECT_TRUE(button->isVisible()) << n;
        EXPECT_EQ(button->text(), n == 0 ? QString("Setup") : QString("Point %1").arg(n));
        const QRect inStrip(button->mapTo(strip, QPoint(0, 0)), button->size());
        EXPECT_TRUE(strip->rect().contains(inStrip)) << n;
        EXPECT_GE(button->width(), button->sizeHint().width()) << n;
        button->click();
        EXPECT_EQ(Panel().caltabs1->currentIndex(), n);
        EXPECT_TRUE(button->isChecked());
    }
    Panel().caltabs1->setCurrentIndex(3);
    EXPECT_TRUE(Panel().CalibratePanel1->findChild<QAbstractButton*>("bPage3")->isChecked());

    // The panel's "Zoom" button shows the cursor zoom window beside the strip, and a drag
    // onto the strip stops at its edge.
    Panel().caltabs1->setCurrentIndex(0);
    qobject_cast<QPushButton*>(Panel().Control("bZoomWindow1"))->click();
    QWidget* zoom = core::FindForm("fmZoom");
    ASSERT_NE(zoom, nullptr);
    ASSERT_TRUE(zoom->isVisible());
    const QRect stripInForm(strip->mapTo(form, QPoint(0, 0)), strip->size());
    EXPECT_FALSE(zoom->geometry().intersects(stripInForm));
    Panel().caltabs1->setCurrentIndex(1);
    QWidget* minutes = Panel().Control("latmin1");
    const QRect minutesInForm(minutes->mapTo(form, QPoint(0, 0)), minutes->size());
    auto send = [zoom](QEvent::Type type, QPoint at) {
        QMouseEvent event(type, QPointF(at), zoom->mapToGlobal(QPointF(at)), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(zoom, &event);
    };
    send(QEvent::MouseButtonPress, QPoint(5, 5));
    send(QEvent::MouseMove, zoom->mapFrom(form, minutesInForm.center()));
    EXPECT_FALSE(zoom->geometry().intersects(minutesInForm));
    Panel().bCalibrateCancel->click();
}

// Both ways into calibration end the map's tools as their buttons' release does, and take
// the track control off the screen, whose Show/Hide button the calibration strip hides.
TEST_F(CalibrationPanelReach, StartingEndsTheMapToolsAndHidesTheTrackControl)
{
    CalibratePlainImage(dialogs, dataDir.path(), "green", Qt::green);
    ASSERT_FALSE(mapmaking::CalibrationMode().CalPanelActive) << testing::PrintToString(dialogs.Texts());
    const QString scan = dataDir.filePath("plain.png");
    QImage picture(600, 500, QImage::Format_RGB32);
    picture.fill(Qt::white);
    ASSERT_TRUE(picture.save(scan));

    const struct {
        const char* how;
        std::function<void()> start;
    } starts[] = {
        {"Load and Calibrate Map Image",
         [&] {
             dialogs.AcceptFile(scan.toStdString());
             ASSERT_TRUE(core::RunCommand("LoadBitmap1Click"));
         }},
        {"Check Calibration of Map", [&] { form->Item("CheckCalibration1")->trigger(); }},
    };
    for (const auto& start : starts) {
        SCOPED_TRACE(start.how);
        ASSERT_TRUE(core::RunCommand("TrackControl1Click"));
        QWidget* trackControl = core::FindForm("fmTrackControl");
        ASSERT_TRUE(trackControl && trackControl->isVisible());
        form->Button("bTrackPoint")->click();
        if (!form->Button("bDragMap")->isChecked()) form->Button("bDragMap")->click();
        ASSERT_EQ(core::TheMapSession().MapToolMode, 3);

        start.start();
        ASSERT_NE(mapmaking::CalibrationPanel(), nullptr);
        EXPECT_FALSE(trackControl->isVisible());
        EXPECT_FALSE(form->Button("bShowTrackControl")->isChecked());
        EXPECT_EQ(core::TheMapSession().MapToolMode, 0);
        for (const char* control : {"bTrackPoint", "bDragMap"})
            EXPECT_FALSE(form->Button(control)->isChecked()) << control;
        for (const char* item : {"TrackPoint1", "DragMap1"}) EXPECT_FALSE(form->Item(item)->isChecked()) << item;
        mapmaking::CalibrationPanel()->bCalibrateCancel->click();
        ASSERT_EQ(mapmaking::CalibrationPanel(), nullptr);
    }
}

// Minutes typed as seconds of a minute are saved as the number typed: once "0 0.005" was
// written "8.33333333E-000005" and cut to the point's 15 characters, 8.33 minutes, the
// corner some 15 km off. A signed "minutes seconds" is refused, not read as 29.833.
TEST_F(CalibrationPanelReach, MinutesAndSecondsAreSavedAsTyped)
{
    QImage picture(600, 500, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const QString image = dataDir.filePath("tiny.png");
    ASSERT_TRUE(picture.save(image));
    dialogs.AcceptFile(image.toStdString());
    ASSERT_TRUE(core::RunCommand("LoadBitmap1Click"));
    const std::pair<QString, QString> fields[] = {
        {"x1", "0"},        {"y1", "0"},        {"latdeg1", "45"}, {"latmin1", "0 0.005"},
        {"longdeg1", "10"}, {"longmin1", ",25"}, {"x2", "599"},    {"y2", "499"},
        {"latdeg2", "44"},  {"latmin2", "0"},   {"longdeg2", "11"}, {"longmin2", "0 0.001"},
    };
    for (const auto& [control, text] : fields) Type(control, text.toStdString());
    for (const char* ew : {"longew1", "longew2"}) Choose(ew, "E");
    const std::string mapFile = dataDir.filePath("tiny.map").toStdString();
    dialogs.AcceptFile(mapFile);
    Panel().bCalibrateOK->click();
    ASSERT_FALSE(mapmaking::CalibrationMode().CalPanelActive) << testing::PrintToString(dialogs.Texts());

    ASSERT_EQ(data::OpenMap(mapFile), data::MapOpened);
    // Worked out from the typed texts: 0.005" and 0.001" of a minute, ",25" a quarter degree.
    EXPECT_NEAR(data::MapPixelToLat(0, 0), 45 + 0.005 / 3600, 1e-9);
    EXPECT_NEAR(data::MapPixelToLon(0, 0), 10.25, 1e-9);
    EXPECT_NEAR(data::MapPixelToLon(599, 499), 11 + 0.001 / 3600, 1e-9);

    for (const char* typed : {"-30 10", "30 -10", "."}) {
        SCOPED_TRACE(typed);
        form->Item("CheckCalibration1")->trigger();
        ASSERT_NE(mapmaking::CalibrationPanel(), nullptr);
        Type("latmin2", typed);
        dialogs.AcceptFile(mapFile);
        Panel().bCalibrateOK->click();
        EXPECT_TRUE(mapmaking::CalibrationMode().CalPanelActive) << "the refused save keeps the panel";
        Panel().bCalibrateCancel->click();
        ASSERT_EQ(data::OpenMap(mapFile), data::MapOpened);
        EXPECT_NEAR(data::MapPixelToLat(599, 499), 44, 1e-9);
    }
}

// The panel works from the program folder, whichever folder a file dialog left current.
TEST_F(CalibrationPanelReach, CheckingACalibrationWorksFromTheProgramFolder)
{
    CalibratePlainImage(dialogs, dataDir.path(), "green", Qt::green);
    ASSERT_FALSE(mapmaking::CalibrationMode().CalPanelActive) << testing::PrintToString(dialogs.Texts());
    std::filesystem::current_path(dataDir.path().toStdString());
    form->Item("CheckCalibration1")->trigger();
    ASSERT_NE(mapmaking::CalibrationPanel(), nullptr);
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(core::GetProgramFolder()));
    mapmaking::CalibrationPanel()->bCalibrateCancel->click();
}

// The set-up window of the map's projection shows its stored numbers in fixed forms: the
// scale factor with 9 decimals, the false easting and northing with 2.
TEST_F(CalibrationPanelReach, ProjectionSetupShowsTheStoredParametersInFixedForms)
{
    CalibratePlainImage(dialogs, dataDir.path(), "tm", Qt::green);
    ASSERT_FALSE(mapmaking::CalibrationMode().CalPanelActive) << testing::PrintToString(dialogs.Texts());
    data::Calibration().MapProjectionName = "Transverse Mercator";
    geodesy::MapProjectionParams& stored = geodesy::MapProjection();
    stored.ProjScaleFactor = 0.9996;
    stored.ProjFalseEasting = 500000;
    stored.ProjFalseNorthing = -5464543.126;
    form->Item("CheckCalibration1")->trigger();
    mapmaking::TfmCalpanel* panel = mapmaking::CalibrationPanel();
    ASSERT_NE(panel, nullptr);
    std::map<std::string, QString> shown;
    OnNext<mapmaking::TfmProjectionSetup>([&shown](mapmaking::TfmProjectionSetup& setup) {
        for (const char* name : {"k", "easting1", "northing1"})
            if (auto* edit = setup.findChild<QLineEdit*>(name)) shown[name] = edit->text();
        setup.close();
    });
    panel->bProjOptions->click();
    EXPECT_EQ(shown["k"], "0.999600000");
    EXPECT_EQ(shown["easting1"], "500000.00");
    EXPECT_EQ(shown["northing1"], "-5464543.13");
    panel->bCalibrateCancel->click();
}

// The strip leaves with Save and with Cancel: the map area takes the width it gave up at
// once, and the overview's guide box frames the wider view; while the window is being
// rearranged a resize of the map area changes nothing.
TEST_F(CalibrationPanelReach, SaveAndCancelGiveTheMapAreaItsWidthBackAtOnce)
{
    auto* overview = dynamic_cast<mapview::TfmMapView*>(core::GetForm("fmMapView"));
    ASSERT_NE(overview, nullptr);
    overview->show();
    QImage picture(4000, 3000, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const QString scan = dataDir.filePath("wide.png");
    ASSERT_TRUE(picture.save(scan));
    mapview::MapPane& mapPane = *mapview::ActiveMapPane();
    const auto guideWidthNow = [&] {
        mapview::UpdateOverviewGuideBox();
        return overview->GuideRect().width();
    };
    // A new image saved as a map, then a check of that map's calibration cancelled.
    for (const bool save : {true, false}) {
        SCOPED_TRACE(save ? "Save" : "Cancel");
        if (save) {
            dialogs.AcceptFile(scan.toStdString());
            ASSERT_TRUE(core::RunCommand("LoadBitmap1Click"));
        } else {
            form->Item("CheckCalibration1")->trigger();
        }
        QCoreApplication::processEvents();
        mapmaking::TfmCalpanel& panel = *mapmaking::CalibrationPanel();
        const int narrow = guideWidthNow();

        mapmaking::CalibrationMode().MapResizeSuspended = true;
        mapPane.ScrollBox1Resize();
        mapview::MapViewState moved = mapPane.ViewState();
        moved.view.clientWidth /= 2;
        overview->UpdateGuideBox(moved);
        const QRect before = overview->GuideRect();
        mapPane.ScrollBox1Resize();
        EXPECT_EQ(overview->GuideRect(), before);
        mapmaking::CalibrationMode().MapResizeSuspended = false;
        overview->UpdateGuideBox(mapPane.ViewState());

        if (save) {
            const std::pair<QString, QString> fields[] = {
                {"x1", "0"},        {"y1", "0"},       {"latdeg1", "45"}, {"latmin1", "0"},
                {"longdeg1", "10"}, {"longmin1", "0"}, {"x2", "3999"},    {"y2", "2999"},
                {"latdeg2", "44"},  {"latmin2", "0"},  {"longdeg2", "11"}, {"longmin2", "0"},
            };
            for (const auto& [control, text] : fields) qobject_cast<QLineEdit*>(panel.Control(control))->setText(text);
            for (const char* ew : {"longew1", "longew2"})
                qobject_cast<QComboBox*>(panel.Control(ew))->setCurrentText("E");
            dialogs.AcceptFile(dataDir.filePath("wide.map").toStdString());
            panel.bCalibrateOK->click();
        } else {
            panel.bCalibrateCancel->click();
        }
        ASSERT_FALSE(mapmaking::CalibrationMode().CalPanelActive) << testing::PrintToString(dialogs.Texts());
        EXPECT_FALSE(mapmaking::CalibrationMode().MapResizeSuspended);
        const int atOnce = overview->GuideRect().width();
        EXPECT_GT(atOnce, narrow);
        QCoreApplication::processEvents();
        EXPECT_EQ(atOnce, guideWidthNow());
    }
}

TEST_F(CalibrationPanelReach, SavingACalibrationShowsTheNewMapInTheMapView)
{
    auto* overview = dynamic_cast<mapview::TfmMapView*>(core::GetForm("fmMapView"));
    ASSERT_NE(overview, nullptr);
    auto centre = [overview] {
        const QImage& t = overview->Thumbnail();
        return t.isNull() ? QColor() : QColor(t.pixel(t.width() / 2, t.height() / 2));
    };
    CalibratePlainImage(dialogs, dataDir.path(), "red", Qt::red);
    ASSERT_FALSE(mapmaking::CalibrationMode().CalPanelActive) << testing::PrintToString(dialogs.Texts());
    EXPECT_EQ(centre(), QColor(Qt::red));
    CalibratePlainImage(dialogs, dataDir.path(), "blue", Qt::blue);
    ASSERT_FALSE(mapmaking::CalibrationMode().CalPanelActive) << testing::PrintToString(dialogs.Texts());
    EXPECT_EQ(centre(), QColor(Qt::blue));
}

// The grids of a newly saved map are clipped to its own edges, not to those of the map shown
// before: a map elsewhere showed no grid until it was opened again.
TEST_F(CalibrationPanelReach, ASavedCalibrationHasItsGridOverTheNewMap)
{
    CalibratePlainImage(dialogs, dataDir.path(), "north", Qt::blue, 45, 10);
    ASSERT_FALSE(mapmaking::CalibrationMode().CalPanelActive) << testing::PrintToString(dialogs.Texts());
    ASSERT_EQ(data::OpenMap(dataDir.filePath("north.map").toStdString()), data::MapOpened);
    CalibratePlainImage(dialogs, dataDir.path(), "south", Qt::blue, 30, 20);
    ASSERT_FALSE(mapmaking::CalibrationMode().CalPanelActive) << testing::PrintToString(dialogs.Texts());

    core::TLatLonGridSettings& grid = core::TheMapSession().LatLonGridSettings;
    grid.GridOn = true;
    grid.LineInterval = 0.1;
    grid.LabelInterval = 0;
    grid.DegreeLineColour = grid.MinuteLineColour = grid.SecondLineColour = 0x00FF00;
    form->Map3->update();
    const QImage shown = form->Map3->grab().toImage();
    int gridPixels = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) gridPixels += QColor(shown.pixel(x, y)) == QColor(Qt::green);
    // Ten meridians and ten parallels cross the 600 x 500 map at 0.1 degree.
    EXPECT_GT(gridPixels, 9 * 500) << "no grid over the new map";
}

// A new calibration starts the map's grids afresh: the grid of the map shown before is not
// written into the new map's file.
TEST_F(CalibrationPanelReach, ANewCalibrationDoesNotTakeOverTheGridOfTheMapBefore)
{
    ASSERT_TRUE(core::RunCommand("NewBlankMap1Click"));
    ASSERT_TRUE(core::TheMapSession().SavedLatLonGridSettings.GridOn);  // the blank map's 10 degree grid

    CalibratePlainImage(dialogs, dataDir.path(), "plain", Qt::white);
    ASSERT_FALSE(mapmaking::CalibrationMode().CalPanelActive) << testing::PrintToString(dialogs.Texts());
    ASSERT_EQ(data::OpenMap(dataDir.filePath("plain.map").toStdString()), data::MapOpened);
    EXPECT_FALSE(core::TheMapSession().LatLonGridSettings.GridOn) << "the map file carries the blank map's grid";
}

}  // namespace

namespace {

// The advanced options' browse button names itself and offers the map's data files, from
// the data file path while no data file has been used yet.
TEST_F(CalibrationPanelReach, AdvancedOptionsBrowseOffersTheDataFiles)
{
    ASSERT_TRUE(core::IsBlank(core::TheProgramFiles().DataFileFolder));
    core::TheProgramFiles().DataFilePath = dataDir.path().toStdString();
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const QString scan = dataDir.filePath("plain.png");
    ASSERT_TRUE(picture.save(scan));
    dialogs.AcceptFile(scan.toStdString());
    ASSERT_TRUE(core::RunCommand("LoadBitmap1Click"));
    QString hint;
    OnNext<mapmaking::TfmMapAdv>([&hint](mapmaking::TfmMapAdv& options) {
        auto* browse = options.FilenameEdit1->findChild<QToolButton*>();
        ASSERT_NE(browse, nullptr);
        hint = browse->toolTip();
        browse->click();
        options.reject();
    });
    qobject_cast<QPushButton*>(Panel().Control("bAdvanced"))->click();
    EXPECT_EQ(hint, "Press to select File");
    ASSERT_FALSE(dialogs.startFolders.empty());
    EXPECT_EQ(dialogs.startFolders.back(), dataDir.path().toStdString());
    ASSERT_FALSE(dialogs.filters.empty());
    EXPECT_EQ(dialogs.filters.back(),
              "All files (*.plt,*.wpt,*.evt,*.rte)|*.plt;*.wpt;*.evt;*.rte;*.pnt|Track files (*.plt)|*.plt|"
              "Waypoint files (*.wpt)|*.wpt|Event files (*.evt)|*.evt|Route files (*.rte)|*.rte|"
              "Point Fle (*.pnt)|*.pnt");
    Panel().bCalibrateCancel->click();
}

}  // namespace
