// The trovim-ipc tool against the program's interface and its real commands: fields joined
// by TAB, replies printed one a line, text converted between UTF-8 and Windows-1252 (or
// passed as bytes), exit status from the result, clipboard, posted messages and listening.
// Command 5003 keeps a placed symbol's name and label as sent; 6008 answers the map folder.
#include "app/ui/program_link.h"
#include "core/globals.h"
#include "core/startup_state.h"
#include "navigation/moving_map_seams.h"
#include "navigation/placed_symbols.h"
#include "tests/support/trovim_ipc_run.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testsupport::FinishTrovimIpc;
using testsupport::IpcRun;

// Name and label of each placed symbol.
using NamesAndLabels = std::vector<std::pair<std::string, std::string>>;

struct TrovimIpcTest : ::testing::Test {
    void SetUp() override
    {
        path = dir.path() + "/Trovimapper";
        ASSERT_TRUE(app::StartProgramLink(path.toStdString()));
        core::Startup().StartingUp = false;
        mapFolder = core::TheProgramFiles().MapFilePath;
        core::TheProgramFiles().MapFilePath = "/karten/Z\xC3\xBCrich \xC2\xB0";
    }
    void TearDown() override
    {
        app::StopProgramLink();
        core::TheProgramFiles().MapFilePath = mapFolder;
        core::Startup().StartingUp = false;
    }
    // The placed symbols the commands made.
    static NamesAndLabels Symbols()
    {
        NamesAndLabels symbols;
        const auto& list = navigation::AvlStateOf().AvlObjectList;
        for (std::size_t n = 1; n < list.size(); ++n) symbols.emplace_back(list[n].Name, list[n].LabelText);
        return symbols;
    }
    IpcRun Ipc(const QStringList& args, const QByteArray& input = {})
    {
        QProcess p;
        return testsupport::RunTrovimIpc(p, path, args, input);
    }

    QTemporaryDir dir;
    QString path;
    std::string mapFolder;
};

TEST_F(TrovimIpcTest, CommandsAndTheirReplies)
{
    struct Case {
        const char* what;
        QStringList args;
        QByteArray input;
        NamesAndLabels stored;  // what the program keeps of the text sent
        std::string printed;
    };
    const Case cases[] = {
        {"fields joined by TAB, converted to Windows-1252", {"5003", "Z\u00fcrich", "\u20ac 5"}, {},
         {{"Z\xFCrich", "\x80 5"}}, "1\n"},
        {"fields as bytes", {"--bytes", "5003", QString::fromLatin1("\xFC")}, {}, {{"\xC3\xBC", ""}}, "1\n"},
        {"text from standard input, TABs and all", {"--stdin", "5003"}, "Boot\tSee \xC3\xA4\n",
         {{"Boot", "See \xE4"}}, "1\n"},
        {"no fields; the reply converted to UTF-8", {"6008"}, {}, {}, "/karten/Z\xC3\xBCrich \xC2\xB0\n"},
        {"the reply as bytes", {"--bytes", "6008"}, {}, {}, "/karten/Z\xFCrich \xB0\n"},
    };
    for (const Case& c : cases) {
        navigation::ResetAvlState();
        const IpcRun run = Ipc(c.args, c.input);
        EXPECT_EQ(run.exit, 0) << c.what << ": " << run.err;
        EXPECT_EQ(Symbols(), c.stored) << c.what;
        EXPECT_EQ(run.out, c.printed) << c.what;
    }
}

// A path with a letter the code page lacks comes from the program in UTF-8, as a file's
// text holds it: printed as it is, converted or not.
TEST_F(TrovimIpcTest, PathRepliesAsTheFileSystemNamesThem)
{
    core::TheProgramFiles().MapFilePath = "/\xD0\xBA\xD0\xB0\xD1\x80\xD1\x82\xD1\x8B/Z\xC3\xBCrich";
    for (const QStringList& args : {QStringList{"6008"}, QStringList{"--bytes", "6008"}}) {
        const IpcRun run = Ipc(args);
        EXPECT_EQ(run.exit, 0) << run.err;
        EXPECT_EQ(run.out, core::TheProgramFiles().MapFilePath + "\n") << args.join(' ').toStdString();
    }
}

TEST_F(TrovimIpcTest, ExitStatusAndRefusals)
{
    const IpcRun refused = Ipc({"5003", QString::fromUtf8("\xE4\xB8\xAD")});
    EXPECT_EQ(refused.exit, 1);
    EXPECT_NE(refused.err.find("not in the Windows-1252 code page"), std::string::npos) << refused.err;
    EXPECT_TRUE(Symbols().empty());
    // A TAB inside a field would shift the fields after it: refused, nothing sent.
    const IpcRun tab = Ipc({"5003", "Tab\tName", "label"});
    EXPECT_EQ(tab.exit, 1);
    EXPECT_NE(tab.err.find("field 1 contains a TAB"), std::string::npos) << tab.err;
    EXPECT_TRUE(Symbols().empty());

    core::Startup().StartingUp = true;
    const IpcRun starting = Ipc({"5003", "Boot"});
    EXPECT_EQ(starting.exit, 2);
    EXPECT_EQ(starting.out, "");
    EXPECT_TRUE(Symbols().empty());
    core::Startup().StartingUp = false;

    QProcess p;
    p.start(TROVIM_IPC_PROGRAM, {"--socket", dir.path() + "/nobody", "51"});
    const IpcRun none = FinishTrovimIpc(p);
    EXPECT_EQ(none.exit, 1);
    EXPECT_NE(none.err.find("no program answers"), std::string::npos);
    EXPECT_EQ(Ipc({"--post"}).exit, 1);  // usage
}

TEST_F(TrovimIpcTest, ClipboardAndPostedMessages)
{
    EXPECT_EQ(Ipc({"--clip-set", "Gr\u00fc\u00dfe\tx"}).exit, 0);
    EXPECT_EQ(QApplication::clipboard()->text(), QString("Gr\u00fc\u00dfe\tx"));
    const IpcRun get = Ipc({"--clip-get"});
    EXPECT_EQ(get.exit, 0);
    EXPECT_EQ(get.out, "Gr\xC3\xBC\xC3\x9F" "e\tx\n");
    // The tool ends once the program has taken the message; 160 switches map clicks on.
    EXPECT_EQ(Ipc({"--post", "160"}).exit, 0);
    EXPECT_TRUE(navigation::ProgramInterface().MapClickNotify);
    EXPECT_EQ(Ipc({"--post", "161"}).exit, 0);
    EXPECT_FALSE(navigation::ProgramInterface().MapClickNotify);
    EXPECT_EQ(Ipc({"--post", "-5"}).exit, 0);  // a code the program lacks: nothing, but taken
}

TEST_F(TrovimIpcTest, ListenPrintsNotifications)
{
    QProcess p;
    // The shortest listen: the notifications are sent once the tool has registered, so
    // they are on their way long before its second is up.
    p.start(TROVIM_IPC_PROGRAM, {"--socket", path, "--listen", "1"});
    ASSERT_TRUE(p.waitForStarted());
    QElapsedTimer timer;
    timer.start();
    while (!navigation::ProgramInterface().HasClient() && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_TRUE(navigation::ProgramInterface().HasClient());
    app::SendClickNotification(160, "map_click \t1 \t2 \t\r\n");
    navigation::ProgramInterface().SendApiNotification(356, "12,5\t");
    const IpcRun run = FinishTrovimIpc(p);
    EXPECT_EQ(run.exit, 0);
    // Registering answered nothing: only the two notifications are printed.
    EXPECT_EQ(run.out, "160\tmap_click \t1 \t2 \t\n356\t12,5\t\n");
}

}  // namespace
