// The program installed by the build's install rules into a prefix of its own and started
// there: it finds what it needs beside itself, and a first start opens the demo map.
#include "tests/support/program_process.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <optional>

#if defined(TROVIM_PROGRAM) && defined(TROVIM_BUILD_DIR)

namespace {

// The build's install script as a copy in `folder` whose list of installed files is written
// there too: the install only reads the build folder, so installs at once do not meet in it.
QString InstallScriptWritingItsListInto(const QString& folder)
{
    QFile original(QDir(TROVIM_BUILD_DIR).filePath("cmake_install.cmake"));
    if (!original.open(QIODevice::ReadOnly)) return {};
    QString text = QString::fromUtf8(original.readAll());
    const QString list = QStringLiteral("/${CMAKE_INSTALL_MANIFEST}\"");
    const QString inBuild = QStringLiteral("file(WRITE \"") + TROVIM_BUILD_DIR + list;
    if (text.count(inBuild) != 1) return {};
    text.replace(inBuild, QStringLiteral("file(WRITE \"") + folder + list);
    QFile copy(QDir(folder).filePath("cmake_install.cmake"));
    if (!copy.open(QIODevice::WriteOnly) || copy.write(text.toUtf8()) < 0) return {};
    return copy.fileName();
}

TEST(ProgramInstall, InstalledProgramOpensItsDemoMapOnAFirstStart)
{
    QTemporaryDir prefix, outside, work;
    ASSERT_TRUE(prefix.isValid() && outside.isValid() && work.isValid());
    const QString manifest = QDir(TROVIM_BUILD_DIR).filePath("install_manifest.txt");
    const auto held = [&manifest] {
        QFile file(manifest);
        return file.open(QIODevice::ReadOnly) ? std::optional<QByteArray>(file.readAll()) : std::nullopt;
    };
    const std::optional<QByteArray> heldBefore = held();
    const QString script = InstallScriptWritingItsListInto(work.path());
    ASSERT_FALSE(script.isEmpty()) << "the build's install script names no list of installed files in the build folder";
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral(TROVIM_CMAKE), {"-DCMAKE_INSTALL_PREFIX=" + prefix.path(), "-P", script});
    ASSERT_TRUE(install.waitForFinished(120000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAll().toStdString();
    EXPECT_EQ(held(), heldBefore) << "the build folder's install manifest";
    QFile list(work.filePath("install_manifest.txt"));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    EXPECT_TRUE(list.readAll().contains(prefix.filePath("bin/trovim").toUtf8()));

    const QDir folder(prefix.filePath("bin"));
    for (const char* file : {"trovim", "trovim-ipc", "demo/demo.map", "demo/demo.png", "trovimapper/contents.html"})
        EXPECT_TRUE(folder.exists(file)) << file;
    // The start pages of the help are modal windows that nobody would close.
    QFile settings(folder.filePath("trovim.ini"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[Help]\r\nShow Start=0\r\nGetting Started=0\r\n");
    settings.close();

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", outside.filePath("config"));
    env.insert("XDG_DATA_HOME", outside.filePath("data"));
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(outside.path());
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(folder.filePath("trovim"), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    QDeadlineTimer deadline(60000);
    while (program.state() == QProcess::Running && !testsupport::StartedUp(program.processId()) &&
           !deadline.hasExpired())
        QThread::msleep(50);
    ASSERT_EQ(program.state(), QProcess::Running) << "the program ended during start-up";
    program.terminate();  // SIGTERM: the session ends and the settings are written
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitCode(), 0);

    // The map of the session is the user's copy of the installed demo map.
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QByteArray text = settings.readAll();
    const qsizetype at = text.indexOf("Last Map File=");
    ASSERT_GE(at, 0) << text.toStdString();
    // The value is the path's bytes, the file system's name.
    const QString lastMap = QFile::decodeName(text.mid(at + 14, text.indexOf('\r', at) - at - 14));
    EXPECT_TRUE(lastMap.startsWith(outside.filePath("data"))) << lastMap.toStdString();
    EXPECT_TRUE(lastMap.endsWith("/demo/demo.map")) << lastMap.toStdString();
    EXPECT_TRUE(QFile::exists(lastMap));
}

}  // namespace

#endif
