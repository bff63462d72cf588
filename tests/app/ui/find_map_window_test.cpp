// The Find Map window offscreen over a folder of map files written here: one map opens at
// once (also from a sub-folder), several are listed, "ns" always lists, the loaded map is
// not reopened, nothing found is a message, and Stop keeps the maps found so far.
#include "app/ui/find_map_window.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QCursor>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>

#include "app/program_state.h"
#include "core/globals.h"
#include "data/map_opening.h"
#include "data/object_stores.h"
#include "mapview/map_index.h"
#include "platform/clock.h"
#include "platform/scripted_dialogs.h"
#include "platform/ui/qt_text.h"
#include "core/command_registry.h"
#include "core/ui/form_registry.h"
#include "core/ui/window_roller.h"
#include "gps/nmea_input.h"
#include "tests/support/looping_folder_tree.h"
#include "tests/support/map_trees_apart.h"
#include "tests/support/program_fixture.h"
#include "tests/support/map_open_recorder.h"
#include "data/place_names.h"

namespace app {
namespace {

using testing_support::ReadFileBytes;
using testing_support::TempFolder;

// The golden map (49..50 N, 10..12 E) with the given scale.
std::string GoldenMap()
{
    std::string text = ReadFileBytes(std::string(TROVIM_FIXTURES_DIR) + "/maps/new_form.map");
    text.erase(text.find("TF,missing.plt\r\n"), 16);
    text.replace(text.find("MM1B_PLACEHOLDER"), 16, "10.0");
    return text;
}

class FindMapWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetAllState();
        platform::InstallClock(&clock);
        core::TheProgramFiles().ProgramFolder = program.Path();
        core::TheProgramFiles().MapFilePath = maps.Path();
        core::TheMapSession().ImageLoaded = true;
        maps.Write("image.png", "x");
        maps.Write("Sub/image.png", "x");
        // The map window's side: the position it is asked to centre on once a map opens.
        data::NameSearchMapHooks().CentreMapOnPosition = [this](double lat, double lon) {
            centred.emplace_back(lat, lon);
        };
    }
    void TearDown() override
    {
        data::NameSearchMapHooks() = {};
        platform::InstallClock(nullptr);
    }
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < window.MapList->count(); ++i) out.push_back(window.MapList->item(i)->text().toStdString());
        return out;
    }

    TempFolder program, maps;
    platform::FakeClock clock;
    platform::ScriptedDialogs dialogs;
    testing_support::MapOpenRecorder recorder;
    TfmGetMap1 window;
    std::vector<std::pair<double, double>> centred;
};

TEST_F(FindMapWindowTest, OneMapInASubFolderOpensAtOnce)
{
    maps.Write("Sub/one.map", GoldenMap());
    window.ShowMapsForPosition("cu", 49.5, 11.0);
    EXPECT_EQ(Entries(), std::vector<std::string>{"../Sub/one.map"});
    EXPECT_EQ(core::TheMapSession().CurrentMapFile, maps.File("Sub/one.map"));
    EXPECT_EQ(centred, (std::vector<std::pair<double, double>>{{49.5, 11.0}}));
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.windowTitle().toStdString(), "Maps Available for Cursor Position");
}

TEST_F(FindMapWindowTest, SeveralMapsOrModeNsAreListed)
{
    maps.Write("b.map", GoldenMap());
    maps.Write("a.map", GoldenMap());
    window.ShowMapsForPosition("wp", 49.5, 11.0);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"a.map", "b.map"}));
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(core::TheMapSession().CurrentMapFile.empty());
    window.MapList->setCurrentRow(1);
    window.bSelect->click();
    EXPECT_EQ(core::TheMapSession().CurrentMapFile, maps.File("b.map"));

    // The loaded map, the only one left at the position, is listed and not opened again.
    std::filesystem::remove(maps.File("a.map"));
    mapview::MarkMapIndexOutOfDate();
    recorder.calls.clear();
    window.ShowMapsForPosition("cu", 49.5, 11.0);
    EXPECT_EQ(Entries(), std::vector<std::string>{"b.map"});
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(recorder.calls.empty());  // not opened again

    window.close();
    window.ShowMapsForPosition("ns", 49.5, 11.0, maps.Path(), true);
    EXPECT_TRUE(window.isVisible());
}

// Trees whose names this system tells apart where Windows would not: each map at the place
// is listed once and opens from the list at its exact path.
TEST_F(FindMapWindowTest, EachMapOfTreesWithNamesApartOpensAtItsExactPath)
{
    for (const testsupport::MapTree& tree : testsupport::MapTreesWithNamesApart()) {
        SCOPED_TRACE(tree.what);
        const std::string top = maps.File(tree.top);
        std::set<std::string> expected, opened;
        for (const std::string& map : tree.maps) {
            maps.Write(tree.top + "/" + map, GoldenMap());
            std::filesystem::copy_file(std::string(TROVIM_SOURCE_DIR) + "/resources/demo/demo.png",
                                       std::filesystem::path(top + "/" + map).parent_path() / "image.png",
                                       std::filesystem::copy_options::skip_existing);
            expected.insert(top + "/" + map);
        }
        for (const std::string& folder : tree.emptyFolders) std::filesystem::create_directories(top + "/" + folder);
        core::TheMapSession().CurrentMapFile.clear();
        mapview::MarkMapIndexOutOfDate();
        recorder.calls.clear();
        window.ShowMapsForPosition("wp", 49.5, 11.0, top, true);
        EXPECT_EQ(platform::PathFromQString(window.cSearchPath->text()), top);
        ASSERT_EQ(window.MapList->count(), static_cast<int>(tree.maps.size()));
        for (int row = 0; row < window.MapList->count(); ++row) {
            if (tree.maps.size() > 1) {
                window.MapList->setCurrentRow(row);
                window.bSelectClick();
            }
            opened.insert(core::TheMapSession().CurrentMapFile);
        }
        EXPECT_EQ(opened, expected);
        EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{});
        window.close();
    }
}

TEST_F(FindMapWindowTest, NothingFoundIsAMessage)
{
    maps.Write("a.map", GoldenMap());
    window.ShowMapsForPosition("ep", 40.0, 11.0);
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"No map was found for the selected position"});
    EXPECT_FALSE(window.isVisible());
}

// The Italian "Stop Scanning" is in the narrow font; the Swedish path sits 5 pixels from
// its label.
TEST_F(FindMapWindowTest, LongerTranslationsFitTheirPlaces)
{
    core::TheProgramFiles().LanguageCode = "ITA";
    EXPECT_EQ(TfmGetMap1().bStop->font().family(), "Arial Narrow");
    core::TheProgramFiles().LanguageCode = "SWE";
    TfmGetMap1 swedish;
    EXPECT_NE(swedish.bStop->font().family(), "Arial Narrow");
    swedish.show();
    const QWidget* label = swedish.findChild<QLabel*>("cSearchPath");
    ASSERT_NE(label, nullptr);
    const QLabel* caption = nullptr;
    for (const QLabel* l : swedish.findChildren<QLabel*>())
        if (l->text() == "Search Path :") caption = l;
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(label->x() - (caption->x() + caption->width()), 5);
    core::TheProgramFiles().LanguageCode = "ENG";
}

// Presses "Stop Scanning" while the search lets window messages run.
struct StopPresser final : data::StoreStatusHooks {
    QPushButton* stop = nullptr;
    void ProcessMessages() override
    {
        if (stop->isEnabled()) stop->click();
    }
    void SetStatusText(int, const std::string&) override {}
    void ShowFileButton(data::DataFileKind, data::FileButtonColour, const std::string&) override {}
    void Beep() override {}
    void SetBusyCursor(bool) override {}
};

TEST_F(FindMapWindowTest, StopKeepsTheMapsFoundSoFar)
{
    maps.Write("a.map", GoldenMap());
    maps.Write("Sub/b.map", GoldenMap());
    mapview::UpdateMapSearchIndex(core::TheProgramFiles().ProgramFolder, core::TheProgramFiles().MapFilePath, true,
                                  mapview::IndexRequest::User);  // the window's scan then pauses
    StopPresser presser;
    presser.stop = window.bStop;
    data::InstallStoreStatusHooks(&presser);
    window.ShowMapsForPosition("ns", 49.5, 11.0);
    data::InstallStoreStatusHooks(nullptr);
    EXPECT_EQ(Entries(), std::vector<std::string>{"a.map"});
    EXPECT_FALSE(mapview::MapIndex().StopRequested);
    EXPECT_FALSE(window.bStop->isEnabled());
}

// Stopped while it brought the index up to date, the search read no map: it did not find
// that there is none.
TEST_F(FindMapWindowTest, StopBeforeAMapWasFoundAnswersNoSearchNotNoMap)
{
    maps.Write("a.map", GoldenMap());
    StopPresser presser;
    presser.stop = window.bStop;
    data::InstallStoreStatusHooks(&presser);
    EXPECT_FALSE(window.ShowMapsForPosition("cu", 49.5, 11.0));
    data::InstallStoreStatusHooks(nullptr);
    EXPECT_EQ(Entries(), std::vector<std::string>{});
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{});
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(core::TheMapSession().CurrentMapFile.empty());
}

}  // namespace
}  // namespace app

namespace app {
namespace {

// The main window's Find Map commands reach the window with their mode and position.
class FindMapCommandsTest : public testsupport::ProgramTest {};

TEST_F(FindMapCommandsTest, MovingMapPositionListsTheMapsThere)
{
    TempFolder maps;
    core::TheProgramFiles().MapFilePath = maps.Path();
    maps.Write("image.png", "x");
    maps.Write("a.map", GoldenMap());
    maps.Write("b.map", GoldenMap());
    platform::ScriptedDialogs dialogs;
    core::RegisterFormClass<TfmGetMap1>("fmGetMap1");
    gps::FixStateOf().Lat = 49.5;
    gps::FixStateOf().Lon = 11.0;
    ASSERT_TRUE(core::RunCommand("KeyFindMapAtMovingMapPosition"));
    auto* window = dynamic_cast<TfmGetMap1*>(core::FindForm("fmGetMap1"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle().toStdString(), "Maps Available for MM Position");
    EXPECT_EQ(window->MapList->count(), 2);
    window->close();

    gps::FixStateOf().Lat = 10.0;  // nowhere near a map
    ASSERT_TRUE(core::RunCommand("KeyFindMapAtMovingMapPosition"));
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"No map was found for the selected position"});
}

// The scan that a Find Map command runs over a foreign folder index in "System Files":
// lines that walk out of it through a NUL or a linked folder inside are dropped, and neither
// the index write for the folder with maps nor the removal for the folder without touches
// the file they reach; the map is still found.
TEST_F(FindMapCommandsTest, AScanOverAForeignFolderIndexWritesAndDeletesNothingOutside)
{
    TempFolder maps, outside;
    core::TheProgramFiles().MapFilePath = maps.Path();
    maps.Write("image.png", "x");
    maps.Write("a.map", GoldenMap());
    maps.Write("Empty/notes.txt", "no maps here");
    outside.Write("map.bmp", "keep me");
    outside.Write("x.ndx1", "keep me too");
    outside.Write("linked/y.ndx1", "and me");
    const std::string system = core::TheProgramFiles().ProgramFolder + "/System Files";
    std::filesystem::create_directories(system);
    std::filesystem::create_directory_symlink(outside.File("linked"), system + "/d");
    std::string up;
    for (int i = 0; i < 40; ++i) up += "/..";
    const std::string nul = outside.File("map.bmp") + '\0' + up + system + "/z.ndx1";
    const std::string up1 = system + "/d/../x.ndx1", down = system + "/d/y.ndx1";
    for (const auto& [withMaps, without] : {std::pair{nul, up1}, std::pair{up1, nul}, std::pair{down, down}}) {
        std::ofstream(mapview::MapFolderIndexFile(core::TheProgramFiles().ProgramFolder), std::ios::binary)
            << maps.Path() << "," << withMaps << "\r\n"
            << maps.File("Empty") << "," << without << "\r\n";
        mapview::MarkMapIndexOutOfDate();
        platform::ScriptedDialogs dialogs;
        core::RegisterFormClass<TfmGetMap1>("fmGetMap1");
        gps::FixStateOf().Lat = 49.5;
        gps::FixStateOf().Lon = 11.0;
        ASSERT_TRUE(core::RunCommand("KeyFindMapAtMovingMapPosition"));
        EXPECT_EQ(ReadFileBytes(outside.File("map.bmp")), "keep me");
        EXPECT_EQ(ReadFileBytes(outside.File("x.ndx1")), "keep me too");
        EXPECT_EQ(ReadFileBytes(outside.File("linked/y.ndx1")), "and me");
        EXPECT_EQ(core::TheMapSession().CurrentMapFile, maps.File("a.map"));
        core::TheMapSession().CurrentMapFile.clear();
    }
}

// A map path saved in the configuration is searched by the next Find Map, however soon
// after the last scan of the map folders.
TEST_F(FindMapCommandsTest, AMapPathSavedInTheConfigurationIsSearchedAtOnce)
{
    TempFolder first, second;
    core::TheProgramFiles().MapFilePath = first.Path();
    for (const TempFolder* folder : {&first, &second}) folder->Write("image.png", "x");
    first.Write("a.map", GoldenMap());
    second.Write("b.map", GoldenMap());
    platform::ScriptedDialogs dialogs;
    core::RegisterFormClass<TfmGetMap1>("fmGetMap1");
    gps::FixStateOf().Lat = 49.5;
    gps::FixStateOf().Lon = 11.0;
    ASSERT_TRUE(core::RunCommand("KeyFindMapAtMovingMapPosition"));
    ASSERT_EQ(core::TheMapSession().CurrentMapFile, first.File("a.map"));

    QTimer::singleShot(0, [&] {
        auto* config = QApplication::activeModalWidget();
        ASSERT_NE(config, nullptr);
        config->findChild<QLineEdit*>("MapFilePathEdit")->setText(QString::fromStdString(second.Path()));
        config->findChild<QPushButton*>("bSave")->click();
    });
    ASSERT_TRUE(core::RunCommand("Configuration1Click"));
    ASSERT_EQ(core::TheProgramFiles().MapFilePath, second.Path());
    ASSERT_TRUE(core::RunCommand("KeyFindMapAtMovingMapPosition"));
    EXPECT_EQ(core::TheMapSession().CurrentMapFile, second.File("b.map")) << testing::PrintToString(dialogs.Texts());
}

// Each request shows the hourglass while the map folders are scanned and brings a rolled-up
// window down; closed, the window is freed, so the next request starts a fresh one.
TEST_F(FindMapCommandsTest, HourglassWhileScanningUnrolledForEachRequestFreedAtClose)
{
    TempFolder maps;
    core::TheProgramFiles().MapFilePath = maps.Path();
    maps.Write("image.png", "x");
    maps.Write("a.map", GoldenMap());
    maps.Write("b.map", GoldenMap());
    platform::ScriptedDialogs dialogs;
    gps::FixStateOf().Lat = 49.5;
    gps::FixStateOf().Lon = 11.0;
    for (int request = 1; request <= 2; ++request) {
        SCOPED_TRACE(request);
        std::optional<Qt::CursorShape> during;
        QTimer::singleShot(0, [&] {
            const QCursor* cursor = QGuiApplication::overrideCursor();
            during = cursor ? cursor->shape() : Qt::ArrowCursor;
        });
        ASSERT_TRUE(core::RunCommand("KeyFindMapAtMovingMapPosition"));
        EXPECT_EQ(during, std::optional(Qt::WaitCursor));
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        auto* window = dynamic_cast<TfmGetMap1*>(core::FindForm("fmGetMap1"));
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->isVisible());
        EXPECT_FALSE(window->WinRoller1->Roller());
        window->WinRoller1->SetRoller(true);
        ASSERT_TRUE(window->WinRoller1->Roller());
    }
    auto* window = dynamic_cast<TfmGetMap1*>(core::FindForm("fmGetMap1"));
    ASSERT_NE(window, nullptr);
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(core::FindForm("fmGetMap1"), nullptr);
}

// A map folder whose links lead back into it: Find Map lists each of its maps once, and
// Reindex Map Files leaves one index file for each of its folders.
TEST_F(FindMapCommandsTest, AMapFolderWhoseLinksLeadBackIntoItListsEachMapOnce)
{
    TempFolder base;
    const testsupport::LoopingFolderTree tree = testsupport::MakeLoopingFolderTree(
        base.Path(), ".map", [](const std::filesystem::path& path) { std::ofstream(path, std::ios::binary) << GoldenMap(); });
    core::TheProgramFiles().MapFilePath = tree.root.string();
    core::RegisterFormClass<TfmGetMap1>("fmGetMap1");
    gps::FixStateOf().Lat = 49.5;
    gps::FixStateOf().Lon = 11.0;
    ASSERT_TRUE(core::RunCommand("KeyFindMapAtMovingMapPosition"));
    auto* window = dynamic_cast<TfmGetMap1*>(core::FindForm("fmGetMap1"));
    ASSERT_NE(window, nullptr);
    std::vector<std::string> listed;
    for (int i = 0; i < window->MapList->count(); ++i) listed.push_back(window->MapList->item(i)->text().toStdString());
    EXPECT_EQ(listed, (std::vector<std::string>{"../north/north.map", "../shared/shared.map", "../south/south.map",
                                                "root.map"}));
    window->close();

    ASSERT_TRUE(core::RunCommand("ReindexMapFiles1Click"));
    EXPECT_TRUE(dialogs.Texts().empty()) << testing::PrintToString(dialogs.Texts());
    std::vector<std::string> indexFiles;
    for (const auto& entry :
         std::filesystem::directory_iterator(core::TheProgramFiles().ProgramFolder + "/System Files"))
        if (entry.path().extension() == ".ndx1") indexFiles.push_back(entry.path().filename().string());
    std::sort(indexFiles.begin(), indexFiles.end());
    EXPECT_EQ(indexFiles,
              (std::vector<std::string>{"collection.ndx1", "north.ndx1", "shared.ndx1", "south.ndx1"}));
}

// Copies of the demo map named in bytes that are no UTF-8 (the code page's é, as a file copied
// from a Windows disk keeps it) and in UTF-8, in a folder named in such bytes: each opens from
// the Find Map list, and then from the recent maps.
class FindMapNamesBeyondUtf8 : public testsupport::DemoMapTest {
protected:
    void SetUp() override
    {
        DemoMapTest::SetUp();
        folder = Path("Cartes") + " \xE9t\xE9";
        std::filesystem::create_directories(folder);
        for (const char* name : {"demo.png", "demo.wpt", "demo.rte", "demo.plt"})
            std::filesystem::copy_file(Path(std::string("demo/") + name), folder + "/" + name);
        for (const std::string& map : maps) std::filesystem::copy_file(Path("demo/demo.map"), map);
        core::TheProgramFiles().MapFilePath = folder;
    }
    std::string folder;
    std::string maps[2] = {Path("Cartes") + " \xE9t\xE9/caf\xE9.map", Path("Cartes") + " \xE9t\xE9/caf\xC3\xA9.map"};
};

TEST_F(FindMapNamesBeyondUtf8, EachMapOpensFromTheListAndTheRecentMaps)
{
    gps::FixStateOf().Lat = 45.3;  // inside the demo map
    gps::FixStateOf().Lon = -29.5;
    std::set<std::string> opened;
    for (int row : {0, 1}) {
        ASSERT_TRUE(core::RunCommand("KeyFindMapAtMovingMapPosition"));
        auto* window = dynamic_cast<TfmGetMap1*>(core::FindForm("fmGetMap1"));
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(window->MapList->count(), 2);
        window->MapList->setCurrentRow(row);
        window->bSelect->click();
        ASSERT_TRUE(core::TheMapSession().MapLoaded) << testing::PrintToString(dialogs.Texts());
        opened.insert(core::TheMapSession().MapFileName);
    }
    EXPECT_EQ(opened, std::set<std::string>(std::begin(maps), std::end(maps)));

    for (const std::string& map : maps) {
        SCOPED_TRACE(map);
        ASSERT_EQ(data::OpenMap(Path("demo/demo.map")), data::MapOpened);
        emit form->LoadMenu->aboutToShow();
        QAction* recent = form->Item("OpenRecentMaps1");
        ASSERT_TRUE(recent && recent->menu());
        QAction* shown = nullptr;
        for (QAction* a : recent->menu()->actions())
            if (a->text() == platform::PathToQString(map)) shown = a;
        ASSERT_NE(shown, nullptr);
        shown->trigger();
        EXPECT_EQ(core::TheMapSession().MapFileName, map);
    }
}

// The searches beyond the loaded map's edges say which way they look.
TEST_F(FindMapCommandsTest, SearchesBeyondTheMapsEdgesAreTitledWithTheirDirection)
{
    TempFolder maps;
    core::TheProgramFiles().MapFilePath = maps.Path();
    platform::ScriptedDialogs dialogs;
    core::RegisterFormClass<TfmGetMap1>("fmGetMap1");
    for (const auto& [handler, title] : {std::pair{"TotheEast1Click", "Maps Available to East"},
                                         {"bWestClick", "Maps Available to West"},
                                         {"TotheNorth1Click", "Maps Available to North"},
                                         {"bSouthClick", "Maps Available to South"},
                                         {"AtCurrentPosition1Click", "Maps Available for this Position"}}) {
        ASSERT_TRUE(core::RunCommand(handler));
        auto* window = dynamic_cast<TfmGetMap1*>(core::FindForm("fmGetMap1"));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle().toStdString(), title);
    }
}

}  // namespace
}  // namespace app
