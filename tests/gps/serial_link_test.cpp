// The serial layer end to end through a pseudo-terminal: a simulated receiver streams
// NMEA sentences and Garmin frames, both drivers must deliver the same whole lines; the
// traffic log; the polling reads, writes and the open failures of the receiver protocols.
#include "gps/serial_link.h"

#include "core/globals.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "gps/nmea_host.h"
#include "gps/received_line_sink.h"
#include "platform/clock.h"
#include "platform/com_ports.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/gps_pty.h"
#include "tests/support/nmea_host_stub.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <random>
#include <thread>
#include <unistd.h>

namespace {

// Collects posted lines from whatever thread posts them.
class CollectingSink final : public gps::ReceivedLineSink {
public:
    CollectingSink() { gps::InstallReceivedLineSink(this); }
    ~CollectingSink() override { gps::InstallReceivedLineSink(nullptr); }
    void LineReceived(std::string line) override
    {
        std::lock_guard<std::mutex> g(lock_);
        lines_.push_back(std::move(line));
        changed_.notify_all();
    }
    std::vector<std::string> WaitFor(std::size_t count, int timeoutMs = 5000)
    {
        std::unique_lock<std::mutex> g(lock_);
        changed_.wait_for(g, std::chrono::milliseconds(timeoutMs), [&] { return lines_.size() >= count; });
        return lines_;
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<std::string> lines_;
};

// NMEA 0183: "$" + body + "*" + XOR of the body's bytes in two hex digits + CR LF.
std::string SerialLinkSentence(const std::string& body)
{
    unsigned x = 0;
    for (unsigned char c : body) x ^= c;
    char sum[4];
    std::snprintf(sum, sizeof sum, "%02X", x);
    return "$" + body + "*" + sum + "\r\n";
}

// A Garmin frame from the link protocol: DLE id size data checksum DLE ETX, where the
// checksum is the two's complement of the sum of id, size and data, and every DLE in
// size, data or checksum is sent twice.
std::string GarminFrame(unsigned char id, const std::string& data, std::string* unstuffed)
{
    std::string body;
    body.push_back(static_cast<char>(id));
    body.push_back(static_cast<char>(data.size()));
    body += data;
    unsigned sum = 0;
    for (unsigned char c : body) sum += c;
    body.push_back(static_cast<char>((256 - (sum & 0xFF)) & 0xFF));
    std::string wire = "\x10";
    for (std::size_t i = 0; i < body.size(); ++i) {
        wire.push_back(body[i]);
        if (i > 0 && body[i] == '\x10') wire.push_back('\x10');
    }
    wire += "\x10\x03";
    *unstuffed = "\x10" + body + "\x10\x03";
    return wire;
}

class SerialLinkTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        platform::InstallClock(&clock);  // the settle pauses pass on the fake clock
        core::TheSettings().SerialDriver = GetParam();
        core::TheSettings().GpsComPort = 1;
        core::TheSettings().GpsBaudRate = 9600;
        core::TheSettings().NmeaBaudRate = 4800;
        core::TheSettings().GpsParity = 0;
        core::TheSettings().GpsStopBits = 0;
        core::TheSettings().GpsMake = "nmea";
        core::TheSettings().UsePvt = false;
        core::TheSettings().LogNmea = false;
        platform::SetComPortDevice(1, pty.DevicePath());
    }
    void TearDown() override
    {
        gps::CloseAutopilotPort();
        gps::CloseGpsPort();
        platform::ClearComPortDevices();
        platform::InstallClock(nullptr);
    }
    // Sends the stream in pieces of random size, as a receiver's bursts arrive.
    void SendInPieces(const std::string& stream)
    {
        std::mt19937 rng(7);
        std::size_t at = 0;
        while (at < stream.size()) {
            const std::size_t n = std::min<std::size_t>(1 + rng() % 40, stream.size() - at);
            pty.Send(stream.substr(at, n));
            at += n;
            if (rng() % 4 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    platform::FakeClock clock;
    testsupport::GpsPty pty;
    platform::ScriptedDialogs dialogs;
};

TEST_P(SerialLinkTest, NmeaStreamArrivesAsTheSameLines)
{
    CollectingSink sink;
    ASSERT_TRUE(gps::OpenGpsPort(true));
    std::vector<std::string> expected;
    std::string stream = "\x7f\x01";  // line noise before the first sentence
    for (int i = 0; i < 50; ++i) {
        char body[120];
        std::snprintf(body, sizeof body, "GPRMC,1200%02d,A,4807.%03d,N,01131.000,E,022.4,084.4,230394,003.1,W", i % 60, i);
        expected.push_back(SerialLinkSentence(body));
        std::snprintf(body, sizeof body, "GPGGA,1200%02d,4807.%03d,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", i % 60, i);
        expected.push_back(SerialLinkSentence(body));
    }
    expected.front() = "\x7f\x01" + expected.front();
    for (std::size_t i = 0; i < expected.size(); ++i) stream += i == 0 ? expected[0].substr(2) : expected[i];
    SendInPieces(stream);
    EXPECT_EQ(sink.WaitFor(expected.size()), expected);
    EXPECT_TRUE(dialogs.asked.empty());
}

TEST_P(SerialLinkTest, GarminPvtFramesArriveUnstuffed)
{
    core::TheSettings().GpsMake = "garmin";
    core::TheSettings().UsePvt = true;
    CollectingSink sink;
    // The moving map runs while PVT frames stream (driver 2 reads only then).
    struct MovingMapRunning : testsupport::NmeaHostStub {
        bool MovingMapOn() override { return true; }
    } host;
    gps::InstallNmeaInputHost(&host);
    ASSERT_TRUE(gps::OpenGpsPort(true));
    std::vector<std::string> expected;
    std::string stream;
    for (int i = 0; i < 20; ++i) {
        std::string data;
        for (int k = 0; k < 64; ++k) data.push_back(static_cast<char>((i * 7 + k * 13) % 256));
        data[5] = '\x10';
        data[6] = '\x03';  // DLE ETX inside the data must not end the frame
        std::string unstuffed;
        stream += GarminFrame(51, data, &unstuffed);
        expected.push_back(unstuffed);
    }
    SendInPieces(stream);
    EXPECT_EQ(sink.WaitFor(expected.size()), expected);
    gps::InstallNmeaInputHost(nullptr);
}

TEST_P(SerialLinkTest, PollingReadsAndWritesOfTheProtocols)
{
    core::TheSettings().GpsMake = "garmin";  // a transfer: received bytes wait for the protocol's polling
    ASSERT_TRUE(gps::OpenSerialPort(1, 9600, 0, 0));
    EXPECT_EQ(gps::ReadGpsByte(), -1);
    pty.Send("\x10\x06");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!gps::GpsBytesWaiting() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(gps::GpsBytesWaiting());
    EXPECT_EQ(gps::ReadGpsByte(), 0x10);
    EXPECT_EQ(gps::ReadGpsByte(), 0x06);
    EXPECT_EQ(gps::ReadGpsByte(), -1);
    gps::WriteGpsPort("$PGRMO,,2*75\r\n");
    EXPECT_EQ(pty.Receive(14, 3000), "$PGRMO,,2*75\r\n");
}

TEST_P(SerialLinkTest, AutopilotOnTheGpsPortSharesIt)
{
    core::TheSettings().ApComPort = 1;
    ASSERT_TRUE(gps::OpenGpsPort(true));
    gps::StoreAutopilotPortSettings(1, 4800, 0, 0);
    ASSERT_TRUE(gps::OpenAutopilotPort());
    gps::WriteAutopilotPort("$GPAPB*00\r\n");
    EXPECT_EQ(pty.Receive(11, 3000), "$GPAPB*00\r\n");
    EXPECT_TRUE(dialogs.asked.empty());
}

TEST_P(SerialLinkTest, OpenFailuresShowTheirMessages)
{
    platform::SetComPortDevice(7, "/dev/trovim-no-such-port");
    EXPECT_FALSE(gps::OpenSerialPort(7, 4800, 0, 0));
    ASSERT_EQ(dialogs.Texts(), std::vector<std::string>{"Error opening com port"});

    // Ports 7 to 9 open with both drivers.
    platform::SetComPortDevice(9, pty.DevicePath());
    EXPECT_TRUE(gps::OpenSerialPort(9, 4800, 0, 0));
    const bool second = gps::OpenGpsSerial();
    EXPECT_FALSE(second);
    if (GetParam() == 1)
        EXPECT_EQ(dialogs.Texts().back(), "This comm port is already open");
    else
        EXPECT_EQ(dialogs.Texts().size(), 1u);  // the component refuses without a message
}

// A "Com Port" setting may name the device itself: it serves that role whatever port
// number the callers pass, and the autopilot named to the same device shares the port.
TEST_P(SerialLinkTest, ComPortSettingNamingADeviceIsUsedAsItIs)
{
    const std::string folder = core::TheProgramFiles().ProgramFolder, ini = core::TheProgramFiles().IniFileName;
    const auto dir = std::filesystem::temp_directory_path() / ("trovim-serial-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    core::TheProgramFiles().ProgramFolder = dir.string();
    core::TheProgramFiles().IniFileName = "trovim.ini";
    core::WriteIniString("GPS Communication", "Com Port", pty.DevicePath());
    core::WriteIniString("AutoPilot Communication", "Com Port", pty.DevicePath());
    platform::SetComPortDevice(1, "/dev/trovim-no-such-port");

    EXPECT_TRUE(gps::OpenGpsPort(true));
    gps::WriteGpsPort("ASTRAL\r\n");
    EXPECT_EQ(pty.Receive(8, 3000), "ASTRAL\r\n");
    gps::StoreAutopilotPortSettings(2, 4800, 0, 0);
    EXPECT_TRUE(gps::OpenAutopilotPort());
    gps::WriteAutopilotPort("$GPAPB*00\r\n");
    EXPECT_EQ(pty.Receive(11, 3000), "$GPAPB*00\r\n");
    EXPECT_TRUE(dialogs.asked.empty());
    gps::CloseAutopilotPort();
    gps::CloseGpsPort();

    // A port number again: the table decides.
    core::WriteIniString("GPS Communication", "Com Port", "COM1");
    EXPECT_FALSE(gps::OpenGpsPort(true));
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Error opening com port"});

    std::filesystem::remove_all(dir);
    core::TheProgramFiles().ProgramFolder = folder;
    core::TheProgramFiles().IniFileName = ini;
    gps::LoadComPortTable();
}

// The traffic log "nmea.log" of an earlier run may end without a line end: a sentence that
// ends in its checksum is whole and gets its line end before the next received line;
// anything shorter is a piece a crash left, and goes.
TEST_P(SerialLinkTest, TheTrafficLogEndsAWholeLastSentenceAndCutsAPiece)
{
    const std::string folder = core::TheProgramFiles().ProgramFolder;
    const auto dir = std::filesystem::temp_directory_path() / ("trovim-nmea-log-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    core::TheProgramFiles().ProgramFolder = dir.string();
    core::TheSettings().LogNmea = true;
    const std::string log = (dir / "nmea.log").string();
    CollectingSink sink;
    ASSERT_TRUE(gps::OpenGpsPort(true));
    const std::string earlier = SerialLinkSentence("GPGLL,4916.45,N,12311.12,W,225444,A");
    const std::string last = SerialLinkSentence("GPGLL,4916.46,N,12311.12,W,225445,A");
    const std::string unended = last.substr(0, last.size() - 2);
    struct {
        const char* what;
        std::string left, kept;
    } const cases[] = {
        {"a whole sentence", earlier + unended, earlier + last},
        {"a whole sentence and its CR", earlier + unended + "\r", earlier + last},
        {"a piece", earlier + unended.substr(0, 20), earlier},
        {"a piece without its last checksum digit", earlier + unended.substr(0, unended.size() - 1), earlier},
        {"nothing but a whole sentence", unended, last},
        {"nothing but a piece", unended.substr(0, 20), ""},
    };
    std::size_t received = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(log, std::ios::binary | std::ios::trunc) << c.left;
        const std::string next = SerialLinkSentence("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W");
        pty.Send(next);
        ++received;
        ASSERT_EQ(sink.WaitFor(received).size(), received);
        std::ifstream in(log, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.kept + next);
    }
    gps::CloseGpsPort();
    std::filesystem::remove_all(dir);
    core::TheProgramFiles().ProgramFolder = folder;
}

INSTANTIATE_TEST_SUITE_P(BothDrivers, SerialLinkTest, ::testing::Values(1, 2),
                         [](const auto& info) { return "Driver" + std::to_string(info.param); });

TEST(SerialLink, DriverOneRateTableOpens57600At57600AndKeepsUnknownRates)
{
    platform::FakeClock clock;
    platform::InstallClock(&clock);
    core::TheSettings().SerialDriver = 1;
    platform::ScriptedDialogs dialogs;
    platform::SetComPortDevice(1, "/dev/trovim-no-such-port");
    gps::OpenSerialPort(1, 57600, 2, 2);
    EXPECT_EQ(gps::OwnBaudRate(gps::OwnPortSettings.BaudIndex), 57600);
    EXPECT_EQ(gps::OwnPortSettings.Parity, 1);    // odd, in the driver's codes
    EXPECT_EQ(gps::OwnPortSettings.StopBits, 1);  // one and a half
    gps::OpenSerialPort(1, 14400, 7, 7);
    EXPECT_EQ(gps::OwnBaudRate(gps::OwnPortSettings.BaudIndex), 57600);
    EXPECT_EQ(gps::OwnPortSettings.Parity, 1);
    platform::ClearComPortDevices();
    platform::InstallClock(nullptr);
}

}  // namespace
