// The receiver link of the main window end to end: a simulated receiver on a
// pseudo-terminal set as port 1, communication started and stopped through the menu
// commands, NMEA sentences decoded into the fix and the fix window, with both serial
// drivers; a port that cannot be opened; shut-down closing the port.
#include "app/ui/config_form.h"
#include "app/configuration.h"
#include "app/program_state.h"
#include "app/ui/form_catalogue.h"
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/ui/form_registry.h"
#include "app/ui/main_form.h"
#include "gps/nmea_input.h"
#include "gps/serial_link.h"
#include "gps/ui/gps_fix_window.h"
#include "platform/clock.h"
#include "platform/com_ports.h"
#include "platform/profile_file.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/event_waits.h"
#include "tests/support/gps_pty.h"
#include "ui_fmGPSfix.h"
#include "core/string_helpers.h"
#include "tests/support/program_fixture.h"

#include <QAction>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

namespace {

using testsupport::ProcessUntil;

// A sentence as a receiver sends it: the XOR of the characters between "$" and "*" in
// two hex digits, CR LF.
std::string Sentence(const std::string& body)
{
    unsigned x = 0;
    for (unsigned char c : body) x ^= c;
    char sum[4];
    std::snprintf(sum, sizeof sum, "%02X", x);
    return "$" + body + "*" + sum + "\r\n";
}

struct GpsLinkFixture : testsupport::ProgramTest, ::testing::WithParamInterface<int> {
    platform::FakeClock clock;

    // The port-open pauses pass on the fake clock; the sentences come through in real time
    // and the checks wait for them.
    void SetUp() override
    {
        platform::InstallClock(&clock);
        ProgramTest::SetUp();
        // Waits move the fake clock instead of the event loop's real time, which the fake
        // clock would never see pass.
        core::SetWaitHook(nullptr);
        core::TheSettings().GpsMake = "nmea";
        core::TheSettings().GpsComPort = 1;
        core::TheSettings().NmeaBaudRate = 4800;
        core::TheSettings().SerialDriver = GetParam();
        core::TheMapSession().NmeaOutputDatumIndex = core::TheMapSession().SourceDatumIndex;
        platform::ClearComPortDevices();
        gps::FixStateOf().FixLatitude = gps::FixStateOf().FixLongitude = gps::FixStateOf().FixSpeedKnots = 0;
        gps::FixStateOf().FixCourse = 777;
    }
    void TearDown() override
    {
        gps::CloseGpsPort();
        platform::ClearComPortDevices();
        ProgramTest::TearDown();
        platform::InstallClock(nullptr);
    }
    void SetPort1(const std::string& device)
    {
        platform::ProfileDocument ini = platform::ProfileDocument::Load(core::SettingsFilePath());
        ini.WriteString(platform::kSerialPortsSection, "COM1", device);
        ini.Save(core::SettingsFilePath());
    }
    bool Enabled(const char* item) { return form->Item(item)->isEnabled(); }
};

TEST_P(GpsLinkFixture, StreamedSentencesReachTheFixAndTheFixWindow)
{
    testsupport::GpsPty receiver;
    SetPort1(receiver.DevicePath());
    ASSERT_TRUE(core::RunCommand("GPSFixData1Click"));
    auto* fixWindow = dynamic_cast<gps::TfmGPSfix*>(core::FindForm("fmGPSfix"));
    ASSERT_NE(fixWindow, nullptr);

    ASSERT_TRUE(core::RunCommand("StartCommunication1Click"));
    ASSERT_TRUE(gps::GpsPortIsOpen());
    EXPECT_TRUE(dialogs.Texts().empty());
    EXPECT_FALSE(Enabled("StartCommunication1"));
    EXPECT_TRUE(Enabled("StopCommunication1"));
    EXPECT_EQ(form->StatusText(0), "Moving map is On");

    // Some noise first, then a fix split across writes: 48 deg 07.038' N, 11 deg 31.000' E,
    // 22.4 knots, course 84.4, 8 satellites.
    const std::string rmc = Sentence("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W");
    const std::string gga = Sentence("GPGGA,123520,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
    receiver.Send("\x7f\x01garbage");
    receiver.Send(rmc.substr(0, 20));
    receiver.Send(rmc.substr(20) + gga);
    ASSERT_TRUE(ProcessUntil([&] { return fixWindow->ui->NumSats->text() == "8"; }));

    EXPECT_NEAR(gps::FixStateOf().FixLatitude, 48 + 7.038 / 60, 1e-9);
    EXPECT_NEAR(gps::FixStateOf().FixLongitude, 11 + 31.0 / 60, 1e-9);
    EXPECT_DOUBLE_EQ(gps::FixStateOf().FixSpeedKnots, 22.4);
    EXPECT_DOUBLE_EQ(gps::FixStateOf().FixCourse, 84.4);
    EXPECT_NEAR(gps::FixStateOf().Lat, 48 + 7.038 / 60, 1e-9);  // same datum on both sides
    EXPECT_NEAR(gps::FixStateOf().Lon, 11 + 31.0 / 60, 1e-9);
    EXPECT_EQ(fixWindow->ui->FixQuality->text(), "GPS Fix");
    EXPECT_EQ(fixWindow->ui->HDOP->text(), "0.9");
    EXPECT_EQ(fixWindow->FixPosition->text(), QString::fromUtf8("N48\u00B007.038'  E011\u00B031.000'"));
    EXPECT_EQ(fixWindow->FixSpeed->text(), "22.4 kn");
    EXPECT_EQ(fixWindow->FixCourseOverGround->text(), QString::fromUtf8("84.4\u00B0"));
    EXPECT_TRUE(form->StatusText(1).starts_with("<nmea> "));

    // With "Ignore NMEA Valid Data Flag" unchecked a void fix moves nothing; the GGA
    // after it shows that it was read.
    form->Item("IgnoreValidDataFlag1")->trigger();
    receiver.Send(Sentence("GPRMC,123521,V,5000.000,S,00100.000,W,001.0,200.0,230394,,") +
                  Sentence("GPGGA,123521,4807.038,N,01131.000,E,1,05,1.2,545.4,M,46.9,M,,"));
    ASSERT_TRUE(ProcessUntil([&] { return fixWindow->ui->NumSats->text() == "5"; }));
    EXPECT_NEAR(gps::FixStateOf().FixLatitude, 48 + 7.038 / 60, 1e-9);
    EXPECT_DOUBLE_EQ(gps::FixStateOf().FixSpeedKnots, 22.4);

    ASSERT_TRUE(core::RunCommand("StopCommunication1Click"));
    EXPECT_FALSE(gps::GpsPortIsOpen());
    EXPECT_TRUE(Enabled("StartCommunication1"));
    EXPECT_FALSE(Enabled("StopCommunication1"));
    EXPECT_EQ(form->StatusText(0), "Moving Map is Off");
    EXPECT_EQ(gps::FixStateOf().Lat, 0.0);
    EXPECT_EQ(fixWindow->ui->FixQuality->text(), "----");
    EXPECT_EQ(fixWindow->ui->NumSats->text(), "0");
}

// The wake-up pause of a Tripmate lets the window work while the link opens: neither
// Start nor Stop can be picked until the start is over.
TEST_P(GpsLinkFixture, NeitherCommunicationItemCanBePickedWhileTheLinkOpens)
{
    testsupport::GpsPty receiver;
    SetPort1(receiver.DevicePath());
    core::TheSettings().TripmateWakeUp = true;
    std::set<std::pair<bool, bool>> duringWaits;  // Start, Stop enabled
    core::SetWaitHook([&](int ms) {
        duringWaits.emplace(Enabled("StartCommunication1"), Enabled("StopCommunication1"));
        clock.Sleep(ms);
    });

    ASSERT_TRUE(core::RunCommand("StartCommunication1Click"));
    ASSERT_TRUE(gps::GpsPortIsOpen());
    EXPECT_EQ(duringWaits, (std::set<std::pair<bool, bool>>{{false, false}}));
    EXPECT_FALSE(Enabled("StartCommunication1"));
    EXPECT_TRUE(Enabled("StopCommunication1"));
    EXPECT_EQ(receiver.ReceiveUntil("\r\n", 5000), "ASTRAL\r\n");
}

// The Tripmate's wake-up delay, typed into the settings file by hand, is waited as written;
// one that is no number is named in a message and the default 5 s waited, not the number
// it begins with ("5s" as 5 ms).
TEST_P(GpsLinkFixture, ATripmateDelayThatIsNoNumberIsToldAndTheDefaultWaited)
{
    testsupport::GpsPty receiver;
    SetPort1(receiver.DevicePath());
    core::TheSettings().TripmateWakeUp = true;
    const struct {
        const char* delay;
        int waited;
        const char* message;
    } cases[] = {
        {"2500", 2500, nullptr},
        {" 1e3 ", 1000, nullptr},
        {"5s", 5000, "Tripmate Delay: '5s' is not a valid floating point value"},
        {"12/5", 5000, "Tripmate Delay: '12/5' is not a valid floating point value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delay);
        core::WriteIniString("Tripmate", "Delay", c.delay);
        std::vector<int> waits;
        core::SetWaitHook([&](int ms) {
            waits.push_back(ms);
            clock.Sleep(ms);
        });
        dialogs.asked.clear();
        ASSERT_TRUE(core::RunCommand("StartCommunication1Click"));
        ASSERT_TRUE(gps::GpsPortIsOpen());
        EXPECT_NE(std::find(waits.begin(), waits.end(), c.waited), waits.end());
        EXPECT_EQ(dialogs.Texts(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        ASSERT_TRUE(core::RunCommand("StopCommunication1Click"));
    }
}

TEST_P(GpsLinkFixture, APortThatCannotOpenLeavesCommunicationStopped)
{
    SetPort1(dir.filePath("no-such-tty").toStdString());
    ASSERT_TRUE(core::RunCommand("StartCommunication1Click"));
    EXPECT_FALSE(gps::GpsPortIsOpen());
    EXPECT_EQ(dialogs.Texts(),
              (std::vector<std::string>{"Error opening com port", "Could not Initialize Communications"}));
    EXPECT_TRUE(Enabled("StartCommunication1"));
    EXPECT_FALSE(Enabled("StopCommunication1"));
    // Lines arriving now are not decoded.
    gps::ProcessNmeaLine(Sentence("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W"));
    EXPECT_EQ(gps::FixStateOf().FixLatitude, 0.0);
}

TEST_P(GpsLinkFixture, AMakeSettingThatNamesNoMakeIsNamedInTheMessage)
{
    platform::ProfileDocument ini = platform::ProfileDocument::Load(core::SettingsFilePath());
    ini.WriteString("GPS", "GPS Make", "nmea");  // the keyword, not the caption "NMEA only"
    ini.Save(core::SettingsFilePath());
    app::Configuration config;
    config.hooks = app::ProgramConfigHooks(form);  // as start-up reads the settings
    config.ReadSettings();
    ASSERT_TRUE(core::RunCommand("StartCommunication1Click"));
    EXPECT_FALSE(gps::GpsPortIsOpen());
    EXPECT_EQ(dialogs.Texts(),
              (std::vector<std::string>{"The GPS Make is not known: \"nmea\"", "Could not Initialize Communications"}));
    EXPECT_TRUE(Enabled("StartCommunication1"));
}

TEST_P(GpsLinkFixture, ShutDownClosesThePort)
{
    testsupport::GpsPty receiver;
    SetPort1(receiver.DevicePath());
    ASSERT_TRUE(core::RunCommand("StartCommunication1Click"));
    ASSERT_TRUE(gps::GpsPortIsOpen());
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(gps::GpsPortIsOpen());
}

INSTANTIATE_TEST_SUITE_P(BothDrivers, GpsLinkFixture, ::testing::Values(1, 2),
                         [](const auto& info) { return "Driver" + std::to_string(info.param); });

}  // namespace
