// The moving map in the main window on the demo map, fed by a receiver on a
// pseudo-terminal: what the program's hosts do with each fix. The cursor line follows the
// position when attached; the cursor zoom window shows the map under the position unless
// a placement tool is down; magnetic course comes from the entered variation or the
// variation model when a sentence carries none, and for the position stream of a Garmin
// receiver (simulated on its own pseudo-terminal); depth sentences fill the control
// window's altitude box; "Always Check for New Map" switches to a more detailed map; the
// status panels narrow while it runs; a read-only track log is made writable at the start;
// the traffic window lists the autopilot's cycles until it holds more than 200 lines.
#include "core/ui/form_registry.h"
#include "app/ui/form_catalogue.h"
#include "app/ui/main_form.h"
#include "app/ui/status_bar.h"
#include "app/ui/tool_glyphs.h"
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/key_commands.h"
#include "core/settings_store.h"
#include "data/map_calibration.h"
#include "geodesy/magnetic_variation.h"
#include "gps/nmea_input.h"
#include "gps/ui/nmea_traffic_window.h"
#include "gps/serial_link.h"
#include "mapview/distance_tool.h"
#include "mapview/ui/overview_window.h"
#include "mapview/ui/zoom_window.h"
#include "navigation/moving_map.h"
#include "navigation/ui/moving_map_control_window.h"
#include "platform/clock.h"
#include "platform/com_ports.h"
#include "platform/profile_file.h"
#include "core/string_helpers.h"
#include "data/map_opening.h"
#include "data/track_store.h"
#include "geodesy/datums.h"
#include "geodesy/position_text.h"
#include "tests/support/program_fixture.h"
#include "tests/sim/garmin_pty_server.h"
#include "tests/support/event_waits.h"
#include "tests/support/gps_pty.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

using testsupport::ProcessUntil;

std::string Sentence(const std::string& body)
{
    unsigned x = 0;
    for (unsigned char c : body) x ^= c;
    char sum[4];
    std::snprintf(sum, sizeof sum, "%02X", x);
    return "$" + body + "*" + sum + "\r\n";
}

// ddmm.mmmm,H of a coordinate.
std::string NmeaAngle(double value, int degreeDigits, char positive, char negative)
{
    const double a = std::fabs(value);
    const int degrees = static_cast<int>(a);
    char text[32];
    std::snprintf(text, sizeof text, "%0*d%07.4f,%c", degreeDigits, degrees, (a - degrees) * 60.0,
                  value >= 0 ? positive : negative);
    return text;
}

// An RMC without a variation field, 12 knots.
std::string Rmc(double lat, double lon, double course)
{
    char c[16];
    std::snprintf(c, sizeof c, "%.1f", course);
    return Sentence("GPRMC,120000,A," + NmeaAngle(lat, 2, 'N', 'S') + "," + NmeaAngle(lon, 3, 'E', 'W') + ",12.0," +
                    c + ",150324,,");
}

class MovingMapHostTest : public testsupport::DemoMapTest {
protected:
    // The program runs on a fake clock: the port-open pauses take no time, and the
    // receiver's one-second cadence is the clock moving on before each fix.
    void SetUp() override
    {
        platform::InstallClock(&clock);
        DemoMapTest::SetUp();
        // Waits move the fake clock instead of the event loop's real time, which the fake
        // clock would never see pass.
        core::SetWaitHook(nullptr);
        core::TheSettings().GpsMake = "nmea";
        core::TheSettings().GpsComPort = 1;
        core::TheSettings().NmeaBaudRate = 4800;
        core::TheSettings().SerialDriver = 1;
        core::TheMapSession().NmeaOutputDatumIndex = core::TheMapSession().SourceDatumIndex;
        core::TheSettings().AutoLogTrackToFile = false;
        platform::ClearComPortDevices();
        SetPort1(receiver.DevicePath());
    }
    void SetPort1(const std::string& device)
    {
        platform::ProfileDocument ini = platform::ProfileDocument::Load(core::SettingsFilePath());
        ini.WriteString(platform::kSerialPortsSection, "COM1", device);
        ini.Save(core::SettingsFilePath());
    }
    void TearDown() override
    {
        navigation::StopMovingMap();
        gps::CloseGpsPort();
        platform::ClearComPortDevices();
        DemoMapTest::TearDown();
        platform::InstallClock(nullptr);
    }
    void Start()
    {
        ASSERT_TRUE(core::RunCommand("StartCommunication1Click"));
        ASSERT_TRUE(gps::GpsPortIsOpen());
    }
    // Sends the sentence and waits until the moving map has taken the fix.
    bool SendFix(double lat, double lon, double course = 45.0)
    {
        clock.Sleep(1000);
        receiver.Send(Rmc(lat, lon, course));
        return ProcessUntil([&] {
            return std::fabs(gps::FixStateOf().Lat - lat) < 1e-6 && std::fabs(gps::FixStateOf().Lon - lon) < 1e-6;
        });
    }
    bool Checked(const char* item) const { return form->Item(item)->isChecked(); }
    navigation::TfmMovingMapControl* OpenControlWindow()
    {
        EXPECT_TRUE(core::RunCommand("MovingMapControl1Click"));
        return dynamic_cast<navigation::TfmMovingMapControl*>(core::FindForm("fmMovingMapControl"));
    }

    platform::FakeClock clock;
    testsupport::GpsPty receiver;
};

TEST_F(MovingMapHostTest, AttachedCursorLineStartsAtEachFix)
{
    Start();
    form->Item("AttachCursorLinetoPosition1")->trigger();
    ASSERT_TRUE(Checked("AttachCursorLinetoPosition1"));
    ASSERT_TRUE(SendFix(45.3, -29.5));
    EXPECT_NEAR(mapview::DistanceTool().DistanceOrigin.Lat, 45.3, 1e-6);
    EXPECT_NEAR(mapview::DistanceTool().DistanceOrigin.Lon, -29.5, 1e-6);
    ASSERT_TRUE(SendFix(45.2, -29.4));
    EXPECT_NEAR(mapview::DistanceTool().DistanceOrigin.Lat, 45.2, 1e-6);

    // Detached, the line keeps the origin it has.
    form->Item("AttachCursorLinetoPosition1")->trigger();
    ASSERT_TRUE(SendFix(45.1, -29.3));
    EXPECT_NEAR(mapview::DistanceTool().DistanceOrigin.Lat, 45.2, 1e-6);
    EXPECT_NEAR(mapview::DistanceTool().DistanceOrigin.Lon, -29.4, 1e-6);
}

// Each fix moves the position mark on the overview (a red circle with a cross): the fix
// redraws the overview's symbols, not just its guide box.
TEST_F(MovingMapHostTest, FixesMoveThePositionOnTheOverview)
{
    auto* overview = dynamic_cast<mapview::TfmMapView*>(core::GetForm("fmMapView"));
    ASSERT_NE(overview, nullptr);
    overview->SetOverviewSize("large");
    overview->show();
    // 4 image pixels a thumbnail pixel; the cross's upper arm ends 5 pixels above the centre.
    const QPoint first(600 / 4, 448 / 4 - 5), second(840 / 4, 760 / 4 - 5);
    const QImage before = overview->grab().toImage();
    ASSERT_NE(before.pixel(first), qRgb(255, 0, 0));
    ASSERT_NE(before.pixel(second), qRgb(255, 0, 0));
    const qint64 thumbnail = overview->Thumbnail().cacheKey();
    Start();
    ASSERT_TRUE(SendFix(DemoLat(448), DemoLon(600)));
    EXPECT_EQ(overview->grab().toImage().pixel(first), qRgb(255, 0, 0));
    ASSERT_TRUE(SendFix(DemoLat(760), DemoLon(840)));
    const QImage moved = overview->grab().toImage();
    EXPECT_EQ(moved.pixel(second), qRgb(255, 0, 0));
    EXPECT_NE(moved.pixel(first), qRgb(255, 0, 0));
    EXPECT_EQ(overview->Thumbnail().cacheKey(), thumbnail);  // the thumbnail is not built again
}

// Starting the moving map leaves the manual track-point tool: a click on the map then adds
// nothing to the track being logged, and the track control's track-point buttons are
// released and disabled with the main window's, whose picture is the disabled track's,
// until the moving map stops.
TEST_F(MovingMapHostTest, StartLeavesTheManualTrackPointTool)
{
    ASSERT_TRUE(core::RunCommand("TrackControl1Click"));
    QWidget* trackControl = core::FindForm("fmTrackControl");
    ASSERT_TRUE(trackControl && trackControl->isVisible());
    const auto control = [trackControl](const char* name) {
        return trackControl->findChild<QAbstractButton*>(name);
    };
    QAbstractButton* main = form->Button("bTrackPoint");
    control("bInsertTrackPoint")->click();
    main->click();
    ASSERT_EQ(core::TheMapSession().MapToolMode, 3);
    ASSERT_TRUE(control("bTrackPoint")->isChecked());
    ASSERT_TRUE(control("bInsertTrackPoint")->isChecked());

    const auto showsGlyph = [main](const char* glyph) {
        return main->icon().pixmap(24).toImage() == app::ToolGlyph(glyph).pixmap(24).toImage();
    };
    Start();
    EXPECT_TRUE(showsGlyph("bTrackDisabled"));
    EXPECT_EQ(core::TheMapSession().MapToolMode, 0);
    EXPECT_FALSE(Checked("TrackPoint1"));
    for (QAbstractButton* b : {main, control("bTrackPoint"), control("bInsertTrackPoint")}) {
        EXPECT_FALSE(b->isChecked()) << b->objectName().toStdString();
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    }
    // The menu's ways to the tool are off with it: its item and Area Calculation, also by
    // its function key.
    EXPECT_FALSE(form->Item("TrackPoint1")->isEnabled());
    EXPECT_FALSE(form->Item("AreaCalculation1")->isEnabled());
    core::TheSettings().FunctionKeyCommands[5] = 23;  // "Options - Area Calculation"
    core::RunFunctionKeyCommand(5);
    EXPECT_EQ(core::TheMapSession().MapToolMode, 0);
    EXPECT_FALSE(main->isChecked());
    const int points = data::TrackTable[1].PointCount;
    const QPoint at(200, 150);
    pane->MouseDown(Qt::LeftButton, Qt::NoModifier, at);
    pane->MouseUp(Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(data::TrackTable[1].PointCount, points);

    // Hidden and shown again while the moving map runs, the window still offers neither.
    trackControl->hide();
    trackControl->show();
    EXPECT_FALSE(control("bTrackPoint")->isEnabled());
    EXPECT_FALSE(control("bInsertTrackPoint")->isEnabled());

    ASSERT_TRUE(core::RunCommand("StopCommunication1Click"));
    EXPECT_TRUE(showsGlyph("bTrackEnabled"));
    EXPECT_TRUE(form->Item("TrackPoint1")->isEnabled());
    EXPECT_TRUE(form->Item("AreaCalculation1")->isEnabled());
    for (QAbstractButton* b : {main, control("bTrackPoint"), control("bInsertTrackPoint")}) {
        EXPECT_FALSE(b->isChecked()) << b->objectName().toStdString();
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    }
}

// The demo image's pixel whose 7 x 7 neighbourhood has one colour (not white), so that the
// zoom window's middle shows that colour whatever the rounding of a pixel.
bool UniformSpot(const QImage& image, int& x, int& y)
{
    for (y = 100; y < image.height() - 100; y += 7)
        for (x = 100; x < image.width() - 100; x += 7) {
            const QRgb c = image.pixel(x, y);
            if (qRed(c) > 240 && qGreen(c) > 240 && qBlue(c) > 240) continue;
            bool same = true;
            for (int dy = -3; dy <= 3 && same; ++dy)
                for (int dx = -3; dx <= 3 && same; ++dx) same = image.pixel(x + dx, y + dy) == c;
            if (same) return true;
        }
    return false;
}

TEST_F(MovingMapHostTest, CursorZoomWindowFollowsThePositionUnlessAPlacementToolIsDown)
{
    const QImage demo(QString::fromStdString(std::string(TROVIM_SOURCE_DIR) + "/resources/demo/demo.png"));
    int x = 0, y = 0;
    ASSERT_TRUE(UniformSpot(demo, x, y));
    const QRgb expected = demo.pixel(x, y);
    form->Button("bZoomWindow")->setChecked(false);  // as the settings left it at start
    form->Button("bZoomWindow")->click();
    auto* zoom = dynamic_cast<mapview::TfmZoom*>(core::FindForm("fmZoom"));
    ASSERT_TRUE(zoom && zoom->isVisible());
    if (!Checked("AutoCenterPosition1")) form->Item("AutoCenterPosition1")->trigger();
    Start();

    // The waypoint tool is down: the window keeps what it showed.
    form->Button("bWaypoint")->setChecked(true);
    const QImage before = zoom->ZoomImage();
    ASSERT_TRUE(SendFix(DemoLat(y), DemoLon(x)));
    EXPECT_EQ(zoom->ZoomImage(), before);

    form->Button("bWaypoint")->setChecked(false);
    ASSERT_TRUE(SendFix(DemoLat(y) + 1e-5, DemoLon(x)));
    // The middle of the window, beside the cross-hair on column and row 31.
    EXPECT_EQ(zoom->ZoomImage().pixel(33, 33) & 0xFFFFFF, expected & 0xFFFFFF);
}

// The four read-outs keep their colours: speed red, altitude teal, true course lime and
// magnetic course blue.
TEST_F(MovingMapHostTest, ControlWindowReadoutsHaveTheirColours)
{
    auto* control = OpenControlWindow();
    ASSERT_NE(control, nullptr);
    const std::pair<QLabel*, QRgb> boxes[] = {
        {control->nSpeedtxt, qRgb(255, 0, 0)},
        {control->nAltitudetxt, qRgb(0, 128, 128)},
        {control->nCourseTxt, qRgb(0, 255, 0)},
        {control->nMagCoursetxt, qRgb(0, 0, 255)},
    };
    for (const auto& [box, colour] : boxes) {
        SCOPED_TRACE(box->objectName().toStdString());
        EXPECT_EQ(box->grab().toImage().pixel(1, 1) & 0xFFFFFF, colour & 0xFFFFFF);
    }
}

TEST_F(MovingMapHostTest, MagneticCourseWithoutVariationInTheSentence)
{
    auto* control = OpenControlWindow();
    ASSERT_NE(control, nullptr);
    Start();
    const double lat = 45.3, lon = -29.5, course = 84.4;
    // Entered with the map: 10 deg 30' E.
    data::Calibration().MapMagVariationText = {"10", "30", "E"};
    ASSERT_TRUE(SendFix(lat, lon, course));
    EXPECT_EQ(control->nCourseTxt->text(), "84");
    EXPECT_EQ(control->nMagCoursetxt->text(), "74");

    // None entered: the variation model's value at the position.
    data::Calibration().MapMagVariationText = {"", "", "W"};
    ASSERT_TRUE(SendFix(lat + 0.01, lon, course));
    const double model = geodesy::GetMagneticVariation(lat + 0.01, lon);
    ASSERT_GT(std::fabs(model), 1.0);  // large enough here to change the read-out
    EXPECT_EQ(control->nMagCoursetxt->text().toInt(), std::lround(std::fmod(course - model + 360.0, 360.0)));
}

TEST_F(MovingMapHostTest, GarminPositionStreamGetsTheEnteredVariation)
{
    sim::GarminPtyServer server(sim::ModernProduct());
    // The program's pauses and the position stream run on the receiver's clock.
    platform::InstallClock(&server.UseFakeClock());
    server.SetPvtRecord(sim::D800(3, 45.3, -29.5, 1, 1, 100, -20));  // 1 m/s east and north: course 45
    SetPort1(server.DevicePath());
    core::TheSettings().GpsMake = "garmin";
    core::TheSettings().UsePvt = true;
    core::TheSettings().GpsBaudRate = 9600;
    core::TheMapSession().GpsDatumIndex = core::TheMapSession().SourceDatumIndex;
    data::Calibration().MapMagVariationText = {"10", "0", "E"};
    auto* control = OpenControlWindow();
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(core::RunCommand("StartCommunication1Click"));
    ASSERT_TRUE(navigation::MovingMapStateOf().MovingMapOn);
    const auto shown = [&] { return control->nMagCoursetxt->text(); };
    EXPECT_TRUE(testsupport::ProcessOnClockUntil(platform::GetClock(), [&] { return !shown().isEmpty(); }, shown));
    EXPECT_EQ(control->nCourseTxt->text(), "45");
    EXPECT_EQ(control->nMagCoursetxt->text(), "35");
    ASSERT_TRUE(core::RunCommand("StopCommunication1Click"));
    gps::CloseGpsPort();
    platform::InstallClock(&clock);
}

TEST_F(MovingMapHostTest, DepthSentencesFillTheControlWindowsAltitudeBox)
{
    core::TheSettings().UseDepthSentence = true;
    auto* control = OpenControlWindow();
    ASSERT_NE(control, nullptr);
    ASSERT_EQ(control->nAltitudeLabel->text(), "Alt");
    Start();
    // The depth in metres, in feet (x 3.2808) and back in metres (x 0.3048), with one
    // decimal and the unit directly after it. The next fix writes the same read-out.
    struct Case {
        const char* unit;
        const char* sentence;
        const char* shown;
    } cases[] = {
        {"Feet", "SDDBT,32.8,f,10.0,M,5.5,F", "32.8ft"},         // 32.808 ft
        {"Meters", "SDDBT,32.8,f,10.0,M,5.5,F", "10.0m"},        // 9.99988 m
        {"Feet", "SDDBT,12.1,f,3.7,M,2.0,F", "12.1ft"},          // 12.13896 ft
        {"Meters", "SDDBT,12.1,f,3.7,M,2.0,F", "3.7m"},          // 3.69995 m
        {"Feet", "SDDBT,1312.3,f,400.0,M,218.8,F", "1312.3ft"},  // 1312.32 ft
    };
    int fix = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.unit) + " " + c.sentence);
        core::TheSettings().AltitudeUnit = c.unit;
        control->nAltitudetxt->clear();
        receiver.Send(Sentence(c.sentence));
        EXPECT_TRUE(ProcessUntil([&] { return !control->nAltitudetxt->text().isEmpty(); }));
        EXPECT_EQ(control->nAltitudetxt->text().toStdString(), c.shown);
        control->nAltitudetxt->clear();
        ASSERT_TRUE(SendFix(45.3, -29.5 + 0.001 * ++fix));
        EXPECT_TRUE(ProcessUntil([&] { return !control->nAltitudetxt->text().isEmpty(); }));
        EXPECT_EQ(control->nAltitudetxt->text().toStdString(), c.shown);
    }
    EXPECT_EQ(control->nAltitudeLabel->text(), "Depth");
}

// While the moving map runs its texts take status panel 0, 125 pixels wide, and panel 2
// shrinks to 2 pixels; the stop gives both their widths back.
TEST_F(MovingMapHostTest, StatusPanelsNarrowWhileTheMovingMapRuns)
{
    ASSERT_EQ(form->logicalDpiX(), 96);
    const int widths[4] = {form->StatusPanels[0]->width(), form->StatusPanels[1]->width(),
                           form->StatusPanels[2]->width(), form->StatusPanels[3]->width()};
    Start();
    EXPECT_EQ(form->StatusPanels[0]->width(), 125);
    EXPECT_EQ(form->StatusPanels[1]->width(), widths[1]);
    EXPECT_EQ(form->StatusPanels[2]->width(), 2);
    ASSERT_TRUE(core::RunCommand("StopCommunication1Click"));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(form->StatusPanels[i]->width(), widths[i]) << i;

    // A start that fails leaves them as they are.
    SetPort1("/nonexistent/tty");
    ASSERT_TRUE(core::RunCommand("StartCommunication1Click"));
    ASSERT_FALSE(navigation::MovingMapStateOf().MovingMapOn);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(form->StatusPanels[i]->width(), widths[i]) << i;
}

// Panel 3 shows the fix in the map's own datum, as it is held; a display datum chosen for
// the mouse read-out does not turn it.
TEST_F(MovingMapHostTest, StatusPanelThreeShowsTheFixInTheMapsDatum)
{
    core::TheMapSession().DisplayDatumIndex = geodesy::FindDatumIndex("European 1950");
    ASSERT_NE(core::TheMapSession().DisplayDatumIndex, core::TheMapSession().SourceDatumIndex);
    const double lat = DemoLat(450), lon = DemoLon(600);
    const std::string held = geodesy::FormatPosition(false, false, lat, lon);
    ASSERT_NE(held, geodesy::FormatPosition(false, true, lat, lon)) << "the two datums give other texts";
    Start();
    ASSERT_TRUE(SendFix(lat, lon));
    EXPECT_NE(form->StatusText(3).find("]" + held + "   ["), std::string::npos) << form->StatusText(3);
}

// A track log left read-only (copied from a CD, say) is made writable again when the moving
// map starts with "Log Track to File" on, so its points go on being logged.
TEST_F(MovingMapHostTest, StartMakesAReadOnlyTrackLogWritable)
{
    const std::string log = Path("mmTrack.plt");
    core::TheProgramFiles().AutoTrackLogFileName = log;
    const std::string header = "Trovimapper Track Point File Version 2.0\r\nWGS 84\r\n";
    std::ofstream(log, std::ios::binary) << header;
    const auto ownerWrite = std::filesystem::perms::owner_write;
    std::filesystem::permissions(log, ownerWrite, std::filesystem::perm_options::remove);
    ASSERT_TRUE(platform::IsReadOnlyFile(log));

    // Not logging to the file: the attribute stays.
    Start();
    EXPECT_TRUE(platform::IsReadOnlyFile(log));
    ASSERT_TRUE(core::RunCommand("StopCommunication1Click"));

    core::TheSettings().AutoLogTrackToFile = true;
    Start();
    EXPECT_FALSE(platform::IsReadOnlyFile(log));
    ASSERT_TRUE(SendFix(45.3, -29.5));
    std::ifstream in(log, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.substr(0, header.size()), header);
    EXPECT_NE(text.find("  45.300000, -29.500000,1,", header.size()), std::string::npos) << text;
    EXPECT_TRUE(dialogs.asked.empty());
}

// The traffic window lists each autopilot cycle while it shows output, and clears itself
// only once it holds more than 200 lines: five lines a cycle (four sentences and the
// divider), so the 41st cycle ends at 205 lines and the 42nd starts a new list.
TEST_F(MovingMapHostTest, TrafficWindowListsAutopilotCyclesUntilItHoldsMoreThan200Lines)
{
    testsupport::GpsPty autopilot;
    platform::ProfileDocument ini = platform::ProfileDocument::Load(core::SettingsFilePath());
    ini.WriteString(platform::kSerialPortsSection, "COM2", autopilot.DevicePath());
    ini.Save(core::SettingsFilePath());
    core::TheSettings().ApActive = true;
    core::TheSettings().ApComPort = 2;
    core::TheSettings().ApOutputInterval = 0;
    form->Item("ShowNMEA1")->trigger();
    auto* traffic = dynamic_cast<gps::TfmNMEAout*>(core::FindForm("fmNMEAout"));
    ASSERT_TRUE(traffic && traffic->isVisible());
    traffic->OutputOnly1->trigger();  // the received sentences are not listed
    Start();
    const auto cycle = [&](int n) {
        EXPECT_TRUE(SendFix(45.3, -29.5 + n * 1e-4));
        std::string sent;  // the cycle went out
        while (sent.find("$GPBWC") == std::string::npos || !sent.ends_with('\n')) {
            const std::string more = autopilot.ReceiveUntil("\n", 5000);
            if (more.empty()) break;
            sent += more;
        }
        EXPECT_NE(sent.find("$GPBWC"), std::string::npos);
    };
    for (int n = 1; n <= 41; ++n) cycle(n);
    EXPECT_EQ(traffic->LineCount(), 205);
    const QStringList lines = traffic->Memo1->toPlainText().split('\n');
    EXPECT_TRUE(lines[0].startsWith("Out - $GPAPB,")) << lines[0].toStdString();
    EXPECT_TRUE(lines[3].startsWith("Out - $GPBWC,")) << lines[3].toStdString();
    EXPECT_EQ(lines[4], "----------");
    cycle(42);
    EXPECT_EQ(traffic->LineCount(), 5);

    // Input only: the output is sent but not listed.
    traffic->InputOnly1->trigger();
    traffic->Memo1->clear();
    cycle(43);
    EXPECT_EQ(traffic->Memo1->toPlainText().count("Out - "), 0);
}

// ---- "Always Check for New Map"

std::string DemoMapText()
{
    std::ifstream in(std::string(TROVIM_SOURCE_DIR) + "/resources/demo/demo.map", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(MovingMapHostTest, AlwaysCheckForNewMapSwitchesToAMoreDetailedMap)
{
    // The demo map is about 65 metres per pixel; another map of the island in the map
    // folder is indexed at the scale its file gives.
    const std::string maps = Path("maps");
    std::filesystem::create_directories(maps);
    ASSERT_TRUE(QFile::copy(QString::fromStdString(std::string(TROVIM_SOURCE_DIR) + "/resources/demo/demo.png"),
                            QString::fromStdString(maps + "/demo.png")));
    core::TheProgramFiles().MapFilePath = maps;
    core::TheSettings().CurrentMapDirOnly = false;
    core::TheSettings().AlwaysCheckForNewMap = true;
    core::TheSettings().AlwaysCheckMapInterval = 0;
    if (!Checked("AutoCenterPosition1")) form->Item("AutoCenterPosition1")->trigger();
    const std::string demo = core::TheMapSession().CurrentMapFile;
    struct Case {
        const char* scale;
        bool switches;
    } cases[] = {{"65.000000", false}, {"10.000000", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        std::string text = DemoMapText();
        const std::size_t at = text.find("MM1B,");
        ASSERT_NE(at, std::string::npos);
        text.replace(at, text.find('\n', at) - at, std::string("MM1B,") + c.scale + "\r");
        std::ofstream(maps + "/detail.map", std::ios::binary) << text;
        std::filesystem::remove_all(Path("System Files"));  // the index is built afresh
        ASSERT_EQ(data::OpenMap(demo), data::MapOpened);
        Start();
        // A fix that switches maps ends there; one that does not goes on to the position.
        receiver.Send(Rmc(45.3, -29.5, 45.0));
        const std::string expected = c.switches ? maps + "/detail.map" : demo;
        EXPECT_TRUE(
            ProcessUntil([&] { return core::TheMapSession().CurrentMapFile != demo || gps::FixStateOf().Lat != 0; }));
        EXPECT_EQ(core::TheMapSession().CurrentMapFile, expected);
        ASSERT_TRUE(core::RunCommand("StopCommunication1Click"));
    }
}

}  // namespace
