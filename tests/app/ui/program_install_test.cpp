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

// The install writes its list of installed files into the build folder: the list the
// folder held before (one of the user's own install) is put back, or none left.
class KeptBuildFile {
public:
    explicit KeptBuildFile(const QString& path) : file_(path)
    {
        if (file_.open(QIODevice::ReadOnly)) {
            before_ = file_.readAll();
            file_.close();
        }
    }
    ~KeptBuildFile()
    {
        if (!before_) {
            file_.remove();
        } else if (file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            file_.write(*before_);
            file_.close();
        }
    }
    KeptBuildFile(const KeptBuildFile&) = delete;
    KeptBuildFile& operator=(const KeptBuildFile&) = delete;

private:
    QFile file_;
    std::optional<QByteArray> before_;
};

TEST(ProgramInstall, InstalledProgramOpensItsDemoMapOnAFirstStart)
{
    QTemporaryDir prefix, outside;
    ASSERT_TRUE(prefix.isValid() && outside.isValid());
    const QString manifest = QDir(TROVIM_BUILD_DIR).filePath("install_manifest.txt");
    const auto held = [&manifest] {
        QFile file(manifest);
        return file.open(QIODevice::ReadOnly) ? std::optional<QByteArray>(file.readAll()) : std::nullopt;
    };
    const std::optional<QByteArray> heldBefore = held();
    {
        const KeptBuildFile kept(manifest);
        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(QStringLiteral(TROVIM_CMAKE), {"--install", TROVIM_BUILD_DIR, "--prefix", prefix.path()});
        ASSERT_TRUE(install.waitForFinished(120000));
        ASSERT_EQ(install.exitCode(), 0) << install.readAll().toStdString();
    }
    EXPECT_EQ(held(), heldBefore) << "the build folder's install manifest";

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
    const QString text = QString::fromLatin1(settings.readAll());
    const qsizetype at = text.indexOf("Last Map File=");
    ASSERT_GE(at, 0) << text.toStdString();
    const QString lastMap = text.mid(at + 14, text.indexOf('\r', at) - at - 14);
    EXPECT_TRUE(lastMap.startsWith(outside.filePath("data"))) << lastMap.toStdString();
    EXPECT_TRUE(lastMap.endsWith("/demo/demo.map")) << lastMap.toStdString();
    EXPECT_TRUE(QFile::exists(lastMap));
}

}  // namespace

#endif
