// Language files beside the program: the fixed search order, the last one that loads
// wins, names compared without regard to case. The files are made by Qt's lrelease.
#include "platform/ui/language.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kFixtures = QStringLiteral(TROVIM_FIXTURES_DIR "/language/");

struct LanguageFixture : ::testing::Test {
    QTemporaryDir dir;
    platform::LanguageLibrary library;
    void Copy(const QString& fixture, const QString& name)
    {
        ASSERT_TRUE(QFile::copy(kFixtures + fixture, dir.filePath(name)));
    }
    std::string Load() { return library.LoadFromFolder(dir.path().toStdString()); }
    static QString Meters() { return QCoreApplication::translate("Resources", "Meters"); }
};

}  // namespace

TEST_F(LanguageFixture, LastLoadableInSearchOrderWins)
{
    Copy("trovim3952_R.nor", "trovim3952_R.nor");
    Copy("trovim3952_R.esp", "trovim3952_R.esp");
    EXPECT_EQ(Load(), "nor");
    EXPECT_EQ(Meters(), "Norsk");
    library.Release();
    EXPECT_EQ(Meters(), "Meters");
}

TEST_F(LanguageFixture, NameCaseIsIgnoredAndBrokenFilesSkipped)
{
    Copy("trovim3952_R.esp", "TROVIM3952_R.ESP");
    Copy("broken.bin", "trovim3952_R.fin");
    EXPECT_EQ(Load(), "esp");
    EXPECT_EQ(Meters(), "Espanol");
}

TEST_F(LanguageFixture, NoFileLeavesTheBuiltInTexts)
{
    EXPECT_EQ(Load(), "");
    EXPECT_EQ(Meters(), "Meters");
}
