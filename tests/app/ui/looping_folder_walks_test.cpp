// The program's walks of folders whose links lead back into them (two links to the folder
// itself, one to its parent, one between its sub-folders, one up and one to a collection
// beside it), reached as the user and other programs reach them: the best map asked for over
// the program interface, and the DEM scan that the first move of the mouse over the map runs
// after a start with elevation data in use. Each walk ends and takes each file once; a walk
// stopped while it reads the folders is said, and its command gets no answer.
#include "core/globals.h"
#include "elevation/dem_files.h"
#include "mapview/map_index.h"
#include "mapview/ui/map_pane.h"
#include "platform/api_paths.h"
#include "platform/folder_walk.h"
#include "platform/profile_file.h"
#include "tests/support/gtopo30_tile.h"
#include "tests/support/looping_folder_tree.h"
#include "tests/support/program_interface_client.h"

#include <QAbstractButton>
#include <QApplication>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace looping_folder_walks {
namespace {

namespace fs = std::filesystem;

// The walk as the session's end or the user's Cancel leaves it: stopped at its first step.
class StoppedWalk final : public platform::WalkProgress {
public:
    void Begin() override {}
    bool Step(const std::string&) override { return false; }
    void End() override {}
};

struct LoopingMapFolder : testsupport::ProgramInterfaceClientTest {
    void SetUp() override
    {
        ProgramInterfaceClientTest::SetUp();
        ASSERT_TRUE(base.isValid());
        // Copies of the demo map, each with its image beside it.
        tree = testsupport::MakeLoopingFolderTree(base.path().toStdString(), ".map", [this](const fs::path& map) {
            fs::copy_file(Path("demo/demo.map"), map);
            fs::copy_file(Path("demo/demo.png"), map.parent_path() / "demo.png", fs::copy_options::skip_existing);
        });
    }
    std::vector<std::string> BestMap() { return Command(6007, "45.3\t-29.5\t1\t" + tree.root.string()); }

    QTemporaryDir base;
    testsupport::LoopingFolderTree tree;
};

// The maps are equally detailed: the first the index holds is the best, once each.
TEST_F(LoopingMapFolder, TheBestMapIsFoundAndEachMapIndexedOnce)
{
    EXPECT_EQ(BestMap(), std::vector<std::string>{platform::PathToFrameText(tree.root.string() + "/root.map")});
    std::ifstream index(mapview::MapFolderIndexFile(core::TheProgramFiles().ProgramFolder), std::ios::binary);
    std::vector<std::string> folders;
    for (std::string line; std::getline(index, line);) folders.push_back(line.substr(0, line.find(',')));
    const std::string top = tree.root.string();
    EXPECT_EQ(folders, (std::vector<std::string>{top, top + "/north", top + "/shared", top + "/south"}));
}

// A walk that lasts, under the progress the program installs: its window comes up and its
// Cancel stops the walk; the session's end (SIGTERM) is served while the walk reads, here
// refused at "Do you really want to Quit", and the walk goes on.
TEST_F(LoopingMapFolder, ALongWalkShowsItsWindowStopsAtCancelAndLetsTheSessionEnd)
{
    const fs::path slow = fs::path(base.path().toStdString()) / "slow";
    fs::create_directory(slow);
    constexpr int Files = 150;
    for (int i = 0; i < Files; ++i) std::ofstream(slow / ("m" + std::to_string(i) + ".map"));
    const auto walk = [&](const std::function<void()>& atEachEntry) {
        int visited = 0;
        platform::FolderVisitor visitor;
        visitor.entry = [&](const platform::WalkedFolder&, const platform::FolderEntry&) {
            ++visited;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            atEachEntry();
            return true;
        };
        const platform::FolderWalkReport report = platform::WalkFolders(slow.string(), {}, visitor);
        return std::make_pair(report.stopped, visited);
    };

    bool windowSeen = false;
    const auto [cancelled, visitedBeforeCancel] = walk([&] {
        if (auto* window = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget())) {
            windowSeen = true;
            window->cancel();
        }
    });
    EXPECT_TRUE(windowSeen);
    EXPECT_TRUE(cancelled);
    EXPECT_LT(visitedBeforeCancel, Files);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    core::TheSettings().AskBeforeQuitting = true;
    dialogs.asked.clear();
    dialogs.messageAnswers.push_back(platform::ModalResult::No);
    ASSERT_EQ(std::raise(SIGTERM), 0);
    bool askedDuringTheWalk = false;
    const auto [stopped, visited] = walk([&] {
        for (const auto& asked : dialogs.asked)
            if (asked.text.find("Do you really want to Quit") != std::string::npos) askedDuringTheWalk = true;
    });
    EXPECT_TRUE(askedDuringTheWalk);
    EXPECT_FALSE(stopped);
    EXPECT_EQ(visited, Files);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(LoopingMapFolder, AWalkStoppedWhileTheFoldersAreReadIsSaidAndNotAnswered)
{
    StoppedWalk stopped;
    platform::WalkProgress& program = platform::WalkProgressHost();
    platform::InstallWalkProgress(&stopped);
    const std::vector<std::string> replies = BestMap();
    platform::InstallWalkProgress(&program);
    EXPECT_TRUE(replies.empty()) << testing::PrintToString(replies);
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"The map search was stopped while the map folders were "
                                                        "read: the Map Search Index was not brought up to date and "
                                                        "no map was searched for."});
    EXPECT_FALSE(fs::exists(mapview::MapFolderIndexFile(core::TheProgramFiles().ProgramFolder)));

    // Asked again, the search is done.
    EXPECT_EQ(BestMap(), std::vector<std::string>{platform::PathToFrameText(tree.root.string() + "/root.map")});
}

// A start with elevation data in use and their read-out shown, the Gtopo30 folder the
// looping tree, and the last map (the demo map) opened again.
struct LoopingDemFolder : testsupport::DemoMapTest {
    void SetUp() override
    {
        DemoMapTest::SetUp();
        ASSERT_TRUE(base.isValid());
        tree = testsupport::MakeLoopingFolderTree(base.path().toStdString(), ".hdr", testsupport::WriteGtopo30Tile);
        Restart([this] {
            platform::ProfileDocument ini = platform::ProfileDocument::Load(Path("trovim.ini"));
            ini.WriteBool("System", "Load Last Map", true);
            ini.WriteBool("Elevation Configuration", "Use Elevation", true);
            ini.WriteBool("Elevation Configuration", "Elevation Display", true);
            ini.WriteString("Elevation Configuration", "Gtopo30 Path", tree.root.string());
            ini.WriteBool("Elevation Configuration", "Gtopo30 Active", true);
            ini.Save(Path("trovim.ini"));
        });
        ASSERT_TRUE(core::TheMapSession().MapLoaded);
        dialogs.asked.clear();
    }
    // The mouse over the middle of the map: the read-out asks for the elevation there.
    void MouseOverTheMap()
    {
        const mapview::PaneView view = pane->View();
        pane->MouseMove(Qt::NoButton, Qt::NoModifier, QPoint(600 - view.h, 450 - view.v));
    }
    std::vector<std::string> Listed() const
    {
        std::vector<std::string> files;
        for (const auto& entry : elevation::Dem().DemFileList) files.push_back(entry->DataFileName);
        return files;
    }

    QTemporaryDir base;
    testsupport::LoopingFolderTree tree;
};

TEST_F(LoopingDemFolder, TheScanAtTheFirstMouseMoveEndsAndListsEachTileOnce)
{
    MouseOverTheMap();
    EXPECT_TRUE(elevation::Dem().DemScanDone);
    std::vector<std::string> expected;
    for (const fs::path& file : tree.files) expected.push_back(file.string());
    std::vector<std::string> listed = Listed();
    std::sort(listed.begin(), listed.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
    EXPECT_TRUE(dialogs.Texts().empty()) << testing::PrintToString(dialogs.Texts());
}

// Cancel in the scan's window: the scan is said to be stopped, lists nothing, and is not run
// again by the next move of the mouse.
TEST_F(LoopingDemFolder, CancelInTheScanWindowStopsTheScan)
{
    QTimer::singleShot(0, [] {
        QWidget* window = QApplication::activeModalWidget();
        ASSERT_TRUE(window && window->objectName() == "fmElevScanDems");
        auto* cancel = window->findChild<QAbstractButton*>("bCancel");
        ASSERT_NE(cancel, nullptr);
        cancel->click();
    });
    MouseOverTheMap();
    EXPECT_TRUE(Listed().empty());
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"The scan of the DEM files was stopped: no elevation data "
                                                        "are used until the elevation settings are saved again."});
    MouseOverTheMap();
    EXPECT_TRUE(Listed().empty());
    EXPECT_EQ(dialogs.Texts().size(), 1u);
}

}  // namespace
}  // namespace looping_folder_walks
