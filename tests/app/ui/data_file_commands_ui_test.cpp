// The Load and Save menus of the main window: every data-file item reaches its routine,
// the items whose formats are not built say so, and the file buttons save.
#include "app/program_state.h"
#include "core/globals.h"
#include "core/string_helpers.h"
#include "core/menu_tables.h"
#include "app/data_file_commands.h"
#include "app/ui/main_form.h"
#include "data/object_tables.h"
#include "data/point_file.h"
#include "data/point_sets.h"
#include "data/track_store.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/program_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace {

struct DataFileMenuFixture : testsupport::ProgramTest {
    void SetUp() override
    {
        ProgramTest::SetUp();
        core::TheMapSession().MapLoaded = core::TheMapSession().ImageLoaded = true;
    }
    bool SaidNotAvailable() const
    {
        for (const std::string& text : dialogs.Texts())
            if (text.find("is not available in this version.") != std::string::npos) return true;
        return false;
    }
};

// Items of the two menus whose file formats are not part of the program yet.
const std::set<std::string> kNotBuilt = {};

TEST_F(DataFileMenuFixture, EveryDataFileItemRunsAndUnbuiltFormatsSaySo)
{
    std::set<std::string> dataHandlers;
    for (const app::DataFileCommand& c : app::DataFileCommands()) dataHandlers.insert(c.handler);
    std::set<std::string> reached;
    const std::filesystem::path program = std::filesystem::canonical(core::GetProgramFolder());
    const std::filesystem::path elsewhere = std::filesystem::path(Path("Elsewhere"));
    std::filesystem::create_directories(elsewhere);
    for (auto table : {core::LoadMenuTable(), core::SaveMenuTable()}) {
        for (std::size_t i = 0; i < table.size(); ++i) {
            const core::MenuItemDef& item = table[i];
            if (i + 1 < table.size() && table[i + 1].level > item.level) continue;  // a submenu
            const std::string handler = core::ItemHandler(item);
            const bool data = dataHandlers.contains(handler), missing = kNotBuilt.contains(item.name);
            if (!data && !missing) continue;  // maps and windows: other commands
            SCOPED_TRACE(item.name);
            dialogs.asked.clear();
            std::filesystem::current_path(elsewhere);
            form->Item(item.name)->trigger();
            EXPECT_EQ(SaidNotAvailable(), missing);
            if (data) {
                // A cancelled data-file command still leaves the program folder current.
                EXPECT_EQ(std::filesystem::current_path(), program);
                reached.insert(handler);
                // Every one of them asks for its file (the dialog is cancelled).
                ASSERT_FALSE(dialogs.asked.empty());
                EXPECT_EQ(dialogs.asked.back().kind, "file");
            }
        }
    }
    EXPECT_EQ(reached, dataHandlers);  // each command hangs in one of the two menus
}

TEST_F(DataFileMenuFixture, DeclinedQuestionsLeaveTheDataAndTheProgramFolderCurrent)
{
    ASSERT_NE(data::AddTrackPoint(1, 1, 40000.0, 0.0f, 20.0, 10.0), nullptr);
    ++data::TrackTable[1].PointCount;
    core::TheMapSession().WaypointsSaved = core::TheMapSession().EventsSaved = core::TheMapSession().RoutesSaved =
        false;
    const std::filesystem::path program = std::filesystem::canonical(core::GetProgramFolder());
    const std::filesystem::path elsewhere = std::filesystem::path(Path("Elsewhere"));
    std::filesystem::create_directories(elsewhere);
    struct Case {
        const char* item;
        const char* question;
    };
    const Case cases[] = {
        {"AppendTrackfromFile1", "This will append a track to the currently loaded track"},
        {"LoadWayPoints1", "The Waypoints Loaded have changes which have not been Saved"},
        {"LoadEvents1", "The Events Loaded have changes which have not been Saved"},
        {"LoadRoutesfromFile1", "The Routes Loaded have changes which have not been Saved"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        dialogs.asked.clear();
        dialogs.messageAnswers.push_back(platform::ModalResult::No);
        std::filesystem::current_path(elsewhere);
        form->Item(c.item)->trigger();
        ASSERT_EQ(dialogs.asked.size(), 1u);  // no file was asked for
        EXPECT_EQ(dialogs.asked.front().text.rfind(c.question, 0), 0u);
        EXPECT_EQ(std::filesystem::current_path(), program);
    }
    EXPECT_EQ(data::TrackTable[1].PointCount, 1);
    EXPECT_FALSE(core::TheMapSession().WaypointsSaved);  // a No keeps the question for next time
}

// A MapInfo point takes its attribute record as name and comment, the comment being the
// point's second text as in a point file.
TEST_F(DataFileMenuFixture, MapInfoPointsCarryTheirRecordAsComment)
{
    const std::string mif = dir.filePath("m.mif").toStdString();
    std::ofstream(mif) << "Version 300\nDelimiter \";\"\nData\nPoint 20 10\n";
    std::ofstream(dir.filePath("m.mid").toStdString()) << "Quay;2;x\n";
    dialogs.AcceptFile(mif);
    form->Item("FromMapInfo1")->trigger();
    const data::PointRecord* p = data::PointSetTable[1].Head;
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Name, "Quay");
    EXPECT_EQ(p->Aux1, "Quay;2;x");
    EXPECT_EQ(p->Aux2, "");
    EXPECT_EQ(p->Aux3, "");
    const std::string saved = dir.filePath("m.pnt").toStdString();
    ASSERT_TRUE(data::WritePointFile(1, saved));
    std::ifstream in(saved);
    std::string line, last;
    while (std::getline(in, line)) last = line;
    EXPECT_NE(last.find(",Quay,Quay;2;x,,,"), std::string::npos) << last;  // field 5 is the comment
}

TEST_F(DataFileMenuFixture, FileButtonsSaveThroughTheDataRoutines)
{
    data::WaypointTable[1].Name = "W";
    data::WaypointTable[1].Lat = 10.0;
    data::WaypointTable[1].Lon = 20.0;
    core::TheMapSession().WaypointsSaved = false;
    const std::string path = dir.filePath("w.wpt").toStdString();
    dialogs.AcceptFile(path);
    form->Button("WptFileButton")->click();
    EXPECT_EQ(core::TheMapSession().WaypointFileName, path);
    EXPECT_TRUE(core::TheMapSession().WaypointsSaved);
    // With a file name the button saves there without asking.
    dialogs.asked.clear();
    core::TheMapSession().WaypointsSaved = false;
    form->Button("WptFileButton")->click();
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_TRUE(core::TheMapSession().WaypointsSaved);
    data::WaypointTable[1] = data::ClearedWaypoint();
}

}  // namespace
