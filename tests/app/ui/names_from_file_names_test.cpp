// Names the program takes from a file's name — a track or point set whose file names none,
// a map named by its image — are text like any other name: shown in the lists and written
// into the files in the code page, not as the UTF-8 bytes of the file system's name.
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/ui/form_registry.h"
#include "data/object_tables.h"
#include "data/point_sets.h"
#include "data/track_store.h"
#include "mapmaking/ui/folder_edit.h"
#include "mapmaking/ui/map_set_import_window.h"
#include "tests/support/file_bytes.h"
#include "tests/support/program_fixture.h"
#include "windows/ui/point_control_window.h"
#include "windows/ui/track_control_window.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testsupport::Lines;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

std::string Field(const std::string& line, int n)
{
    std::istringstream in(line);
    std::string field;
    for (int i = 0; i < n; ++i) std::getline(in, field, ',');
    const std::size_t end = field.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : field.substr(0, end + 1);
}

// A file's name on the disk (UTF-8), the same as the program's text (the code page's bytes,
// worked out by hand) and as the lists show it.
struct Name {
    std::string file, text, shown;
};
const std::string X34(34, 'x'), X49(49, 'x');
const std::vector<Name> Names = {
    {"café", "caf\xE9", "café"},
    {"Fluß", "Flu\xDF", "Fluß"},
    {"Preis €", "Preis \x80", "Preis €"},
    // Engine text has no byte for a Cyrillic letter: each is shown and kept as '?'.
    {"Карта", "?????", "?????"},
};

class NamesFromFileNames : public testsupport::DemoMapTest {
protected:
    void SetUp() override
    {
        DemoMapTest::SetUp();
        folder = Path("names");
        std::filesystem::create_directories(folder);
    }
    std::string folder;
};

// A track file and a point file whose headers name nothing, loaded from the File menu,
// shown in Track Control and Point Control, and saved again.
TEST_F(NamesFromFileNames, TracksAndPointSetsAreNamedByTheirFilesInText)
{
    std::string track = ReadBytes(Path("demo/demo.plt"));
    track.replace(track.find("Coast walk"), 35, "");
    const std::string points =
        std::string("Trovimapper Point File Version 1.0\r\nWGS 84\r\nReserved 1\r\nReserved 2\r\n") +
        "0,16777215,3,8,1,1,\r\n  45.4321520, -29.6641990,   0,A,,,,0.0\r\n";
    std::vector<Name> names = Names;
    // Cut to the name's length after the conversion: the cut falls after é, not inside it.
    names.push_back({X34 + "é" + "yz", X34 + "\xE9" + "yz", X34 + "é" + "yz"});
    for (const Name& n : names) {
        SCOPED_TRACE(n.file);
        const std::string trackName = (n.text + ".plt").substr(0, data::TrackNameLength);
        const std::string trackShown = QString::fromUtf8(n.shown + ".plt").left(data::TrackNameLength).toStdString();
        WriteBytes(folder + "/" + n.file + ".plt", track);
        dialogs.AcceptFile(folder + "/" + n.file + ".plt");
        ASSERT_TRUE(core::RunCommand("LoadPlotFile1Click"));
        ASSERT_EQ(data::TrackTable[1].PointCount, 120) << testing::PrintToString(dialogs.Texts());
        EXPECT_EQ(data::TrackTable[1].TrackName, trackName);
        ASSERT_TRUE(core::RunCommand("TrackControl1Click"));
        auto* tracks = dynamic_cast<windows::TfmTrackControl*>(core::FindForm("fmTrackControl"));
        ASSERT_NE(tracks, nullptr);
        EXPECT_EQ(tracks->TrackList->topLevelItem(0)->text(1).toStdString(), trackShown);
        dialogs.AcceptFile(folder + "/saved.plt");
        ASSERT_TRUE(core::RunCommand("SavePlotFile1Click"));
        const std::vector<std::string> saved = Lines(folder + "/saved.plt");
        ASSERT_GT(saved.size(), 4u);
        EXPECT_EQ(Field(saved[4], 4), trackName);

        WriteBytes(folder + "/" + n.file + ".pts", points);
        dialogs.AcceptFile(folder + "/" + n.file + ".pts");
        ASSERT_TRUE(core::RunCommand("LoadPointsfromFileMulti2Click"));
        ASSERT_EQ(data::PointSetTable[1].PointCount, 1) << testing::PrintToString(dialogs.Texts());
        EXPECT_EQ(data::PointSetTable[1].SetName, n.text + ".pts");
        ASSERT_TRUE(core::RunCommand("bShowPointControlClick"));
        auto* sets = dynamic_cast<windows::TfmPointControl*>(core::FindForm("fmPointControl"));
        ASSERT_NE(sets, nullptr);
        EXPECT_EQ(sets->TrackList->topLevelItem(0)->text(1).toStdString(), n.shown + ".pts");
        dialogs.AcceptFile(folder + "/saved.pts");
        ASSERT_TRUE(core::RunCommand("SavePointstoFile1Click"));
        const std::vector<std::string> savedPoints = Lines(folder + "/saved.pts");
        ASSERT_GT(savedPoints.size(), 4u);
        EXPECT_EQ(Field(savedPoints[4], 7), n.text + ".pts");
    }
}

// A QuoVadis calibration that names no map, imported from the Map Import menu: the map
// takes its image's name as its own, in the code page in the map file.
TEST_F(NamesFromFileNames, AnImportedMapIsNamedByItsImageInText)
{
    std::vector<Name> names = Names;
    names.push_back({"Carte é", "Carte \xE9", "Carte é"});
    names.push_back({X49 + "é", X49 + "\xE9", X49 + "é"});
    const std::string source = folder + "/cd", maps = folder + "/maps";
    std::filesystem::create_directories(source);
    for (std::size_t i = 0; i < names.size(); ++i)
        WriteBytes(source + "/" + std::to_string(i) + ".cal",
                   "fname = 1 = " + names[i].file +
                       ".png\r\nproj_mode = 1 = 2x2\r\nc1_lat = 1 = 48\r\n"
                       "c2_lat = 1 = 47\r\nc1_lon = 1 = 10\r\nc2_lon = 1 = 11\r\nc1_x = 1 = 0\r\n"
                       "c1_y = 1 = 0\r\nc2_x = 1 = 100\r\nc2_y = 1 = 0\r\nc3_x = 1 = 0\r\n"
                       "c3_y = 1 = 100\r\nc4_x = 1 = 100\r\nc4_y = 1 = 100\r\n");

    bool worked = false;
    QTimer::singleShot(0, [&] {
        auto* window = dynamic_cast<mapmaking::TfmMapSetImport*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        window->QVpath->SetText(source);
        window->MapPath->SetText(maps);
        window->bImport->click();
        window->bClose->click();
        worked = true;
    });
    QAction* item = form->Item("QuoVadisNavigatorMaps1");
    ASSERT_TRUE(item);
    item->trigger();
    QCoreApplication::processEvents();
    ASSERT_TRUE(worked);
    EXPECT_EQ(dialogs.Texts().back(), std::to_string(names.size()) + " Maps were Imported successfully");

    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].file);
        const std::vector<std::string> map = Lines(maps + "/" + std::to_string(i) + ".map");
        ASSERT_GT(map.size(), 2u);
        EXPECT_EQ(map[1], (names[i].text + ".png").substr(0, 50));
    }
}

}  // namespace
