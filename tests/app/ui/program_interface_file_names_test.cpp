// File names through the program interface, as a client sends them: a command's text is the
// program's own text, so a name whose letters all have their byte in Windows-1252 comes in
// those bytes, and one with a letter the code page lacks in UTF-8. Maps, tracks, waypoint
// files and attachments under such names open and save by their codes, and the replies
// that carry a path give it back in the form the client sent.
#include "core/globals.h"
#include "data/object_stores.h"
#include "data/object_tables.h"
#include "data/point_sets.h"
#include "data/track_store.h"
#include "navigation/moving_map_seams.h"
#include "platform/api_paths.h"
#include "platform/cp1252.h"
#include "tests/support/names_beyond_ascii.h"
#include "tests/support/program_interface_client.h"
#include "tests/support/shown_path.h"
#include "tests/support/trovim_ipc_run.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

// A namespace of its own: the unity batch joins this file with others that have helpers of
// these names.
namespace ipc_file_names {
namespace {

namespace fs = std::filesystem;

using testsupport::IsAscii;
using testsupport::ShownInMessage;



void WriteBytes(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

bool InCodePage(const std::string& utf8)
{
    std::string codePage, refused;
    return platform::Utf8ToCp1252Exact(utf8, codePage, refused);
}

// A path as a text of the program, as a client sends it: in the code page where that holds
// every letter; a letter it lacks (Cyrillic, say) keeps the whole text in UTF-8.
std::string ClientText(const std::string& utf8) { return InCodePage(utf8) ? platform::Utf8ToCp1252(utf8) : utf8; }

struct ProgramInterfaceFileNames : testsupport::ProgramInterfaceClientTest {
    // A posted message with the clipboard text; done once the program answers a clipboard
    // read, which it takes after the message.
    void Posted(std::uint32_t code, const std::string& clipboard)
    {
        ASSERT_EQ(PostedThenClipboard(code, clipboard).size(), 1u);
    }
    // A folder of the demo map's files under names beyond ASCII.
    void FillFolder(const std::string& folder)
    {
        fs::create_directories(folder);
        for (const char* name : {"demo.png", "demo.wpt", "demo.rte", "demo.plt"})
            fs::copy_file(Path(std::string("demo/") + name), folder + "/" + name);
        fs::copy_file(Path("demo/demo.map"), folder + "/café.map");
        fs::copy_file(Path("demo/demo.plt"), folder + "/trk é.plt");
        fs::copy_file(Path("demo/demo.wpt"), folder + "/wpt ø.wpt");
    }
};

std::size_t LineCount(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::size_t n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
}

int UsedWaypoints()
{
    int n = 0;
    for (int i = 1; i <= data::WaypointSlots; ++i) n += data::IsUsedSlot(data::WaypointTable[std::size_t(i)]);
    return n;
}

// The names of a folder's files: a command that took another name than the one sent leaves
// a file here that the test did not name.
std::set<std::string> FilesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// One point on the demo map.
const char* const kPointFile =
    "Trovimapper Point File Version 1.0\r\nWGS 84\r\nReserved 1\r\nReserved 2\r\n"
    "0,16777215,3,8,1,1,\r\n  45.4321520, -29.6641990,   0,A,,,,0.0\r\n";

TEST_F(ProgramInterfaceFileNames, FilesOpenAndSaveByTheirCodesAndRepliesGiveThePathsBack)
{
    // One folder whose letters the code page holds, outside the program folder; one with
    // Cyrillic letters (inside it, whose own name holds them too).
    QTemporaryDir codePageRoot{QDir::tempPath() + QStringLiteral("/trovim-ipc-caf\u00e9 \u00f8-XXXXXX")};
    ASSERT_TRUE(codePageRoot.isValid());
    const std::string folders[] = {codePageRoot.path().toStdString() + "/maps é", Path("Карты é/трек ø")};
    for (const std::string& folder : folders) {
        SCOPED_TRACE(folder);
        FillFolder(folder);
        // A file of the folder as the client names it.
        const auto sent = [&folder](const std::string& name) { return ClientText(folder + "/" + name); };
        ASSERT_EQ(sent("") == folder + "/", folder.find("\xD0") != std::string::npos);

        // The best map for a place on the demo map, in the folder named: the map's own name
        // back as the client writes it.
        EXPECT_EQ(Command(6007, "45.3\t-29.5\t0\t" + ClientText(folder)), std::vector<std::string>{sent("café.map")});
        core::TheProgramFiles().MapFilePath = folder;
        EXPECT_EQ(Command(6008, ""), std::vector<std::string>{ClientText(folder)});

        ASSERT_EQ(Command(101, sent("café.map")), std::vector<std::string>{"0"});
        EXPECT_EQ(core::TheMapSession().CurrentMapFile, folder + "/café.map");
        EXPECT_EQ(core::TheMapSession().MapImageWidth, 1200);

        ASSERT_EQ(Command(120, "2\t" + sent("trk é.plt")), std::vector<std::string>{"0"});
        EXPECT_EQ(data::TrackTable[2].PointCount, 120);
        EXPECT_EQ(Command(121, "2\t" + sent("saved ø.plt")), std::vector<std::string>{"0"});
        EXPECT_EQ(LineCount(folder + "/saved ø.plt"), LineCount(folder + "/trk é.plt"));
        EXPECT_EQ(Command(102, sent("saved é.map")), std::vector<std::string>{"0"});
        EXPECT_TRUE(fs::exists(folder + "/saved é.map"));

        data::ClearWaypoints(true);
        EXPECT_EQ(Command(110, sent("wpt ø.wpt")), std::vector<std::string>{"0"});
        EXPECT_EQ(UsedWaypoints(), 5);
        data::ClearWaypoints(true);
        WriteBytes(Path("message1.dat"), sent("wpt ø.wpt") + "\r\n");
        EXPECT_EQ(Command(111, ""), std::vector<std::string>{"0"});
        EXPECT_EQ(UsedWaypoints(), 5);

        // Attachments are kept as the file system's names.
        const std::vector<std::string> feature =
            Command(96, "create_mf\tF\t45.3\t-29.5\t\t" + sent("att é.txt") + "\t\tFALSE\tMF 1");
        ASSERT_EQ(feature.size(), 1u);
        EXPECT_EQ(data::MapFeatureTable[std::size_t(std::stoi(feature[0]))].AttachedFile, folder + "/att é.txt");
        std::string waypoint = "create_wp\tW\t1\t45.3\t-29.5";
        for (int field = 6; field <= 20; ++field) waypoint += "\t";
        const std::vector<std::string> created =
            Command(92, waypoint + "\t" + sent("a.txt") + "\t" + sent("b ø.wav") + "\t" + sent("c.bmp"));
        ASSERT_EQ(created.size(), 1u);
        const data::WayPoints& wp = data::WaypointTable[std::size_t(std::stoi(created[0]))];
        EXPECT_EQ(wp.AttachmentFile, folder + "/a.txt");
        EXPECT_EQ(wp.ProximityFile, folder + "/b ø.wav");
        EXPECT_EQ(wp.ProximitySymbolFile, folder + "/c.bmp");

        // The registered message's file names come on the clipboard in the same form.
        Posted(101, Path("demo/demo.map"));
        ASSERT_EQ(core::TheMapSession().CurrentMapFile, Path("demo/demo.map"));
        Posted(101, sent("café.map"));
        EXPECT_EQ(core::TheMapSession().CurrentMapFile, folder + "/café.map");
        Posted(120, "3\t" + sent("trk é.plt"));
        EXPECT_EQ(data::TrackTable[3].PointCount, 120);
        data::ClearWaypoints(true);
        Posted(110, sent("wpt ø.wpt"));
        EXPECT_EQ(UsedWaypoints(), 5);
        Posted(102, sent("posted.map"));
        EXPECT_TRUE(fs::exists(folder + "/posted.map"));
    }
    // The program folder comes back as the client would write it (its name holds Cyrillic).
    EXPECT_EQ(Command(50, ""), std::vector<std::string>{ClientText(core::TheProgramFiles().ProgramFolder)});
    client->Send(kPosted, 50, "");
    client->Send(kReadClipboard, 0, "");
    const auto clipboard = client->Receive(1);
    ASSERT_EQ(clipboard.size(), 1u);
    EXPECT_EQ(clipboard[0].payload, ClientText(core::TheProgramFiles().ProgramFolder));
}

// Letters a desktop client puts on the clipboard for a posted message: each text field is read
// in the code page, and one holding a letter the code page lacks is refused with a message
// (nothing made); each path field is read as the path, whatever the other fields hold.
TEST_F(ProgramInterfaceFileNames, ClipboardLettersGoToTextFieldsAsTextAndToPathFieldsAsPaths)
{
    const std::string folder = Path("вложения é");
    fs::create_directories(folder);
    WriteBytes(folder + "/att.txt", "attached");
    const struct {
        const char* name;
        const char* comment;
        std::string file;
        const char* storedName;
        const char* storedComment;
    } cases[] = {
        {"Café ≈ north", "naïve", Path("plain.txt"), nullptr, nullptr},
        {"Café north", "naïve ≈", folder + "/att.txt", nullptr, nullptr},
        {"Café north", "naïve", folder + "/att.txt", "Caf\xE9 north", "na\xEFve"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " | " + c.comment + " | " + c.file);
        data::ClearMapFeatures();
        QGuiApplication::clipboard()->setText(QString::fromStdString(std::string("create_mf\t") + c.name +
                                                                     "\t45.3\t-29.5\t" + c.comment + "\t" + c.file));
        dialogs.asked.clear();
        client->Send(kPosted, 96, "");
        client->Send(kReadClipboard, 0, "");
        ASSERT_EQ(client->Receive(1).size(), 1u);
        const data::MapFeatures& feature = data::MapFeatureTable[1];
        if (!c.storedName) {
            EXPECT_FALSE(data::IsUsedSlot(feature));
            ASSERT_EQ(dialogs.Texts().size(), 1u);
            EXPECT_NE(dialogs.Texts()[0].find("on the clipboard holds"), std::string::npos) << dialogs.Texts()[0];
            continue;
        }
        EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{});
        EXPECT_EQ(feature.Name, c.storedName);
        EXPECT_EQ(feature.Comment, c.storedComment);
        EXPECT_EQ(feature.AttachedFile, c.file);
    }
}

// A program folder whose name is no UTF-8 (copied from a Windows disk) goes on the clipboard
// by posted 50 in letters, none lost, which name that folder when a client sends them back, as
// the reply of 50 does.
TEST_F(ProgramInterfaceFileNames, APostedProgramFolderNamedInNoUtf8ComesBackAsThatFolder)
{
    const std::string folder = Path("program") + "/caf\xE9 \xF8";  // not through Path(), a QString
    fs::create_directories(folder);
    const std::string kept = core::TheProgramFiles().ProgramFolder;
    core::TheProgramFiles().ProgramFolder = folder;
    const std::vector<std::string> replied = Command(50, "");
    client->Send(kPosted, 50, "");
    client->Send(kReadClipboard, 0, "");
    const auto clipboard = client->Receive(1);
    core::TheProgramFiles().ProgramFolder = kept;
    ASSERT_EQ(replied.size(), 1u);
    EXPECT_EQ(platform::PathFromFrameText(replied[0]), folder);
    ASSERT_EQ(clipboard.size(), 1u);
    EXPECT_FALSE(QGuiApplication::clipboard()->text().contains(QChar::ReplacementCharacter));
    EXPECT_EQ(platform::PathFromFrameText(clipboard[0].payload), folder);
}

// Every name, in a folder of ASCII and in one of Cyrillic letters, sent as a client writes it
// and as trovim-ipc sends it: each command reads and writes the file named, and no other.
// Code-page bytes that parse as UTF-8 too ("CAFÉ–1" is C9 96, U+0256) are among them.
TEST_F(ProgramInterfaceFileNames, EveryNameSentNamesTheFileTheCommandsUse)
{
    QTemporaryDir plainRoot{QDir::tempPath() + QStringLiteral("/trovim-ipc-names-XXXXXX")};
    ASSERT_TRUE(plainRoot.isValid());
    const std::string folders[] = {plainRoot.path().toStdString() + "/maps", Path("карты")};
    struct Sender {
        const char* who;
        std::function<std::string(const std::string&)> form;
    };
    const Sender senders[] = {{"a code-page client", ClientText}, {"trovim-ipc", platform::PathToFrameText}};
    for (const std::string& folder : folders) {
        fs::create_directories(folder);
        std::set<std::string> files;
        for (const char* demo : {"demo.png", "demo.wpt", "demo.rte", "demo.plt"}) {
            fs::copy_file(Path(std::string("demo/") + demo), folder + "/" + demo);
            files.insert(demo);
        }
        const std::vector<std::string> drawn = testsupport::NamesBeyondAscii();
        for (const std::string& name : std::set<std::string>(drawn.begin(), drawn.end())) {
            const std::string file = folder + "/" + name;
            fs::copy_file(Path("demo/demo.map"), file + ".map");
            fs::copy_file(Path("demo/demo.plt"), file + ".plt");
            fs::copy_file(Path("demo/demo.wpt"), file + ".wpt");
            WriteBytes(file + ".pnt", kPointFile);
            for (const char* extension : {".map", ".plt", ".wpt", ".pnt"}) files.insert(name + extension);
            // A new name with a letter the code page lacks, beside the code-page reading of its
            // bytes, is taken in the code page (trovim-ipc refuses to send it): no writes here.
            const bool written = !IsAscii(folder) || InCodePage(name);
            for (const Sender& sender : senders) {
                SCOPED_TRACE(std::string(sender.who) + ": " + file);
                const auto sent = [&](const std::string& extension) { return sender.form(file + extension); };
                ASSERT_EQ(Command(101, sent(".map")), std::vector<std::string>{"0"});
                EXPECT_EQ(core::TheMapSession().CurrentMapFile, file + ".map");
                data::ClearTrack(2, false);
                EXPECT_EQ(Command(120, "2\t" + sent(".plt")), std::vector<std::string>{"0"});
                EXPECT_EQ(data::TrackTable[2].PointCount, 120);
                data::ClearWaypoints(true);
                EXPECT_EQ(Command(110, sent(".wpt")), std::vector<std::string>{"0"});
                EXPECT_EQ(UsedWaypoints(), 5);
                data::ClearPointSet(1, false);
                EXPECT_EQ(Command(130, "1\t" + sent(".pnt")), std::vector<std::string>{"0"});
                EXPECT_EQ(data::PointSetTable[1].PointCount, 1);
                if (!written) continue;
                EXPECT_EQ(Command(121, "2\t" + sent(" out.plt")), std::vector<std::string>{"0"});
                EXPECT_EQ(LineCount(file + " out.plt"), LineCount(file + ".plt"));
                EXPECT_EQ(Command(102, sent(" out.map")), std::vector<std::string>{"0"});
                EXPECT_TRUE(fs::exists(file + " out.map"));
                EXPECT_TRUE(dialogs.Texts().empty()) << testing::PrintToString(dialogs.Texts());
                fs::remove(file + " out.plt");
                fs::remove(file + " out.map");
            }
        }
        EXPECT_EQ(FilesIn(folder), files);
    }
}

// trovim-ipc in its default mode: code-page names whose bytes parse as UTF-8 name the files
// given, the program folder comes back - reply and clipboard - in its letters, and in a folder
// of ASCII a new name the program would read as another is refused with nothing written.
TEST_F(ProgramInterfaceFileNames, TrovimIpcNamesTheFilesItIsGiven)
{
    QTemporaryDir plain{QDir::tempPath() + QStringLiteral("/trovim-ipc-plain-XXXXXX")};
    ASSERT_TRUE(plain.isValid());
    const std::string folder = plain.path().toStdString();
    for (const char* demo : {"demo.png", "demo.wpt", "demo.rte", "demo.plt"})
        fs::copy_file(Path(std::string("demo/") + demo), folder + "/" + demo);
    fs::copy_file(Path("demo/demo.map"), folder + "/CAFÉ–1.map");
    fs::copy_file(Path("demo/demo.plt"), folder + "/JOSÉ’S.plt");
    const auto ipc = [this](const QStringList& args) {
        QProcess p;
        return testsupport::RunTrovimIpc(p, QString::fromStdString(socket), args);
    };
    const auto in = [&folder](const std::string& name) { return QString::fromStdString(folder + "/" + name); };

    testsupport::IpcRun run = ipc({"101", in("CAFÉ–1.map")});
    EXPECT_EQ(run.out, "0\n") << run.err;
    EXPECT_EQ(core::TheMapSession().CurrentMapFile, folder + "/CAFÉ–1.map");
    run = ipc({"120", "2", in("JOSÉ’S.plt")});
    EXPECT_EQ(run.out, "0\n") << run.err;
    EXPECT_EQ(data::TrackTable[2].PointCount, 120);
    for (const char* written : {"JOSÉ’S copy.plt", "Fluß–out.plt"})
        EXPECT_EQ(ipc({"121", "2", in(written)}).out, "0\n");
    EXPECT_EQ(ipc({"102", in("Zone Ö–1.map")}).out, "0\n");
    EXPECT_TRUE(dialogs.Texts().empty()) << testing::PrintToString(dialogs.Texts());
    const std::set<std::string> files = {"demo.png",   "demo.wpt",        "demo.rte",     "demo.plt",    "CAFÉ–1.map",
                                         "JOSÉ’S.plt", "JOSÉ’S copy.plt", "Fluß–out.plt", "Zone Ö–1.map"};
    EXPECT_EQ(FilesIn(folder), files);

    // Where the folder's name tells the readings apart, the same name is written.
    fs::create_directories(Path("маршруты"));
    EXPECT_EQ(ipc({"121", "2", QString::fromStdString(Path("маршруты/маршрут.plt"))}).out, "0\n");
    EXPECT_EQ(FilesIn(Path("маршруты")), std::set<std::string>{"маршрут.plt"});

    const std::string programFolder = core::TheProgramFiles().ProgramFolder;
    EXPECT_EQ(ipc({"50"}).out, programFolder + "\n");
    EXPECT_EQ(ipc({"--post", "50"}).exit, 0);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8(programFolder.c_str()));
    EXPECT_EQ(ipc({"--clip-get"}).out, programFolder + "\n");

    // Only a folder whose name reads alike in UTF-8 and in the code page leaves the name alone
    // to tell the readings apart; any other tells them apart itself, and the name is written.
    if (!IsAscii(folder)) GTEST_SKIP() << "the refusal needs a temporary folder named in ASCII, not " << folder;
    run = ipc({"121", "2", in("маршрут.plt")});
    EXPECT_EQ(run.exit, 1);
    EXPECT_NE(run.err.find("not in the Windows-1252 code page"), std::string::npos) << run.err;
    EXPECT_EQ(FilesIn(folder), files);
}

// A track file that cannot be read is a failing command: its message names the file in
// letters, and no "0" tells the client that the track was loaded.
TEST_F(ProgramInterfaceFileNames, ATrackThatCannotBeReadIsNoSuccess)
{
    const std::string missing = Path("нет é/t1.plt");
    EXPECT_TRUE(Command(120, "1\t" + ClientText(missing)).empty());
    ASSERT_EQ(dialogs.Texts().size(), 1u);
    EXPECT_EQ(dialogs.Texts()[0], "Cannot open file " + ShownInMessage(missing));
    // The same file where it can be read.
    fs::create_directories(Path("нет é"));
    fs::copy_file(Path("demo/demo.plt"), missing);
    EXPECT_EQ(Command(120, "1\t" + ClientText(missing)), std::vector<std::string>{"0"});
    EXPECT_EQ(data::TrackTable[1].PointCount, 120);
}

}  // namespace
}  // namespace ipc_file_names
