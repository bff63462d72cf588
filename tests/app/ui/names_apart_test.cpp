// Names that differ in case only, or hold a "\", name different files here: the recent maps
// of the Load menu, Change and Save Maps of the Change Image File window and the DEM scan's
// list each keep them apart, byte for byte, as the user reaches them from the menus.
#include "core/command_registry.h"
#include "core/globals.h"
#include "elevation/dem_files.h"
#include "mapmaking/ui/folder_edit.h"
#include "mapmaking/ui/map_image_window.h"
#include "mapview/ui/map_pane.h"
#include "platform/cp1252.h"
#include "platform/profile_file.h"
#include "platform/system_reason.h"
#include "platform/ui/qt_text.h"
#include "tests/support/gtopo30_tile.h"
#include "tests/support/program_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QKeySequence>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Copies of the demo map under names twinned by case, in a folder whose name holds a "\", with
// an "&" (an access key in a menu's text) and a line break (which no line of the settings
// file can hold), opened
// from the Load menu: each is listed once under its own name, the recent maps menu opens the
// one chosen and gives none of them an access key; a name opened again moves to the front
// alone, and after a restart the names read back whole, but the one no line can hold.
struct RecentMapNames : testsupport::DemoMapTest {
    void Open(const std::string& path)
    {
        dialogs.AcceptFile(path);
        ASSERT_TRUE(core::RunCommand("LoadMapClick"));
        ASSERT_EQ(core::TheMapSession().CurrentMapFile, path) << testing::PrintToString(dialogs.Texts());
    }
    QMenu* RecentMenu()
    {
        emit form->LoadMenu->aboutToShow();
        return form->Item("OpenRecentMaps1")->menu();
    }
};

TEST_F(RecentMapNames, EachNameIsListedOnceAsItIsAndReadBackWhole)
{
    const std::string demo = FileBytes(Path("demo/demo.map"));
    const std::vector<std::string> before = form->MRUManager1.Strings();
    // A folder of the name holds the map with its image.
    fs::create_directories(Path("demo/back\\slash"));
    fs::copy_file(Path("demo/demo.png"), Path("demo/back\\slash/demo.png"));
    for (const char* name : {"Twin.map", "twin.map", "TWIN.map", "back\\slash/demo.map", "a&b.map", "line\nbreak.map"}) {
        const std::string path = Path(std::string("demo/") + name);
        std::ofstream(path, std::ios::binary) << demo;
        Open(path);
    }
    Open(Path("demo/twin.map"));
    std::vector<std::string> expected = {Path("demo/twin.map"), Path("demo/line\nbreak.map"), Path("demo/a&b.map"),
                                         Path("demo/back\\slash/demo.map"), Path("demo/TWIN.map"), Path("demo/Twin.map")};
    expected.insert(expected.end(), before.begin(), before.end());
    EXPECT_EQ(form->MRUManager1.Strings(), expected);

    QMenu* menu = RecentMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), qsizetype(expected.size()));
    for (QAction* item : menu->actions())
        EXPECT_TRUE(QKeySequence::mnemonic(item->text()).isEmpty()) << item->text().toStdString();
    for (const std::string& chosen : {Path("demo/back\\slash/demo.map"), Path("demo/Twin.map"), Path("demo/a&b.map")}) {
        SCOPED_TRACE(chosen);
        const auto at = std::find(expected.begin(), expected.end(), chosen) - expected.begin();
        RecentMenu()->actions()[int(at)]->trigger();
        EXPECT_EQ(core::TheMapSession().CurrentMapFile, chosen);
        expected.erase(expected.begin() + at);
        expected.insert(expected.begin(), chosen);
        EXPECT_EQ(form->MRUManager1.Strings(), expected);
    }

    // Closed as the user closes it, the program writes the list into its settings.
    ASSERT_TRUE(form->close());
    Restart();
    std::erase(expected, Path("demo/line\nbreak.map"));
    EXPECT_EQ(form->MRUManager1.Strings(), expected);
}

const std::string MapOnD = "Trovimapper Map Data File Version 2.2\r\nName\r\nD:\\maps\\a.kvf\r\n1 ,Map Code,\r\n";
const std::string MapOnG = "Trovimapper Map Data File Version 2.2\r\nName\r\nG:\\maps\\a.kvf\r\n1 ,Map Code,\r\n";

// Change and Save Maps, drive group, over a folder whose name ends in a "\" and that holds
// case twins, a hard-linked map, a map no read of which succeeds (for the superuser too), a
// map the user made read-only and one whose temporary file's name is too long to be written:
// the maps that could be changed are, each once and counted, the hard-linked one staying one
// file under both names; the box names the others with their reasons; the folders twinned
// with it keep their maps as they were.
struct ChangeMapImages : testsupport::ProgramTest {};

TEST_F(ChangeMapImages, ChangeAndSaveMapsNamesTheMapsItCouldNotChange)
{
    const std::string folder = Path("maps\\"), longName = std::string(250, 'x') + ".map";
    for (const char* twin : {"maps", "Maps\\"}) {
        fs::create_directories(Path(twin));
        std::ofstream(Path(twin) + "/a.map", std::ios::binary) << MapOnD;
    }
    fs::create_directories(folder);
    for (const std::string& name : {std::string("a.map"), std::string("A.map"), longName})
        std::ofstream(folder + "/" + name, std::ios::binary) << MapOnD;
    fs::create_hard_link(folder + "/a.map", folder + "/b same as a.map");
    fs::create_symlink("/proc/self/mem", folder + "/c unreadable.map");
    const std::string locked = folder + "/d read-only.map";
    std::ofstream(locked, std::ios::binary) << MapOnD;
    fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    OnNext<mapmaking::TfmMapImage>([&](mapmaking::TfmMapImage& window) {
        window.cFromHereDrive->SetText(folder);
        window.cDrive->setCurrentIndex('G' - 'A');
        window.bChangeDrive->click();
        window.bClose->click();
    });
    form->Item("ChangeImageFile1")->trigger();

    for (const char* name : {"a.map", "A.map", "b same as a.map"})
        EXPECT_EQ(FileBytes(folder + "/" + name), MapOnG) << name;
    EXPECT_TRUE(fs::equivalent(folder + "/a.map", folder + "/b same as a.map"));
    EXPECT_EQ(FileBytes(folder + "/" + longName), MapOnD);
    EXPECT_EQ(FileBytes(locked), MapOnD);
    EXPECT_EQ(fs::status(locked).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    for (const char* twin : {"maps", "Maps\\"}) EXPECT_EQ(FileBytes(Path(twin) + "/a.map"), MapOnD) << twin;
    ASSERT_FALSE(dialogs.asked.empty());
    EXPECT_EQ(dialogs.asked.back().text,
              "2 Map files have been changed\r\n\r\nCannot read file " +
                  platform::PathInMessage(folder + "/c unreadable.map") + ": " + platform::SystemReason(EIO) + "\r\n" +
                  platform::PathInMessage(locked) + ": This file has an attribute of Read Only and cannot be saved." +
                  "\r\nCannot create file " + platform::PathInMessage(folder + "/" + longName) + ": " +
                  platform::SystemReason(ENAMETOOLONG));
}

// The Gtopo30 data set's folder, named with a "\" at its end beside a folder of the name
// without it, holding sub-folders twinned by case and by a "\", each with two tiles whose
// names differ in case: the scan at the first move of the mouse over the map lists each
// tile once at its own path, and none of the folder beside it.
struct DemNamesApart : testsupport::DemoMapTest {};

TEST_F(DemNamesApart, TheScanListsEachTileOnceAtItsOwnPath)
{
    const fs::path root = Path("elevation\\");
    fs::create_directories(Path("elevation"));
    testsupport::WriteGtopo30Tile(Path("elevation/beside.hdr"));
    std::vector<std::string> expected;
    for (const char* sub : {"Tiles", "tiles", "ti\\les", "tiles\\"}) {
        fs::create_directories(root / sub);
        for (const char* tile : {"n50.hdr", "N50.hdr"}) {
            testsupport::WriteGtopo30Tile(root / sub / tile);
            expected.push_back((root / sub / tile).string());
        }
    }
    Restart([&] {
        platform::ProfileDocument ini = platform::ProfileDocument::Load(Path("trovim.ini"));
        ini.WriteBool("System", "Load Last Map", true);
        ini.WriteBool("Elevation Configuration", "Use Elevation", true);
        ini.WriteBool("Elevation Configuration", "Elevation Display", true);
        ini.WriteString("Elevation Configuration", "Gtopo30 Path", root.string());
        ini.WriteBool("Elevation Configuration", "Gtopo30 Active", true);
        ini.Save(Path("trovim.ini"));
    });
    ASSERT_TRUE(core::TheMapSession().MapLoaded);
    const mapview::PaneView view = pane->View();
    pane->MouseMove(Qt::NoButton, Qt::NoModifier, QPoint(600 - view.h, 450 - view.v));
    ASSERT_TRUE(elevation::Dem().DemScanDone);
    std::vector<std::string> listed;
    for (const auto& entry : elevation::Dem().DemFileList) listed.push_back(entry->DataFileName);
    std::sort(listed.begin(), listed.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
}

}  // namespace
