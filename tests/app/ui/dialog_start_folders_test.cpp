// Where the file dialogs, folder pickers and folder boxes that the menus open start, for
// an installed program: its settings live in the user's configuration folder, which is
// then also its program folder, and older settings name that folder wherever a default
// put it. None of them starts there; each starts in the user's folder it stands for.
#include "app/ui/startup_steps.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "platform/program_folder.h"
#include "tests/support/program_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class DialogStartFolders : public testsupport::DemoMapTest {
protected:
    void SetUp() override
    {
        DemoMapTest::SetUp();
        for (const std::string& f : {home, data, maps}) QDir().mkpath(QString::fromStdString(f));
        platform::SetUserConfigFolder(settings);
        savedHome = qgetenv("HOME");
        qputenv("HOME", QByteArray::fromStdString(home));
    }
    void TearDown() override
    {
        qputenv("HOME", savedHome);
        platform::SetUserConfigFolder("");
        DemoMapTest::TearDown();
    }
    const std::string settings = dir.path().toStdString();  // the program folder too
    const std::string home = settings + "/home", data = settings + "/data", maps = settings + "/maps";
    QByteArray savedHome;
};

// The text of a folder box (a line edit, or the folder edit of the import windows).
std::string BoxText(QWidget* box)
{
    auto* edit = qobject_cast<QLineEdit*>(box);
    if (!edit) edit = box->findChild<QLineEdit*>();
    return edit ? edit->text().toStdString() : "<no edit>";
}

// Presses the browse button of a folder box: its own button, else the action in its edit.
void Browse(QWidget* box)
{
    if (auto* button = box->findChild<QToolButton*>()) {
        button->click();
    } else if (!box->actions().isEmpty()) {
        box->actions().front()->trigger();
    }
}

TEST_F(DialogStartFolders, EveryFileDialogAndFolderBoxStartsInTheUsersFolder)
{
    core::WriteIniString("System", "Data File Path", data);
    core::WriteIniString("System", "Map File Path", settings);
    core::WriteIniString("System", "Last Map File Path", maps);
    core::WriteIniString("System", "Last Image File Path", settings);
    core::WriteIniString("DRG Import", "Map Path", settings);
    app::StartupStepsOf().CreateFileDialogs();
    app::StartupStepsOf().ReadConfiguration(*form);

    // A menu item, the folder box of the window it opens (none: the item opens a file
    // dialog), the button beside the box that picks its folder (none: the box's own),
    // what the box shows (none: not checked) and where the dialogs it opens start.
    struct Case {
        const char* item;
        const char* box;
        const char* button;
        const char* shows;
        std::vector<std::string> starts;
    };
    const Case kCases[] = {
        {"LoadMap", nullptr, nullptr, nullptr, {maps}},
        {"LoadBitmap1", nullptr, nullptr, nullptr, {home}},
        {"ColorImage1", nullptr, nullptr, nullptr, {home}},
        {"BlackWhiteImage1", nullptr, nullptr, nullptr, {home}},
        {"LoadWayPoints1", nullptr, nullptr, nullptr, {data}},
        {"LoadEvents1", nullptr, nullptr, nullptr, {data}},
        {"LoadPlotTrail1", nullptr, nullptr, nullptr, {data}},
        {"LoadRoutesfromFile1", nullptr, nullptr, nullptr, {data}},
        {"LoadPointsfromFileMulti2", nullptr, nullptr, nullptr, {data}},
        {"ImportWaypointsfromTextFile1", nullptr, nullptr, nullptr, {data}},
        {"ChangeTrackLogFileName1", "cLogFile", "bBrowse", nullptr, {home}},
        {"AllDRGMapsfromCD1", "DRGpath", nullptr, "", {home}},
        {"AllDRGMapsfromCD1", "MapPath", nullptr, "data", {data}},
        {"AllBSBChartsfromCD1", "DRGpath", nullptr, "data", {data}},
        {"AllBSBChartsfromCD1", "MapPath", nullptr, "maps", {maps}},
        {"MaptechRMLorPCXCharts1", "cMaptechPath", nullptr, "data", {data}},
        {"MaptechRMLorPCXCharts1", "MapPath", nullptr, "maps", {maps}},
        {"QuoVadisNavigatorMaps1", "QVpath", nullptr, "data", {data}},
        {"QuoVadisNavigatorMaps1", "MapPath", nullptr, "maps", {maps}},
        {"ECWMaps1", "QVpath", nullptr, "data", {data}},
        {"ECWMaps1", "MapPath", nullptr, "maps", {maps}},
        {"TrovimappermapFilesfromCD1", "DestMapPath", nullptr, "maps", {maps}},
        {"IndexMap1", "cMapFilePath2", nullptr, "maps", {home, maps}},  // the index map first
        {"ManageVazoRaduPOIs1", "cVazoRaduPath", "bVazoRaduPath", "", {home}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.item) + " " + (c.box ? c.box : ""));
        QAction* action = form->Item(c.item);
        ASSERT_TRUE(action);
        dialogs.startFolders.clear();
        std::string shown = "<not shown>";
        // The window with the box is worked once it shows: a modal one in its own loop.
        auto work = [&c, &shown] {
            QWidget* window = QApplication::activeModalWidget();
            for (QWidget* top : QApplication::topLevelWidgets())
                if (!window && top->isVisible() && top->findChild<QWidget*>(c.box)) window = top;
            ASSERT_TRUE(window) << "no window with the folder box";
            QWidget* box = window->findChild<QWidget*>(c.box);
            shown = BoxText(box);
            if (c.button) {
                QAbstractButton* button = window->findChild<QAbstractButton*>(c.button);
                ASSERT_TRUE(button);
                button->click();
            } else {
                Browse(box);
            }
            window->close();
        };
        if (c.box) QTimer::singleShot(0, work);
        action->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(dialogs.startFolders, c.starts);
        if (c.shows) {
            EXPECT_EQ(shown, *c.shows ? settings + "/" + c.shows : "");
        }
    }
}

}  // namespace
