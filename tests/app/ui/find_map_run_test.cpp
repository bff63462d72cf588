// The built program as a process of its own: the session's end (SIGTERM) that comes while a
// client's list of the maps at a place (150) searches and lists thousands of maps ends the
// program, although the Find Map window, shown with the first maps, refuses to close while
// its search runs.
#include "tests/support/program_process.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#if defined(TROVIM_PROGRAM) && defined(TROVIM_IPC_PROGRAM)

namespace {

namespace fs = std::filesystem;

TEST(FindMapRun, TheSessionsEndDuringAListOfThousandsOfMapsEndsTheProgram)
{
    constexpr int kMaps = 20000;
    QTemporaryDir programDir, outside;
    ASSERT_TRUE(programDir.isValid() && outside.isValid());
    const QString program = programDir.filePath("trovim");
    ASSERT_TRUE(QFile::copy(QStringLiteral(TROVIM_PROGRAM), program));
    // The demo map opens at the first start; the maps are copies of it, all at one place.
    const fs::path demo = programDir.filePath("demo").toStdString();
    fs::create_directories(demo);
    for (const fs::directory_entry& file : fs::directory_iterator(fs::path(TROVIM_SOURCE_DIR) / "resources/demo"))
        fs::copy_file(file.path(), demo / file.path().filename());
    const fs::path maps = outside.filePath("maps/sub").toStdString();
    fs::create_directories(maps);
    fs::copy_file(demo / "demo.map", maps / "m0.map");
    for (int i = 1; i < kMaps; ++i) fs::create_hard_link(maps / "m0.map", maps / ("m" + std::to_string(i) + ".map"));
    QFile settings(programDir.filePath("trovim.ini"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[Help]\r\nShow Start=0\r\nGetting Started=0\r\n[System]\r\nMap File Path=" +
                   outside.filePath("maps").toUtf8() + "\r\n");
    settings.close();

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", outside.filePath("config"));
    env.insert("XDG_RUNTIME_DIR", outside.path());
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(outside.path());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, {});
    ASSERT_TRUE(process.waitForStarted(10000));
    QDeadlineTimer deadline(60000);
    while (process.state() == QProcess::Running && !testsupport::StartedUp(process.processId()) &&
           !deadline.hasExpired())
        QThread::msleep(50);
    ASSERT_EQ(process.state(), QProcess::Running) << "the program ended during start-up";

    // A best-map request indexes the maps, so that the list that follows only searches and
    // fills its window.
    const QString socket = outside.filePath("Trovimapper");
    QProcess indexing;
    indexing.start(QStringLiteral(TROVIM_IPC_PROGRAM), {"--socket", socket, "6007", "45.3", "-29.5", "1", ""});
    ASSERT_TRUE(indexing.waitForFinished(60000));
    ASSERT_EQ(indexing.exitCode(), 0) << indexing.readAllStandardError().toStdString();
    ASSERT_EQ(indexing.readAllStandardOutput().trimmed().toStdString(), (maps / "m0.map").string());

    QProcess client;
    client.start(QStringLiteral(TROVIM_IPC_PROGRAM), {"--socket", socket, "150", "45.3", "-29.5"});
    ASSERT_TRUE(client.waitForStarted(10000));
    // The session ends once the program is at the request's work (it no longer waits for
    // events) and its window has shown with the first maps, a tenth of a second on, or when
    // the request is already done on a fast machine.
    while (testsupport::WaitsForEvents(process.processId()) && client.state() == QProcess::Running &&
           !deadline.hasExpired())
        client.waitForFinished(1);
    client.waitForFinished(100);
    process.terminate();
    EXPECT_TRUE(process.waitForFinished(60000)) << "the program did not end";
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(client.waitForFinished(10000));
}

}  // namespace

#endif
