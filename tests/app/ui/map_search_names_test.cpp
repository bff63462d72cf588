// trovim-ipc's best-map request (6007) against the running program, over map trees whose
// names this system tells apart where Windows would not: each map is answered at its exact
// path. A request that arrives while a scan reads the folders waits for it.
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/unknown_values.h"
#include "mapview/map_index.h"
#include "navigation/map_change.h"
#include "platform/folder_walk.h"
#include "tests/support/map_trees_apart.h"
#include "tests/support/program_interface_client.h"
#include "tests/support/request_during_walk.h"
#include "tests/support/trovim_ipc_run.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

// A namespace of its own: the unity batch joins this file with others that have helpers of
// these names.
namespace map_search_names {
namespace {

namespace fs = std::filesystem;

struct MapSearchNames : testsupport::ProgramInterfaceClientTest {
    // 6007 at a place of the demo map, in top with its sub-folders.
    testsupport::IpcRun BestMap(const std::string& top)
    {
        return Ipc({"6007", "45.3", "-29.5", "1", QString::fromStdString(top)});
    }
};

// Each answer names a map of the tree; with it opened (the loaded map is never the answer)
// the next names another, until every map has been answered once.
TEST_F(MapSearchNames, BestMapAnswersEachMapAtItsExactPath)
{
    for (const testsupport::MapTree& tree : testsupport::MapTreesWithNamesApart()) {
        SCOPED_TRACE(tree.what);
        const std::string top = Path("trees/" + tree.top);
        std::set<std::string> expected, answered;
        for (const std::string& map : tree.maps) {
            CopyDemoMap(top + "/" + map);
            expected.insert(top + "/" + map);
        }
        for (const std::string& folder : tree.emptyFolders) fs::create_directories(top + "/" + folder);
        dialogs.asked.clear();
        mapview::MarkMapIndexOutOfDate();
        for (std::size_t n = 0; n < tree.maps.size(); ++n) {
            const testsupport::IpcRun run = BestMap(top);
            ASSERT_EQ(run.exit, 0) << run.err;
            ASSERT_TRUE(run.out.ends_with('\n')) << run.out;
            const std::string path = run.out.substr(0, run.out.size() - 1);
            EXPECT_TRUE(expected.contains(path)) << path;
            EXPECT_TRUE(answered.insert(path).second) << path;
            if (n + 1 < tree.maps.size()) {
                ASSERT_EQ(Ipc({"101", QString::fromStdString(path)}).exit, 0);
            }
        }
        EXPECT_EQ(answered, expected);
        EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{});
    }
}

// While "Re-index Map Files" reads the folders, a client's 6007 waits, with nothing shown,
// and the moving map's own search finds nothing and says nothing; once the scan is done,
// the 6007 answers the map it indexed.
TEST_F(MapSearchNames, ABestMapAskedWhileAScanReadsTheFoldersIsAnsweredAfterIt)
{
    const std::string top = Path("trees/during");
    CopyDemoMap(top + "/sub/demo.map");
    core::TheProgramFiles().MapFilePath = top;
    QProcess nested;
    bool switched = true, answeredDuringScan = true;
    testsupport::RequestDuringWalk during([&] {
        nested.start(TROVIM_IPC_PROGRAM, {"--socket", QString::fromStdString(socket), "6007", "45.3", "-29.5", "1",
                                          QString::fromStdString(top)});
        nested.closeWriteChannel();
        // What it sent reaches the program while the scan still reads.
        QDeadlineTimer deadline(1000);
        while (!deadline.hasExpired() && nested.state() != QProcess::NotRunning)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        answeredDuringScan = nested.state() == QProcess::NotRunning;
        switched = navigation::FindBetterMap(core::TheMapSession().CurrentMapFile,
                                             core::TheMapSession().SourceDatumIndex, 45.3, -29.5, core::Unknown);
    });
    platform::WalkProgress& program = platform::WalkProgressHost();
    platform::InstallWalkProgress(&during);
    dialogs.asked.clear();
    const bool ran = core::RunCommand("ReindexMapFiles1Click");
    platform::InstallWalkProgress(&program);
    ASSERT_TRUE(ran);
    EXPECT_FALSE(answeredDuringScan);
    EXPECT_FALSE(switched);
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{});
    const testsupport::IpcRun after = testsupport::FinishTrovimIpc(nested);
    EXPECT_EQ(after.exit, 0) << after.err;
    EXPECT_EQ(after.out, top + "/sub/demo.map\n");
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{});
}

}  // namespace
}  // namespace map_search_names
