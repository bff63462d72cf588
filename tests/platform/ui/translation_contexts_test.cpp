// Every text of the program can be found by Qt's lupdate under the context the program
// looks it up in: a window calling tr() without Q_OBJECT has its texts filed under its own
// name while the program asks under its base class's, so a language file made with the
// standard tool leaves them English. lupdate names such classes (and tr() calls it cannot
// place); the check runs it over the program's sources and wants it silent.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// lupdate's complaints about the sources under the folders (relative to root), empty when
// every text is filed where the program finds it.
QString LupdateComplaints(const QString& root, const QStringList& folders)
{
#ifdef TROVIM_LUPDATE
    QTemporaryDir out;
    EXPECT_TRUE(out.isValid());
    QProcess lupdate;
    lupdate.setWorkingDirectory(root);
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    lupdate.start(TROVIM_LUPDATE, QStringList{"-silent", "-no-obsolete", "-locations", "none", "-I", root} + folders +
                                      QStringList{"-ts", out.filePath("texts.ts")});
    EXPECT_TRUE(lupdate.waitForFinished(120000));
    EXPECT_EQ(lupdate.exitCode(), 0);
    EXPECT_TRUE(QFile::exists(out.filePath("texts.ts")));
    return QString::fromLocal8Bit(lupdate.readAll()).trimmed();
#else
    ADD_FAILURE() << "Qt's lupdate was not found at configure time (qt6-l10n-tools, qt6-tools-dev)";
    return {};
#endif
}

}  // namespace

TEST(TranslationContexts, LupdateFilesEveryTextWhereTheProgramLooksItUp)
{
    const QStringList folders{"platform", "core",      "geodesy", "images",    "data",  "mapview", "gps",
                              "navigation", "mapmaking", "windows", "elevation", "app", "resources/forms"};
    EXPECT_EQ(LupdateComplaints(TROVIM_SOURCE_DIR, folders).toStdString(), "");
}

// The check sees the fault it is there for: a planted window without Q_OBJECT.
TEST(TranslationContexts, APlantedWindowWithoutMetaObjectIsNamed)
{
    const QString complaints = LupdateComplaints(TROVIM_FIXTURES_DIR "/translation", {"."});
    EXPECT_TRUE(complaints.contains("planted::TfmPlanted")) << complaints.toStdString();
}
