// The loaded map's calibration through the calibration commands, as the user reaches them
// from the main window: the Move Map Calibration window when another map opens or a
// calibration starts, Cancel after a Save that failed, a chart's own calibration switched
// off when an image is calibrated, the loaded map's image renamed by Change Map Image
// Location, and the objects on the map following every change of the calibration.
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "core/ui/form_registry.h"
#include "core/ui/labelled_controls.h"
#include "data/calibration_engine.h"
#include "data/map_calibration.h"
#include "data/map_file.h"
#include "data/map_pixel.h"
#include "data/object_tables.h"
#include "data/object_stores.h"
#include "data/track_store.h"
#include "data/symbols.h"
#include "mapmaking/calibration_mode.h"
#include "mapmaking/ui/calibration_panel.h"
#include "mapmaking/ui/calibration_windows.h"
#include "mapmaking/ui/move_calibration_window.h"
#include "mapmaking/ui/map_image_window.h"
#include "mapview/ui/map_objects_layer.h"
#include "mapview/ui/map_pane.h"
#include "mapview/ui/map_scroll_box.h"
#include "mapview/ui/object_items.h"
#include "navigation/placed_symbols.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/program_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <utility>
#include <vector>

namespace {

std::string CalStateFileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string PointX(int n) { return core::TrimBlanks(data::Calibration().CalPoints[std::size_t(n)].x); }

class CalibrationMapState : public testsupport::DemoMapTest {
protected:
    std::string Demo() const { return Path("demo/demo.map"); }
    // A copy of the demo map beside it with some texts replaced.
    std::string Variant(const std::string& name, const std::vector<std::pair<std::string, std::string>>& changes) const
    {
        std::string text = CalStateFileText(Demo());
        for (const auto& [from, to] : changes) {
            for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
                text.replace(at, from.size(), to);
        }
        const std::string path = Path("demo/" + name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // File > Load Map, discarding unsaved changes when asked.
    void LoadMap(const std::string& path)
    {
        dialogs.messageAnswers.push_back(platform::ModalResult::Yes);
        dialogs.AcceptFile(path);
        form->Item("LoadMap")->trigger();
        dialogs.messageAnswers.clear();
    }
    std::string PlainImage(const std::string& name) const
    {
        QImage picture(600, 500, QImage::Format_RGB32);
        picture.fill(Qt::white);
        const std::string path = Path(name);
        EXPECT_TRUE(picture.save(QString::fromStdString(path)));
        return path;
    }
    static const mapview::ObjectItem* Item(data::MapObjectControl* control)
    {
        return dynamic_cast<const mapview::ObjectItem*>(control);
    }
    static mapmaking::TfmCalpanel& Panel() { return *mapmaking::CalibrationPanel(); }
    static void Type(const char* control, const char* text)
    {
        auto* edit = qobject_cast<QLineEdit*>(Panel().Control(control));
        ASSERT_NE(edit, nullptr) << control;
        edit->setText(text);
    }
};

// Moving the calibration, then another map or a calibration: the window has gone, and
// the map that follows keeps its own pixels whatever the user does next.
TEST_F(CalibrationMapState, MoveCalibrationWindowLetsGoWhenTheMapGivesWay)
{
    // The menu offers the command when its marker file is beside the program.
    std::ofstream(Path("movemapcal.dat")) << "";
    Restart();
    ASSERT_TRUE(form->Item("MoveMapCalibration1")->isVisible());
    const std::string other =
        Variant("other.map", {{"Point02,xy, 1200", "Point02,xy, 1100"}, {"Point03,xy, 1200", "Point03,xy, 1100"}});
    const std::string image = PlainImage("plain.png");

    const struct {
        const char* how;
        std::function<void()> act;
        const char* point2x;  // what the map that follows holds as point 2's pixel column
    } ways[] = {
        {"Load Map", [&] { LoadMap(other); }, "1100"},
        {"Load and Calibrate Map Image",
         [&] {
             dialogs.AcceptFile(image);
             form->Item("LoadBitmap1")->trigger();
         },
         ""},
        // The check shows the calibration of the last save: the moves went with the window.
        {"Check Calibration of Map", [&] { form->Item("CheckCalibration1")->trigger(); }, "1200"},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        LoadMap(Demo());
        ASSERT_EQ(core::TheMapSession().CurrentMapFile, Demo());
        ASSERT_EQ(PointX(2), "1200");
        form->Item("MoveMapCalibration1")->trigger();
        auto* move = dynamic_cast<mapmaking::TfmMoveCal*>(core::FindForm("fmMoveCal"));
        ASSERT_NE(move, nullptr);
        move->spDpixel->setValue(5);
        move->SpeedButton8->click();
        ASSERT_EQ(PointX(2), "1205");
        ASSERT_FALSE(core::TheMapSession().MapFileSaved);

        way.act();
        QWidget* still = core::FindForm("fmMoveCal");
        EXPECT_TRUE(still == nullptr || !still->isVisible());
        // Whatever way the user would close a window left open.
        if (still && still->isVisible()) still->findChild<QPushButton*>("bCancel")->click();
        EXPECT_EQ(PointX(2), way.point2x);
        if (mapmaking::CalibrationPanel()) {
            EXPECT_EQ(qobject_cast<QLineEdit*>(Panel().Control("x2"))->text().toStdString(), way.point2x);
            Panel().bCalibrateCancel->click();
        } else {
            EXPECT_TRUE(core::TheMapSession().MapFileSaved);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The second map's file was never written with the first map's pixels.
    EXPECT_NE(CalStateFileText(other).find("Point02,xy, 1100"), std::string::npos);
}

// A Save of Move Map Calibration whose file is not written (it cannot be, or the user keeps
// it read-only) keeps the moves on the map, and the map then shows as changed, not as saved.
TEST_F(CalibrationMapState, MoveCalibrationSaveThatFailsLeavesTheMapChanged)
{
    std::ofstream(Path("movemapcal.dat")) << "";
    Restart();
    const std::string readOnly = Variant("readonly.map", {});
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    const struct {
        const char* how;
        std::string file;
    } saves[] = {
        {"folder missing", Path("no such folder/demo.map")},
        {"read-only file kept", readOnly},
    };
    for (const auto& save : saves) {
        SCOPED_TRACE(save.how);
        LoadMap(Demo());
        ASSERT_TRUE(core::TheMapSession().MapFileSaved);
        form->Item("MoveMapCalibration1")->trigger();
        auto* move = dynamic_cast<mapmaking::TfmMoveCal*>(core::FindForm("fmMoveCal"));
        ASSERT_NE(move, nullptr);
        move->spDpixel->setValue(5);
        move->SpeedButton8->click();
        ASSERT_EQ(PointX(2), "1205");
        core::TheMapSession().CurrentMapFile = save.file;
        dialogs.asked.clear();
        dialogs.messageAnswers = {platform::ModalResult::Abort};
        move->findChild<QPushButton*>("bSave1")->click();
        QWidget* still = core::FindForm("fmMoveCal");
        EXPECT_TRUE(still == nullptr || !still->isVisible()) << "Save closes the window";
        EXPECT_FALSE(dialogs.Texts().empty()) << "the user hears of the file";
        for (const std::string& text : dialogs.Texts()) EXPECT_NE(text, "Map File Saved with new Calibration");
        EXPECT_EQ(PointX(2), "1205");
        EXPECT_FALSE(core::TheMapSession().MapFileSaved);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(CalStateFileText(readOnly), CalStateFileText(Demo()));
}

// Save Map of Change Map Image Location writes the new image into the loaded map's file;
// when the file keeps its old line (read-only kept), the map shows as changed.
TEST_F(CalibrationMapState, ChangeMapImageSaveMapWritesTheLoadedMapOrMarksItChanged)
{
    const struct {
        const char* how;
        bool readOnly;
    } saves[] = {{"writable", false}, {"read-only file kept", true}};
    for (const auto& save : saves) {
        SCOPED_TRACE(save.how);
        const std::string map = Variant(std::string(save.readOnly ? "ro" : "rw") + ".map", {});
        if (save.readOnly)
            std::filesystem::permissions(map, std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::remove);
        LoadMap(map);
        ASSERT_TRUE(core::TheMapSession().MapFileSaved);
        dialogs.asked.clear();
        dialogs.messageAnswers = {platform::ModalResult::Abort};
        OnNext<mapmaking::TfmMapImage>([](mapmaking::TfmMapImage& w) {
            w.cThisMap->setText("\"/images/newplace/demo.png\"");
            w.bSaveMap->click();
            w.bClose->click();
        });
        form->Item("ChangeImageFile1")->trigger();
        const bool hasNewLine = CalStateFileText(map).find("/images/newplace/demo.png") != std::string::npos;
        EXPECT_EQ(hasNewLine, !save.readOnly);
        EXPECT_EQ(core::TheMapSession().MapImageFileName, "/images/newplace/demo.png");
        EXPECT_EQ(core::TheMapSession().MapFileSaved, !save.readOnly);
        const std::vector<std::string> texts = dialogs.Texts();
        EXPECT_EQ(std::find(texts.begin(), texts.end(), "Map File Saved") != texts.end(), !save.readOnly);
    }
}

// A step of the Move Map Calibration window brings hidden waypoints and events back into
// view at their new places.
TEST_F(CalibrationMapState, MoveCalibrationShowsHiddenWaypointsAndEvents)
{
    std::ofstream(Path("movemapcal.dat")) << "";
    Restart();
    LoadMap(Demo());
    mapview::MapObjectsLayer& objects = mapview::ActiveMapPane()->Objects();
    data::InitWaypointDisplay(1);
    data::WaypointTable[1].Lat = data::MapPixelToLat(300, 200);
    data::WaypointTable[1].Lon = data::MapPixelToLon(300, 200);
    data::EventTable[1].Lat = data::WaypointTable[1].Lat;
    data::EventTable[1].Lon = data::WaypointTable[1].Lon;
    data::EventTable[1].SymbolSize = 17;
    objects.CreateWaypointControl(1);
    objects.CreateEventControl(1);
    ASSERT_TRUE(core::RunCommand("Waypoints2Click"));
    ASSERT_TRUE(core::RunCommand("Events5Click"));
    ASSERT_FALSE(Item(data::WaypointTable[1].Control)->Visible());
    ASSERT_FALSE(Item(data::EventTable[1].Control)->Visible());

    form->Item("MoveMapCalibration1")->trigger();
    auto* move = dynamic_cast<mapmaking::TfmMoveCal*>(core::FindForm("fmMoveCal"));
    ASSERT_NE(move, nullptr);
    move->SpeedButton8->click();

    EXPECT_TRUE(Item(data::WaypointTable[1].Control)->Visible());
    EXPECT_TRUE(Item(data::EventTable[1].Control)->Visible());
    EXPECT_TRUE(core::TheSettings().WaypointsShown);
    EXPECT_TRUE(core::TheSettings().EventsShown);
    move->findChild<QPushButton*>("bCancel")->click();
}

// A datum shift of the waypoints brings hidden waypoints back into view at their new
// places, as a move of the calibration does.
TEST_F(CalibrationMapState, DatumShiftShowsHiddenWaypointsAtTheirNewPlaces)
{
    std::ofstream(Path("dshift.dat")) << "";
    Restart();
    LoadMap(Demo());
    data::InitWaypointDisplay(1);
    data::WaypointTable[1].Lat = data::MapPixelToLat(300, 200);
    data::WaypointTable[1].Lon = data::MapPixelToLon(300, 200);
    mapview::ActiveMapPane()->Objects().CreateWaypointControl(1);
    ASSERT_TRUE(core::RunCommand("Waypoints2Click"));
    ASSERT_FALSE(Item(data::WaypointTable[1].Control)->Visible());
    const double latBefore = data::WaypointTable[1].Lat;

    form->Item("DatumShift1")->trigger();
    QWidget* shift = core::FindForm("fmDshift");
    ASSERT_NE(shift, nullptr);
    shift->findChild<QComboBox*>("cDatum")->setEditText("Ord Srvy Grt Britn");
    shift->findChild<QPushButton*>("bWpShift")->click();

    EXPECT_NE(data::WaypointTable[1].Lat, latBefore);
    EXPECT_TRUE(Item(data::WaypointTable[1].Control)->Visible());
    EXPECT_TRUE(core::TheSettings().WaypointsShown);
    shift->close();
}

// A Save that fails, in the engine or at the file, changes nothing of the loaded map:
// Cancel then leaves it exactly as it was before the check, marked saved.
TEST_F(CalibrationMapState, CancelAfterAFailedSaveLeavesTheMapAsItWas)
{
    const std::string before = data::FormatMapFile();
    const double latBefore = data::MapPixelToLat(600, 450), lonBefore = data::MapPixelToLon(600, 450);
    ASSERT_TRUE(core::TheMapSession().MapFileSaved);
    const struct {
        const char* how;
        bool excludeLowerPoints;  // points 1 and 2 lie on one pixel row
        std::string file;
        const char* message;
    } saves[] = {
        {"two points on one pixel row", true, Path("demo/broken.map"), data::CalibrationErrorText},
        {"map file cannot be written", false, Path("no such folder/demo.map"), nullptr},
    };
    for (const auto& save : saves) {
        SCOPED_TRACE(save.how);
        form->Item("CheckCalibration1")->trigger();
        ASSERT_NE(mapmaking::CalibrationPanel(), nullptr);
        Type("xMapName", "Renamed");
        Type("x2", "1100");
        if (save.excludeLowerPoints)
            for (const char* box : {"include3", "include4"})
                qobject_cast<QCheckBox*>(Panel().Control(box))->setChecked(false);
        dialogs.asked.clear();
        dialogs.AcceptFile(save.file);
        Panel().bCalibrateOK->click();
        ASSERT_TRUE(mapmaking::CalibrationMode().CalPanelActive) << "the failed save keeps the panel";
        EXPECT_FALSE(std::filesystem::exists(save.file));
        if (save.message) {
            EXPECT_EQ(dialogs.Texts().back(), save.message);
        }
        // The map was not touched: no changed mark, its own fit.
        EXPECT_TRUE(core::TheMapSession().MapFileSaved);
        EXPECT_EQ(core::TheMapSession().MapName, "Demo Island");

        Panel().bCalibrateCancel->click();
        EXPECT_EQ(mapmaking::CalibrationPanel(), nullptr);
        EXPECT_EQ(data::FormatMapFile(), before);
        EXPECT_DOUBLE_EQ(data::MapPixelToLat(600, 450), latBefore);
        EXPECT_DOUBLE_EQ(data::MapPixelToLon(600, 450), lonBefore);
        EXPECT_TRUE(core::TheMapSession().MapFileSaved);
    }
}

// After a chart that used its own polynomial, a new image is calibrated by its points,
// and its map file says so.
TEST_F(CalibrationMapState, ACalibratedImageDoesNotTakeTheChartsOwnCalibration)
{
    LoadMap(Variant("chart.map", {{"BSBUseWPX,No", "BSBUseWPX,Yes"}}));
    ASSERT_TRUE(core::TheMapSession().UseChartPolynomial);

    dialogs.AcceptFile(PlainImage("scan.png"));
    form->Item("LoadBitmap1")->trigger();
    ASSERT_NE(mapmaking::CalibrationPanel(), nullptr);
    EXPECT_FALSE(core::TheMapSession().UseChartPolynomial);
    const std::pair<const char*, const char*> fields[] = {
        {"x1", "0"},        {"y1", "0"},       {"latdeg1", "45"}, {"latmin1", "0"},
        {"longdeg1", "10"}, {"longmin1", "0"}, {"x2", "599"},     {"y2", "499"},
        {"latdeg2", "44"},  {"latmin2", "0"},  {"longdeg2", "11"}, {"longmin2", "0"},
    };
    for (const auto& [control, text] : fields) Type(control, text);
    for (const char* ew : {"longew1", "longew2"}) qobject_cast<QComboBox*>(Panel().Control(ew))->setCurrentText("E");
    const std::string saved = Path("scan.map");
    dialogs.AcceptFile(saved);
    Panel().bCalibrateOK->click();
    ASSERT_FALSE(mapmaking::CalibrationMode().CalPanelActive) << testing::PrintToString(dialogs.Texts());

    const std::string text = CalStateFileText(saved);
    EXPECT_NE(text.find("BSBUseWPX,No"), std::string::npos) << text.substr(0, 400);
    EXPECT_EQ(text.find("BSBUseWPX,Yes"), std::string::npos);
    EXPECT_NEAR(data::MapPixelToLat(0, 0), 45.0, 1e-6);
    EXPECT_NEAR(data::MapPixelToLon(599, 499), 11.0, 1e-6);
}

// Closing the main window with the panel open leaves nothing of it behind: the next main
// window shows a panel of its own in its own strip, and cancelling it works.
TEST_F(CalibrationMapState, APanelLeftOpenAtCloseDoesNotOutliveTheMainWindow)
{
    form->Item("CheckCalibration1")->trigger();
    ASSERT_NE(mapmaking::CalibrationPanel(), nullptr);
    Restart();
    EXPECT_EQ(mapmaking::CalibrationPanel(), nullptr);

    form->Item("CheckCalibration1")->trigger();
    ASSERT_NE(mapmaking::CalibrationPanel(), nullptr);
    QWidget* strip = form->findChild<QWidget*>("CalibratePanel");
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->isAncestorOf(Panel().CalibratePanel1));
    EXPECT_TRUE(Panel().CalibratePanel1->isVisible());
    Panel().bCalibrateCancel->click();
    EXPECT_FALSE(mapmaking::CalibrationMode().CalPanelActive);
}

// A new calibration starts on the last map's projection and datum, as saved; only a
// projection the user then picks presets its usual datum.
TEST_F(CalibrationMapState, NewCalibrationKeepsTheLastDatumOfALastProjectionWithAPreset)
{
    core::WriteIniString("Maps", "Last Map Datum", "WGS 84");
    core::WriteIniString("Maps", "Last Map Projection", "(BNG) British National Grid");
    dialogs.AcceptFile(PlainImage("plain.png"));
    form->Item("LoadBitmap1")->trigger();
    ASSERT_NE(mapmaking::CalibrationPanel(), nullptr);
    EXPECT_EQ(Panel().xcbMapProjection->currentText().toStdString(), "(BNG) British National Grid");
    EXPECT_EQ(Panel().xMapDatumCombo->currentText().toStdString(), "WGS 84");

    Panel().xcbMapProjection->setCurrentText("(IG) Irish Grid");
    Panel().xcbMapProjectionChange();
    EXPECT_EQ(Panel().xMapDatumCombo->currentText().toStdString(), "Ireland 1965");
    Panel().bCalibrateCancel->click();
}

// Every object drawn from the calibration follows a move of it, and Cancel brings it back:
// a waypoint, a track and a symbol placed by a client program, each 100 image pixels to the
// right of where the demo map's corners put it once the left arrow moved the calibration
// by 100, and there again after Cancel. Checked on the painted map, not on the caches.
TEST_F(CalibrationMapState, MoveCalibrationCarriesEveryObjectAndCancelBringsThemBack)
{
    std::ofstream(Path("movemapcal.dat")) << "";
    Restart();
    LoadMap(Demo());
    ASSERT_TRUE(pane->SelectZoomText("100"));
    pane->ZoomComboChange();
    form->ScrollBox1->setHPosition(0);
    form->ScrollBox1->setVPosition(0);

    const int slot = data::FindFreeWaypointSlot();
    ASSERT_GT(slot, 0);
    data::InitWaypointDisplay(slot);
    data::WaypointTable[std::size_t(slot)].Name = "MOVED";
    data::WaypointTable[std::size_t(slot)].Lat = DemoLat(150), data::WaypointTable[std::size_t(slot)].Lon = DemoLon(200);
    pane->Objects().CreateWaypointControl(slot);
    // A green north-south track through image x 300, from row 100 to row 300.
    data::ClearTrack(5, false);
    data::AddTrackPoint(5, 1, 45000, -777, DemoLon(300), DemoLat(100));
    data::AddTrackPoint(5, 0, 45000, -777, DemoLon(300), DemoLat(300));
    data::TTrackSlot& track = data::TrackTable[5];
    track.PointCount = 2, track.TrackShown = true, track.TrackStyle = 0, track.TrackWidth = 3;
    track.TrackColor = 0x00FF00;
    // A numbered disc (dark green) of a client program at image (450, 200).
    navigation::TAvlState& avl = navigation::AvlStateOf();
    avl.AvlActive = avl.AvlShow = true, avl.AvlLabels = false;
    ASSERT_EQ(navigation::NewAvlObject("CAR", ""), 1);
    navigation::MoveAvlObject("CAR", DemoLat(200), DemoLon(450));

    const QRgb trackGreen = qRgb(0, 255, 0), discGreen = qRgb(0, 128, 0);
    // The colours the map shows around an image pixel (a 7 x 7 box), after a full repaint.
    const auto shownAround = [&](int x, int y) {
        pane->ForgetPaintKey();
        const QImage shown = form->ScrollBox1->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const mapview::PaneView v = pane->View();
        std::vector<QRgb> colours;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const QPoint at(x - v.h + dx, y - v.v + dy);
                if (shown.rect().contains(at)) colours.push_back(shown.pixel(at));
            }
        return colours;
    };
    const auto shows = [&](int x, int y, QRgb colour) {
        const std::vector<QRgb> colours = shownAround(x, y);
        return std::find(colours.begin(), colours.end(), colour) != colours.end();
    };
    const auto waypointCentre = [&] { return Item(data::WaypointTable[std::size_t(slot)].Control)->Bounds().center(); };
    const auto expectObjectsAt = [&](int shift) {
        EXPECT_TRUE(shows(300 + shift, 200, trackGreen)) << shift;
        EXPECT_FALSE(shows(300 + 100 - shift, 200, trackGreen)) << shift;
        EXPECT_TRUE(shows(450 + shift, 200, discGreen)) << shift;
        EXPECT_FALSE(shows(450 + 100 - shift, 200, discGreen)) << shift;
        EXPECT_NEAR(waypointCentre().x(), 200 + shift, 1) << shift;
        EXPECT_NEAR(waypointCentre().y(), 150, 1) << shift;
    };
    expectObjectsAt(0);

    form->Item("MoveMapCalibration1")->trigger();
    auto* move = dynamic_cast<mapmaking::TfmMoveCal*>(core::FindForm("fmMoveCal"));
    ASSERT_NE(move, nullptr);
    move->spDpixel->setValue(100);
    move->SpeedButton8->click();
    expectObjectsAt(100);

    move->findChild<QPushButton*>("bCancel")->click();
    expectObjectsAt(0);
    data::ClearTrack(5, false);
}

// The blank map refitted to the loaded objects ("Rescale Blank Map") places every object
// on the new fit: a waypoint, a track, a selected track point and a client program's
// symbol, added east of the demo's objects, each stand at the pixel of its position on the
// refitted map.
TEST_F(CalibrationMapState, RescaledBlankMapPlacesEveryObjectAnew)
{
    ASSERT_TRUE(core::RunCommand("NewBlankMap1Click"));
    ASSERT_TRUE(core::TheMapSession().BlankMapShown);
    const auto mapPixel = [](double lat, double lon) {
        int x = data::kPixelFailed, y = data::kPixelFailed;
        data::LatLonToMapPixel(x, y, lat, lon);
        return QPoint(x, y);
    };
    const auto imagePixel = [](double lat, double lon) {
        int x = data::kPixelFailed, y = data::kPixelFailed;
        data::LatLonToImagePixel(x, y, lat, lon);
        return QPoint(x, y);
    };
    const int slot = data::FindFreeWaypointSlot();
    ASSERT_GT(slot, 0);
    data::InitWaypointDisplay(slot);
    data::WaypointTable[std::size_t(slot)].Name = "HUT";
    data::WaypointTable[std::size_t(slot)].Lat = 45.3, data::WaypointTable[std::size_t(slot)].Lon = -27.5;
    pane->Objects().CreateWaypointControl(slot);
    data::ClearTrack(6, false);
    data::TTrackPointRec* first = data::AddTrackPoint(6, 1, 45000, -777, -28.0, 45.5);
    data::AddTrackPoint(6, 0, 45000, -777, -27.2, 45.1);
    data::TrackTable[6].PointCount = 2, data::TrackTable[6].TrackShown = true;
    ASSERT_NE(first, nullptr);
    pane->Objects().CreateTrackPointControl(first, "visible");
    navigation::TAvlState& avl = navigation::AvlStateOf();
    avl.AvlActive = avl.AvlShow = true;
    ASSERT_EQ(navigation::NewAvlObject("BOAT", ""), 1);
    navigation::MoveAvlObject("BOAT", 45.2, -27.8);
    // Painted once on the map fitted to the demo's objects: every cache holds its pixel there.
    form->ScrollBox1->viewport()->grab();
    const QPoint hutBefore = mapPixel(45.3, -27.5);

    ASSERT_TRUE(core::RunCommand("ReScaleBlankMap1Click"));
    form->ScrollBox1->viewport()->grab();
    const QPoint hut = mapPixel(45.3, -27.5);
    ASSERT_GT((hut - hutBefore).manhattanLength(), 50) << "the fit changed";
    const QPoint centre = Item(data::WaypointTable[std::size_t(slot)].Control)->Bounds().center();
    EXPECT_NEAR(centre.x(), hut.x(), 1);
    EXPECT_NEAR(centre.y(), hut.y(), 1);
    EXPECT_EQ(QPoint(first->PixelX, first->PixelY), mapPixel(45.5, -28.0));
    const QPoint marker = Item(first->Control)->Bounds().center();
    EXPECT_NEAR(marker.x(), first->PixelX, 1);
    EXPECT_NEAR(marker.y(), first->PixelY, 1);
    const navigation::TAvlRecord& boat = avl.AvlObjectList[1];
    EXPECT_EQ(QPoint(boat.PixelX, boat.PixelY), imagePixel(45.2, -27.8));
    data::ClearTrack(6, false);
}

}  // namespace
