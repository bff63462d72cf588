// The trovim-ipc tool against the program's interface: fields joined by TAB, replies
// printed one a line, text converted between UTF-8 and Windows-1252 (or passed as bytes),
// exit status from the result, clipboard, posted messages and listening.
#include "app/ui/program_link.h"
#include "core/startup_state.h"
#include "navigation/moving_map_seams.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct IpcRun {
    int exit = -1;
    std::string out, err;
};

struct TrovimIpcTest : ::testing::Test {
    void SetUp() override
    {
        navigation::ResetSeams();
        path = dir.path() + "/Trovimapper";
        ASSERT_TRUE(app::StartProgramLink(path.toStdString()));
        core::Startup().StartingUp = false;
        navigation::ProgramInterface().RunCommand = [this](int code, const std::string& text) {
            received.push_back(text);
            navigation::ProgramInterface().SendApiReply(code, text);
            navigation::ProgramInterface().SendApiReply(code, "\xB0\r\n");  // degree sign
        };
        navigation::ProgramInterface().RunPostedMessage = [this](int code) { posted.push_back(code); };
    }
    void TearDown() override
    {
        app::StopProgramLink();
        navigation::ResetSeams();
        core::Startup().StartingUp = false;
    }
    // Runs the tool while the program's event loop turns.
    IpcRun Start(QProcess& p, const QStringList& args, const QByteArray& input = {})
    {
        p.start(TROVIM_IPC_PROGRAM, QStringList{"--socket", path} + args);
        EXPECT_TRUE(p.waitForStarted());
        if (!input.isEmpty()) p.write(input);
        p.closeWriteChannel();
        return Finish(p);
    }
    static IpcRun Finish(QProcess& p)
    {
        // The program's event loop turns until the tool has ended; the timer only ends a
        // tool that hangs.
        QEventLoop loop;
        QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        if (p.state() != QProcess::NotRunning) loop.exec();
        return {p.exitCode(), p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
    }
    IpcRun Ipc(const QStringList& args, const QByteArray& input = {})
    {
        QProcess p;
        return Start(p, args, input);
    }

    QTemporaryDir dir;
    QString path;
    std::vector<std::string> received;
    std::vector<int> posted;
};

TEST_F(TrovimIpcTest, CommandsAndTheirReplies)
{
    struct Case {
        const char* what;
        QStringList args;
        QByteArray input;
        std::string sent, printed;
    };
    const Case cases[] = {
        {"fields joined by TAB, text converted both ways", {"51", "Z\u00fcrich", "\u20ac 5"}, {},
         "Z\xFCrich\t\x80 5", "Z\xC3\xBCrich\t\xE2\x82\xAC 5\n\xC2\xB0\n"},
        {"no fields", {"51"}, {}, "", "\n\xC2\xB0\n"},
        {"bytes as they are", {"--bytes", "51", QString::fromLatin1("\xFC")}, {}, "\xC3\xBC",
         "\xC3\xBC\n\xB0\r\n\n"},
        {"text from standard input, its line end dropped", {"--stdin", "202"}, "$GPRMC,1\t2\n", "$GPRMC,1\t2",
         "$GPRMC,1\t2\n\xC2\xB0\n"},
    };
    for (const Case& c : cases) {
        received.clear();
        const IpcRun run = Ipc(c.args, c.input);
        EXPECT_EQ(run.exit, 0) << c.what << ": " << run.err;
        ASSERT_EQ(received.size(), 1u) << c.what;
        EXPECT_EQ(received[0], c.sent) << c.what;
        EXPECT_EQ(run.out, c.printed) << c.what;
    }
}

TEST_F(TrovimIpcTest, ExitStatusAndRefusals)
{
    const IpcRun refused = Ipc({"51", QString::fromUtf8("\xE4\xB8\xAD")});
    EXPECT_EQ(refused.exit, 1);
    EXPECT_NE(refused.err.find("not in the Windows-1252 code page"), std::string::npos) << refused.err;
    EXPECT_TRUE(received.empty());
    // A TAB inside a field would shift the fields after it: refused, nothing sent.
    const IpcRun tab = Ipc({"101", "Tab\tName", "45.5", "-29.5"});
    EXPECT_EQ(tab.exit, 1);
    EXPECT_NE(tab.err.find("field 1 contains a TAB"), std::string::npos) << tab.err;
    EXPECT_TRUE(received.empty());

    core::Startup().StartingUp = true;
    EXPECT_EQ(Ipc({"51"}).exit, 2);
    EXPECT_TRUE(received.empty());
    core::Startup().StartingUp = false;

    QProcess p;
    p.start(TROVIM_IPC_PROGRAM, {"--socket", dir.path() + "/nobody", "51"});
    const IpcRun none = Finish(p);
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
    EXPECT_EQ(Ipc({"--post", "-5"}).exit, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(posted, std::vector<int>{-5});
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
    EXPECT_TRUE(received.empty());  // registering runs no command
    app::SendClickNotification(160, "map_click \t1 \t2 \t\r\n");
    navigation::ProgramInterface().SendApiReply(356, "12,5\t");
    const IpcRun run = Finish(p);
    EXPECT_EQ(run.exit, 0);
    EXPECT_EQ(run.out, "160\tmap_click \t1 \t2 \t\n356\t12,5\t\n");
}

}  // namespace
