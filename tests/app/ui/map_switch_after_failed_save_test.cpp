// The demo map with a comment added through the program interface, then every way the
// running program replaces the loaded map. Where it offers to save the changes and the save
// fails (the map file's name taken by a folder) or is refused (a read-only file kept), the
// message is shown and the map stays with its change: Find Maps' Load (code 150, and at the
// moving-map position), the moving map's and the replay's map change, which go on on the
// map and do not ask again at the next point, and the regional map's swap. Where it asks
// whether to discard the changes, No keeps them the same way. Either way a later save of
// the map writes the change.
#include "app/ui/find_map_window.h"
#include "app/ui/main_form.h"
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/ui/form_registry.h"
#include "data/map_opening.h"
#include "platform/ui/qt_text.h"
#include "data/object_tables.h"
#include "data/track_store.h"
#include "gps/nmea_input.h"
#include "mapmaking/chart_import.h"
#include "navigation/moving_map.h"
#include "navigation/track_replay.h"
#include "navigation/ui/regional_map_window.h"
#include "navigation/ui/track_replay_window.h"
#include "tests/support/nmea_sentence.h"
#include "tests/support/program_interface_client.h"

#include <QAction>
#include <QMenu>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

// Named apart: the test sources are compiled together in batches.
namespace map_switch_after_failed_save_test {
namespace {

namespace fs = std::filesystem;
using platform::ModalResult;

constexpr int ProgramSentences = 1;
// A position east of the demo map (30..29 W), on the map beside it.
constexpr double EastLat = 45.3, EastLon = -28.5;
const char* const Comment = "Ferry pier";

const std::string SaveQuestion = "The Map File has changes which have not been Saved\r\n\r\nSave the Map File?";
const std::string DiscardQuestion =
    "The current Map File has changes which have not been Saved\r\n\r\nAre you sure you want to Discard the Changes?";

std::string FileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

bool CommentInMemory()
{
    for (const data::MapComments& c : data::MapCommentTable)
        if (c.Text == Comment) return true;
    return false;
}

// How the save the user asks for goes wrong, and how it is put right afterwards.
enum class Failure { FolderInTheWay, ReadOnlyKept };

struct MapSwitchAfterFailedSave : testsupport::ProgramInterfaceClientTest {
    void SetUp() override
    {
        ProgramInterfaceClientTest::SetUp();
        demo = core::TheMapSession().MapFileName;
        ASSERT_EQ(fs::path(demo).filename(), "demo.map");
        // The demo map moved one degree east, in the map folder with the demo image.
        maps = Path("maps");
        fs::create_directories(maps);
        fs::copy_file(fs::path(demo).parent_path() / "demo.png", maps + "/demo.png");
        std::string text = FileText(demo);
        ReplaceAll(text, "29,  0.0000,W", "28,  0.0000,W");
        ReplaceAll(text, "30,  0.0000,W", "29,  0.0000,W");
        ReplaceAll(text, "-29.000000", "-28.000000");
        ReplaceAll(text, "-30.000000", "-29.000000");
        for (const char* attached : {"TF,demo.wpt\r\n", "TF,demo.rte\r\n", "TF,demo.plt\r\n"})
            ReplaceAll(text, attached, "");
        east = maps + "/east.map";
        std::ofstream(east, std::ios::binary) << text;
        original = FileText(demo);
        core::TheProgramFiles().MapFilePath = maps;
        core::TheSettings().CurrentMapDirOnly = false;
        core::TheSettings().IgnoreMapWithError = false;
        core::TheSettings().AskBeforeQuitting = false;
        core::TheSettings().AutoLogTrackToFile = false;
        core::TheSettings().AutoLogTrackToMap = false;
        core::TheMapSession().NmeaOutputDatumIndex = core::TheMapSession().SourceDatumIndex;
    }
    void TearDown() override
    {
        navigation::StopMovingMap();
        fs::permissions(demo, fs::perms::owner_write, fs::perm_options::add, ignored);
        ProgramInterfaceClientTest::TearDown();
    }
    // The demo map as it was, then the user's change to it: a comment, as another program
    // adds it.
    void AddComment()
    {
        std::ofstream(demo, std::ios::binary | std::ios::trunc) << original;
        ASSERT_EQ(data::OpenMap(demo), data::MapOpened);
        ASSERT_FALSE(CommentInMemory());
        ASSERT_EQ(Command(97, std::string("create_mc\t45.4\t-29.5\t-1\t-1\t-1\t-1\t-1\t-1\t") + Comment),
                  std::vector<std::string>{"2"});  // the demo map has comment 1
        ASSERT_FALSE(core::TheMapSession().MapFileSaved);
        ASSERT_TRUE(CommentInMemory());
    }
    void MakeSaveFail(Failure failure)
    {
        if (failure == Failure::FolderInTheWay) {
            fs::remove(demo);
            fs::create_directory(demo);
        } else {
            fs::permissions(demo, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                            fs::perm_options::remove);
        }
    }
    void PutRight(Failure failure)
    {
        if (failure == Failure::FolderInTheWay)
            fs::remove(demo);
        else
            fs::permissions(demo, fs::perms::owner_write, fs::perm_options::add);
    }
    void ExpectTheMapAndItsChangeStay()
    {
        EXPECT_EQ(core::TheMapSession().CurrentMapFile, demo);
        EXPECT_EQ(core::TheMapSession().MapFileName, demo);
        EXPECT_FALSE(core::TheMapSession().MapFileSaved);
        EXPECT_TRUE(CommentInMemory());
    }
    // The map file button saves the map: the file now holds the comment.
    void ExpectALaterSaveWritesTheChange()
    {
        dialogs.asked.clear();
        form->MapFileButtonClick();
        EXPECT_TRUE(dialogs.asked.empty()) << dialogs.asked.front().text;
        EXPECT_TRUE(core::TheMapSession().MapFileSaved);
        EXPECT_NE(FileText(demo).find(std::string("\r\n") + Comment + "\r\n"), std::string::npos);
    }
    // The message boxes shown, without the file dialogs' titles.
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const auto& a : dialogs.asked)
            if (a.kind == "message") texts.push_back(a.text);
        return texts;
    }
    static void Fix(double lat, double lon) { gps::ProcessExternalNmeaSentence(testsupport::RmcSentence(lat, lon)); }

    std::string demo, maps, east, original;
    std::error_code ignored;
};

// What the user sees when the save fails: the question, then why the file was not written.
void ExpectToldWhy(const std::vector<std::string>& texts, Failure failure)
{
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0], SaveQuestion);
    if (failure == Failure::ReadOnlyKept)
        EXPECT_NE(texts[1].find("Read Only"), std::string::npos) << texts[1];
    else
        EXPECT_NE(texts[1].find("demo.map"), std::string::npos) << texts[1];
}

TEST_F(MapSwitchAfterFailedSave, AMapWhoseSaveFailsStaysWithItsChangeAndTheSwitchEnds)
{
    struct Path {
        const char* what;
        // Sets the switch going; checks afterwards what is particular to the path.
        std::function<void()> run, after;
    };
    const auto findMaps = [] { return dynamic_cast<app::TfmGetMap1*>(core::FindForm("fmGetMap1")); };
    const std::vector<Path> paths = {
        {"Find Maps' Load, from code 150",
         [this] {
             Command(150, std::to_string(EastLat) + "\t" + std::to_string(EastLon));
         },
         [&] {
             // The list stays for another try.
             ASSERT_NE(findMaps(), nullptr);
             EXPECT_TRUE(findMaps()->isVisible());
             findMaps()->hide();
         }},
        {"Find Maps at the moving-map position",
         [] {
             gps::FixStateOf().Lat = EastLat;
             gps::FixStateOf().Lon = EastLon;
             ASSERT_TRUE(core::RunCommand("KeyFindMapAtMovingMapPosition"));
         },
         [&] {
             ASSERT_NE(findMaps(), nullptr);
             EXPECT_TRUE(findMaps()->isVisible());
             findMaps()->hide();
         }},
        {"the moving map's map change",
         [this] {
             QAction* follow = form->Item("AutoCenterPosition1");
             if (!follow->isChecked()) follow->trigger();
             ASSERT_TRUE(navigation::StartMovingMap(ProgramSentences));
             Fix(EastLat, EastLon);
         },
         [this] {
             // It goes on on the map, and the next fix does not ask again at once.
             EXPECT_TRUE(navigation::MovingMapStateOf().MovingMapOn);
             dialogs.asked.clear();
             Fix(EastLat, EastLon + 0.01);
             EXPECT_TRUE(dialogs.asked.empty()) << dialogs.asked.front().text;
             EXPECT_TRUE(navigation::MovingMapStateOf().MovingMapOn);
             navigation::StopMovingMap();
         }},
        {"the replay's map change",
         [] {
             ASSERT_TRUE(core::RunCommand("TrackReplayControl1Click"));
             auto* replay = dynamic_cast<navigation::TfmTrackReplay*>(core::FindForm("fmTrackReplay"));
             ASSERT_NE(replay, nullptr);
             // Track 1 eastwards along 45.3 N: the third point is beyond the demo map.
             data::ClearTrack(1, false);
             for (int i = 0; i < 4; ++i) data::AddTrackPoint(1, i == 0, 45000.0 + i / 1440.0, 0, -29.1 + i * 0.08, 45.3);
             data::TrackTable[1].PointCount = 4;
             data::TrackTable[1].PointInterval = 0;
             data::UpdateTrackFileButton(true);
             replay->spTrackNo->setValue(2);
             replay->spTrackNo->setValue(1);
             replay->bStart->click();
             ASSERT_TRUE(replay->Timer1->isActive());
             for (int i = 0; i < 3; ++i) replay->Timer1Timer();
         },
         [this] {
             auto* replay = dynamic_cast<navigation::TfmTrackReplay*>(core::FindForm("fmTrackReplay"));
             EXPECT_TRUE(navigation::ReplayStateOf().Running);
             dialogs.asked.clear();
             replay->Timer1Timer();
             EXPECT_TRUE(dialogs.asked.empty()) << dialogs.asked.front().text;
             EXPECT_EQ(navigation::ReplayStateOf().ReplayCount, 4);
         }},
        {"the regional map's swap",
         [this] {
             dialogs.AcceptFile(east);
             ASSERT_TRUE(core::RunCommand("RegionalMap1Click"));
             auto* regional = dynamic_cast<navigation::TfmRegMap*>(core::FindForm("fmRegMap"));
             ASSERT_NE(regional, nullptr);
             ASSERT_TRUE(regional->State().Loaded);
             regional->SwapMaps1->trigger();
         },
         [this] {
             auto* regional = dynamic_cast<navigation::TfmRegMap*>(core::FindForm("fmRegMap"));
             EXPECT_EQ(regional->State().MapFileName, east) << "the maps were not swapped";
             regional->close();
         }},
    };
    for (const Failure failure : {Failure::FolderInTheWay, Failure::ReadOnlyKept}) {
        for (const Path& path : paths) {
            SCOPED_TRACE(std::string(path.what) + (failure == Failure::ReadOnlyKept ? ", read-only kept" : ", folder in the way"));
            AddComment();
            MakeSaveFail(failure);
            dialogs.asked.clear();
            dialogs.messageAnswers = {ModalResult::Yes, failure == Failure::ReadOnlyKept ? ModalResult::Abort : ModalResult::Ok};
            path.run();
            EXPECT_TRUE(dialogs.messageAnswers.empty()) << "not asked to save";
            ExpectToldWhy(Messages(), failure);
            ExpectTheMapAndItsChangeStay();
            path.after();
            PutRight(failure);
            ExpectALaterSaveWritesTheChange();
        }
    }
}

// The commands that replace the map without offering to save it ask whether its changes
// may be discarded, in the same words everywhere; No keeps the map with them.
TEST_F(MapSwitchAfterFailedSave, NoToDiscardingKeepsTheMapWithItsChange)
{
    struct Command {
        const char* what;
        std::vector<ModalResult> answers;
        std::function<void()> run;
        std::vector<std::string> asked;
    };
    const auto menu = [](const char* command) {
        return [command] { ASSERT_TRUE(core::RunCommand(command)); };
    };
    const std::vector<Command> commands = {
        {"Load Map", {ModalResult::No}, menu("LoadMapClick"), {DiscardQuestion}},
        {"Close Map", {ModalResult::No}, menu("CloseMap1Click"), {DiscardQuestion}},
        {"Blank Map", {ModalResult::No}, menu("ClearMap1Click"), {DiscardQuestion}},
        {"New Blank Map", {ModalResult::No}, menu("NewBlankMap1Click"), {DiscardQuestion}},
        {"a recent map",
         {ModalResult::No},
         [this] {
             form->MRUManager1.Add(east);
             emit form->LoadMenu->aboutToShow();
             QAction* recent = form->Item("OpenRecentMaps1");
             ASSERT_TRUE(recent && recent->menu());
             QAction* shown = nullptr;
             for (QAction* a : recent->menu()->actions())
                 if (a->text() == platform::PathToQString(east)) shown = a;
             ASSERT_NE(shown, nullptr);
             shown->trigger();
         },
         {DiscardQuestion}},
        {"Import a single chart", {ModalResult::No}, menu("SingleBSBChart1Click"), {DiscardQuestion}},
        {"Import a scanned map", {ModalResult::No}, menu("USGSDRGMaps1Click"), {DiscardQuestion}},
        {"Import a folder of charts",
         {ModalResult::Ok, ModalResult::No},
         [this] { mapmaking::ImportChartFolder(maps, maps, 0); },
         {"The Currently Opened Map must be Closed", DiscardQuestion}},
        {"Quit", {ModalResult::No}, [this] { EXPECT_FALSE(form->close()); },
         {DiscardQuestion}},
    };
    for (const Command& c : commands) {
        SCOPED_TRACE(c.what);
        AddComment();
        dialogs.asked.clear();
        dialogs.messageAnswers = {c.answers.begin(), c.answers.end()};
        c.run();
        EXPECT_EQ(dialogs.Texts(), c.asked);
        ExpectTheMapAndItsChangeStay();
        ExpectALaterSaveWritesTheChange();
    }
}

}  // namespace
}  // namespace map_switch_after_failed_save_test
