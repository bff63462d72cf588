// The NMEA-only waypoint transfer: $GPWPL positions worked by hand, the upload on an
// in-process port decoded by gpsbabel, and a download of sentences gpsbabel wrote.
#include "gps/wpl_transfer.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/object_tables.h"
#include "gps/nmea_host.h"
#include "gps/serial_link.h"
#include "tests/sim/sim_serial_port.h"
#include "tests/support/gpsbabel.h"
#include "tests/support/tool_output.h"
#include "tests/support/object_store_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// "$" + body + "*" + the XOR of the body's bytes in two upper-case hex digits + CR LF.
std::string WithChecksum(const std::string& body)
{
    // Reading each byte as unsigned char keeps the XOR between 0 and 255, so x >> 4 stays a valid
    // index into hex. A signed char of 0x80 or more would widen with its upper bits set and index
    // past the digits.
    unsigned x = 0;
    for (unsigned char c : body) x ^= c;
    const char* hex = "0123456789ABCDEF";
    return "$" + body + "*" + hex[x >> 4] + hex[x & 15] + "\r\n";
}

// Latitude degrees take two digits and longitude degrees three, followed by minutes with three
// decimals: 33.5 is 33 degrees 30.000 minutes, so 3330.000. The fields are left empty when both
// coordinates are 0; latitude 0 with longitude 1 is still a position.
TEST(WplText, Positions)
{
    struct Case {
        double lat, lon;
        const char* text;
    } cases[] = {
        {-33.5, 151.25, "3330.000,S,15115.000,E"},
        {0, 0, ",,,"},
        {10.9999999, -0.5, "1100.000,N,00030.000,W"},  // the minutes carry into the degrees
        {0, 1, "0000.000,N,00100.000,E"},
    };
    for (const Case& c : cases) EXPECT_EQ(gps::FormatWplPosition(c.lat, c.lon), c.text);
}

// The fixture is also the download's view, so GetWplWaypoints runs without a window: RunModal
// feeds it the lines of incoming, and ShowSentence collects what it would display. Bytes written
// to the simulated port gather in sent.
class WplTransferTest : public testsupport::ObjectStoreTest, public gps::WplDownloadView {
protected:
    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        core::SetWaitHook(nullptr);
        core::TheSettings().SerialDriver = 1;
        core::TheSettings().GpsMake = "nmea";
        core::TheProgramFiles().ProgramFolder = folder.string();
        core::TheSettings().WaypointNameLength = 8;
        core::TheSettings().WaypointNameChars.reset();
        // Lower case, the comma and the asterisk are outside the permitted set, and so is anything
        // else not listed. The upload test relies on this to show that its names are not filtered
        // by it.
        for (char c : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -"))
            core::TheSettings().WaypointNameChars.set(static_cast<unsigned char>(c));
        // With the same datum on both sides no shift is expected, so the tests can compare the
        // coordinates in the sentences directly with those in the table.
        core::TheMapSession().SourceDatumIndex = core::TheMapSession().NmeaOutputDatumIndex = 118;
        // Appending matters because an upload makes more than one sentence; the empty reply means
        // the device answers nothing.
        wire->device = [this](std::string_view bytes) {
            sent += bytes;
            return std::string();
        };
        // The view is registered by address, so TearDown has to take it out again before the
        // fixture is destroyed.
        gps::InstallWplDownloadView(this);
    }
    void TearDown() override
    {
        gps::InstallWplDownloadView(nullptr);
        gps::CloseGpsSerial();
        ObjectStoreTest::TearDown();
    }
    // Hands over the prepared lines in order and returns, which ends the download as closing the
    // window would. A test must therefore fill incoming before it calls GetWplWaypoints.
    void RunModal() override
    {
        for (const std::string& line : incoming) gps::StoreWplLine(line);
    }
    void ShowSentence(const std::string& text) override { shown.push_back(text); }

    // Must stay declared before install, whose initializer uses it: members are initialized in the
    // order of their declaration.
    std::shared_ptr<sim::SimWire> wire = std::make_shared<sim::SimWire>();
    sim::SimPortInstall install{wire};
    std::string sent;
    std::vector<std::string> incoming, shown;
};

TEST_F(WplTransferTest, UploadIsPacedAndReadBackByGpsbabel)
{
    data::WaypointTable[1] = {};
    data::WaypointTable[1].Lat = -33.5;
    data::WaypointTable[1].Lon = 151.25;
    // A comma divides the fields of a sentence and an asterisk starts its checksum, so either one
    // inside a name would break the line. Each becomes one blank, which gives "home", two blanks
    // and "x".
    data::WaypointTable[1].Name = "home,*x";
    // Slot 2 is left out on purpose: exactly two sentences are expected, so the upload has to pass
    // over the gap and go on to slot 3. Here 48.1 degrees becomes 4806.000 and 2.75 west becomes
    // 00245.000,W.
    data::WaypointTable[3].Lat = 48.1;
    data::WaypointTable[3].Lon = -2.75;
    data::WaypointTable[3].Name = "CAMP by the lake";
    const std::int64_t start = clock.ticks;
    gps::SendWplWaypoints("wplist");
    // The names go as they stand, longer than the name length and in lower case; only the
    // separators are blanked.
    EXPECT_EQ(sent, WithChecksum("GPWPL,3330.000,S,15115.000,E,home  x") + WithChecksum("GPWPL,4806.000,N,00245.000,W,CAMP by the lake"));
    // The pacing is measured on the fixture's clock: sending the two waypoints has to advance it
    // by at least 500 ticks.
    EXPECT_GE(clock.ticks - start, 500);
    EXPECT_EQ(hooks.status[0], "Waypoints Sent");
    // The skip stands after the exact comparison of the text, so that part is checked even where
    // gpsbabel is missing.
    if (!testsupport::GpsbabelAvailable()) GTEST_SKIP() << "gpsbabel is not installed";
    const std::string path = TempPath("sent.nmea");
    WriteFile(path, sent);
    const auto rows = testsupport::UnicsvRows(testsupport::RunGpsbabel("-i nmea -f " + testsupport::ShellWord(path) + " -o unicsv -F -"));
    // One row of column names and one for each of the two waypoints.
    ASSERT_EQ(rows.size(), 3u);
    const int lat = testsupport::UnicsvColumn(rows[0], "Latitude"),
              lon = testsupport::UnicsvColumn(rows[0], "Longitude");
    EXPECT_NEAR(std::atof(rows[1][static_cast<std::size_t>(lat)].c_str()), -33.5, 1e-6);
    EXPECT_NEAR(std::atof(rows[2][static_cast<std::size_t>(lon)].c_str()), -2.75, 1e-6);
}

TEST_F(WplTransferTest, ShortWriteEndsTheUploadWithItsText)
{
    data::WaypointTable[1].Lat = 1;
    data::WaypointTable[2].Lat = 2;
    // Four bytes are fewer than any sentence needs, so the first write already falls short. Two
    // waypoints are set, yet one message is expected: the upload stops at the first failure.
    wire->writeLimit = 4;
    gps::SendWplWaypoints("wplist");
    EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"Failure to Send Waypoint to the GPS"}));
    EXPECT_EQ(hooks.status[0], "Send Waypoint Error");
}

TEST_F(WplTransferTest, DownloadStoresFiveGpsbabelWaypoints)
{
    if (!testsupport::GpsbabelAvailable()) GTEST_SKIP() << "gpsbabel is not installed";
    std::string gpx =
        "<?xml version=\"1.0\"?><gpx version=\"1.1\" creator=\"t\" xmlns=\"http://www.topografix.com/GPX/1/1\">";
    // Each of these is a whole number of thousandths of a minute, for example 47.125 is 47 degrees
    // 07.500, so three decimals of minutes lose nothing. The longitudes run from 100 down to -20,
    // which covers both hemispheres.
    const double lats[] = {-33.5, 10.25, 0.5, 47.125, -1.75};
    for (int i = 0; i < 5; ++i)
        gpx += "<wpt lat=\"" + std::to_string(lats[i]) + "\" lon=\"" + std::to_string(100 - 30 * i) + "\"><name>W" +
               std::to_string(i + 1) + "</name></wpt>";
    gpx += "</gpx>";
    const std::string path = TempPath("five.gpx");
    WriteFile(path, gpx);
    std::istringstream lines(testsupport::RunGpsbabel("-i gpx -f " + testsupport::ShellWord(path) + " -o nmea -F -"));
    // getline removes the line feed, so it is put back to pass the line on as it was written.
    for (std::string line; std::getline(lines, line);) incoming.push_back(line + "\n");
    incoming.push_back("$GPWPL,1000.000,N,01000.000,E*00\r\n");    // 4 commas: not a waypoint
    incoming.push_back("$GPWPL,,,,,NULL*00\r\n");                  // no position
    incoming.push_back("$GPWPL,1000.0000,N,01000.000,E,*00\r\n");  // no name
    gps::GetWplWaypoints();
    for (int i = 0; i < 5; ++i) {
        // The waypoints fill the table from slot 1, so the waypoint with index i is in slot i + 1.
        const data::WayPoints& w = data::WaypointTable[static_cast<std::size_t>(i + 1)];
        EXPECT_EQ(w.Name, "W" + std::to_string(i + 1));
        EXPECT_NEAR(w.Lat, lats[i], 1e-5);
        EXPECT_NEAR(w.Lon, 100 - 30 * i, 1e-5);
    }
    // The line without a name is stored after the five others and takes its slot number as its
    // name.
    EXPECT_EQ(data::WaypointTable[6].Name, "6");
    // The two rejected lines use up no slot, and they are not shown either: six sentences for six
    // stored waypoints.
    EXPECT_FALSE(data::IsUsedSlot(data::WaypointTable[7]));
    EXPECT_EQ(shown.size(), 6u);
    EXPECT_EQ(hooks.status[0], "Waypoints Received");
    std::ifstream record(gps::WplRecordPath(), std::ios::binary);
    std::stringstream text;
    text << record.rdbuf();
    const std::string recorded = text.str();
    // The record keeps what came in, not what was stored: five lines from gpsbabel and the three
    // added here, the rejected ones included.
    EXPECT_EQ(std::count(recorded.begin(), recorded.end(), '\n'), 8);
}

TEST_F(WplTransferTest, AFullTableWarnsOnce)
{
    // The first line fills the only slot, so B and C both find the table full; a single message in
    // the list shows that the second refusal is silent.
    core::TheSettings().WaypointCapacity = 1;
    incoming = {"$GPWPL,0100.000,N,00100.000,E,A*00", "$GPWPL,0200.000,N,00100.000,E,B*00",
                "$GPWPL,0300.000,N,00100.000,E,C*00"};
    gps::GetWplWaypoints();
    EXPECT_EQ(data::WaypointTable[1].Name, "A");
    EXPECT_EQ(dialogs.Texts(),
              (std::vector<std::string>{"Cannot download any more waypoints, waypoint limit has been reached."}));
}

// Lines that come in while the main window closes are recorded but store no waypoint.
TEST_F(WplTransferTest, AClosingProgramStoresNoMoreWaypoints)
{
    struct ClosingHost : gps::IdleNmeaHost {
        bool AppClosing() override { return true; }
    } closing;
    gps::InstallNmeaInputHost(&closing);
    incoming = {"$GPWPL,0100.000,N,00100.000,E,A*00"};
    gps::GetWplWaypoints();
    // closing is a local object, so the host is taken out before the test returns and its address
    // goes stale.
    gps::InstallNmeaInputHost(nullptr);
    EXPECT_FALSE(data::IsUsedSlot(data::WaypointTable[1]));
    EXPECT_TRUE(shown.empty());
    std::ifstream record(gps::WplRecordPath(), std::ios::binary);
    std::string recorded;
    std::getline(record, recorded);
    // The incoming line had no line ending, and getline drops only the line feed; the carriage
    // return left over shows that the record ends its lines with CR LF.
    EXPECT_EQ(recorded, "$GPWPL,0100.000,N,00100.000,E,A*00\r");
}

}  // namespace
