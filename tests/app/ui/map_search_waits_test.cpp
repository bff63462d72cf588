// Map searches that meet another one running: a client's best-map (6007) or list (150)
// request, or the user's Find Map and Re-index, that comes while a scan reads the folders
// and lets events run waits for it and is answered afterwards, with no box that would hold
// the running scan until someone answered it. And the Find Map list of thousands of maps at
// one place, filled in one step.
#include "app/ui/find_map_window.h"
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/ui/form_registry.h"
#include "gps/nmea_input.h"
#include "mapview/map_index.h"
#include "platform/folder_walk.h"
#include "platform/ui/path_controls.h"
#include "tests/support/program_interface_client.h"
#include "tests/support/request_during_walk.h"
#include "tests/support/trovim_ipc_run.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QListWidget>
#include <QProcess>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace map_search_waits {
namespace {

namespace fs = std::filesystem;

struct MapSearchWaits : testsupport::ProgramInterfaceClientTest {
    // Two copies of the demo map, a.map and b.map, in top/sub with the files they name.
    void TwoMapsIn(const std::string& top)
    {
        const fs::path sub = fs::path(top) / "sub";
        fs::create_directories(sub);
        for (const fs::directory_entry& file : fs::directory_iterator(Path("demo")))
            if (file.path().extension() != ".map") fs::copy_file(file.path(), sub / file.path().filename());
        fs::copy_file(Path("demo/demo.map"), sub / "a.map");
        fs::copy_file(Path("demo/demo.map"), sub / "b.map");
        core::TheProgramFiles().MapFilePath = top;
    }
    QStringList BestMap(const std::string& top) { return {"6007", "45.3", "-29.5", "1", QString::fromStdString(top)}; }
    void Start(QProcess& p, const QStringList& args)
    {
        p.start(TROVIM_IPC_PROGRAM, QStringList{"--socket", QString::fromStdString(socket)} + args);
        ASSERT_TRUE(p.waitForStarted());
        p.closeWriteChannel();
    }
    // Runs request at the first step of the next folder walk, as its window lets events run.
    void DuringNextWalk(std::function<void()> request)
    {
        during_.emplace(std::move(request));
        program_ = &platform::WalkProgressHost();
        platform::InstallWalkProgress(&*during_);
    }
    void TearDown() override
    {
        if (program_) platform::InstallWalkProgress(program_);
        ProgramInterfaceClientTest::TearDown();
    }
    // Events run inside the walk for a second, or until the clients are done: long enough for
    // what they sent to reach the program while its scan still reads.
    static void LetEventsRun(const std::vector<QProcess*>& clients)
    {
        QDeadlineTimer deadline(1000);
        const auto running = [&] {
            return std::any_of(clients.begin(), clients.end(),
                               [](QProcess* p) { return p->state() != QProcess::NotRunning; });
        };
        while (!deadline.hasExpired() && running()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // The folder walks begun since DuringNextWalk: each scan that read the folders.
    int Walks() const { return during_ ? during_->Walks() : 0; }
    static std::vector<std::string> Listed(const app::TfmGetMap1& window)
    {
        std::vector<std::string> listed;
        for (int i = 0; i < window.MapList->count(); ++i) listed.push_back(platform::ItemPath(*window.MapList->item(i)));
        return listed;
    }

private:
    std::optional<testsupport::RequestDuringWalk> during_;
    platform::WalkProgress* program_ = nullptr;
};

// While one client's 6007 scans, a second client's 6007 and a third's 150 wait: nothing is
// shown, the scan goes on to its end and answers the first, and then the others are
// answered from the index it made.
TEST_F(MapSearchWaits, ClientsAskingWhileAClientsScanReadsAreAnsweredAfterIt)
{
    const std::string top = Path("trees/clients");
    TwoMapsIn(top);
    QProcess second, listing;
    bool answeredDuringScan = true;
    std::vector<std::string> saidDuringScan;
    DuringNextWalk([&] {
        Start(second, BestMap(top));
        Start(listing, {"150", "45.3", "-29.5"});
        LetEventsRun({&second, &listing});
        answeredDuringScan = second.state() == QProcess::NotRunning || listing.state() == QProcess::NotRunning;
        saidDuringScan = dialogs.Texts();
    });
    const testsupport::IpcRun first = Ipc(BestMap(top));
    EXPECT_FALSE(answeredDuringScan);
    EXPECT_EQ(saidDuringScan, std::vector<std::string>{});
    // Two maps of one scale: the best is the first the index meets.
    EXPECT_EQ(first.exit, 0) << first.err;
    EXPECT_EQ(first.out, top + "/sub/a.map\n");

    const testsupport::IpcRun again = testsupport::FinishTrovimIpc(second);
    EXPECT_EQ(again.exit, 0) << again.err;
    EXPECT_EQ(again.out, first.out);
    const testsupport::IpcRun list = testsupport::FinishTrovimIpc(listing);
    EXPECT_EQ(list.exit, 0) << list.err;
    const auto* window = dynamic_cast<app::TfmGetMap1*>(core::FindForm("fmGetMap1"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Listed(*window), (std::vector<std::string>{"../sub/a.map", "../sub/b.map"}));
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{});
}

// The user's Find Map and Re-index Map Files asked for while a client's 6007 scans: neither
// shows a box nor stops the scan, which answers the client; then both run, in turn.
TEST_F(MapSearchWaits, TheUsersSearchesAskedWhileAClientsScanReadsRunAfterIt)
{
    const std::string top = Path("trees/user");
    TwoMapsIn(top);
    gps::FixStateOf().Lat = 45.3;
    gps::FixStateOf().Lon = -29.5;
    std::vector<std::string> saidDuringScan;
    bool listedDuringScan = true;
    DuringNextWalk([&] {
        EXPECT_TRUE(core::RunCommand("KeyFindMapAtMovingMapPosition"));
        EXPECT_TRUE(core::RunCommand("ReindexMapFiles1Click"));
        const auto* window = dynamic_cast<app::TfmGetMap1*>(core::FindForm("fmGetMap1"));
        listedDuringScan = window && window->MapList->count() > 0;
        saidDuringScan = dialogs.Texts();
    });
    const std::string indexFile = mapview::MapFolderIndexFile(core::TheProgramFiles().ProgramFolder);
    const testsupport::IpcRun first = Ipc(BestMap(top));
    EXPECT_EQ(saidDuringScan, std::vector<std::string>{});
    EXPECT_FALSE(listedDuringScan);
    EXPECT_EQ(first.exit, 0) << first.err;
    EXPECT_EQ(first.out, top + "/sub/a.map\n");

    // The Find Map list shows, and Re-index has read the folders again (Find Map, within the
    // minute of the client's scan, reads none) and written the index: a second walk. It may
    // have run before the client had its answer.
    QDeadlineTimer deadline(20000);
    const auto* window = dynamic_cast<app::TfmGetMap1*>(core::FindForm("fmGetMap1"));
    const auto done = [&] {
        return window && window->MapList->count() == 2 && Walks() == 2 && fs::exists(indexFile) &&
               !mapview::MapIndexInUse();
    };
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        window = dynamic_cast<app::TfmGetMap1*>(core::FindForm("fmGetMap1"));
    }
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Listed(*window), (std::vector<std::string>{"../sub/a.map", "../sub/b.map"}));
    EXPECT_TRUE(done());
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{});
}

// While the Find Map window waits for the user (whether to save the map before it opens the
// one map it found), a client's 6007 is answered, the index being free, and a client's 150,
// which needs that window, fails at once instead of waiting for the user; nothing else is
// shown.
TEST_F(MapSearchWaits, WhileFindMapAsksTheUserA6007IsAnsweredAndA150FailsAtOnce)
{
    const std::string top = Path("trees/asking");
    TwoMapsIn(top);
    fs::remove(top + "/sub/b.map");
    gps::FixStateOf().Lat = 45.3;
    gps::FixStateOf().Lon = -29.5;
    core::TheMapSession().MapFileSaved = false;
    dialogs.messageAnswers.push_back(platform::ModalResult::No);
    testsupport::IpcRun best, listed;
    dialogs.whileAsked.push_back([&] {
        best = Ipc(BestMap(top));
        listed = Ipc({"150", "45.3", "-29.5"});
    });
    ASSERT_TRUE(core::RunCommand("KeyFindMapAtMovingMapPosition"));
    EXPECT_EQ(best.exit, 0) << best.err;
    EXPECT_EQ(best.out, top + "/sub/a.map\n");
    EXPECT_EQ(listed.exit, 3) << listed.err;
    ASSERT_EQ(dialogs.Texts().size(), 1u) << testing::PrintToString(dialogs.Texts());
    EXPECT_TRUE(dialogs.Texts()[0].starts_with("The Map File has changes which have not been Saved"));
    EXPECT_EQ(core::TheMapSession().CurrentMapFile, top + "/sub/a.map");
}

// While the box of one request waits for the user (the index of a folder of its tree cannot
// be saved: a folder stands in the place of its file), the index is free: another client's
// 6007 over a root already indexed is answered, and is not stopped by a stop asked of the
// first. The first request a client's 6007, then the user's Find Map, then one he stops.
TEST_F(MapSearchWaits, WhileOneRequestsBoxWaitsAnotherClientIsAnswered)
{
    const std::string indexed = Path("trees/indexed"), unsaved = Path("trees/unsaved");
    TwoMapsIn(indexed);
    TwoMapsIn(unsaved);
    ASSERT_EQ(Ipc(BestMap(indexed)).exit, 0);
    ASSERT_EQ(Ipc(BestMap(unsaved)).exit, 0);
    int replaced = 0;
    for (const fs::directory_entry& file :
         fs::directory_iterator(core::TheProgramFiles().ProgramFolder + "/System Files")) {
        std::ifstream in(file.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (file.path().extension() != ".ndx1" || text.find("\r\n" + unsaved + "/sub\r\n") == std::string::npos)
            continue;
        fs::remove(file.path());
        fs::create_directory(file.path());
        ++replaced;
    }
    ASSERT_EQ(replaced, 1);
    gps::FixStateOf().Lat = 45.3;
    gps::FixStateOf().Lon = -29.5;
    const struct {
        const char* what;
        std::function<void()> ask;
    } firsts[] = {
        {"a client's 6007", [&] { EXPECT_EQ(Ipc(BestMap(unsaved)).exit, 3); }},
        {"the user's Find Map", [] { EXPECT_TRUE(core::RunCommand("KeyFindMapAtMovingMapPosition")); }},
        {"the user's Find Map, stopped while it read the folders",
         [this] {
             DuringNextWalk([] {
                 auto* window = dynamic_cast<app::TfmGetMap1*>(core::FindForm("fmGetMap1"));
                 ASSERT_NE(window, nullptr);
                 window->bStop->click();
             });
             EXPECT_TRUE(core::RunCommand("KeyFindMapAtMovingMapPosition"));
         }},
    };
    for (const auto& first : firsts) {
        SCOPED_TRACE(first.what);
        mapview::MarkMapIndexOutOfDate();
        dialogs.asked.clear();
        bool inUse = true;
        testsupport::IpcRun other;
        dialogs.whileShown.push_back([&] {
            inUse = mapview::MapIndexInUse();
            other = Ipc(BestMap(indexed));
        });
        first.ask();
        EXPECT_FALSE(inUse);
        EXPECT_EQ(other.exit, 0) << other.err;
        EXPECT_EQ(other.out, indexed + "/sub/a.map\n");
        ASSERT_EQ(dialogs.Texts().size(), 1u) << testing::PrintToString(dialogs.Texts());
        EXPECT_TRUE(dialogs.Texts()[0].starts_with("The Map Search Index could not be saved\n\n")) << dialogs.Texts()[0];
        EXPECT_TRUE(dialogs.whileShown.empty());
    }
}

// Find Map to the North, where no map is, and during its walk Find Map at Current Position:
// the first ends with its box and closes its window, and the second, which waited for it, is
// served by a new window that lists its maps.
TEST_F(MapSearchWaits, TwoFindMapsInARowAreBothServed)
{
    const std::string top = Path("trees/twice");
    TwoMapsIn(top);
    bool askedDuringWalk = false;
    DuringNextWalk([&] { askedDuringWalk = core::RunCommand("AtCurrentPosition1Click"); });
    ASSERT_TRUE(core::RunCommand("TotheNorth1Click"));
    EXPECT_TRUE(askedDuringWalk);
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"No map was found for the selected position"});
    QDeadlineTimer deadline(20000);
    const app::TfmGetMap1* window = nullptr;
    while (!deadline.hasExpired() && !(window && window->MapList->count() == 2)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        window = dynamic_cast<const app::TfmGetMap1*>(core::FindForm("fmGetMap1"));
    }
    ASSERT_NE(window, nullptr) << testing::PrintToString(dialogs.Texts());
    EXPECT_EQ(Listed(*window), (std::vector<std::string>{"../sub/a.map", "../sub/b.map"}));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(dialogs.Texts().size(), 1u);
}

// Thousands of maps at one place: the Find Map list takes them in one insertion, not one
// layout and sort for each, sorted as the list sorts, each entry keeping its own map.
TEST_F(MapSearchWaits, FindMapListsThousandsOfMapsAtOnePlaceInOneInsertion)
{
    constexpr int kMaps = 5000;
    const fs::path folder = Path("many");
    fs::create_directories(folder);
    fs::copy_file(Path("demo/demo.png"), folder / "demo.png");
    fs::copy_file(Path("demo/demo.map"), folder / "m0.map");
    for (int i = 1; i < kMaps; ++i) fs::create_hard_link(folder / "m0.map", folder / ("m" + std::to_string(i) + ".map"));
    // One more in a sub-folder, which the index meets after the others but the list sorts first.
    fs::create_directories(folder / "sub");
    fs::create_hard_link(folder / "m0.map", folder / "sub/s.map");
    core::TheProgramFiles().MapFilePath = folder.string();
    gps::FixStateOf().Lat = 45.3;
    gps::FixStateOf().Lon = -29.5;
    auto* window = core::GetForm<app::TfmGetMap1>("fmGetMap1");
    ASSERT_NE(window, nullptr);
    int insertions = 0;
    QObject::connect(window->MapList->model(), &QAbstractItemModel::rowsInserted, window, [&] { ++insertions; });

    ASSERT_TRUE(core::RunCommand("KeyFindMapAtMovingMapPosition"));
    ASSERT_EQ(window->MapList->count(), kMaps + 1);
    EXPECT_EQ(insertions, 1);
    std::vector<QString> texts;
    for (int i = 0; i <= kMaps; ++i) {
        const QListWidgetItem& item = *window->MapList->item(i);
        texts.push_back(item.text());
        EXPECT_EQ(platform::ItemPath(item), item.text().toStdString());
    }
    EXPECT_TRUE(std::is_sorted(texts.begin(), texts.end()));
    EXPECT_EQ(texts[0], "../sub/s.map");
    EXPECT_EQ(texts[1], "m0.map");
    EXPECT_EQ(texts.back(), "m999.map");
}

}  // namespace
}  // namespace map_search_waits
