// The built program run as a separate process in a folder of its own: start-up order,
// the settings written on a session end, read back by a second start, and the settings
// file named after a language file beside the program.
#include "tests/support/program_process.h"
#include "tests/support/user_locales.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include <sys/resource.h>

#ifdef TROVIM_PROGRAM

namespace {

using IniSections = std::map<std::string, std::map<std::string, std::string>>;  // lower-case names

std::string Lower(QString text) { return text.toLower().toStdString(); }

// A plain reader of the INI layout, kept apart from the program's own profile class. The
// values are the file's bytes: a path there is the file system's name.
IniSections ReadIni(const QString& path)
{
    IniSections sections;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return sections;
    std::string section;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('[') && line.endsWith(']'))
            sections[section = Lower(QString::fromLatin1(line.mid(1, line.size() - 2).trimmed()))];
        else if (const qsizetype eq = line.indexOf('='); eq > 0 && !section.empty())
            sections[section].try_emplace(Lower(QString::fromLatin1(line.left(eq).trimmed())),
                                          line.mid(eq + 1).toStdString());
    }
    return sections;
}

// Position of each expected line in the log, in order; fails on the first one missing.
void ExpectInOrder(const std::vector<std::string>& log, const std::vector<std::string>& expected)
{
    auto from = log.begin();
    for (const std::string& line : expected) {
        const auto at = std::find(from, log.end(), line);
        ASSERT_NE(at, log.end()) << "\"" << line << "\" missing or out of order";
        from = at + 1;
    }
}

struct ProgramRun : ::testing::Test {
    QTemporaryDir programDir;  // the program folder: nothing but the program (and what a test adds)
    QTemporaryDir outside;     // call log and configuration folder, away from the program folder
    QString program;
    // The program may write no byte into a file (a full disk: "ulimit -f 0", SIGXFSZ
    // ignored); what it says on standard error is kept in errors then.
    bool noRoomForFiles = false;
    QByteArray errors;
    QProcessEnvironment moreEnvironment;  // added to the program's environment
    std::function<void()> whileRunning;   // done once the program has started up

    void SetUp() override
    {
        ASSERT_TRUE(programDir.isValid() && outside.isValid());
        program = programDir.filePath("trovim");
        // A copy, not a link: the program takes its folder from the resolved executable.
        ASSERT_TRUE(QFile::copy(QStringLiteral(TROVIM_PROGRAM), program));
    }

    // When the session ends: once the program runs (the start pages of the help switched
    // off: they are modal windows that nobody would close), or with the start pages on, as
    // soon as the program catches the signal or once it waits in the first start page.
    enum class SessionEnd { Running, AtFirstCatch, InStartPage };

    // Starts the program, ends the session and returns the call log; the settings file
    // (settingsName) gets the start pages switched off for a session that ends running.
    std::vector<std::string> RunSession(const QStringList& arguments = {},
                                        const QString& settingsName = QStringLiteral("trovim.ini"),
                                        SessionEnd when = SessionEnd::Running)
    {
        if (when == SessionEnd::Running) {
            QFile settings(programDir.filePath(settingsName));
            EXPECT_TRUE(settings.open(QIODevice::Append));
            settings.write("[Help]\r\nShow Start=0\r\nGetting Started=0\r\n");
            settings.close();
        }

        const QString logPath = outside.filePath("calls.txt");
        QFile::remove(logPath);
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", outside.filePath("config"));
        env.insert("TROVIM_CALL_LOG", logPath);
        env.insert(moreEnvironment);
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(outside.path());
        process.setProcessChannelMode(noRoomForFiles ? QProcess::ForwardedOutputChannel
                                                     : QProcess::ForwardedErrorChannel);
        if (noRoomForFiles)
            process.setChildProcessModifier([] {
                ::signal(SIGXFSZ, SIG_IGN);
                rlimit none{};
                ::getrlimit(RLIMIT_FSIZE, &none);
                none.rlim_cur = 0;
                ::setrlimit(RLIMIT_FSIZE, &none);
            });
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForStarted(10000));
        QDeadlineTimer deadline(60000);
        const auto ready = [&process, when] {
            return when == SessionEnd::AtFirstCatch ? testsupport::CatchesSignal(process.processId(), SIGTERM)
                                                    : testsupport::StartedUp(process.processId());
        };
        while (process.state() == QProcess::Running && !ready() && !deadline.hasExpired())
            QThread::msleep(when == SessionEnd::AtFirstCatch ? 1 : 50);
        EXPECT_EQ(process.state(), QProcess::Running) << "the program ended during start-up";
        if (whileRunning && process.state() == QProcess::Running) whileRunning();
        process.terminate();  // SIGTERM: the session ends
        EXPECT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
        if (noRoomForFiles) {
            errors = process.readAllStandardError();
            std::cerr << errors.toStdString();
        }

        std::vector<std::string> log;
        QFile file(logPath);
        if (file.open(QIODevice::ReadOnly))
            for (const QByteArray& line : file.readAll().split('\n'))
                if (!line.isEmpty()) log.push_back(line.toStdString());
        return log;
    }
};

}  // namespace

TEST_F(ProgramRun, FirstStartCreatesWindowsInOrderAndTheSessionEndWritesTheSettings)
{
    const std::vector<std::string> log = RunSession();
    ExpectInOrder(
        log, {"LoadDatumFile()", "LoadImagePlugins()", "CreateForm(fmMainForm)", "CreateForm(fmMapView)",
              "CreateForm(fmZoom)", "CreateForm(fmMapAdv)", "CreateForm(fmDistanceDisplay)",
              "CreateForm(fmTrackReplay)", "CreateForm(fmNMEAout)", "CreateForm(fmPointControl)",
              "CreateForm(fmTrackControl)", "CreateForm(fmIcons)", "CreateForm(Dm1)", "CreateForm(fmConfig)",
              "CreateForm(fmRoutes)", "CreateForm(fmGPSstop)", "ClearWaypoints(1)", "ClearEvents()", "ClearRoutes()",
              "InitTrackLists()", "InitTrackFlags()", "ClearAllTracks(1)", "InitMapTrackLists()", "ClearAllMapTracks()",
              "InitPointSetLists()", "ClearAllPointSets(1)", "InitMapPointSetLists()", "ClearAllMapPointSets()",
              "PruneMapFolderIndex()", "FindDatumIndex(NTF France)", "ShowUserToolbar()",
              "ShowHelpTopic(start,conduse.html,,0)", "ShowHelpTopic(getstart,getstart.html,,0)",
              // the session end runs the shut-down of the close handler
              "StopMovingMap()", "ClearAllTracks(0)", "ClearAllPointSets(0)", "CloseMapImageReaders()",
              "WriteSettings(" + programDir.filePath("trovim.ini").toStdString() + ")", "GarminClosePort()",
              "CloseAllHtmlHelp()", "FreeMapImageBitmap()"});
    // "Load Last Map" is off by default: the first start opens no map at all.
    for (const std::string& line : log)
        EXPECT_FALSE(line.starts_with("OpenMap(") || line.starts_with("NewBlankMap(")) << line;

    const IniSections ini = ReadIni(programDir.filePath("trovim.ini"));
    ASSERT_TRUE(ini.count("system")) << "no [System] in trovim.ini";
    const auto& system = ini.at("system");
    for (const char* key : {"last map file", "last map zoom", "last map x", "last map y", "mapview size",
                            "last map file path", "last data file path", "last image file path"})
        EXPECT_TRUE(system.count(key)) << key;
    EXPECT_EQ(system.at("last map file"), "");
    EXPECT_EQ(system.at("last map zoom"), "100");
    EXPECT_EQ(system.at("last map x"), "0");
    EXPECT_EQ(system.at("last map y"), "0");
    ASSERT_TRUE(ini.count("recent files"));
    EXPECT_EQ(ini.at("recent files").at("count"), "0");
    // Nothing lands in the configuration folder while the program folder can be written.
    EXPECT_FALSE(QFileInfo::exists(outside.filePath("config")));
}

// A session that ends at any moment of start-up, a start page waiting for the user
// included, ends through the close path: the settings are written and the program is not
// killed by the signal.
TEST_F(ProgramRun, SessionEndDuringStartUpGoesThroughTheClosePath)
{
    for (const SessionEnd when : {SessionEnd::AtFirstCatch, SessionEnd::InStartPage}) {
        SCOPED_TRACE(when == SessionEnd::AtFirstCatch ? "at once" : "in the start page");
        QFile::remove(programDir.filePath("trovim.ini"));
        const std::vector<std::string> log = RunSession({}, QStringLiteral("trovim.ini"), when);
        ExpectInOrder(log, {"CreateForm(fmMainForm)", "StopMovingMap()",
                            "WriteSettings(" + programDir.filePath("trovim.ini").toStdString() + ")",
                            "CloseAllHtmlHelp()"});
        EXPECT_TRUE(ReadIni(programDir.filePath("trovim.ini")).count("system"));
    }
}

// The main tool bar was hidden, and now the settings file can take no write: start-up hides
// the bar again, which keeps its setting, says why that failed and starts; the session's end
// then ends the program without waiting for anybody, its failure said once on standard error
// however many windows closing fail the same way.
TEST_F(ProgramRun, WithNoRoomForFilesAHiddenToolbarStartsAndTheSessionEndEndsTheProgram)
{
    QFile settings(programDir.filePath("trovim.ini"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[System]\r\nToolbar Visible=0\r\n");
    settings.close();
    noRoomForFiles = true;
    RunSession();
    const QByteArray failure = "trovim: Unable to write to " + settings.fileName().toUtf8() + "\n";
    EXPECT_EQ(errors.count(failure), 1) << errors.toStdString();
    const IniSections ini = ReadIni(settings.fileName());
    EXPECT_EQ(ini.at("system").at("toolbar visible"), "0") << "the settings file is as it was";
}

TEST_F(ProgramRun, SecondStartReadsTheSettingsBack)
{
    // Written by hand the way a user might: other key case, CR LF lines.
    const QString data = outside.filePath("my data");
    ASSERT_TRUE(QDir().mkpath(data));
    QFile file(programDir.filePath("trovim.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QTextStream(&file) << "[System]\r\nLAST DATA FILE PATH=" << data << "\r\nMapView Size=small\r\n"
                       << "Last Image File Path=/images\r\nload last map=1\r\nLast Map File=\r\n"
                       << "[Recent Files]\r\nCount=2\r\nFile1=/maps/b.map\r\nFile2=/maps/a.map\r\n";
    file.close();

    // The last map was the blank one.
    const std::vector<std::string> log = RunSession();
    ExpectInOrder(log, {"NewBlankMap(1)", "WriteSettings(" + file.fileName().toStdString() + ")"});

    const IniSections ini = ReadIni(file.fileName());
    const auto& system = ini.at("system");
    EXPECT_EQ(system.at("last data file path"), data.toStdString());
    EXPECT_EQ(system.at("mapview size"), "small");
    EXPECT_EQ(system.at("last image file path"), "/images");
    const auto& recent = ini.at("recent files");
    EXPECT_EQ(recent.at("count"), "2");
    EXPECT_EQ(recent.at("file1"), "/maps/b.map");
    EXPECT_EQ(recent.at("file2"), "/maps/a.map");
}

TEST_F(ProgramRun, LanguageFileBesideTheProgramNamesTheSettingsFile)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(TROVIM_FIXTURES_DIR "/language/trovim3952_R.nor"),
                            programDir.filePath("trovim3952_R.nor")));
    const std::vector<std::string> log = RunSession({}, QStringLiteral("trovim_nor.ini"));
    ExpectInOrder(log, {"WriteSettings(" + programDir.filePath("trovim_nor.ini").toStdString() + ")"});
    EXPECT_TRUE(ReadIni(programDir.filePath("trovim_nor.ini")).count("system"));
    EXPECT_FALSE(QFileInfo::exists(programDir.filePath("trovim.ini")));
}

// A folder index from elsewhere in "System Files": the start-up pruning deletes the index
// files of our own of folders that are gone and nothing a foreign line names, however the
// line walks out of "System Files" (a path elsewhere, "..", a NUL before a path back in, a
// linked folder inside).
TEST_F(ProgramRun, AForeignMapFolderIndexDeletesNothingAtStartUp)
{
    const QString system = QFileInfo(programDir.path()).canonicalFilePath() + "/System Files";
    const QString out = outside.path();
    ASSERT_TRUE(QDir().mkpath(system) && QDir().mkpath(out + "/linked") && QDir().mkpath(out + "/Maps"));
    ASSERT_TRUE(QFile::link(out + "/linked", system + "/d"));
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    const QStringList victims = {out + "/precious.ndx1", programDir.filePath("escape.ndx1"), out + "/map.bmp",
                                 out + "/x.ndx1", system + "/z.ndx1"};
    for (const QString& victim : victims) write(victim, "keep me");
    write(system + "/Old.ndx1", "index of a folder that is gone");
    const QByteArray gone = (out + "/Gone,").toUtf8(), kept = (out + "/Maps," + system + "/Kept.ndx1\r\n").toUtf8();
    write(system + "/MapFolderIndex.fdx1",
          gone + victims[0].toUtf8() + "\r\n" + gone + (system + "/../escape.ndx1\r\n").toUtf8() + gone +
              (out + "/map.bmp").toUtf8() + QByteArray(1, '\0') + QByteArray("/..").repeated(40) +
              (system + "/z.ndx1\r\n").toUtf8() + gone + (system + "/d/../x.ndx1\r\n").toUtf8() +
              (out + "/Gone2," + system + "/Old.ndx1\r\n").toUtf8() + kept);

    ExpectInOrder(RunSession(), {"PruneMapFolderIndex()"});
    for (const QString& victim : victims) {
        QFile file(victim);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly) && file.readAll() == "keep me") << victim.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(system + "/Old.ndx1"));
    QFile index(system + "/MapFolderIndex.fdx1");
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    EXPECT_EQ(index.readAll(), kept);
}

#ifdef TROVIM_IPC_PROGRAM
// The program takes the user's locale, a decimal comma here, but hands PROJ its set-up and
// the client its replies with a point: the Swiss grid of 47 N 7.5 E on CH-1903 (code 62)
// is 604594.493 205292.271 as PROJ's proj tool gives it, not values of a sphere with its
// origin in whole degrees, some 106 km off.
TEST_F(ProgramRun, UnderADecimalCommaLocaleGridRepliesKeepThePoint)
{
    ASSERT_TRUE(testsupport::LocaleInstalled("de_DE.UTF-8")) << "run scripts/install-deps as root";
    moreEnvironment.insert("LC_ALL", "de_DE.UTF-8");
    moreEnvironment.insert("XDG_RUNTIME_DIR", outside.path());
    QByteArray reply;
    whileRunning = [&] {
        QProcess ipc;
        ipc.start(QStringLiteral(TROVIM_IPC_PROGRAM),
                  {"--socket", outside.filePath("Trovimapper"), "62", "7", "47", "7.5", "CH-1903"});
        EXPECT_TRUE(ipc.waitForFinished(20000));
        EXPECT_EQ(ipc.exitCode(), 0) << ipc.readAllStandardError().toStdString();
        reply = ipc.readAllStandardOutput();
    };
    RunSession();
    const QList<QByteArray> fields = reply.trimmed().split('\t');
    ASSERT_EQ(fields.size(), 2) << reply.toStdString();
    EXPECT_NEAR(fields[0].toDouble(), 604594.493, 0.002) << reply.toStdString();
    EXPECT_NEAR(fields[1].toDouble(), 205292.271, 0.002) << reply.toStdString();
}
#endif  // TROVIM_IPC_PROGRAM

#endif  // TROVIM_PROGRAM
