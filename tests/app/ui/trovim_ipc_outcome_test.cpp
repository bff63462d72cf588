// trovim-ipc as a shell script runs it against the running program: its exit status says
// whether a command's work was done, a text field reaches the program in its letters or is
// refused, and a name whose bytes read two ways, both on the disk, is the code page's.
#include "core/globals.h"
#include "data/object_tables.h"
#include "data/track_store.h"
#include "mapview/map_index.h"
#include "navigation/moving_map.h"
#include "navigation/placed_symbols.h"
#include "navigation/vehicle_tracking.h"
#include "platform/com_ports.h"
#include "platform/cp1252.h"
#include "tests/support/names_beyond_ascii.h"
#include "tests/support/program_interface_client.h"
#include "tests/support/trovim_ipc_run.h"

#include <QProcess>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

// A namespace of its own: the unity batch joins this file with others that have helpers of
// these names.
namespace trovim_ipc_outcome {
namespace {

namespace fs = std::filesystem;

// The status trovim-ipc gives a command that the program took but whose work failed.
constexpr int kNotDone = 3;

void WriteBytes(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A track file of two points, as the track layout defines it.
const char* const kShortTrack =
    "Trovimapper Track Point File Version 2.1\r\nWGS 84\r\nAltitude is in Feet\r\nReserved 3\r\n"
    "0,3,255,Short,0,0,2,8421376\r\n2\r\n"
    "  45.432152, -29.664199,1,   -777,45658.5000000\r\n"
    "  45.439713, -29.658298,0,   -777,45658.5006944\r\n";

int UsedWaypoints()
{
    int n = 0;
    for (int i = 1; i <= data::WaypointSlots; ++i) n += data::IsUsedSlot(data::WaypointTable[std::size_t(i)]);
    return n;
}

struct TrovimIpcOutcome : testsupport::ProgramInterfaceClientTest {
    void TearDown() override
    {
        ProgramInterfaceClientTest::TearDown();
        platform::ClearComPortDevices();
    }
    QString In(const std::string& name) const { return QString::fromStdString(Path(name)); }
};

// Each command that answers once its work is done, where that work fails and where it gets
// through: the failure is shown in the program, nothing is printed, and the status is the
// tool's own for it - not 0, which a script takes for done, nor 1, which says the program was
// not reached.
TEST_F(TrovimIpcOutcome, ACommandWhoseWorkFailedExitsWithItsOwnStatus)
{
    WriteBytes(Path("buoys.pnt"),
               "Trovimapper Point File Version 1.0\r\nWGS 84\r\nReserved 1\r\nReserved 2\r\n"
               "255,16777215,3,7,0,0,Buoys\r\n  45.3000000, -29.5000000,   0,B1,,,\r\n");
    core::TheSettings().GpsComPort = 1;
    platform::SetComPortDevice(1, Path("no receiver here"));
    navigation::MultiTrackStateOf().LoadVehicleList = false;
    navigation::MultiTrackStateOf().LogVehiclesToFile = false;
    const struct Case {
        const char* what;
        QStringList failing, working;
        std::function<void()> failHow = [] {}, undo = [] {};
    } cases[] = {
        {"open map", {"101", In("no such folder/m.map")}, {"101", In("demo/demo.map")}},
        {"save map", {"102", In("no such folder/m.map")}, {"102", In("out.map")}},
        {"load waypoints", {"110", In("no such folder/w.wpt")}, {"110", In("demo/demo.wpt")}},
        {"load waypoints named in message1.dat",
         {"111"},
         {"111"},
         [this] { WriteBytes(Path("message1.dat"), Path("no such folder/w.wpt") + "\r\n"); },
         [this] { WriteBytes(Path("message1.dat"), Path("demo/demo.wpt") + "\r\n"); }},
        {"load routes", {"116", In("no such folder/r.rte")}, {"116", In("demo/demo.rte")}},
        {"load track", {"120", "2", In("no such folder/t.plt")}, {"120", "2", In("demo/demo.plt")}},
        {"save track", {"121", "2", In("no such folder/t.plt")}, {"121", "2", In("out.plt")}},
        {"load point set", {"130", "1", In("no such folder/p.pnt")}, {"130", "1", In("buoys.pnt")}},
        {"maps at a position without a folder index to search",
         {"150", "45.3", "-29.5"},
         {"150", "45.3", "-29.5"},
         [] {
             const std::string index = mapview::MapFolderIndexFile(core::TheProgramFiles().ProgramFolder);
             fs::remove(index);
             fs::create_directories(index);
         },
         [] {
             fs::remove(mapview::MapFolderIndexFile(core::TheProgramFiles().ProgramFolder));
             mapview::MarkMapIndexOutOfDate();
         }},
        {"moving map on a receiver that cannot be opened", {"211"}, {"212"}},
        {"end of vehicle tracking with its list unwritable",
         {"502"},
         {"502"},
         [this] {
             navigation::StartMultiTrack();
             fs::remove(Path("MultiTrack.ini"));
             fs::create_directory(Path("MultiTrack.ini"));
         },
         [this] {
             fs::remove(Path("MultiTrack.ini"));
             navigation::StartMultiTrack();
         }},
        {"a new vehicle that the list cannot keep",
         {"503", "Van", "Delivery", "default.bmp", "45.3", "-29.3", "20", "-777"},
         {"503", "Bus", "Delivery", "default.bmp", "45.3", "-29.3", "20", "-777"},
         [this] {
             navigation::StartMultiTrack();
             fs::remove(Path("MultiTrack.ini"));
             fs::create_directory(Path("MultiTrack.ini"));
         },
         [this] { fs::remove(Path("MultiTrack.ini")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.failHow();
        dialogs.asked.clear();
        const testsupport::IpcRun failed = Ipc(c.failing);
        EXPECT_EQ(failed.exit, kNotDone) << failed.err;
        EXPECT_EQ(failed.out, "");
        EXPECT_NE(failed.err.find("did not get command"), std::string::npos) << failed.err;
        EXPECT_FALSE(dialogs.asked.empty());
        c.undo();
        dialogs.asked.clear();
        const testsupport::IpcRun worked = Ipc(c.working);
        EXPECT_EQ(worked.exit, 0) << worked.err;
        EXPECT_EQ(worked.out, "0\n");
        EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{});
    }
    navigation::StopMultiTrack();
    navigation::StopMovingMap();
}

// The commands that answer nothing, and 6007 whose folder no file name can be: where their work
// fails the program shows why and the tool exits with the status of a command not done;
// where it gets through, 0.
TEST_F(TrovimIpcOutcome, ACommandWithoutAnAnswerWhoseWorkFailedExitsWithItsOwnStatus)
{
    navigation::MultiTrackStateOf().LoadVehicleList = false;
    navigation::MultiTrackStateOf().LogVehiclesToFile = false;
    navigation::StartMultiTrack();
    const std::string message2 = Path("message2.dat");
    const struct Case {
        const char* what;
        QStringList args;
        QByteArray input;
        std::function<void()> failHow, undo;
        const char* shown;  // a part of the message the failure shows
    } cases[] = {
        {"201, message2.dat cannot be replaced",
         {"201"},
         {},
         [&] {
             fs::remove(message2);
             fs::create_directory(message2);
         },
         [&] { fs::remove(message2); },
         "message2.dat"},
        {"203 without mmfile.dat",
         {"203"},
         {},
         [this] { fs::remove(Path("mmfile.dat")); },
         [this] { WriteBytes(Path("mmfile.dat"), "$GPGLL,4518.000,N,02930.000,W,120000,A*3B\r\n"); },
         "File not found"},
        {"504 without message1.dat",
         {"504"},
         {},
         [this] { fs::remove(Path("message1.dat")); },
         [this] { WriteBytes(Path("message1.dat"), "Van\tDelivery\tdefault.bmp\t45.3\t-29.3\t20\t-777\r\n"); },
         "File not found"},
        {"6007 with a NUL in its folder, sent as bytes",
         {"--bytes", "--stdin", "6007"},
         QByteArray("45.3\t-29.5\t1\t.\0x", 16),
         [] {},
         [] {},
         "NUL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.failHow();
        dialogs.asked.clear();
        const testsupport::IpcRun failed = Ipc(c.args, c.input);
        EXPECT_EQ(failed.exit, kNotDone) << failed.err;
        EXPECT_EQ(failed.out, "");
        ASSERT_EQ(dialogs.Texts().size(), 1u);
        EXPECT_NE(dialogs.Texts()[0].find(c.shown), std::string::npos) << dialogs.Texts()[0];
        if (c.args.contains("6007")) continue;
        c.undo();
        dialogs.asked.clear();
        const testsupport::IpcRun worked = Ipc(c.args, c.input);
        EXPECT_EQ(worked.exit, 0) << worked.err;
        EXPECT_EQ(worked.out, "");
        EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{});
    }
    const std::string fix = FileBytes(message2);  // six lines of the fix
    EXPECT_EQ(std::count(fix.begin(), fix.end(), '\n'), 6) << fix;
    EXPECT_GT(navigation::FindVehicleById("Van"), 0);
    navigation::StopMultiTrack();

    // Without --bytes the tool refuses such a folder itself.
    dialogs.asked.clear();
    const testsupport::IpcRun refused = Ipc({"--stdin", "6007"}, QByteArray("45.3\t-29.5\t1\t.\0x", 16));
    EXPECT_EQ(refused.exit, 1);
    EXPECT_NE(refused.err.find("NUL"), std::string::npos) << refused.err;
    EXPECT_TRUE(dialogs.asked.empty());

    // 6007 whose folder index cannot be read or written searched nothing: no "no map" answer.
    const std::string index = mapview::MapFolderIndexFile(core::TheProgramFiles().ProgramFolder);
    const QStringList bestMap{"6007", "45.3", "-29.5", "1", QString::fromStdString(Path("demo"))};
    fs::remove(index);
    fs::create_directories(index);
    const testsupport::IpcRun unsearched = Ipc(bestMap);
    EXPECT_EQ(unsearched.exit, kNotDone) << unsearched.err;
    EXPECT_EQ(unsearched.out, "");
    const std::vector<std::string> shown = dialogs.Texts();
    EXPECT_EQ(std::count_if(shown.begin(), shown.end(),
                            [](const std::string& text) {
                                return text.starts_with("The Map Search Index could not be saved\n\n");
                            }),
              1)
        << testing::PrintToString(shown);
    fs::remove(index);
    mapview::MarkMapIndexOutOfDate();
    const testsupport::IpcRun searched = Ipc(bestMap);
    EXPECT_EQ(searched.exit, 0) << searched.err;
    EXPECT_NE(searched.out.find("demo.map"), std::string::npos) << searched.out;
}

// A posted code reads its clipboard's fields as the same command reads its own: a text field
// in the code page, or refused with a message when it holds a letter the code page lacks; a
// path field by the path rule.
TEST_F(TrovimIpcOutcome, APostedCodeReadsTheClipboardAsItsCommandReadsItsFields)
{
    const std::string folder = Path("вложения");
    fs::create_directories(folder);
    const auto features = [] {
        std::vector<std::string> names;
        for (int i = 1; i <= data::MapFeatureSlots; ++i)
            if (data::IsUsedSlot(data::MapFeatureTable[std::size_t(i)]))
                names.push_back(data::MapFeatureTable[std::size_t(i)].Name);
        return names;
    };
    const auto post = [this](const QString& clipboard) {
        EXPECT_EQ(Ipc({"--clip-set", clipboard}).exit, 0);
        return Ipc({"--post", "96"});
    };
    for (const char* name : {"A/CAFÉ–1", "Fluß/Ström"}) {
        SCOPED_TRACE(name);
        const std::vector<std::string> before = features();
        dialogs.asked.clear();
        const testsupport::IpcRun run =
            post(QString("create_mf\t%1\t45.3\t-29.5\t\t%2/карта.txt")
                     .arg(QString::fromUtf8(name), QString::fromStdString(folder)));
        EXPECT_EQ(run.exit, 0) << run.err;
        EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{});
        int slot = 0;
        for (int i = 1; i <= data::MapFeatureSlots && !slot; ++i)
            if (data::MapFeatureTable[std::size_t(i)].Name == platform::Utf8ToCp1252(name)) slot = i;
        ASSERT_GT(slot, 0);
        EXPECT_EQ(data::MapFeatureTable[std::size_t(slot)].AttachedFile, folder + "/карта.txt");
        EXPECT_EQ(features().size(), before.size() + 1);
    }
    EXPECT_EQ(platform::Utf8ToCp1252("A/CAFÉ–1"),
              "A/CAF\xC9\x96"
              "1");  // the code page's bytes, from its table
    const std::vector<std::string> before = features();
    for (const char* refused : {"café/bar ☕", "Київ/Kyiv"}) {
        SCOPED_TRACE(refused);
        dialogs.asked.clear();
        post(QString("create_mf\t%1\t45.3\t-29.5").arg(QString::fromUtf8(refused)));
        ASSERT_EQ(dialogs.Texts().size(), 1u);
        EXPECT_NE(dialogs.Texts()[0].find("Field 2 on the clipboard holds"), std::string::npos) << dialogs.Texts()[0];
    }
    EXPECT_EQ(features(), before);
}

// A vehicle's daily log that cannot be written fails each report that it misses, also once the
// program has said so and says no more; the report that gets through again answers.
TEST_F(TrovimIpcOutcome, EveryVehicleReportWhoseLogIsNotWrittenFails)
{
    navigation::TMultiTrackState& tracking = navigation::MultiTrackStateOf();
    tracking.LoadVehicleList = false;
    tracking.LogVehiclesToFile = true;
    navigation::StartMultiTrack();
    const auto report = [this](const char* lat) {
        return Ipc({"503", "Van", "Delivery", "default.bmp", lat, "-29.3", "20", "-777"});
    };
    ASSERT_EQ(report("45.30").exit, 0);
    const int van = navigation::FindVehicleById("Van");
    ASSERT_GT(van, 0);
    const std::string log = navigation::VehicleLogFileName(van);
    fs::remove(log);
    fs::create_directories(log);
    dialogs.asked.clear();
    for (const char* lat : {"45.31", "45.32"}) {
        SCOPED_TRACE(lat);
        const testsupport::IpcRun run = report(lat);
        EXPECT_EQ(run.exit, kNotDone);
        EXPECT_EQ(run.out, "");
        EXPECT_NEAR(tracking.Vehicles[std::size_t(van)].Lat, std::stod(lat), 1e-6);  // applied all the same
    }
    EXPECT_EQ(dialogs.Texts().size(), 1u);
    fs::remove(log);
    const testsupport::IpcRun again = report("45.33");
    EXPECT_EQ(again.exit, 0);
    EXPECT_EQ(again.out, "0\n");
    navigation::StopMultiTrack();
}

// The script that saves a track and clears it only when saved: a save that fails keeps the
// track; one that gets through clears it.
TEST_F(TrovimIpcOutcome, AScriptClearsATrackOnlyOnceItsSaveGotThrough)
{
    ASSERT_EQ(Command(120, "1\t" + Path("demo/demo.plt")), std::vector<std::string>{"0"});
    ASSERT_EQ(data::TrackTable[1].PointCount, 120);
    const auto script = [this](const std::string& file) {
        QProcess shell;
        shell.start("/bin/sh", {"-c", "if \"$0\" --socket \"$1\" 121 1 \"$2\"; then \"$0\" --socket \"$1\" 124 1; fi",
                                TROVIM_IPC_PROGRAM, QString::fromStdString(socket), QString::fromStdString(file)});
        EXPECT_TRUE(shell.waitForStarted());
        return testsupport::FinishTrovimIpc(shell);
    };
    testsupport::IpcRun run = script(Path("no such folder/x.plt"));
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(data::TrackTable[1].PointCount, 120);
    run = script(Path("kept.plt"));
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(run.out, "0\n0\n");
    EXPECT_EQ(data::TrackTable[1].PointCount, 0);
    EXPECT_TRUE(fs::is_regular_file(Path("kept.plt")));
}

// Text fields holding a "/" reach the program in Windows-1252 (the bytes below are the code
// page's, from its table) or, with a letter it lacks, are refused and nothing is created; a
// path field of the same command still names a file whose letters the code page lacks.
TEST_F(TrovimIpcOutcome, TextFieldsGoInTheCodePageOrAreRefused)
{
    const std::string folder = Path("вложения");
    fs::create_directories(folder);
    const auto waypoint = [](const QString& name, const QString& description, const QString& attachment) {
        QStringList fields = {"92", "create_wp", name, "1", "45.3", "-29.5"};
        for (int field = 6; field <= 13; ++field) fields << "";
        fields << description;
        for (int field = 15; field <= 20; ++field) fields << "";
        return fields << attachment;
    };
    const struct {
        QString name, description;
        const char *storedName, *storedDescription;
    } stored[] = {
        {"A/CAFÉ–1", "Zürich/Genève",
         "A/CAF\xC9\x96"
         "1",
         "Z\xFCrich/Gen\xE8ve"},
        {"Fluß/Ström", "x/€ 5", "Flu\xDF/Str\xF6m", "x/\x80 5"},
    };
    for (const auto& c : stored) {
        SCOPED_TRACE(c.name.toStdString());
        const testsupport::IpcRun run =
            Ipc(waypoint(c.name, c.description, QString::fromStdString(folder + "/карта.txt")));
        ASSERT_EQ(run.exit, 0) << run.err;
        const data::WayPoints& wp = data::WaypointTable[std::size_t(std::stoi(run.out))];
        EXPECT_EQ(wp.Name, c.storedName);
        EXPECT_EQ(wp.Description, c.storedDescription);
        EXPECT_EQ(wp.AttachmentFile, folder + "/карта.txt");
    }
    const int waypoints = UsedWaypoints();
    const struct {
        QStringList args;
        const char* refused;
    } refused[] = {
        {waypoint("café/bar ☕", "", ""), "☕"},
        {waypoint("Kyiv", "Київ/Kyiv", ""), "К"},
        {{"96", "create_mf", "F", "45.3", "-29.5", "Київ/Kyiv"}, "К"},
        {{"6005", "2", "A/CAFÉ–1 ☕"}, "☕"},
    };
    const std::string trackName = data::TrackTable[2].TrackName;
    for (const auto& c : refused) {
        SCOPED_TRACE(c.args.join(" | ").toStdString());
        const testsupport::IpcRun run = Ipc(c.args);
        EXPECT_EQ(run.exit, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(std::string("\"") + c.refused + "\", which is not in the Windows-1252 code page"),
                  std::string::npos)
            << run.err;
    }
    EXPECT_EQ(UsedWaypoints(), waypoints);
    EXPECT_EQ(data::TrackTable[2].TrackName, trackName);

    // The whole text from standard input is split into the same fields.
    const testsupport::IpcRun run = Ipc({"--stdin", "6005"}, "2\tA/CAFÉ–1\n");
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(data::TrackTable[2].TrackName,
              "A/CAF\xC9\x96"
              "1");
    EXPECT_EQ(Ipc({"--stdin", "6005"}, "2\tКиїв/Kyiv\n").exit, 1);
    EXPECT_EQ(data::TrackTable[2].TrackName,
              "A/CAF\xC9\x96"
              "1");
}

// "JOSÉ’S" in Windows-1252 is C9 92, which UTF-8 reads as "JOSɒS". With both files on the disk,
// a client writing the code page loads and saves the code page's, and the replies that carry a
// path name such a file in the code page; trovim-ipc refuses the other name, which no field
// can tell apart.
TEST_F(TrovimIpcOutcome, WhereBothReadingsOfANameAreOnTheDiskTheCodePagesIsTaken)
{
    QTemporaryDir plain{QDir::tempPath() + QStringLiteral("/trovim-ipc-twins-XXXXXX")};
    ASSERT_TRUE(plain.isValid());
    const std::string folder = plain.path().toStdString();
    // Any other folder tells the two readings apart itself, and neither is refused.
    if (!testsupport::IsAscii(folder))
        GTEST_SKIP() << "the twins need a temporary folder named in ASCII, not " << folder;
    const std::string codePageName = folder + "/JOSÉ’S.plt", utf8Name = folder + "/JOSɒS.plt";
    const std::string codePageBytes = folder + "/JOS\xC9\x92S.plt";                  // the code page's bytes
    ASSERT_EQ(codePageBytes.substr(folder.size()), utf8Name.substr(folder.size()));  // the two readings
    fs::copy_file(Path("demo/demo.plt"), codePageName);
    WriteBytes(utf8Name, kShortTrack);

    EXPECT_EQ(Command(120, "2\t" + codePageBytes), std::vector<std::string>{"0"});
    EXPECT_EQ(data::TrackTable[2].PointCount, 120);
    WriteBytes(Path("short.plt"), kShortTrack);
    ASSERT_EQ(Command(120, "3\t" + Path("short.plt")), std::vector<std::string>{"0"});
    EXPECT_EQ(Command(121, "3\t" + codePageBytes), std::vector<std::string>{"0"});
    EXPECT_EQ(FileBytes(utf8Name), kShortTrack);
    EXPECT_NE(FileBytes(codePageName), FileBytes(Path("demo/demo.plt")));
    fs::copy_file(Path("demo/demo.plt"), codePageName, fs::copy_options::overwrite_existing);

    data::ClearTrack(2, false);
    testsupport::IpcRun run = Ipc({"120", "2", QString::fromStdString(codePageName)});
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(data::TrackTable[2].PointCount, 120);
    run = Ipc({"121", "2", QString::fromStdString(utf8Name)});
    EXPECT_EQ(run.exit, 1);
    EXPECT_NE(run.err.find("holds \"ɒ\""), std::string::npos) << run.err;
    EXPECT_EQ(FileBytes(utf8Name), kShortTrack);
    EXPECT_EQ(FileBytes(codePageName), FileBytes(Path("demo/demo.plt")));

    // Two folders of those names, the demo map in the code page's.
    const std::string maps = folder + "/MAPS É’", twin = folder + "/MAPS ɒ";
    fs::create_directories(maps);
    fs::create_directories(twin);
    for (const char* demo : {"demo.png", "demo.map"})
        fs::copy_file(Path(std::string("demo/") + demo), maps + "/" + demo);
    const std::string mapsBytes = folder + "/MAPS \xC9\x92";
    EXPECT_EQ(Command(6007, "45.3\t-29.5\t0\t" + mapsBytes), std::vector<std::string>{mapsBytes + "/demo.map"});
    core::TheProgramFiles().MapFilePath = maps;
    EXPECT_EQ(Command(6008, ""), std::vector<std::string>{mapsBytes});
    EXPECT_EQ(Ipc({"6008"}).out, maps + "\n");
    const std::string programFolder = core::TheProgramFiles().ProgramFolder;
    core::TheProgramFiles().ProgramFolder = maps;
    const std::vector<std::string> replied = Command(50, "");
    core::TheProgramFiles().ProgramFolder = programFolder;
    EXPECT_EQ(replied, std::vector<std::string>{mapsBytes});
}

// A C client counts the zero that ends its text: the name before it is the file, for a command
// that answers, for trovim-ipc reading such a text without --bytes, and for a posted code whose
// clipboard frame ends so.
TEST_F(TrovimIpcOutcome, TheZeroThatEndsAClientsTextIsNoPartOfTheName)
{
    const std::string demo = Path("demo/demo.map"), copy = Path("copy/demo.map");
    fs::copy(Path("demo"), Path("copy"));  // with the files the map attaches
    const auto counted = [](const std::string& text) { return QByteArray(text.c_str(), qsizetype(text.size() + 1)); };

    testsupport::IpcRun run = Ipc({"--stdin", "--bytes", "101"}, counted(copy));
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(run.out, "0\n");
    EXPECT_EQ(core::TheMapSession().MapFileName, copy);
    run = Ipc({"--stdin", "101"}, counted(demo));
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(core::TheMapSession().MapFileName, demo);
    PostedThenClipboard(101, copy + '\0');
    EXPECT_EQ(core::TheMapSession().MapFileName, copy);
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{});

    // The symbol that ends a feature's text names its bitmap whole.
    run = Ipc({"--stdin", "--bytes", "96"}, counted("create_mf\tENDSYM\t45.28\t-29.30\t\t\tflag.bmp"));
    EXPECT_EQ(run.exit, 0) << run.err;
    ASSERT_NE(run.out, "");
    EXPECT_EQ(data::MapFeatureTable[std::size_t(std::stoi(run.out))].SymbolFile, "flag.bmp");
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{});
}

// A frame holds at most 64 KiB of text: trovim-ipc refuses a longer text, a clipboard's or a
// command's, before it sends it, and says so with the limit; the program keeps what it had. The
// limit counts the text as sent: "é" goes in one byte of the code page, not in its two of UTF-8.
TEST_F(TrovimIpcOutcome, ATextLongerThanAFrameHoldsIsRefusedWithTheLimit)
{
    constexpr std::size_t kFrameHolds = 64 * 1024;
    const auto refusal = [](std::size_t bytes) {
        return "trovim-ipc: the text is " + std::to_string(bytes) + " bytes long as sent, more than the " +
               std::to_string(kFrameHolds) + " that a frame to the program holds\n";
    };
    ASSERT_EQ(Ipc({"--clip-set", "before"}).exit, 0);
    const std::string over(kFrameHolds + 1, 'a');
    const struct {
        QStringList args;
        QByteArray input;
    } refused[] = {
        {{"--clip-set", QString::fromStdString(over)}, {}},
        {{"--bytes", "--clip-set", QString::fromStdString(over)}, {}},
        {{"6005", "2", QString::fromStdString(over.substr(2))}, {}},  // with "2" and its TAB
        {{"--stdin", "6005"}, QByteArray::fromStdString("2\t" + over.substr(2))},
    };
    const std::string trackName = data::TrackTable[2].TrackName;
    for (const auto& c : refused) {
        SCOPED_TRACE(c.args.first().toStdString() + " " + std::to_string(c.input.size()));
        const testsupport::IpcRun run = Ipc(c.args, c.input);
        EXPECT_EQ(run.exit, 1);
        EXPECT_EQ(run.err, refusal(kFrameHolds + 1));
    }
    EXPECT_EQ(data::TrackTable[2].TrackName, trackName);
    EXPECT_EQ(Ipc({"--bytes", "--clip-get"}).out, "before\n");

    const std::string full(kFrameHolds, 'a');
    ASSERT_EQ(Ipc({"--clip-set", QString::fromStdString(full)}).exit, 0);
    EXPECT_EQ(Ipc({"--bytes", "--clip-get"}).out, full + "\n");
    std::string accents;  // more bytes than a frame holds in UTF-8, half of them in the code page
    for (std::size_t i = 0; i <= kFrameHolds / 2; ++i) accents += "\u00E9";
    const testsupport::IpcRun run = Ipc({"--clip-set", QString::fromStdString(accents)});
    ASSERT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(Ipc({"--clip-get"}).out, accents + "\n");
}

// A NUL inside a field that names a file - a path, a symbol's bitmap - refuses the whole
// command with a message before it makes or changes anything, on either channel.
TEST_F(TrovimIpcOutcome, ANameHoldingANulRefusesTheCommandBeforeItChangesAnything)
{
    navigation::MultiTrackStateOf().LoadVehicleList = false;
    navigation::MultiTrackStateOf().LogVehiclesToFile = false;
    navigation::StartMultiTrack();
    ASSERT_EQ(Ipc({"5003", "P1", "label"}).exit, 0);
    const auto usedFeatures = [] {
        int n = 0;
        for (int i = 1; i <= data::MapFeatureSlots; ++i) n += data::IsUsedSlot(data::MapFeatureTable[std::size_t(i)]);
        return n;
    };
    const auto waypointText = [](const std::string& attachment) {
        return "create_wp\tNULWP\t1\t45.3\t-29.5" + std::string(15, '\t') + "\t" + attachment;
    };
    const std::string nul(1, '\0');
    const struct Case {
        const char* what;
        int code;
        std::string text;
        const char* refusedName;  // as the message shows it
    } cases[] = {
        {"96, the symbol", 96, "create_mf\tNULSYM\t45.28\t-29.30\t\t\tflag.bmp" + nul + "x", "flag.bmp\\0x"},
        {"96, the attachment", 96, "create_mf\tNULATT\t45.28\t-29.30\t\ta" + nul + "b.txt\tflag.bmp", "a\\0b.txt"},
        {"92, the attachment", 92, waypointText("a" + nul + "b.txt"), "a\\0b.txt"},
        {"92, the proximity symbol", 92, waypointText("\t\tp" + nul + ".bmp"), "p\\0.bmp"},
        {"503, the vehicle's symbol", 503, "NulVan\tDelivery\tde" + nul + "fault.bmp\t45.3\t-29.3", "de\\0fault.bmp"},
        {"5006, the placed symbol's bitmap", 5006, "P1\tsym" + nul + ".bmp", "sym\\0.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool mapSaved = core::TheMapSession().MapFileSaved, waypointsSaved = core::TheMapSession().WaypointsSaved;
        const int features = usedFeatures(), waypoints = UsedWaypoints();
        dialogs.asked.clear();
        const testsupport::IpcRun run =
            Ipc({"--stdin", "--bytes", QString::number(c.code)}, QByteArray(c.text.data(), qsizetype(c.text.size())));
        EXPECT_EQ(run.exit, kNotDone) << run.err;
        EXPECT_EQ(run.out, "");
        ASSERT_EQ(dialogs.Texts().size(), 1u);
        EXPECT_NE(dialogs.Texts()[0].find(std::string("\"") + c.refusedName + "\" holds a NUL character"),
                  std::string::npos)
            << dialogs.Texts()[0];
        EXPECT_EQ(usedFeatures(), features);
        EXPECT_EQ(UsedWaypoints(), waypoints);
        EXPECT_EQ(core::TheMapSession().MapFileSaved, mapSaved);
        EXPECT_EQ(core::TheMapSession().WaypointsSaved, waypointsSaved);
    }
    EXPECT_EQ(navigation::FindVehicleById("NulVan"), 0);
    EXPECT_EQ(navigation::AvlStateOf().AvlObjectList.at(1).SymbolName, "");

    // Posted, the clipboard's fields are checked the same way.
    const int features = usedFeatures();
    dialogs.asked.clear();
    PostedThenClipboard(96, "create_mf\tNULSYM\t45.28\t-29.30\t\t\tflag.bmp" + nul + "x");
    ASSERT_EQ(dialogs.Texts().size(), 1u);
    EXPECT_NE(dialogs.Texts()[0].find("\"flag.bmp\\0x\" holds a NUL character"), std::string::npos)
        << dialogs.Texts()[0];
    EXPECT_EQ(usedFeatures(), features);
    navigation::StopMultiTrack();
}

// A folder or a device in the place of an exchange file gives no file's text: the command
// that reads it fails with a message, on either channel, and 111 asks for no file instead.
TEST_F(TrovimIpcOutcome, AnExchangeFileThatIsNoFileFailsItsCommand)
{
    navigation::MultiTrackStateOf().LoadVehicleList = false;
    navigation::MultiTrackStateOf().LogVehiclesToFile = false;
    navigation::StartMultiTrack();
    const int waypoints = UsedWaypoints();
    const struct {
        const char* file;
        int code;
    } commands[] = {{"message1.dat", 111}, {"mmfile.dat", 203}, {"message1.dat", 504}};
    for (const bool device : {false, true})
        for (const auto& c : commands) {
            SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.code) + (device ? " device" : " folder"));
            const std::string exchange = Path(c.file);
            fs::remove_all(exchange);
            if (device)
                fs::create_symlink("/dev/null", exchange);
            else
                fs::create_directory(exchange);
            for (const bool posted : {false, true}) {
                dialogs.asked.clear();
                const testsupport::IpcRun run =
                    posted ? Ipc({"--post", QString::number(c.code)}) : Ipc({QString::number(c.code)});
                EXPECT_EQ(run.exit, posted ? 0 : kNotDone) << run.err;
                EXPECT_EQ(run.out, "");
                ASSERT_EQ(dialogs.asked.size(), 1u);
                EXPECT_EQ(dialogs.asked[0].kind, "message");
                EXPECT_NE(dialogs.asked[0].text.find(c.file), std::string::npos) << dialogs.asked[0].text;
            }
            fs::remove_all(exchange);
        }
    EXPECT_EQ(UsedWaypoints(), waypoints);
    navigation::StopMultiTrack();
}

}  // namespace
}  // namespace trovim_ipc_outcome
