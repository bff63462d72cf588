// The main window frame: the wheel over the map, the close questions in their order with
// scripted answers, and what shut-down stops and writes.
#include "app/program_state.h"
#include "app/ui/main_form.h"
#include "app/ui/startup_steps.h"

#include "core/globals.h"
#include "core/settings_store.h"
#include "mapview/ui/cursors.h"
#include "mapview/ui/map_scroll_box.h"
#include "platform/profile_file.h"
#include "platform/scripted_dialogs.h"

#include <QComboBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::ModalResult;

namespace {

// Shut-down steps that run nothing but the settings write, as the program's own; track 30
// holds unsaved points when asked to.
struct ShutDownSteps : app::IdleStartupSteps {
    bool track30Unsaved = false;
    // With the flag set, track 30 answers false and any other track true; with the flag clear they
    // all count as saved.
    bool TrackSaved(int track) override { return !(track30Unsaved && track == 30); }
    void WriteSettings(app::TfmMainForm& form) override { app::ProgramStartupSteps().WriteSettings(form); }
};

// A shown main window of 800 by 600 over a map of 10000 by 10000, with its settings file in a
// temporary folder. The step recorder is not installed here but by the tests that need it, so it
// does not record the making of the window.
struct MainFormFixture : ::testing::Test {
    QTemporaryDir dir;
    std::unique_ptr<app::TfmMainForm> form;
    platform::ScriptedDialogs dialogs;
    ShutDownSteps shutDown;
    // Wraps shutDown, which is therefore declared before it: a call is noted and then passed on,
    // so the settings are really written and the answer about track 30 still counts.
    app::RecordingStartupSteps steps{shutDown};

    void SetUp() override
    {
        // The state is global and may hold values from an earlier test, so it is reset before the
        // window is built on it.
        app::ResetAllState();
        // Points the settings file into the temporary folder, so that the shut-down writes there.
        core::TheProgramFiles().ProgramFolder = dir.path().toStdString();
        core::TheProgramFiles().IniFileName = "trovim.ini";
        core::TheSettings().MapScrollIncrement = 100;
        form = std::make_unique<app::TfmMainForm>();
        form->resize(800, 600);
        form->show();
        form->ScrollBox1->setVRange(10000);
        form->ScrollBox1->setHRange(10000);
        // The image size has to exceed the window as well as the scroll range, because the wheel
        // does nothing while the map fits.
        core::TheMapSession().MapImageHeight = core::TheMapSession().MapImageWidth = 10000;
        core::TheMapSession().ZoomScale = 1.0;
    }
    void TearDown() override
    {
        // The recorder is a member of this fixture, so it must be uninstalled before it is
        // destroyed, or the program would be left with a dangling pointer.
        app::InstallStartupSteps(nullptr);
        form.reset();
        app::ResetAllState();
    }
};

const std::string kDiscard = "\r\n\r\nAre you sure you want to Discard the Changes?";

}  // namespace

TEST_F(MainFormFixture, WheelStepsOncePerWholeNotch)
{
    mapview::TScrollBox1& box = *form->ScrollBox1;
    // A notch is 120 units and scrolls by MapScrollIncrement, here 100 pixels; a negative delta
    // moves down.
    form->MouseWheel(-120, 0, false);
    EXPECT_EQ(box.vPosition(), 100);
    form->MouseWheel(-240, 0, false);  // two notches in one event
    EXPECT_EQ(box.vPosition(), 300);
    // Parts of a notch are added up: -40 twice makes -80 and moves nothing, and the third -40
    // completes -120 and gives one step from 300 to 400.
    for (int i = 0; i < 2; ++i) form->MouseWheel(-40, 0, false);  // a fine-grained wheel
    EXPECT_EQ(box.vPosition(), 300);
    form->MouseWheel(-40, 0, false);
    EXPECT_EQ(box.vPosition(), 400);
    form->MouseWheel(120, 0, false);
    EXPECT_EQ(box.vPosition(), 300);
    form->MouseWheel(-120, 0, true);  // middle button held: sideways
    EXPECT_EQ(box.hPosition(), 100);
    EXPECT_EQ(box.vPosition(), 300);
}

TEST_F(MainFormFixture, WheelDownDoesNothingWhileTheMapFitsTheWindow)
{
    // 300 is less than the window's height of 600, so there is nothing to scroll to although the
    // scroll range is still 10000.
    core::TheMapSession().MapImageHeight = 300;
    form->MouseWheel(-120, 0, false);
    EXPECT_EQ(form->ScrollBox1->vPosition(), 0);
}

TEST_F(MainFormFixture, NoToQuitLeavesEverythingRunning)
{
    core::TheSettings().AskBeforeQuitting = true;
    dialogs.messageAnswers = {ModalResult::No};
    app::InstallStartupSteps(&steps);
    // close() returns false when the window refuses its close event.
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Do you really want to Quit\r\n"});
    // No must take effect before the first step that stops something, and the missing settings
    // file shows that nothing was written either.
    for (const std::string& call : steps.Calls()) EXPECT_NE(call, "StopMovingMap()");
    EXPECT_FALSE(QFile::exists(dir.filePath("trovim.ini")));
}

TEST_F(MainFormFixture, UnsavedWorkIsAskedAboutInOrderAndNoKeepsTheWindow)
{
    core::TheMapSession().WaypointsSaved = core::TheMapSession().EventsSaved = core::TheMapSession().PointsSaved =
        core::TheMapSession().RoutesSaved = false;
    shutDown.track30Unsaved = true;
    app::InstallStartupSteps(&steps);
    // Yes goes on to the next question and No ends the round, so three answers give three
    // questions and the points and routes are not reached.
    dialogs.messageAnswers = {ModalResult::Yes, ModalResult::Yes, ModalResult::No};
    EXPECT_FALSE(form->FormClose());
    EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{
                                   "The Waypoints Loaded have changes which have not been Saved" + kDiscard,
                                   "The Events Loaded have changes which have not been Saved" + kDiscard,
                                   "The Track Loaded into Track 30 has changes which have not been Saved" + kDiscard,
                               }));

    dialogs.asked.clear();
    // A Yes saves nothing and clears no mark, so the second round starts again at the waypoints.
    // Four times Yes now leads to the fifth question, about the routes.
    dialogs.messageAnswers = {ModalResult::Yes, ModalResult::Yes, ModalResult::Yes, ModalResult::Yes,
                              ModalResult::No};
    EXPECT_FALSE(form->FormClose());
    ASSERT_EQ(dialogs.asked.size(), 5u);
    EXPECT_EQ(dialogs.asked[3].text, "The Points Loaded have changes which have not been Saved" + kDiscard);
    EXPECT_EQ(dialogs.asked[4].text, "The Routes Loaded have changes which have not been Saved" + kDiscard);
}

TEST_F(MainFormFixture, ShutDownStopsClosesAndWritesTheSettings)
{
    core::TheMapSession().CurrentMapFile = "/maps/harbour.map";
    core::TheProgramFiles().MapFileFolder = "/maps";
    core::TheProgramFiles().DataFileFolder = "/data";
    core::TheProgramFiles().ImageFileFolder = "/images";
    form->ZoomCombo->setEditText("200");
    form->ScrollBox1->setHPosition(300);
    form->ScrollBox1->setVPosition(450);
    // The entry added last comes first in the list, so harbour is expected before old when it is
    // read back below.
    form->MRUManager1.Add("/maps/old.map");
    form->MRUManager1.Add("/maps/harbour.map");

    app::InstallStartupSteps(&steps);
    EXPECT_TRUE(form->close());
    // The order is part of the check: a step moved to another place fails the test even if all of
    // them still run.
    const std::vector<std::string> expected{
        "CalibratePanelVisible()", "StopMovingMap()",
        "InitTrackFlags()",        "ClearAllTracks(0)",
        "ClearAllPointSets(0)",    "CloseMapImageReaders()",
        "EndRikObject()",          "WriteSettings(" + core::SettingsFilePath() + ")",
        "GarminClosePort()",       "RestoreNormalColours()",
        "FreeMapObjectLists()",    "StopMultiTrack()",
        "FreeImageLibraries()",    "FreeWaypointPickerRecords()",
        "CloseAllHtmlHelp()",      "FreeMapImageBitmap()"};
    std::vector<std::string> calls = steps.Calls();
    // Queries about tracks and calls that begin with MapCreate are taken out, since they are not
    // part of the sequence checked here.
    std::erase_if(calls, [](const std::string& c) { return c.starts_with("TrackSaved") || c.starts_with("MapCreate"); });
    EXPECT_EQ(calls, expected);
    EXPECT_TRUE(dialogs.asked.empty());

    const auto ini = platform::ProfileDocument::Load(core::SettingsFilePath());
    // The defaults (? and -1) differ from the expected values, so a key that was not written shows
    // up as a failure.
    EXPECT_EQ(ini.ReadString("System", "Last Map File", "?"), "/maps/harbour.map");
    EXPECT_EQ(ini.ReadString("System", "Last Map Zoom", "?"), "200");
    EXPECT_EQ(ini.ReadInteger("System", "Last Map X", -1), 300);
    EXPECT_EQ(ini.ReadInteger("System", "Last Map Y", -1), 450);
    EXPECT_EQ(ini.ReadString("System", "MapView Size", "?"), "normal");
    EXPECT_EQ(ini.ReadString("System", "Last Map File Path", "?"), "/maps");
    EXPECT_EQ(ini.ReadString("System", "Last Data File Path", "?"), "/data");
    EXPECT_EQ(ini.ReadString("System", "Last Image File Path", "?"), "/images");
    core::TMRUManager back;
    back.LoadFromIni(ini);
    EXPECT_EQ(back.Strings(), (std::vector<std::string>{"/maps/harbour.map", "/maps/old.map"}));
}

// One slot; a busy cursor set while the map already shows the hourglass keeps the cursor
// saved before it, so the map never gets the hourglass back as its own cursor.
TEST_F(MainFormFixture, BusyCursorHasOneSlotAndNeverSavesTheHourglass)
{
    // The slot is global, so it gets a known value before the test.
    mapview::SavedMapCursor = mapview::crDefault;
    form->SetMap3Cursor(72);
    mapview::SetBusyCursor();
    EXPECT_EQ(form->Map3Cursor(), mapview::crHourGlass);
    mapview::RestoreMapCursor();
    EXPECT_EQ(form->Map3Cursor(), 72);
    mapview::SetBusyCursor();
    // The second call finds the hourglass already on the map. If it saved that, the restore below
    // would bring back the hourglass and not 72.
    mapview::SetBusyCursor();
    EXPECT_EQ(form->Map3Cursor(), mapview::crHourGlass);
    mapview::RestoreMapCursor();
    EXPECT_EQ(form->Map3Cursor(), 72);
    // A restore with no busy cursor before it must leave the map's own cursor as it is.
    mapview::RestoreMapCursor();
    EXPECT_EQ(form->Map3Cursor(), 72);
    EXPECT_TRUE(mapview::ProgramCursorLoaded(72));
}
