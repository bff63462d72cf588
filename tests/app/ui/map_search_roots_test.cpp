// trovim-ipc's best-map request (6007), the list of the maps at a place (150) and the moving
// map's map change against the running program, over map folders and settings folders whose
// index once went unsaved without a word: each answers the map, or fails (exit 3) and says
// why once; none answers "no map" from an index that could not be written or was never read.
#include "app/ui/find_map_window.h"
#include "core/globals.h"
#include "core/ui/form_registry.h"
#include "core/unknown_values.h"
#include "mapview/map_index.h"
#include "navigation/map_change.h"
#include "tests/support/case_folding_listing.h"
#include "tests/support/program_interface_client.h"
#include "tests/support/trovim_ipc_run.h"

#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QWidget>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

// A namespace of its own: the unity batch joins this file with others that have helpers of
// these names.
namespace map_search_roots {
namespace {

namespace fs = std::filesystem;

// The status trovim-ipc gives a command that the program took but whose work failed.
constexpr int kNotDone = 3;
constexpr const char* kUnsaved = "The Map Search Index could not be saved\n\n";

struct MapSearchRoots : testsupport::ProgramInterfaceClientTest {
    using testsupport::ProgramInterfaceClientTest::Path;  // for the cases that make the roots
    // 6007 at a place of the demo map, in top with its sub-folders.
    testsupport::IpcRun BestMap(const std::string& top)
    {
        return Ipc({"6007", "45.3", "-29.5", "1", QString::fromStdString(top)});
    }
    std::vector<std::string> TextsBeginning(const std::string& start)
    {
        std::vector<std::string> found;
        for (const std::string& text : dialogs.Texts())
            if (text.starts_with(start)) found.push_back(text);
        return found;
    }
    std::string SystemFiles() { return core::TheProgramFiles().ProgramFolder + "/System Files"; }
};

// A map folder, searched with its sub-folders, and the map a search must answer there (none:
// the search cannot be made and fails).
struct Root {
    std::string top;
    std::string map;
};

// Each root through the moving map's map change, 6007 twice and 150, all within the minute
// of the first scan: the map each time, or a failure each time, which the moving map does not
// tell, the client's requests tell once and the Find Map window at each request; never "no
// map".
TEST_F(MapSearchRoots, EachRootAnswersItsMapOrFailsAndSaysWhy)
{
    const std::string demo = core::TheMapSession().CurrentMapFile;
    const std::string program = core::TheProgramFiles().ProgramFolder;
    const struct {
        const char* what;
        std::function<Root(MapSearchRoots&)> make;
    } cases[] = {
        {"a settings folder whose System Files cannot be made",
         [](MapSearchRoots& t) {
             t.CopyDemoMap(t.Path("locked/sub/demo.map"));
             fs::remove_all(t.SystemFiles());
             std::ofstream(t.SystemFiles()) << "not a folder";
             return Root{t.Path("locked"), ""};
         }},
        {"a settings folder so deep that a long folder name's index file would pass the path limit",
         [](MapSearchRoots& t) {
             std::string deep = t.Path("deep");
             while (deep.size() + 201 < 3900) deep += "/" + std::string(200, 'h');
             deep += "/" + std::string(3900 - deep.size() - 1, 'h');
             fs::create_directories(deep);
             core::TheProgramFiles().ProgramFolder = deep;
             const std::string map = t.Path("long") + "/" + std::string(NAME_MAX, 'm') + "/demo.map";
             t.CopyDemoMap(map);
             return Root{t.Path("long"), map};
         }},
        {"a folder named with the letters FAT refuses",
         [](MapSearchRoots& t) {
             const std::string map = t.Path("fat/a:b<c>\"d|e?f*g\\h/demo.map");
             t.CopyDemoMap(map);
             return Root{t.Path("fat"), map};
         }},
        {"a root asked for within the minute of another root's scan",
         [](MapSearchRoots& t) {
             t.CopyDemoMap(t.Path("first/demo.map"));
             EXPECT_EQ(t.BestMap(t.Path("first")).out, t.Path("first/demo.map") + "\n");
             const std::string map = t.Path("second/sub/demo.map");
             t.CopyDemoMap(map);
             return Root{t.Path("second"), map};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mapview::MarkMapIndexOutOfDate();
        ASSERT_EQ(Ipc({"101", QString::fromStdString(demo)}).exit, 0);
        const Root root = c.make(*this);
        core::TheProgramFiles().MapFilePath = root.top;
        dialogs.asked.clear();
        // The moving map switches to the map, or says nothing and stays.
        const bool switched = navigation::FindBetterMap(
            core::TheMapSession().CurrentMapFile, core::TheMapSession().SourceDatumIndex, 45.3, -29.5, core::Unknown);
        EXPECT_EQ(switched, !root.map.empty());
        EXPECT_EQ(core::TheMapSession().CurrentMapFile, root.map.empty() ? demo : root.map);
        EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{});
        ASSERT_EQ(Ipc({"101", QString::fromStdString(demo)}).exit, 0);
        for (int ask = 0; ask < 2; ++ask) {
            const testsupport::IpcRun run = BestMap(root.top);
            EXPECT_EQ(run.exit, root.map.empty() ? kNotDone : 0) << run.err;
            EXPECT_EQ(run.out, root.map.empty() ? "" : root.map + "\n");
        }
        const testsupport::IpcRun listed = Ipc({"150", "45.3", "-29.5"});
        EXPECT_EQ(listed.exit, root.map.empty() ? kNotDone : 0) << listed.err;
        EXPECT_EQ(TextsBeginning("No map was found"), std::vector<std::string>{});
        // Said once for its reason to a client, whose 6007 and 150 alike only fail after it.
        EXPECT_EQ(TextsBeginning(kUnsaved).size(), root.map.empty() ? 1u : 0u)
            << testing::PrintToString(dialogs.Texts());
        if (QWidget* found = core::FindForm("fmGetMap1")) found->close();
        std::error_code ec;
        for (fs::directory_iterator file(SystemFiles(), ec), end; !ec && file != end; file.increment(ec))
            EXPECT_EQ(file->path().filename().string().find_first_of("\"*:<>?|\\"), std::string::npos) << file->path();
        if (fs::is_regular_file(SystemFiles())) fs::remove(SystemFiles());  // it stood in the folder's place
        core::TheProgramFiles().ProgramFolder = program;
    }
}

// The map folder setting spelled "MAPS" on a file system that ignores case and stores "maps":
// the maps are indexed, answered, listed and known as the loaded map by their stored names,
// whatever spelling opened or searched them; each map is listed once.
TEST_F(MapSearchRoots, AFolderReachedUnderAnotherSpellingOnAFileSystemThatIgnoresCaseIsOne)
{
    const testsupport::CaseFoldingListing folding;
    const fs::path disk = Path("fold");
    const std::string first = (disk / "maps/a/demo.map").string(), second = (disk / "maps/b/demo.map").string();
    CopyDemoMap(first);
    CopyDemoMap(second);
    testsupport::CaseFoldingListing::Spell(disk, "maps", "MAPS");
    testsupport::CaseFoldingListing::Spell(disk, "maps", "Maps");
    testsupport::CaseFoldingListing::Spell(disk / "maps", "a", "A");
    core::TheProgramFiles().MapFilePath = (disk / "MAPS").string();
    mapview::MarkMapIndexOutOfDate();
    dialogs.asked.clear();
    const testsupport::IpcRun answered = BestMap((disk / "MAPS").string());
    ASSERT_EQ(answered.exit, 0) << answered.err;
    EXPECT_EQ(answered.out, first + "\n");
    // The map opened under another spelling is the loaded map: the next answer is the other.
    ASSERT_EQ(Ipc({"101", QString::fromStdString((disk / "Maps/A/demo.map").string())}).exit, 0);
    for (const std::string spelling : {"maps", "Maps/", "MAPS"}) {
        const testsupport::IpcRun run = BestMap((disk / spelling).string());
        EXPECT_EQ(run.exit, 0) << spelling << run.err;
        EXPECT_EQ(run.out, second + "\n") << spelling;
    }
    // Both maps listed once each by the Find Map window.
    const testsupport::IpcRun listed = Ipc({"150", "45.3", "-29.5"});
    EXPECT_EQ(listed.exit, 0) << listed.err;
    auto* findMap = dynamic_cast<app::TfmGetMap1*>(core::FindForm("fmGetMap1"));
    ASSERT_NE(findMap, nullptr);
    std::vector<std::string> entries;
    for (int i = 0; i < findMap->MapList->count(); ++i)
        entries.push_back(findMap->MapList->item(i)->text().toStdString());
    EXPECT_EQ(entries, (std::vector<std::string>{"../a/demo.map", "../b/demo.map"}));
    // Select on the loaded map's row centres the map that is open: it is not opened again.
    const std::string opened = core::TheMapSession().CurrentMapFile;
    ASSERT_NE(opened, first);
    findMap->MapList->setCurrentRow(0);
    findMap->bSelect->click();
    EXPECT_EQ(core::TheMapSession().CurrentMapFile, opened);
    findMap->close();
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{});
}

}  // namespace
}  // namespace map_search_roots
