// The GPS windows and the hand-over of received lines to the user-interface thread,
// end to end from a simulated receiver on a pseudo-terminal to the fix window.
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QThread>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "core/globals.h"
#include "core/string_helpers.h"
#include "gps/garmin_link.h"
#include "gps/gps_window_links.h"
#include "gps/lowrance_link.h"
#include "gps/magellan_link.h"
#include "gps/mlr_link.h"
#include "gps/silva_link.h"
#include "gps/nmea_host.h"
#include "gps/position_source.h"
#include "gps/nmea_input.h"
#include "gps/serial_link.h"
#include "gps/ui/gps_fix_window.h"
#include "gps/ui/gps_stop_window.h"
#include "gps/ui/nmea_traffic_window.h"
#include "gps/ui/received_line_bridge.h"
#include "platform/com_ports.h"
#include "platform/scripted_dialogs.h"
#include "platform/state_reset.h"
#include "tests/support/event_waits.h"
#include "tests/support/gps_pty.h"
#include "tests/support/nmea_host_stub.h"
#include "ui_fmGPSfix.h"

namespace {

std::string Sentence(const std::string& body)
{
    // The checksum is the XOR of the characters between "$" and "*", written as two upper-case hex
    // digits. For "AB" it is 41 xor 42 = 03, giving "$AB*03". Reading as unsigned char keeps x
    // within a byte, so two digits and the terminator fit in sum.
    unsigned x = 0;
    for (unsigned char c : body) x ^= c;
    char sum[4];
    std::snprintf(sum, sizeof sum, "%02X", x);
    return "$" + body + "*" + sum + "\r\n";
}

TEST(ReceivedLineBridge, LinesFromAThreadArriveWholeOnTheUserInterfaceThread)
{
    gps::ReceivedLineBridge bridge;
    std::vector<QByteArray> got;
    bool onUiThread = true;
    // Connected without a context object, the lambda runs in whichever thread emits the signal, so
    // currentThread tells where the bridge delivers.
    QObject::connect(&bridge, &gps::ReceivedLineBridge::lineReceived, [&](const QByteArray& line) {
        onUiThread = onUiThread && QThread::currentThread() == qApp->thread();
        got.push_back(line);
    });
    // The length is given because the frame contains a zero byte, at which a plain C string would
    // end.
    const std::string frame("\x10\x33\x02\x00\x05\xC6\x10\x03", 8);
    std::thread sender([&] {
        gps::PostReceivedLine(frame);
        gps::PostReceivedLine("");  // empty: dropped
        gps::PostReceivedLine("$GPRMC\r\n");
    });
    sender.join();
    // The sender has already finished, so both lines were waiting for this thread's event loop.
    // The assertion also guards the indexing below.
    ASSERT_TRUE(testsupport::ProcessUntil([&] { return got.size() == 2; }));
    EXPECT_EQ(got[0], QByteArray(frame.data(), 8));
    EXPECT_EQ(got[1], QByteArray("$GPRMC\r\n"));
    EXPECT_TRUE(onUiThread);
}

// Keeps the last values seen. A fix without a position changes at most the speed, and an absent
// value leaves the old one standing.
struct FixHost : testsupport::NmeaHostStub {
    bool MovingMapOn() override { return true; }
    void Take(const gps::Fix& fix)
    {
        if (fix.Has(gps::Fix::Speed)) knots = fix.speedKnots;
        if (!fix.Has(gps::Fix::Position)) return;
        lat = fix.latitude;
        lon = fix.longitude;
        if (fix.Has(gps::Fix::Course)) course = fix.course;
    }
    double lat = 0, lon = 0, course = 0, knots = 0;
};

TEST(GpsWindows, ReceiverOnAPseudoTerminalFillsTheFixWindow)
{
    testsupport::GpsPty pty;
    platform::ScriptedDialogs dialogs;
    core::SetWaitHook([](int) {});
    core::TheSettings().SerialDriver = 2;
    core::TheSettings().GpsMake = "nmea";
    core::TheSettings().UsePvt = false;
    core::TheSettings().GpsComPort = 3;
    core::TheSettings().NmeaBaudRate = 4800;
    // Maps the configured port number 3 to the pseudo-terminal; it must be in place before the
    // port is opened.
    platform::SetComPortDevice(3, pty.DevicePath());
    FixHost host;
    gps::InstallNmeaInputHost(&host);
    // The callback refers to host, which is declared first and so outlives the subscription.
    gps::PositionSubscription fixes(gps::ReceiverPositions(), [&host](const gps::Fix& f) { host.Take(f); });
    gps::ReceivedLineBridge bridge;
    // This closes the chain: bytes from the terminal reach the bridge as lines, are parsed here on
    // the user-interface thread, and come out as fixes for the host.
    QObject::connect(&bridge, &gps::ReceivedLineBridge::lineReceived,
                     [](const QByteArray& l) { gps::ProcessNmeaLine(l.toStdString()); });
    auto* fix = new gps::TfmGPSfix;
    fix->show();

    ASSERT_TRUE(gps::OpenGpsPort(true));
    pty.Send(Sentence("GPGGA,101500,5130.000,N,00007.500,W,1,07,1.2,35.0,M,47.0,M,,") +
             Sentence("GPRMC,101500,A,5130.000,N,00007.500,W,12.5,271.3,010124,,"));
    // Only the second sentence carries a speed, so once knots is set the GGA before it has been
    // handled too.
    EXPECT_TRUE(testsupport::ProcessUntil([&] { return host.knots > 0; }));
    EXPECT_EQ(fix->ui->FixQuality->text(), "GPS Fix");
    EXPECT_EQ(fix->ui->NumSats->text(), "7");
    EXPECT_EQ(fix->ui->HDOP->text(), "1.2");
    EXPECT_EQ(fix->ui->DGPSstation->text(), "----");
    // The fields are degrees and minutes: 5130.000 is 51 + 30 / 60 = 51.5, and 00007.500 west is
    // -(7.5 / 60) = -0.125.
    EXPECT_NEAR(host.lat, 51.5, 1e-9);
    EXPECT_NEAR(host.lon, -0.125, 1e-9);
    EXPECT_DOUBLE_EQ(host.knots, 12.5);
    EXPECT_DOUBLE_EQ(host.course, 271.3);
    // Position, speed and course of the fix: 51 deg 30.000' N, 0 deg 07.500' W.
    EXPECT_EQ(fix->FixPosition->text(), QString::fromUtf8("N51\u00B030.000'  W000\u00B007.500'"));
    EXPECT_EQ(fix->FixSpeed->text(), "12.5 kn");
    EXPECT_EQ(fix->FixCourseOverGround->text(), QString::fromUtf8("271.3\u00B0"));
    // A sentence without a course shows it unknown.
    pty.Send(Sentence("GPRMC,101501,A,3351.250,S,15112.000,E,0.0,,010124,,"));
    // The earlier sentence left "271.3" in this label, so "---" can only come from the new one.
    EXPECT_TRUE(testsupport::ProcessUntil([&] { return fix->FixCourseOverGround->text() == "---"; }));
    EXPECT_EQ(fix->FixPosition->text(), QString::fromUtf8("S33\u00B051.250'  E151\u00B012.000'"));
    EXPECT_EQ(fix->FixSpeed->text(), "0.0 kn");
    gps::CloseGpsPort();
    fix->close();
    delete fix;  // as the registry frees it after its close
    EXPECT_EQ(gps::CurrentFixStatusView(), nullptr);
    // The host is a local object, so it is uninstalled before it goes out of scope.
    gps::InstallNmeaInputHost(nullptr);
    platform::ClearComPortDevices();
    core::SetWaitHook(nullptr);
}

TEST(GpsWindows, TrafficWindowListsByItsMenuChoice)
{
    gps::TfmNMEAout window;
    window.show();
    EXPECT_TRUE(gps::NmeaWindowShowsInput);
    const std::string rmc = "$GPRMC,1,A", gga = "$GPGGA,1,2";
    gps::ListReceivedNmeaLine(rmc);
    // The listing adds the direction and shows the leading "$" as "*".
    EXPECT_EQ(window.Memo1->toPlainText(), " In - *GPRMC,1,A");

    window.OutputOnly1->trigger();
    gps::ListReceivedNmeaLine(gga);
    EXPECT_EQ(window.LineCount(), 1);

    window.InputOutput1->trigger();
    // This entry is a toggle. While it is on, the GGA line is skipped and the RMC line makes two;
    // the second trigger lets GGA lines in again, and 99 of them give 101.
    window.GPRMCInputOnly1->trigger();
    gps::ListReceivedNmeaLine(gga);
    gps::ListReceivedNmeaLine(rmc);
    EXPECT_EQ(window.LineCount(), 2);
    window.GPRMCInputOnly1->trigger();

    for (int i = 0; i < 99; ++i) gps::ListReceivedNmeaLine(gga);
    EXPECT_EQ(window.LineCount(), 101);
    gps::ListReceivedNmeaLine(gga);  // the 102nd line starts a new list
    EXPECT_EQ(window.LineCount(), 1);

    window.close();
    EXPECT_FALSE(gps::NmeaWindowShowsInput);
    EXPECT_FALSE(gps::NmeaWindowShowsOutput);
}

TEST(GpsWindows, StopButtonRequestsTheAbortOfTheConfiguredMake)
{
    gps::TfmGPSstop stop;
    // Set before show, because the window takes its place from it when shown: x is 40 + 5 = 45 and
    // y is 700 - 34 - 25 = 641.
    stop.MapAreaLeftAndStatusTop = [] { return QPoint(40, 700); };
    stop.show();
    EXPECT_EQ(stop.pos(), QPoint(45, 700 - 34 - 25));
    // Each make's own abort flag, set by the button only while that make is configured.
    const std::vector<std::pair<const char*, std::function<bool()>>> flags = {
        {"garmin", [] { return gps::GarminLink().Abort; }},
        {"lowrance", [] { return gps::LowranceLink().AbortRequested; }},
        {"magellan", [] { return gps::MagellanLink().UserAbort; }},
        {"mlr", [] { return gps::MlrLink().Abort; }},
        {"silva", [] { return gps::SilvaLink().Abort; }},
    };
    // "nmea" has no row in the table, so in that round the button must leave all five flags clear.
    for (const char* configured : {"nmea", "garmin", "lowrance", "magellan", "mlr", "silva"}) {
        // Clears the flag raised in the previous round, which would otherwise fail the check for
        // the next make. The make is configured after the reset so that the reset cannot undo it.
        platform::ResetRegisteredState();
        core::TheSettings().GpsMake = configured;
        stop.bStop->click();
        // Checks every flag each round, so a button that raised another make's flag as well would
        // be caught.
        for (const auto& [make, set] : flags)
            EXPECT_EQ(set(), std::string(make) == configured) << configured << " " << make;
    }
}

}  // namespace
