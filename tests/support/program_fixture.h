// The program as it starts, for the tests that need its main window: the real start-up
// (app::StartMainWindow) in a program folder of the test's own, with the user's folders
// and the program-interface socket in it and the questions
// answered by a script, and the real shut-down after the test. Every fixture that needs
// the main window starts it here, so that no test runs on joins of its own.
#pragma once

#include "app/program_state.h"
#include "app/ui/main_form.h"
#include "app/ui/startup.h"
#include "core/globals.h"
#include "core/ui/form_registry.h"
#include "mapview/ui/map_pane.h"
#include "platform/program_folder.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/user_folders.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

class ProgramTest : public ::testing::Test {
protected:
    // With the demo map beside the program, a first start opens it.
    explicit ProgramTest(bool demoMapBesideProgram = false) : demoMap_(demoMapBesideProgram) {}
    void SetUp() override;
    void TearDown() override;

    // A path in the program folder.
    std::string Path(const std::string& name) const;
    // Ends the program as closing its main window does and starts it again in the same
    // program folder, with the settings the first run left (and whatever whileStopped
    // changed meanwhile) and the command line's parameters.
    void Restart(const std::function<void()>& whileStopped = {}, const std::vector<std::string>& params = {});
    // Runs act on the next modal window of the class once its event loop runs.
    template <class Dialog>
    static void OnNext(std::function<void(Dialog&)> act)
    {
        QTimer::singleShot(0, [act] {
            auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr) << "another window is in front";
            act(*dialog);
        });
    }

    // The program folder, which is also the user's home for data and settings: named with
    // letters beyond ASCII, as users' folders are, so every test of the program runs where
    // a path is not plain ASCII.
    QTemporaryDir dir{QDir::tempPath() + QStringLiteral("/trovim-caf\u00e9-\u00f8-\u041a\u0430\u0440\u0442\u044b-XXXXXX")};
    platform::ScriptedDialogs dialogs;
    app::TfmMainForm* form = nullptr;
    mapview::MapPane* pane = nullptr;

private:
    bool demoMap_;
    bool entered_ = false;
    std::string savedProgramFolder_;
    std::optional<UserFoldersIn> userFolders_;
    // The mouse is the screen's, not the program's: a test that moves it over the map would
    // otherwise start the next program with the read-outs of that place.
    QPoint savedCursor_;
};

// The main window as a first start leaves it: the shipped demo map open (1200 x 900
// pixels, pixel (0, 0) at 45.6 N 30 W, (1200, 900) at 45.0 N 29 W).
class DemoMapTest : public ProgramTest {
protected:
    DemoMapTest() : ProgramTest(true) {}
    // The position of an image column and row of the demo map, from its corners.
    static double DemoLon(double x) { return -30.0 + x / 1200.0; }
    static double DemoLat(double y) { return 45.6 - y * 0.6 / 900.0; }
};

inline void ProgramTest::SetUp()
{
    entered_ = true;
    savedCursor_ = QCursor::pos();
    savedProgramFolder_ = platform::ExecutableFolder();
    // The user's data, configuration and program-interface socket in the program folder.
    const QString program = dir.path();
    userFolders_.emplace(program);
    if (demoMap_) {
        // Found beside the program, as an installed program has it.
        QDir().mkpath(program + "/demo");
        for (const QFileInfo& f : QDir(QString(TROVIM_SOURCE_DIR) + "/resources/demo").entryInfoList(QDir::Files))
            QFile::copy(f.filePath(), program + "/demo/" + f.fileName());
    }
    // The user has turned the start pages of the help off: they would wait for a user.
    QFile settings(program + "/trovim.ini");
    if (!settings.open(QIODevice::WriteOnly) || settings.write("[Help]\r\nShow Start=0\r\nGetting Started=0\r\n") < 0)
        FAIL() << "the settings file cannot be written";
    settings.close();
    platform::SetExecutableFolder(program.toStdString());
    app::ResetAllState();
    core::FreeAllForms();
    core::ForgetFormClasses();
    app::ProgramStart start;
    start.dialogs = &dialogs;
    form = app::StartMainWindow(start);
    ASSERT_NE(form, nullptr);
    pane = mapview::ActiveMapPane();
    ASSERT_NE(pane, nullptr);
    if (demoMap_) {
        ASSERT_TRUE(core::TheMapSession().MapLoaded) << "a first start opens the demo map";
    }
    dialogs.asked.clear();
}

inline void ProgramTest::Restart(const std::function<void()>& whileStopped, const std::vector<std::string>& params)
{
    app::ShutDownMainWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    core::ForgetFormClasses();
    app::ResetAllState();
    if (whileStopped) whileStopped();
    app::ProgramStart start;
    start.dialogs = &dialogs;
    start.params = params;
    form = app::StartMainWindow(start);
    ASSERT_NE(form, nullptr);
    pane = mapview::ActiveMapPane();
}

inline void ProgramTest::TearDown()
{
    if (!entered_) return;  // skipped before the program started
    app::ShutDownMainWindow();
    // The windows freed late go now, before the next test builds its own.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    form = nullptr;
    pane = nullptr;
    core::ForgetFormClasses();
    app::ResetAllState();
    platform::SetExecutableFolder(savedProgramFolder_);
    userFolders_.reset();
    QCursor::setPos(savedCursor_);
    // Through the file system's bytes: Qt cannot spell a name that is no UTF-8 (a map copied
    // from a Windows disk, the index the program names after its folder), so its own removal
    // of the folder would leave it.
    std::error_code error;
    std::filesystem::remove_all(dir.path().toStdString(), error);
}

inline std::string ProgramTest::Path(const std::string& name) const
{
    return dir.filePath(QString::fromStdString(name)).toStdString();
}

}  // namespace testsupport
