// File names through the program interface, as a client sends them: a command's text is the
// program's own text, so a name whose letters all have their byte in Windows-1252 comes in
// those bytes, and one with a letter the code page lacks in UTF-8. Maps, tracks, waypoint
// files and attachments under such names open and save by their codes, and the replies
// that carry a path give it back in the form the client sent.
#include "app/ui/program_link.h"
#include "core/globals.h"
#include "core/startup_state.h"
#include "data/object_stores.h"
#include "data/object_tables.h"
#include "data/track_store.h"
#include "navigation/moving_map_seams.h"
#include "tests/support/api_raw_client.h"
#include "tests/support/program_fixture.h"
#include "tests/support/shown_path.h"

#include <QCoreApplication>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// A namespace of its own: the unity batch joins this file with others that have helpers of
// these names.
namespace ipc_file_names {
namespace {

namespace fs = std::filesystem;

using testsupport::ApiRawClient;
using testsupport::ShownInMessage;

constexpr std::uint32_t kCommand = 1, kResult = 2, kReply = 3, kPosted = 4, kSetClipboard = 5, kReadClipboard = 6;

void Pump() { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); }

void WriteBytes(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A path as a text of the program: é and ø as their Windows-1252 bytes when no other letter
// beyond ASCII is there; a Cyrillic letter, which the code page lacks, keeps the whole name
// in UTF-8.
std::string ClientForm(std::string utf8)
{
    if (utf8.find("\xD0") != std::string::npos || utf8.find("\xD1") != std::string::npos) return utf8;
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"\xC3\xA9", "\xE9"}, {"\xC3\xB8", "\xF8"}})
        for (auto at = utf8.find(from); at != std::string::npos; at = utf8.find(from, at + 1))
            utf8.replace(at, from.size(), to);
    return utf8;
}

struct ProgramInterfaceFileNames : testsupport::DemoMapTest {
    void SetUp() override
    {
        DemoMapTest::SetUp();
        socket = Path("Trovimapper");
        ASSERT_TRUE(app::StartProgramLink(socket));
        core::Startup().StartingUp = false;
        client = std::make_unique<ApiRawClient>(socket, Pump);
    }
    void TearDown() override
    {
        client.reset();
        app::StopProgramLink();
        DemoMapTest::TearDown();
    }
    // The replies of a command, up to its result.
    std::vector<std::string> Command(std::uint32_t code, const std::string& text)
    {
        client->Send(kCommand, code, text);
        std::vector<std::string> replies;
        for (int frames = 0; frames < 8; ++frames) {
            const auto got = client->Receive(1);
            if (got.empty()) {
                ADD_FAILURE() << "no result of command " << code;
                break;
            }
            if (got[0].kind == kResult) break;
            if (got[0].kind == kReply && got[0].code == code) replies.push_back(got[0].payload);
        }
        return replies;
    }
    // A posted message with the clipboard text; done once the program answers a clipboard
    // read, which it takes after the message.
    void Posted(std::uint32_t code, const std::string& clipboard)
    {
        client->Send(kSetClipboard, 0, clipboard);
        client->Send(kPosted, code, "");
        client->Send(kReadClipboard, 0, "");
        ASSERT_EQ(client->Receive(1).size(), 1u);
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

    std::string socket;
    std::unique_ptr<ApiRawClient> client;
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
        const auto sent = [&folder](const std::string& name) { return ClientForm(folder + "/" + name); };
        ASSERT_EQ(sent("") == folder + "/", folder.find("\xD0") != std::string::npos);

        // The best map for a place on the demo map, in the folder named: the map's own name
        // back as the client writes it.
        EXPECT_EQ(Command(6007, "45.3\t-29.5\t0\t" + ClientForm(folder)), std::vector<std::string>{sent("café.map")});
        core::TheProgramFiles().MapFilePath = folder;
        EXPECT_EQ(Command(6008, ""), std::vector<std::string>{ClientForm(folder)});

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
    EXPECT_EQ(Command(50, ""), std::vector<std::string>{ClientForm(core::TheProgramFiles().ProgramFolder)});
    client->Send(kPosted, 50, "");
    client->Send(kReadClipboard, 0, "");
    const auto clipboard = client->Receive(1);
    ASSERT_EQ(clipboard.size(), 1u);
    EXPECT_EQ(clipboard[0].payload, ClientForm(core::TheProgramFiles().ProgramFolder));
}

// A track file that cannot be read is a failing command: its message names the file in
// letters, and no "0" tells the client that the track was loaded.
TEST_F(ProgramInterfaceFileNames, ATrackThatCannotBeReadIsNoSuccess)
{
    const std::string missing = Path("нет é/t1.plt");
    EXPECT_TRUE(Command(120, "1\t" + ClientForm(missing)).empty());
    ASSERT_EQ(dialogs.Texts().size(), 1u);
    EXPECT_EQ(dialogs.Texts()[0], "Cannot open file " + ShownInMessage(missing));
    // The same file where it can be read.
    fs::create_directories(Path("нет é"));
    fs::copy_file(Path("demo/demo.plt"), missing);
    EXPECT_EQ(Command(120, "1\t" + ClientForm(missing)), std::vector<std::string>{"0"});
    EXPECT_EQ(data::TrackTable[1].PointCount, 120);
}

}  // namespace
}  // namespace ipc_file_names
