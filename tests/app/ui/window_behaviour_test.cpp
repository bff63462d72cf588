// What a user meets around the main window: windows owned by it and placed beside the map
// (or beside the main window when the map is too small), large enough for their controls,
// reopened where they were closed; the simulator keeping its settings when reopened; the
// configuration window leaving the recent maps alone; help usable over a modal dialog; the
// zoom box taking a typed zoom; the read-out following a map change; normal colours after
// night vision.
#include "core/ui/form_registry.h"
#include "app/ui/form_catalogue.h"
#include "app/ui/install_map_window.h"
#include "core/command_registry.h"
#include "core/file_dialog_module.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/ui/help.h"
#include "data/map_opening.h"
#include "mapview/ui/map_pane.h"
#include "mapview/ui/map_scroll_box.h"
#include "navigation/moving_map.h"
#include "navigation/nmea_simulator.h"
#include "navigation/ui/nmea_simulator_window.h"
#include "platform/program_folder.h"
#include "platform/ui/help_browser.h"
#include "tests/support/program_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QMenuBar>
#include <QScreen>
#include <QKeyEvent>
#include <QTimer>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

class WindowBehaviour : public testsupport::DemoMapTest {
protected:
    QRect MapArea() const
    {
        return QRect(form->ScrollBox1->mapToGlobal(QPoint(0, 0)), form->ScrollBox1->size());
    }
    std::string PanelText(const char* name) const
    {
        const auto* panel = form->findChild<QLabel*>(name);
        return panel ? panel->text().toStdString() : std::string("<no panel>");
    }
};

// Windows opened from the menus: owned by the main window (so a click on the map cannot
// hide them behind it) and at a size that holds every control.
TEST_F(WindowBehaviour, WindowsAreOwnedAndHoldTheirControls)
{
    const char* const kWindows[] = {"fmMapView",      "fmDistanceDisplay", "fmLegDistance", "fmMMsimulator",
                                    "fmTrackReplay",  "fmElevationDisplay", "fmMfList",     "fmMcList",
                                    "fmTrackList",    "fmAddEditWp",       "fmTrackGraph",  "fmRoutes",
                                    "fmTrackControl", "fmNMEAout",         "fmGPSfix",      "fmRangeRings"};
    for (const char* name : kWindows) {
        SCOPED_TRACE(name);
        QWidget* window = core::GetForm(name);
        ASSERT_TRUE(window);
        if (!window->isWindow()) continue;  // docked
        EXPECT_EQ(window->parentWidget(), form);
        window->show();
        QCoreApplication::processEvents();
        const QRect inside = window->rect();
        for (const QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child->isHidden() || child->isWindow()) continue;
            EXPECT_TRUE(inside.contains(child->geometry())) << child->objectName().toStdString() << " at "
                                                            << child->geometry().x() << "," << child->geometry().y();
        }
        window->hide();
    }
}

// The windows a user opens from the menus stay above the main window: tool windows (or
// dialogs) of it, which a window manager never buries under it, and the main window is not
// brought forward over a window just opened.
TEST_F(WindowBehaviour, WindowsOpenedFromTheMenusStayAboveTheMainWindow)
{
    auto keptAbove = [this](const QWidget* window) {
        return window && window->parentWidget() == form &&
               (window->windowType() == Qt::Tool || window->windowType() == Qt::Dialog);
    };
    const std::pair<const char*, const char*> kCommands[] = {
        {"NameSearch1Click", "fmNameSearch"},         {"projectNewWaypoint2Click", "fmProjectWp"},
        {"FromArcInfoE00Files1Click", "fmE00File"},   {"Points1Click", "fmShpFileWp"},
        {"PolylinesPolygons1Click", "fmShpFile"},     {"ShowNMEA1Click", "fmNMEAout"},
        {"ManageVazoRaduPOIs1Click", "fmPOI"},
    };
    QWidget elsewhere;  // the window the user was in
    for (auto [command, name] : kCommands) {
        SCOPED_TRACE(command);
        elsewhere.show();
        elsewhere.activateWindow();
        QCoreApplication::processEvents();
        ASSERT_TRUE(core::RunCommand(command));
        QCoreApplication::processEvents();
        QWidget* window = core::FindForm(name);
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(keptAbove(window));
        EXPECT_FALSE(form->isActiveWindow());
        window->close();
    }
    platform::ShowHelpWindowTopic(TROVIM_SOURCE_DIR "/resources/help", "index.html");
    ASSERT_TRUE(platform::HelpWindowPane());
    EXPECT_TRUE(keptAbove(platform::HelpWindowPane()->window()));
    platform::CloseHelpWindows();
}

// "Show GPS Fix Data" only shows its window: it stays above the main window, which takes
// the focus back so that the map keys keep working; the second press closes it.
TEST_F(WindowBehaviour, TheFixWindowShowsAboveTheMainWindowWhichKeepsTheKeys)
{
    QWidget elsewhere;  // the window the user was in
    elsewhere.show();
    elsewhere.activateWindow();
    QCoreApplication::processEvents();
    ASSERT_FALSE(form->isActiveWindow());
    ASSERT_TRUE(core::RunCommand("GPSFixData1Click"));
    QCoreApplication::processEvents();
    QWidget* fix = core::FindForm("fmGPSfix");
    ASSERT_TRUE(fix);
    EXPECT_TRUE(fix->isVisible());
    EXPECT_EQ(fix->parentWidget(), form);
    EXPECT_EQ(fix->windowType(), Qt::Tool);
    EXPECT_TRUE(form->isActiveWindow());
    EXPECT_FALSE(fix->isActiveWindow());
    ASSERT_TRUE(core::RunCommand("GPSFixData1Click"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(core::FindForm("fmGPSfix") && core::FindForm("fmGPSfix")->isVisible());
}

// The overview and the two distance windows, opened with no saved place, lie on the map
// (clear of the read-outs above and below it) and not on one another.
TEST_F(WindowBehaviour, WindowsWithoutASavedPlaceOpenBesideTheMapApart)
{
    const QRect map = MapArea();
    std::vector<QRect> placed;
    for (const char* name : {"fmMapView", "fmDistanceDisplay", "fmLegDistance"}) {
        SCOPED_TRACE(name);
        QWidget* window = core::GetForm(name);
        ASSERT_TRUE(window && window->isWindow());
        window->show();
        QCoreApplication::processEvents();
        const QRect at = window->frameGeometry();
        EXPECT_TRUE(map.contains(at)) << at.x() << "," << at.y() << " " << at.width() << "x" << at.height();
        for (const QRect& other : placed) EXPECT_FALSE(other.intersects(at));
        placed.push_back(at);
    }
}

// Point Control, made before the main window shows, opens at its first showing where it
// covers none of the main window's read-outs: on the map, or beside the main window when
// the map is too small for it. Closed and opened again, it is where it was. Each main window
// size is a run of its own.
class PointControlFirstOpening : public WindowBehaviour, public ::testing::WithParamInterface<QSize> {};

TEST_P(PointControlFirstOpening, ClearOfTheReadOuts)
{
    QAbstractButton* toggle = form->Button("bShowPointControl");
    ASSERT_TRUE(toggle);
    form->hide();
    form->setGeometry(QRect(QPoint(0, 0), GetParam()));
    QWidget* window = core::GetForm("fmPointControl");
    ASSERT_TRUE(window);
    form->show();
    QCoreApplication::processEvents();
    toggle->click();
    QCoreApplication::processEvents();
    ASSERT_TRUE(window->isVisible());
    const QRect at = window->frameGeometry();
    EXPECT_TRUE(MapArea().contains(at) || !form->frameGeometry().intersects(at))
        << at.x() << "," << at.y() << " " << at.width() << "x" << at.height();
    toggle->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->isVisible());
    toggle->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(window->frameGeometry().topLeft(), at.topLeft());
    toggle->click();
}

INSTANTIATE_TEST_SUITE_P(MainWindowSizes, PointControlFirstOpening, ::testing::Values(QSize(780, 580), QSize(360, 330)));

// A window opens where it was closed, to the pixel, however often it is reopened: the place
// kept is the frame's, and the frame comes back there (not the client area).
TEST_F(WindowBehaviour, ToolWindowsReopenWhereTheyWereClosed)
{
    struct Case {
        const char* item;
        const char* form;
        const char* section;
    };
    const Case kCases[] = {{"SoftwareSimulator1", "fmMMsimulator", "NMEA Simulator"},
                           {"NameSearch1", "fmNameSearch", "Name Search"}};
    const QPoint place(60, 90);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.form);
        core::WriteIniInteger(c.section, "Left", place.x());
        core::WriteIniInteger(c.section, "Top", place.y());
        QAction* item = form->Item(c.item);
        ASSERT_TRUE(item);
        for (int cycle = 0; cycle < 3; ++cycle) {
            item->trigger();
            QCoreApplication::processEvents();
            QWidget* window = core::FindForm(c.form);
            ASSERT_TRUE(window && window->isVisible());
            EXPECT_EQ(window->frameGeometry().topLeft(), place) << "opening " << cycle;
            EXPECT_NE(window->geometry().topLeft(), place) << "the client area lies inside the frame";
            item->trigger();  // closes and keeps the place
            QCoreApplication::processEvents();
            EXPECT_EQ(QPoint(core::ReadIniInteger(c.section, "Left", -1), core::ReadIniInteger(c.section, "Top", -1)),
                      place);
        }
    }
}

// A place saved on a larger screen: the window comes back wholly on this screen, not over
// the main window's menus.
TEST_F(WindowBehaviour, WindowSavedOffTheScreenComesBackOnIt)
{
    const QRect screen = form->screen()->geometry();
    core::SetScreenSize(screen.width(), screen.height());  // as start-up does
    core::WriteIniInteger("MapView", "Left", 5000);
    core::WriteIniInteger("MapView", "Top", 4000);
    QWidget* window = core::GetForm("fmMapView");
    ASSERT_TRUE(window);
    window->show();
    QCoreApplication::processEvents();
    const QRect at = window->geometry();
    EXPECT_TRUE(screen.contains(at)) << at.x() << "," << at.y() << " " << at.width() << "x" << at.height();
    const QWidget* menus = form->menuBar();
    EXPECT_FALSE(at.intersects(QRect(menus->mapToGlobal(QPoint(0, 0)), menus->size())));
}

TEST_F(WindowBehaviour, SimulatorKeepsSpeedCourseAndItsMovingMapWhenReopened)
{
    QAction* item = form->Item("SoftwareSimulator1");
    ASSERT_TRUE(item);
    item->trigger();
    auto* sim = dynamic_cast<navigation::TfmMMsimulator*>(core::FindForm("fmMMsimulator"));
    ASSERT_TRUE(sim);
    sim->SpeedClick(20);
    sim->CourseClick(10);
    // The moving map now runs from the simulator.
    navigation::MovingMapStateOf().MovingMapOn = true;
    navigation::MovingMapStateOf().Input = navigation::MovingMapInput::Simulator;

    item->trigger();  // closes
    QCoreApplication::processEvents();
    item->trigger();  // opens again
    QCoreApplication::processEvents();
    sim = dynamic_cast<navigation::TfmMMsimulator*>(core::FindForm("fmMMsimulator"));
    ASSERT_TRUE(sim);
    EXPECT_EQ(navigation::SimulatorStateOf().SimSpeed, 20.0);
    EXPECT_EQ(navigation::SimulatorStateOf().SimCourse, 10.0);
    EXPECT_EQ(sim->Direction->text(), "10");
    EXPECT_TRUE(navigation::MovingMapStateOf().MovingMapOn);
    navigation::MovingMapStateOf().MovingMapOn = false;
}

TEST_F(WindowBehaviour, ConfigurationWindowKeepsTheRecentMaps)
{
    form->MRUManager1.Add("/maps/one.map");
    form->MRUManager1.Add("/maps/two.map");
    const std::vector<std::string> recent = form->MRUManager1.Strings();
    QTimer::singleShot(0, [] {
        if (auto* config = core::FindForm("fmConfig"))
            if (auto* cancel = config->findChild<QPushButton*>("bCancel")) cancel->click();
    });
    form->Item("Configuration1")->trigger();
    EXPECT_EQ(form->MRUManager1.Strings(), recent);
}

// The folder a map file dialog starts in: where the user's files are, never one that
// cannot be written nor the settings folder.
TEST_F(WindowBehaviour, UserFilesFolderSkipsFoldersThatCannotTakeTheFile)
{
    const std::string root = dir.path().toStdString();
    const std::string readOnly = root + "/readonly", maps = root + "/maps", data = root + "/data",
                      settings = root + "/settings";
    for (const std::string& f : {readOnly, maps, data, settings}) QDir().mkpath(QString::fromStdString(f));
    ::chmod(readOnly.c_str(), 0555);
    platform::SetUserConfigFolder(settings);
    core::TheProgramFiles().DataFilePath = data;
    struct Case {
        std::vector<std::string> preferred;
        std::string expected;
    };
    const Case cases[] = {
        {{maps}, maps},
        {{"", maps}, maps},
        {{root + "/missing", maps}, maps},
        {{settings}, data},
        {{""}, data},
    };
    for (const Case& c : cases) {
        std::string got;
        if (c.preferred.size() == 1)
            got = core::UserFilesFolder({c.preferred[0]});
        else
            got = core::UserFilesFolder({c.preferred[0], c.preferred[1]});
        EXPECT_EQ(got, c.expected) << c.preferred[0];
    }
    if (::geteuid() != 0) {
        EXPECT_EQ(core::UserFilesFolder({readOnly}), data);
    }
    ::chmod(readOnly.c_str(), 0755);
    platform::SetUserConfigFolder("");
}

// The track import dialogs start in the folder last used for their kind of file, else in
// the user's files: never beside the program.
TEST_F(WindowBehaviour, TrackImportDialogsStartWhereTheUsersFilesAre)
{
    const std::string data = dir.path().toStdString() + "/data", igc = dir.path().toStdString() + "/flights";
    for (const std::string& f : {data, igc}) QDir().mkpath(QString::fromStdString(f));
    core::TheProgramFiles().DataFilePath = data;
    core::WriteIniString("IGC Track", "Path", igc);
    dialogs.CancelFile();
    ASSERT_TRUE(core::RunCommand("FromIGCTrackFiles1Click"));
    EXPECT_EQ(core::FileDialogs().LoadIGCtrack.InitialDir(), igc);
    core::WriteIniString("IGC Track", "Path", "");
    dialogs.CancelFile();
    ASSERT_TRUE(core::RunCommand("FromIGCTrackFiles1Click"));
    EXPECT_EQ(core::FileDialogs().LoadIGCtrack.InitialDir(), data);
}

TEST_F(WindowBehaviour, HelpTakesInputWhileAModalDialogIsOpen)
{
    QDialog modal(form);
    modal.setWindowModality(Qt::ApplicationModal);
    modal.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeModalWidget(), &modal);
    platform::ShowHelpWindowTopic(TROVIM_SOURCE_DIR "/resources/help", "index.html");
    QWidget* help = platform::HelpWindowPane() ? platform::HelpWindowPane()->window() : nullptr;
    ASSERT_TRUE(help);
    EXPECT_EQ(QApplication::activeModalWidget(), help);
    platform::CloseHelpWindows();
    modal.hide();
    // Without a modal dialog help is an ordinary window.
    platform::ShowHelpWindowTopic(TROVIM_SOURCE_DIR "/resources/help", "index.html");
    help = platform::HelpWindowPane()->window();
    EXPECT_EQ(help->windowModality(), Qt::NonModal);
    platform::CloseHelpWindows();
}

// The zoom box takes its zoom from the list only, and does not look as if it took typing.
TEST_F(WindowBehaviour, ZoomBoxIsNotEditable)
{
    QLineEdit* edit = form->ZoomCombo->lineEdit();
    ASSERT_TRUE(edit);
    EXPECT_TRUE(edit->isReadOnly());
    auto type = [edit](int key, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text), release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(edit, &press);
        QApplication::sendEvent(edit, &release);
    };
    type(Qt::Key_7, "7");
    type(Qt::Key_Return, "\r");
    EXPECT_EQ(edit->text(), "100");
    EXPECT_EQ(core::TheMapSession().ZoomPercent, 100.0);
    form->ZoomCombo->setCurrentIndex(form->ZoomCombo->findText("50"));
    emit form->ZoomCombo->textActivated("50");
    EXPECT_EQ(core::TheMapSession().ZoomPercent, 50.0);
}

TEST_F(WindowBehaviour, ReadOutFollowsAMapChangeWithoutAMouseMove)
{
    // The mouse rests over the middle of the map.
    const QPoint middle = form->Map3->mapToGlobal(form->Map3->rect().center());
    QCursor::setPos(middle);
    pane->ShowReadoutAtCursor();
    const std::string before = PanelText("LatDegPanel");
    ASSERT_FALSE(before.empty());
    // The blank map: the panel shows pixels, not the demo map's latitude.
    data::NewBlankMap(true);
    EXPECT_NE(PanelText("LatDegPanel"), before);
    ASSERT_EQ(data::OpenMap(std::string(TROVIM_SOURCE_DIR) + "/resources/demo/demo.map"), data::MapOpened);
    EXPECT_EQ(PanelText("LatDegPanel"), before);
}

TEST_F(WindowBehaviour, NormalColoursAfterNightVisionKeepDisabledItemsGrey)
{
    const QColor disabled = QApplication::palette().color(QPalette::Disabled, QPalette::WindowText);
    const QColor enabled = QApplication::palette().color(QPalette::Active, QPalette::WindowText);
    ASSERT_NE(disabled, enabled);
    // Dimmed and back to "Normal"; red night vision switched on and off again.
    for (const std::vector<const char*>& steps : {std::vector<const char*>{"N751", "Normal1"},
                                                   std::vector<const char*>{"NightVisionRed1", "NightVisionRed1"}}) {
        SCOPED_TRACE(steps[0]);
        for (const char* step : steps) form->Item(step)->trigger();
        EXPECT_EQ(QApplication::palette().color(QPalette::Disabled, QPalette::WindowText), disabled);
        EXPECT_EQ(QApplication::palette().color(QPalette::Active, QPalette::WindowText), enabled);
    }
}

// The elevation window hands the map keys on while its unit box has the focus: the arrows
// scroll the map and Page Up zooms it, the unit stays as chosen.
TEST_F(WindowBehaviour, ElevationWindowPassesTheMapKeysFromItsUnitBox)
{
    ASSERT_TRUE(pane->SelectZoomText("100"));
    pane->ZoomComboChange();
    form->ScrollBox1->setHPosition(0);
    form->ScrollBox1->setVPosition(0);
    ASSERT_TRUE(core::RunCommand("ShowElevationDisplay1Click"));
    QWidget* window = core::FindForm("fmElevationDisplay");
    ASSERT_TRUE(window);
    auto* unit = window->findChild<QComboBox*>("cUnit");
    ASSERT_TRUE(unit);
    unit->setCurrentIndex(0);
    const auto press = [unit](int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(unit, &event);
    };
    const int inc = core::TheSettings().MapScrollIncrement;
    press(Qt::Key_Down);
    press(Qt::Key_Right);
    EXPECT_EQ(form->ScrollBox1->vPosition(), inc);
    EXPECT_EQ(form->ScrollBox1->hPosition(), inc);
    press(Qt::Key_PageUp);
    EXPECT_EQ(form->ZoomCombo->currentText(), "125");
    EXPECT_EQ(unit->currentIndex(), 0);
    window->close();
}

}  // namespace
