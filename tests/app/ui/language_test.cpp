// Language files beside the program: the fixed search order, the last one that loads
// wins, names compared without regard to case. The files are made by Qt's lrelease. Qt's
// own texts (message box buttons, file dialog labels) follow the language where the system
// has Qt's translation for it.
#include "platform/ui/language.h"
#include "platform/ui/qt_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <gtest/gtest.h>

#include <algorithm>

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

namespace {

// Qt's text as the system's own translation file for the language gives it, read apart from
// the program; the English text where the system has no file for the language.
QString SystemQtText(const char* language, const char* context, const char* english)
{
    QTranslator system;
    const QString file =
        QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_" + QString::fromLatin1(language) + ".qm";
    if (!QFile::exists(file)) return QString::fromUtf8(english);
    EXPECT_TRUE(system.load(file)) << file.toStdString();
    const QString text = system.translate(context, english);
    return text.isEmpty() ? QString::fromUtf8(english) : text;
}

// The buttons of a Yes / No / Cancel question as the program asks it, in sorted order.
std::string QuestionButtons()
{
    QStringList texts;
    QTimer::singleShot(0, [&texts] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* button : box->buttons()) texts << button->text();
        box->reject();
    });
    platform::QtDialogs().MessageDlg("?", platform::MsgDlgType::Confirmation,
                                     platform::mbYes | platform::mbNo | platform::mbCancel, "");
    texts.sort();
    return texts.join(" | ").toStdString();
}

// The "Look in:" label of an open file dialog as the program shows it.
std::string FileDialogLookIn()
{
    QString text;
    QTimer::singleShot(0, [&text] {
        auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(chooser, nullptr);
        auto* label = chooser->findChild<QLabel*>("lookInLabel");
        ASSERT_NE(label, nullptr);
        text = label->text();
        chooser->reject();
    });
    platform::FileDialog dialog;
    platform::QtDialogs().RunFileDialog(dialog);
    return text.toStdString();
}

std::string SystemQuestionButtons(const char* language)
{
    QStringList texts{SystemQtText(language, "QPlatformTheme", "&Yes"), SystemQtText(language, "QPlatformTheme", "&No"),
                      SystemQtText(language, "QPlatformTheme", "Cancel")};
    texts.sort();
    return texts.join(" | ").toStdString();
}

}  // namespace

TEST_F(LanguageFixture, QtOwnTextsFollowTheLanguageAndLeaveWithIt)
{
    const std::string english = QuestionButtons();
    ASSERT_EQ(english, SystemQuestionButtons("en-none"));
    const std::string englishLookIn = FileDialogLookIn();
    ASSERT_EQ(englishLookIn, "Look in:");
    // The Spanish translation of Qt is installed with the program's packages.
    ASSERT_NE(SystemQtText("es", "QPlatformTheme", "&Yes").toStdString(), "&Yes")
        << "qt6-translations-l10n is not installed";

    Copy("trovim3952_R.esp", "trovim3952_R.esp");
    ASSERT_EQ(Load(), "esp");
    EXPECT_EQ(QuestionButtons(), SystemQuestionButtons("es"));
    EXPECT_EQ(FileDialogLookIn(), SystemQtText("es", "QFileDialog", "Look in:").toStdString());
    EXPECT_EQ(Meters(), "Espanol");  // the program's own file still wins for its texts

    library.Release();
    EXPECT_EQ(QuestionButtons(), english);
    EXPECT_EQ(FileDialogLookIn(), englishLookIn);
}

// Each code takes Qt's translation of its own language; where the system has none (or the
// code has none) Qt's texts stay English and the program's file still loads.
TEST_F(LanguageFixture, QtOwnTextsOfEachLanguageOrEnglishWhereTheSystemHasNone)
{
    const std::pair<const char*, const char*> codes[] = {{"nor", "nb"}, {"slo", "sl"}, {"pol", "pl"},
                                                         {"swe", "sv"}, {"ita", "it"}, {"svk", "sk"},
                                                         {"dut", "nl"}, {"fin", "fi"}};
    for (const auto& [code, language] : codes) {
        SCOPED_TRACE(code);
        QTemporaryDir folder;
        ASSERT_TRUE(QFile::copy(kFixtures + "trovim3952_R.esp", folder.filePath(QString("trovim3952_R.") + code)));
        platform::LanguageLibrary own;
        ASSERT_EQ(own.LoadFromFolder(folder.path().toStdString()), code);
        EXPECT_EQ(QuestionButtons(), SystemQuestionButtons(language));
        EXPECT_EQ(Meters(), "Espanol");
    }
}
