// Rows and slot numbers held across a dialog, a question or a popup menu in the running
// program: a map feature's attachment that is a map never replaces the map under the
// feature dialog, every map loaded from an attachment asks about unsaved map changes
// first, and a window whose objects were replaced meanwhile (another map loaded, the
// objects cleared) acts on nothing when it comes back: no write into the new objects'
// slots, no refresh of a row of a list filled anew.
#include "app/attachments.h"
#include "app/object_commands.h"
#include "app/ui/main_form.h"
#include "app/ui/program_link.h"
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/startup_state.h"
#include "core/ui/labelled_controls.h"
#include "data/elevation_source.h"
#include "data/map_opening.h"
#include "data/object_stores.h"
#include "data/object_tables.h"
#include "data/point_sets.h"
#include "data/route_table.h"
#include "data/track_store.h"
#include "mapview/ui/map_objects_layer.h"
#include "mapview/ui/map_pane.h"
#include "navigation/ui/vehicle_target_dialogs.h"
#include "navigation/ui/vehicle_window.h"
#include "navigation/vehicle_tracking.h"
#include "platform/clock.h"
#include "tests/support/api_raw_client.h"
#include "tests/support/program_fixture.h"
#include "windows/bulk_changes.h"
#include "windows/ui/add_edit_waypoint_dialog.h"
#include "windows/ui/bulk_value_dialogs.h"
#include "windows/ui/event_windows.h"
#include "windows/ui/map_object_dialogs.h"
#include "windows/ui/map_object_lists.h"
#include "windows/ui/point_control_window.h"
#include "windows/ui/point_set_properties_dialog.h"
#include "windows/ui/route_properties_dialog.h"
#include "windows/ui/track_control_window.h"
#include "windows/ui/track_dialogs.h"
#include "windows/ui/waypoint_list_window.h"
#include "windows/ui/waypoint_properties_window.h"
#include "windows/route_editor.h"
#include "windows/waypoint_list.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <functional>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using platform::ModalResult;

// Asked compares this from the first character of a message, so the words can be followed by
// others in the question and still match.
const char* const kUnsavedMap = "The current Map File has changes which have not been Saved";

// What the desktop was asked to open.
class RecordingDesktop final : public app::DesktopHooks {
public:
    // Answers true, so the caller takes the document as opened, and keeps the path. A test can
    // then tell an attachment handed to the desktop from one the program loaded itself as a map.
    bool OpenDocument(const std::string& path) override
    {
        opened.push_back(path);
        return true;
    }
    // This hook and the two after it refuse and record nothing. A program start, picture or sound
    // therefore never appears in opened, which holds document paths only.
    bool StartProgram(const std::string&, const std::vector<std::string>&) override { return false; }
    bool ShowPicture(const std::string&) override { return false; }
    bool PlaySound(const std::string&) override { return false; }
    // Paths in the order they were asked for. Nothing clears the list during a test, so an empty
    // check at the end of a test speaks for the whole of it.
    std::vector<std::string> opened;
};

// A control of a window by its name; the run stops, loudly, when the window has none.
template <class Control>
Control* Child(QWidget& window, const char* name)
{
    // The search goes through all descendants and needs both the object name and the type to fit,
    // so a control of another class under the same name also comes back as null.
    auto* control = window.findChild<Control*>(name);
    if (!control) {
        ADD_FAILURE() << "no control " << name;
        // ADD_FAILURE only records the failure and goes on, and an ASSERT cannot return from a
        // function with a value. Callers use the result without a check, so the run must end here
        // rather than go on with a null pointer.
        std::abort();
    }
    return control;
}

// True when some recorded message begins with start; the same words further inside a message do
// not count. The record grows until it is cleared, so a test that runs several cases has to empty
// dialogs.asked before each one, or an earlier case's question would answer for a later one.
bool Asked(const platform::ScriptedDialogs& dialogs, const std::string& start)
{
    for (const auto& a : dialogs.asked)
        if (a.text.rfind(start, 0) == 0) return true;
    return false;
}

// The demo map with its feature "Old Mill" (slot 1) and comment (slot 1); beside it "bare.map",
// the same image and calibration without features, comments or data files.
class HeldObjectRows : public testsupport::DemoMapTest {
protected:
    void SetUp() override
    {
        DemoMapTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so it has to be
        // looked for here; without the demo map loaded, the lines below would work on an empty
        // session.
        if (HasFatalFailure()) return;
        // The path is taken from the session, in the program's own spelling, because the tests
        // compare it with CurrentMapFile as a string.
        demoMap = core::TheMapSession().CurrentMapFile;
        // Both tables are used by slot number from 1 on. The tests address slot 1 directly, so a
        // demo map without these two objects has to stop the fixture here.
        ASSERT_TRUE(data::IsUsedSlot(data::MapFeatureTable[1]));
        ASSERT_TRUE(data::IsUsedSlot(data::MapCommentTable[1]));
        bareMap = Path("demo/bare.map");
        // Binary on both sides keeps the line ends: getline takes off only the line feed, the
        // carriage return stays in the text, and the line feed is put back when the line is kept.
        std::ifstream in(demoMap, std::ios::binary);
        std::stringstream whole;
        whole << in.rdbuf();
        std::string text, line;
        // True while the copy is inside the block of features and comments, whose lines are left
        // out.
        bool objects = false;
        while (std::getline(whole, line)) {
            // The order of the three steps keeps both border lines. "Track File = TF" ends the
            // block before the skip is decided, so it is copied; "Map Feature = MF" starts the
            // block only after it was copied itself. Lines beginning with "TF," name data files
            // and are dropped wherever they stand.
            if (line.rfind("Track File = TF", 0) == 0) objects = false;
            if (objects || line.rfind("TF,", 0) == 0) continue;
            text += line + "\n";
            if (line.rfind("Map Feature = MF", 0) == 0) objects = true;
        }
        // The stream is a temporary that is closed at the end of this statement, so the whole file
        // is on disk before a test opens it as a map.
        std::ofstream(bareMap, std::ios::binary) << text;
        // The program gets a pointer to a member of this fixture, so TearDown must take it out
        // again before the fixture is destroyed.
        app::InstallDesktopHooks(&desktop);
    }
    void TearDown() override
    {
        // Goes before the base TearDown, so that nothing done while the program is taken down can
        // reach the recording desktop any more.
        app::InstallDesktopHooks(nullptr);
        DemoMapTest::TearDown();
    }

    // Map Feature List (or Map Comment List) with the row of slot 1 selected; act runs in it.
    void InObjectList(const char* command, const std::function<void(windows::TfmMapObjectList&)>& act)
    {
        // The callback is only registered here and runs when the command opens the list. If the
        // list never opened, the checks inside act would be skipped without a word; this flag
        // turns that into a failure.
        bool ran = false;
        OnNext<windows::TfmMapObjectList>([&](windows::TfmMapObjectList& list) {
            ran = true;
            // The row is searched for by its slot, since a position in the list need not be the
            // slot number. If no row holds slot 1, the loop ends at rowCount and the assertion
            // below reports it.
            int row = 0;
            while (row < list.Model->rowCount() && list.Model->Rows()[std::size_t(row)].Slot != 1) ++row;
            ASSERT_LT(row, list.Model->rowCount());
            list.List->setCurrentIndex(list.Model->index(row, 0));
            act(list);
            // The command returns only when the list has closed, so it is closed after act. By
            // then act may have loaded another map, and closing has to work with a list that was
            // filled anew.
            list.reject();
        });
        ASSERT_TRUE(core::RunCommand(command));
        EXPECT_TRUE(ran);
    }

    // The argument is the saved state: false leaves the map with unsaved changes, true, as the
    // tests pass it before a case, marks it as saved.
    void MarkMapChanged() { data::UpdateMapFileButton(false); }

    // Owned by the fixture and lent to the program between SetUp and TearDown.
    RecordingDesktop desktop;
    // Full paths of the two maps. Opening bareMap empties slot 1 of the feature and comment
    // tables; opening demoMap fills it again with objects read from the file.
    std::string demoMap, bareMap;
};

// The feature dialog's "Open File Attachment" hands a map attachment to the desktop: the
// loaded map, with its unsaved changes, stays, and Save writes the feature into it.
TEST_F(HeldObjectRows, TheFeatureDialogHandsItsMapAttachmentToTheDesktop)
{
    data::MapFeatureTable[1].AttachedFile = bareMap;
    MarkMapChanged();
    dialogs.messageAnswers = {ModalResult::Yes};  // open it with the desktop's program
    InObjectList("MapFeatureList1Click", [&](windows::TfmMapObjectList& list) {
        // Registered inside the list's callback, before bPropertiesClick opens the dialog. That
        // call comes back only after the dialog has closed, so the clicks on bShow and bSave are
        // over when the list is rejected.
        OnNext<windows::TfmMfProperties>([&](windows::TfmMfProperties& dialog) {
            Child<QLineEdit>(dialog, "Name")->setText("Renamed Mill");
            Child<QAbstractButton>(dialog, "bShow")->click();
            Child<QAbstractButton>(dialog, "bSave")->click();
        });
        list.bPropertiesClick();
    });
    EXPECT_EQ(desktop.opened, std::vector<std::string>{bareMap});
    EXPECT_EQ(core::TheMapSession().CurrentMapFile, demoMap);
    // The map was marked changed before the dialog opened. Had the attachment been loaded as a
    // map, this flag would belong to the newly read map, and the name checked next would be looked
    // up in the wrong table.
    EXPECT_FALSE(core::TheMapSession().MapFileSaved);
    EXPECT_EQ(data::MapFeatureTable[1].Name, "Renamed Mill");
    EXPECT_FALSE(Asked(dialogs, kUnsavedMap));
}

// Every command that loads a map from an attachment asks about the unsaved changes of the
// loaded map first, as Load Map does: No keeps the map, Yes loads the attachment.
TEST_F(HeldObjectRows, EveryMapLoadedFromAnAttachmentAsksAboutUnsavedChanges)
{
    // Each entry ends in the same place, a map load started from feature 1, but reaches it by
    // another command. A new command that loads an attached map belongs in this table, where both
    // answers are tried on it.
    const struct {
        const char* path;
        std::function<void()> open;
    } paths[] = {
        {"the map popup's Load Attached Map",
         [this] {
             // The popup is told its object by kind and slot, as if the menu had been opened on
             // feature 1. The command run next takes the object from there and not from an
             // argument.
             form->PopupObjectMenu(core::PopupObjectKind::MapFeature, 1, QPoint());
             core::RunCommand("ShowAttachment1Click");
         }},
        {"the feature list's Properties on a Fixed feature",
         [this] { InObjectList("MapFeatureList1Click", [](windows::TfmMapObjectList& list) { list.bPropertiesClick(); }); }},
    };
    for (const auto& p : paths) {
        // No comes first, since it leaves the demo map loaded and the same session can go on to
        // Yes. After Yes the bare map is loaded, and the next path has to open the demo map again.
        for (const ModalResult answer : {ModalResult::No, ModalResult::Yes}) {
            SCOPED_TRACE(std::string(p.path) + (answer == ModalResult::Yes ? ", Yes" : ", No"));
            if (core::TheMapSession().CurrentMapFile != demoMap) {
                ASSERT_EQ(data::OpenMap(demoMap), 0);
            }
            // Set in every round, because opening the demo map reads its features from the file
            // again and loses what the round before had put into slot 1.
            data::MapFeatureTable[1].AttachedFile = bareMap;
            // The list's Properties opens the attachment instead of the properties dialog only for
            // a Fixed feature. The popup path does not depend on it.
            data::MapFeatureTable[1].Locked = 1;
            // Has to follow OpenMap, which leaves the map marked as saved; marked earlier, the
            // change would be gone and no question would come.
            MarkMapChanged();
            dialogs.asked.clear();
            dialogs.messageAnswers = {answer};
            p.open();
            EXPECT_TRUE(Asked(dialogs, kUnsavedMap));
            if (answer == ModalResult::No) {
                EXPECT_EQ(core::TheMapSession().CurrentMapFile, demoMap);
                // No must not only keep the map but also leave its changes marked as unsaved, or
                // they could be lost at the next load without a question.
                EXPECT_FALSE(core::TheMapSession().MapFileSaved);
            } else {
                EXPECT_EQ(core::TheMapSession().CurrentMapFile, bareMap);
            }
        }
    }
    // A saved map is replaced without the question.
    ASSERT_EQ(data::OpenMap(demoMap), 0);
    data::MapFeatureTable[1].AttachedFile = bareMap;
    dialogs.asked.clear();
    form->PopupObjectMenu(core::PopupObjectKind::MapFeature, 1, QPoint());
    core::RunCommand("ShowAttachment1Click");
    EXPECT_FALSE(Asked(dialogs, kUnsavedMap));
    EXPECT_EQ(core::TheMapSession().CurrentMapFile, bareMap);
    // Never cleared in this test, so it covers each path and both answers: these commands load the
    // map in the program and do not hand it to the desktop, unlike the button of the feature
    // dialog.
    EXPECT_TRUE(desktop.opened.empty());
}

// A map loaded while the popup menu is open (the moving map) leaves the popup's commands
// nothing to act on: the new map's feature in the same slot is not opened.
TEST_F(HeldObjectRows, ThePopupActsOnNothingOnceItsStoreWasReplaced)
{
    // The attachment is set before the popup opens and again after the reload. Without the second
    // line the new feature would have no map to open, and the command would do nothing even if it
    // still used the held slot.
    data::MapFeatureTable[1].AttachedFile = bareMap;
    form->PopupObjectMenu(core::PopupObjectKind::MapFeature, 1, QPoint());
    ASSERT_EQ(data::OpenMap(demoMap), 0);  // the same map again: its features read anew
    data::MapFeatureTable[1].AttachedFile = bareMap;
    core::RunCommand("ShowAttachment1Click");
    // The slot number 1 is valid in the new table too and its attachment is bareMap, so a command
    // that went by the number alone would have loaded that map. Staying on the demo map shows that
    // the popup noticed the replaced table.
    EXPECT_EQ(core::TheMapSession().CurrentMapFile, demoMap);
}

// Each window, with its objects replaced while its dialog or question is open, acts on
// nothing when it comes back: the new objects keep their values, the map or data file is
// not marked changed by it, and a list filled anew is not written into (the feature list
// of a map without features crashed on the row it held).
TEST_F(HeldObjectRows, EachWindowActsOnNothingOnceItsStoreWasReplaced)
{
    // With this off a map load clears the objects of the map before it. With it on they could
    // outlive the load, and the slots held by the windows would not have been emptied or refilled.
    core::TheMapSession().KeepMapObjects = false;
    const std::function<void()> loadBareMap = [this] { ASSERT_EQ(data::OpenMap(bareMap), 0); };
    // Shared by the closures of the table, which capture it by reference: run sets it while the
    // window is open and check reads it afterwards. The cases for tracks and point sets use it for
    // their slot, 2.
    int held = 0;  // the waypoint of the list row the window holds
    const struct {
        const char* window;
        // The pattern is the same in the cases: open the window, replace the objects from inside
        // its dialog or question, then confirm. What the window would have written is chosen to
        // differ from what the new objects hold.
        std::function<void()> run;    // opens the window and its dialog; replace runs meanwhile
        std::function<void()> check;  // afterwards
    } cases[] = {
        {"Map Feature Properties from the feature list",
         [&] {
             InObjectList("MapFeatureList1Click", [&](windows::TfmMapObjectList& list) {
                 OnNext<windows::TfmMfProperties>([&](windows::TfmMfProperties& dialog) {
                     // The load comes before the edit and the click, so the dialog is saved at a
                     // time when the feature it was opened for no longer exists.
                     loadBareMap();
                     Child<QLineEdit>(dialog, "Name")->setText("Stale");
                     Child<QAbstractButton>(dialog, "bSave")->click();
                 });
                 list.bPropertiesClick();
                 // The bare map has no features, so the list that was refilled is empty. The row
                 // index it held before the dialog points past the end, and refreshing that row
                 // would read outside the model.
                 EXPECT_EQ(list.Model->rowCount(), 0);
             });
         },
         [] {
             // A stale save would have filled slot 1 and marked the bare map as changed, though
             // the user has not touched it. Both are looked at, since either could go wrong
             // without the other.
             EXPECT_FALSE(data::IsUsedSlot(data::MapFeatureTable[1]));
             EXPECT_TRUE(core::TheMapSession().MapFileSaved);
         }},
        {"Map Feature Properties cancelled",
         [&] {
             InObjectList("MapFeatureList1Click", [&](windows::TfmMapObjectList& list) {
                 OnNext<windows::TfmMfProperties>([&](windows::TfmMfProperties& dialog) {
                     loadBareMap();
                     // Cancel writes no values, but control returns to the same place in the list,
                     // where the held row would be refreshed. It needs its own case for that
                     // reason.
                     Child<QAbstractButton>(dialog, "bCancel")->click();
                 });
                 list.bPropertiesClick();
                 EXPECT_EQ(list.Model->rowCount(), 0);
             });
         },
         [] { EXPECT_TRUE(core::TheMapSession().MapFileSaved); }},
        {"Map Comment Properties from the comment list",
         [&] {
             InObjectList("MapCommentList1Click", [&](windows::TfmMapObjectList& list) {
                 OnNext<windows::TfmMcProperties>([&](windows::TfmMcProperties& dialog) {
                     loadBareMap();
                     dialog.bSaveClick();
                 });
                 list.bPropertiesClick();
                 EXPECT_EQ(list.Model->rowCount(), 0);
             });
         },
         [] {
             EXPECT_FALSE(data::IsUsedSlot(data::MapCommentTable[1]));
             EXPECT_TRUE(core::TheMapSession().MapFileSaved);
         }},
        {"the feature list's Delete question",
         [&] {
             // Runs while the question stands, before the Yes is given. The demo map is loaded
             // again rather than the bare one, so slot 1 holds a feature once more and a delete by
             // the old number would really remove something.
             dialogs.whileAsked = {[&] { ASSERT_EQ(data::OpenMap(demoMap), 0); }};
             dialogs.messageAnswers = {ModalResult::Yes};
             InObjectList("MapFeatureList1Click", [&](windows::TfmMapObjectList& list) {
                 // Making a row current does not settle what Delete works on, so the row is added
                 // to the selection explicitly.
                 list.List->selectionModel()->select(list.List->currentIndex(),
                                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
                 list.bDelete->click();
             });
         },
         [this] {
             EXPECT_TRUE(data::IsUsedSlot(data::MapFeatureTable[1]));
             EXPECT_TRUE(core::TheMapSession().MapFileSaved);
             // The reload refilled the list and left it without a selection. The list therefore
             // answers as if nothing had been picked, although the user said Yes to a row that was
             // selected when the question came.
             EXPECT_TRUE(Asked(dialogs, "There is no Map Feature Selected"));
         }},
        {"Event Properties from the event list",
         [&] {
             OnNext<windows::TfmEvView>([&](windows::TfmEvView& list) {
                 QTreeWidget* view = list.findChild<QTreeWidget*>("EvView");
                 ASSERT_TRUE(view && view->topLevelItemCount() == 1);
                 OnNext<windows::TfmEvProperties>([&](windows::TfmEvProperties& dialog) {
                     loadBareMap();
                     // Only the position is set, which is enough to make the slot count as used.
                     // Its symbol size stays at the cleared value 17, so the 40 typed into the
                     // dialog would show up at once in the check.
                     data::EventTable[7].Lat = 45.2, data::EventTable[7].Lon = -29.2;  // another event
                     dialog.evSymbolSize->setValue(40);
                     dialog.bSave->click();
                 });
                 // The call is handed a row of the tree by reference, and the load inside the
                 // dialog fills the tree anew. After the dialog closes that reference must not be
                 // used to refresh the row.
                 list.ShowEventProperties(*view->topLevelItem(0));
                 list.reject();
             });
             core::RunCommand("EventList1Click");
         },
         [] {
             EXPECT_EQ(data::EventTable[7].SymbolSize, 17);
             EXPECT_TRUE(core::TheMapSession().EventsSaved);
         }},
        {"Waypoint Properties from the waypoint list",
         [&] {
             OnNext<windows::TfmWpView>([&](windows::TfmWpView& list) {
                 QTreeWidget* view = list.findChild<QTreeWidget*>("WpView");
                 ASSERT_TRUE(view && view->topLevelItemCount() > 0);
                 // Column 0 of the list shows the slot number, which is read here before the load.
                 // Afterwards the row is gone, but the number still names a place in the waypoint
                 // table.
                 held = view->topLevelItem(0)->text(0).toInt();
                 OnNext<windows::TfmWpProperties>([&](windows::TfmWpProperties& dialog) {
                     loadBareMap();
                     // Puts a different waypoint into the very slot the dialog was opened for. An
                     // empty slot would be easy to recognise; a used one shows whether the dialog
                     // checks that it is still the same object.
                     data::WaypointTable[std::size_t(held)].Lat = 45.2, data::WaypointTable[std::size_t(held)].Lon = -29.2;
                     data::WaypointTable[std::size_t(held)].Name = "Other";
                     Child<QLineEdit>(dialog, "Name")->setText("Stale");
                     Child<QAbstractButton>(dialog, "bSave")->click();
                 });
                 list.ShowWaypointProperties(*view->topLevelItem(0));
                 list.reject();
             });
             core::RunCommand("WaypointList1Click");
         },
         [&] {
             EXPECT_EQ(data::WaypointTable[std::size_t(held)].Name, "Other");
             EXPECT_TRUE(core::TheMapSession().WaypointsSaved);
         }},
        {"the waypoint list's Edit",
         [&] {
             OnNext<windows::TfmWpView>([&](windows::TfmWpView& list) {
                 QTreeWidget* view = list.findChild<QTreeWidget*>("WpView");
                 ASSERT_TRUE(view && view->topLevelItemCount() > 0);
                 held = view->topLevelItem(0)->text(0).toInt();
                 // Edit takes its waypoint from the selection and not from an argument, so the row
                 // has to be selected before bEditClick. The dialog it opens is another class than
                 // Waypoint Properties and holds the slot by itself.
                 view->topLevelItem(0)->setSelected(true);
                 OnNext<windows::TfmAddEditWp>([&](windows::TfmAddEditWp& dialog) {
                     loadBareMap();
                     data::WaypointTable[std::size_t(held)].Lat = 45.2, data::WaypointTable[std::size_t(held)].Lon = -29.2;
                     data::WaypointTable[std::size_t(held)].Name = "Other";
                     Child<QLineEdit>(dialog, "Name")->setText("Stale");
                     Child<QAbstractButton>(dialog, "bSave")->click();
                 });
                 list.bEditClick();
                 list.reject();
             });
             core::RunCommand("WaypointList1Click");
         },
         [&] {
             EXPECT_EQ(data::WaypointTable[std::size_t(held)].Name, "Other");
             EXPECT_TRUE(core::TheMapSession().WaypointsSaved);
         }},
        {"the waypoint list's Delete question",
         [&] {
             // The closure is stored before the list is open and before held has its value. It
             // captures held by reference and runs only when the question is asked, by which time
             // the slot was read from the first row.
             dialogs.whileAsked = {[&] {
                 loadBareMap();
                 data::WaypointTable[std::size_t(held)].Lat = 45.2, data::WaypointTable[std::size_t(held)].Lon = -29.2;
             }};
             dialogs.messageAnswers = {ModalResult::Yes};
             OnNext<windows::TfmWpView>([&](windows::TfmWpView& list) {
                 QTreeWidget* view = list.findChild<QTreeWidget*>("WpView");
                 ASSERT_TRUE(view && view->topLevelItemCount() > 0);
                 held = view->topLevelItem(0)->text(0).toInt();
                 view->selectAll();
                 list.bDeleteClick();
                 list.reject();
             });
             core::RunCommand("WaypointList1Click");
         },
         [&] {
             EXPECT_TRUE(data::IsUsedSlot(data::WaypointTable[std::size_t(held)]));
             EXPECT_TRUE(Asked(dialogs, "There is no Waypoint Selected"));
         }},
        {"the waypoint list's Change Symbol Size",
         [&] {
             // Stands in for the user in the value dialog: the runner gets the dialog, replaces
             // the waypoints and leaves 40 as the chosen size. The list then has an answer to
             // apply but none of the rows it was meant for.
             windows::SetBulkValueRunner([&](windows::TfmChangeValue& dialog) {
                 loadBareMap();
                 data::WaypointTable[std::size_t(held)].Lat = 45.2, data::WaypointTable[std::size_t(held)].Lon = -29.2;
                 dialog.Result = 40;
             });
             OnNext<windows::TfmWpView>([&](windows::TfmWpView& list) {
                 QTreeWidget* view = list.findChild<QTreeWidget*>("WpView");
                 ASSERT_TRUE(view && view->topLevelItemCount() > 0);
                 held = view->topLevelItem(0)->text(0).toInt();
                 view->selectAll();
                 list.BulkChange("fmChangeSS", int(windows::WaypointValue::SymbolSize));
                 list.reject();
             });
             core::RunCommand("WaypointList1Click");
             // The runner captures locals of this test by reference and would also serve later
             // cases, so it is emptied as soon as the list has closed.
             windows::SetBulkValueRunner({});
         },
         [&] {
             EXPECT_EQ(data::WaypointTable[std::size_t(held)].SymbolSize, 17);
             EXPECT_TRUE(Asked(dialogs, "There are no Waypoints Selected"));
         }},
        {"the waypoint list's Add Altitude, the elevation data letting events run",
         [&] {
             // The first reading lets a map load run, which replaces the waypoints.
             struct Ground : data::ElevationSource {
                 // The map load to run in the middle of the list's work. It doubles as a mark:
                 // once it is empty, Elevation has been called.
                 std::function<void()> meanwhile;
                 data::ElevationReading Elevation(double, double, int, char) override
                 {
                     // The exchange empties the member first and then calls the function it held.
                     // The load therefore runs once, at the first reading, and a reading asked for
                     // during the load itself does not start another one.
                     if (meanwhile) std::exchange(meanwhile, {})();
                     data::ElevationReading r;
                     // Each position gets the same height. 1234 can be held exactly as a float, so
                     // the comparison with 1234.0f in the check finds it if the stale altitude was
                     // written.
                     r.Elevation = 1234;
                     return r;
                 }
                 bool DisplayOn() const override { return false; }
                 void ShowElevationAt(double, double, int) override {}
             } ground;
             ground.meanwhile = [&] {
                 loadBareMap();
                 data::WaypointTable[std::size_t(held)].Lat = 45.2, data::WaypointTable[std::size_t(held)].Lon = -29.2;
             };
             // The source installed before is kept and put back after the list has closed, because
             // ground is a local of this closure and the program must not keep a pointer to it.
             data::ElevationSource* installed = data::InstalledElevationSource();
             data::InstallElevationSource(&ground);
             core::TheSettings().ElevationSettings.UseElevation = true;
             OnNext<windows::TfmWpView>([&](windows::TfmWpView& list) {
                 QTreeWidget* view = list.findChild<QTreeWidget*>("WpView");
                 ASSERT_TRUE(view && view->topLevelItemCount() > 0);
                 held = view->topLevelItem(0)->text(0).toInt();
                 view->selectAll();
                 list.AddAltitudeClick();
                 list.reject();
             });
             core::RunCommand("WaypointList1Click");
             data::InstallElevationSource(installed);
             // Without a reading the load would not have run, and the checks would pass with
             // nothing replaced. The empty function proves that the case took the path it is
             // about.
             EXPECT_FALSE(ground.meanwhile) << "the elevation data was read";
         },
         [&] {
             EXPECT_NE(data::WaypointTable[std::size_t(held)].Altitude, 1234.0f);
             EXPECT_TRUE(core::TheMapSession().WaypointsSaved);
             EXPECT_TRUE(Asked(dialogs, "There are no Waypoints Selected"));
         }},
        {"the event list's Change Symbol Size",
         [&] {
             windows::SetBulkValueRunner([&](windows::TfmChangeValue& dialog) {
                 loadBareMap();
                 data::EventTable[7].Lat = 45.2, data::EventTable[7].Lon = -29.2;
                 dialog.Result = 40;
             });
             OnNext<windows::TfmEvView>([&](windows::TfmEvView& list) {
                 QTreeWidget* view = list.findChild<QTreeWidget*>("EvView");
                 ASSERT_TRUE(view && view->topLevelItemCount() == 1);
                 view->selectAll();
                 list.BulkChange("fmChangeSS", int(windows::EventValue::SymbolSize));
                 list.reject();
             });
             core::RunCommand("EventList1Click");
             windows::SetBulkValueRunner({});
         },
         [&] {
             EXPECT_EQ(data::EventTable[7].SymbolSize, 17);
             EXPECT_TRUE(Asked(dialogs, "There are no Events Selected"));
         }},
        {"Route Properties",
         [&] {
             // The dialog is made here and opened by EditRoute, which returns when it closes; the
             // callback gets it while it is open. It is accepted directly, so EditRoute itself has
             // to notice that the routes were replaced, with no button handler before it.
             windows::TfmAddWp2Route dialog(form);
             OnNext<windows::TfmAddWp2Route>([&](windows::TfmAddWp2Route& d) {
                 loadBareMap();
                 Child<QLineEdit>(d, "RouteName")->setText("Stale");
                 d.accept();
             });
             dialog.EditRoute(1);
         },
         [] {
             EXPECT_EQ(data::RouteTable[1].Name, "R1");
             EXPECT_TRUE(core::TheMapSession().RoutesSaved);
         }},
        {"Track Properties from the Track Control",
         [&] {
             held = 2;  // a track of the user's, which a map load clears
             for (int i = 0; i < 3; ++i) {
                 // The first point passes true for its second argument, the others false. Their
                 // dates are 45000, 45000 + 1/1440 and 45000 + 2/1440, and the latitude rises from
                 // 45.30 by 0.01 to 45.32.
                 data::AddTrackPoint(held, i == 0, 45000 + i / 1440.0, -777, -29.3, 45.3 + i * 0.01);
                 // Adding a point does not count it; the caller raises PointCount. Left out, the
                 // track would have points in its chain but a count of 0, which is also what the
                 // check takes for a cleared track.
                 ++data::TrackTable[std::size_t(held)].PointCount;
             }
             data::TrackTable[std::size_t(held)].TrackName = "Walk";
             data::TrackTable[std::size_t(held)].TrackSaved = true;
             ASSERT_TRUE(core::RunCommand("TrackControl1Click"));
             auto* control = dynamic_cast<windows::TfmTrackControl*>(core::FindForm("fmTrackControl"));
             ASSERT_NE(control, nullptr);
             // Rows count from 0 and slots from 1, so slot 2 is the row with index 1.
             control->TrackList->setCurrentItem(control->TrackList->topLevelItem(held - 1));
             // A double-click that opens nothing would leave the callback unused and the checks
             // without meaning, so the dialog has to report that it was open.
             bool shown = false;
             OnNext<windows::TfmTrackProp>([&](windows::TfmTrackProp& dialog) {
                 shown = true;
                 loadBareMap();
                 Child<QLineEdit>(dialog, "TrackDedit")->setText("Stale");
                 Child<QAbstractButton>(dialog, "bSave1")->click();
                 Child<QAbstractButton>(dialog, "bClose")->click();
             });
             control->TrackListDblClick();
             EXPECT_TRUE(shown);
         },
         [&] {
             // The load cleared the track, and Save has to leave the slot empty. The empty
             // question record adds that neither the load nor the two buttons asked the user
             // anything.
             EXPECT_EQ(data::TrackTable[std::size_t(held)].PointCount, 0);
             EXPECT_NE(data::TrackTable[std::size_t(held)].TrackName, "Stale");
             EXPECT_TRUE(dialogs.asked.empty());
         }},
        {"Set Track Date & Time from the Track Control",
         [&] {
             held = 2;
             ASSERT_TRUE(core::RunCommand("TrackControl1Click"));
             auto* control = dynamic_cast<windows::TfmTrackControl*>(core::FindForm("fmTrackControl"));
             ASSERT_NE(control, nullptr);
             control->TrackList->setCurrentItem(control->TrackList->topLevelItem(held - 1));
             bool shown = false;
             OnNext<windows::TfmTrackTime>([&](windows::TfmTrackTime& dialog) {
                 shown = true;
                 loadBareMap();
                 // The new track has one point with date 0. The dialog was opened for the track
                 // before it, so its Save must not put a time on this point; the check reads the
                 // date from the head of the track.
                 data::AddTrackPoint(held, 1, 0, -777, -29.3, 45.3);  // another track, without times
                 ++data::TrackTable[std::size_t(held)].PointCount;
                 Child<QAbstractButton>(dialog, "bSave")->click();
             });
             control->AddDateTimetoTrackPoints1Click();
             EXPECT_TRUE(shown);
         },
         [&] {
             // Stops the case before the next line follows the pointer. A missing head would mean
             // that the track put in during the dialog was lost.
             ASSERT_NE(data::TrackTable[std::size_t(held)].Head, nullptr);
             EXPECT_EQ(data::TrackTable[std::size_t(held)].Head->Date, 0);
             EXPECT_TRUE(dialogs.asked.empty());
         }},
        {"Point Set Properties from the Point Control",
         [&] {
             held = 2;  // a set of the user's, which a map load clears
             for (int i = 0; i < 3; ++i) {
                 // Point sets follow the same rule as tracks: AddPoint gives back the new point,
                 // or null when it made none, and the count is raised by the caller.
                 ASSERT_NE(data::AddPoint(held, "P", "", 0, -777, "", "", -29.3, 45.3 + i * 0.01), nullptr);
                 ++data::PointSetTable[std::size_t(held)].PointCount;
             }
             data::PointSetTable[std::size_t(held)].SetName = "Stations";
             ASSERT_TRUE(core::RunCommand("PointControl1Click"));
             auto* control = dynamic_cast<windows::TfmPointControl*>(core::FindForm("fmPointControl"));
             ASSERT_NE(control, nullptr);
             control->TrackList->setCurrentItem(control->TrackList->topLevelItem(held - 1));
             bool shown = false;
             OnNext<windows::TfmPointProperties>([&](windows::TfmPointProperties& dialog) {
                 shown = true;
                 loadBareMap();
                 dialog.cPointDesc->setText("Stale");
                 // Name and size are both changed in the dialog, and the check looks for either,
                 // so a save that skipped only one of them would still be found.
                 dialog.size1->setValue(40);
                 dialog.bSave1->click();
                 dialog.bClose->click();
             });
             control->TrackListDblClick();
             EXPECT_TRUE(shown);
         },
         [&] {
             EXPECT_EQ(data::PointSetTable[std::size_t(held)].PointCount, 0);
             EXPECT_NE(data::PointSetTable[std::size_t(held)].SetName, "Stale");
             EXPECT_NE(data::PointSetTable[std::size_t(held)].SymbolSize, 40);
             EXPECT_TRUE(dialogs.asked.empty());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        // A case that ended on the bare map gets the demo map back. One that loaded the demo map
        // again, as the feature list's Delete does, goes on with the objects just read.
        if (core::TheMapSession().CurrentMapFile != demoMap) {
            ASSERT_EQ(data::OpenMap(demoMap), 0);
        }
        // The event is put in after the map was opened, since the load would have cleared it.
        // Starting from ClearedEvent gives the fields a known state, such as symbol size 17,
        // whatever the case before left there.
        data::EventTable[7] = data::ClearedEvent();
        data::EventTable[7].Lat = 45.3, data::EventTable[7].Lon = -29.3;
        data::UpdateMapFileButton(true);
        dialogs.asked.clear();
        c.run();
        c.check();
        // Answers and actions that a case did not use would otherwise be taken by the first
        // question of the next case, which would then load a map or say Yes at the wrong moment.
        dialogs.whileAsked.clear();
        dialogs.messageAnswers.clear();
    }
}

// Vehicle Properties: tracking restarted while the dialog is open and the vehicle's slot
// taken by another vehicle, or by the same one reported anew; Save writes nothing into it
// and the list is not touched through the row it held.
TEST_F(HeldObjectRows, VehiclePropertiesActOnNothingOnceTheVehicleIsGone)
{
    // With the log and the stored vehicle list off, the vehicles come only from the reports sent
    // below, so the first report gives a list with exactly one row.
    navigation::MultiTrackStateOf().LogVehiclesToFile = false;
    navigation::MultiTrackStateOf().LoadVehicleList = false;
    const auto report = [](const std::string& id, const std::string& name) {
        // A report is one line of fields split by tabs, beginning with the id, the name and the
        // symbol file, followed by the position. The id decides which vehicle is meant; the name
        // is only a value that can change.
        navigation::UpdateVehicle(id + "\t" + name + "\tdefault.bmp\t45.3\t-29.3\t20\t-777");
    };
    // Bus gives the slot to another id, which a comparison of ids would notice. Van gives it to
    // the same id again, which only a check for the restarted tracking can tell from the vehicle
    // the dialog was opened for.
    for (const char* meanwhile : {"Bus", "Van"}) {
        SCOPED_TRACE(meanwhile);
        dialogs.asked.clear();
        ASSERT_TRUE(core::RunCommand("Start1Click"));
        auto* window = dynamic_cast<navigation::TfmMultiTrack*>(core::FindForm("fmMultiTrack"));
        ASSERT_NE(window, nullptr);
        report("Van", "Delivery");
        ASSERT_EQ(window->VehicleList->topLevelItemCount(), 1);
        QTreeWidgetItem* row = window->VehicleList->topLevelItem(0);
        window->VehicleList->setCurrentItem(row);
        row->setSelected(true);
        const int slot = navigation::FindVehicleById("Van");
        ASSERT_GT(slot, 0);

        bool shown = false;
        OnNext<navigation::TfmMtProperties>([&](navigation::TfmMtProperties& dialog) {
            shown = true;
            // Stop and Start drop the vehicles and the next report fills the first place again.
            // The assertion on the slot makes sure of it: in another slot the new vehicle could
            // not be hit by a stale write, and the case would show nothing.
            ASSERT_TRUE(core::RunCommand("Stop1Click"));
            ASSERT_TRUE(core::RunCommand("Start1Click"));
            report(meanwhile, "School");
            ASSERT_EQ(navigation::FindVehicleById(meanwhile), slot);
            dialog.cmtName->setText("Stale");
            dialog.bSave->click();
        });
        window->bProperties->click();
        EXPECT_TRUE(shown);
        EXPECT_EQ(navigation::MultiTrackStateOf().Vehicles[std::size_t(slot)].Id, meanwhile);
        EXPECT_NE(navigation::MultiTrackStateOf().Vehicles[std::size_t(slot)].Name, "Stale");
        EXPECT_TRUE(Asked(dialogs, "Vehicle not found"));
        // Stops the tracking so that the next round begins with an empty list; its Start and first
        // report have to give one row again.
        ASSERT_TRUE(core::RunCommand("Stop1Click"));
    }
}

// A list's changed flag marks the file or map of the objects it was set for: once another
// map was read in meanwhile, closing the list leaves the new one saved. A detour of the
// waypoints through a temporary table (Save Selected) keeps the flag.
TEST_F(HeldObjectRows, AListMarksOnlyTheObjectsItChanged)
{
    core::TheMapSession().KeepMapObjects = false;
    // Opens the properties of the first waypoint and cancels them. The list sets ListChanged even
    // so, which gives a list with its flag set and waypoints that are unchanged and still marked
    // as saved.
    const auto cancelWaypointProperties = [this](windows::TfmWpView& list) {
        QTreeWidget* view = Child<QTreeWidget>(list, "WpView");
        ASSERT_GT(view->topLevelItemCount(), 0);
        OnNext<windows::TfmWpProperties>([](windows::TfmWpProperties& dialog) { dialog.reject(); });
        list.ShowWaypointProperties(*view->topLevelItem(0));
        ASSERT_TRUE(list.ListChanged);
    };
    const struct {
        const char* list;
        std::function<void()> run;
        // What the flag should have done by the time the list has closed: true where the objects
        // it was set for are still the loaded ones, false where a map load has replaced them.
        bool unsaved;  // the flag's own objects marked at the close
        // A reference into the session, so the value is read in the loop after run. A copy would
        // hold the state from the time the table was built.
        const bool& saved;
    } cases[] = {
        {"Map Feature List, then a Fixed feature's map",
         [&] {
             InObjectList("MapFeatureList1Click", [&](windows::TfmMapObjectList& list) {
                 OnNext<windows::TfmMfProperties>([](windows::TfmMfProperties& dialog) { dialog.reject(); });
                 // The first click opens the dialog and sets the list's flag. Then the feature is
                 // made Fixed and given a map, so the same button loads that map the second time.
                 // The flag now belongs to features that are gone.
                 list.bPropertiesClick();
                 data::MapFeatureTable[1].AttachedFile = bareMap;
                 data::MapFeatureTable[1].Locked = 1;
                 list.bPropertiesClick();
                 ASSERT_EQ(core::TheMapSession().CurrentMapFile, bareMap);
             });
         },
         false, core::TheMapSession().MapFileSaved},
        {"Map Comment List, then another map",
         [&] {
             InObjectList("MapCommentList1Click", [&](windows::TfmMapObjectList& list) {
                 OnNext<windows::TfmMcProperties>([](windows::TfmMcProperties& dialog) { dialog.reject(); });
                 list.bPropertiesClick();
                 ASSERT_EQ(data::OpenMap(bareMap), 0);
             });
         },
         false, core::TheMapSession().MapFileSaved},
        {"Waypoint List, then another map",
         [&] {
             OnNext<windows::TfmWpView>([&](windows::TfmWpView& list) {
                 cancelWaypointProperties(list);
                 ASSERT_EQ(data::OpenMap(bareMap), 0);
                 list.reject();
             });
             ASSERT_TRUE(core::RunCommand("WaypointList1Click"));
         },
         false, core::TheMapSession().WaypointsSaved},
        {"Waypoint List, then Save Selected",
         [&] {
             OnNext<windows::TfmWpView>([&](windows::TfmWpView& list) {
                 cancelWaypointProperties(list);
                 Child<QTreeWidget>(list, "WpView")->selectAll();
                 dialogs.messageAnswers = {ModalResult::Yes};
                 dialogs.AcceptFile(Path("selected.wpt"));
                 // Only the selected waypoints are written, to a file of their own. The loaded
                 // waypoints come back from the temporary table as the same objects, so the change
                 // noted before still has to mark them as unsaved at the close.
                 list.SaveSelectedClick(false);
                 list.reject();
             });
             ASSERT_TRUE(core::RunCommand("WaypointList1Click"));
         },
         true, core::TheMapSession().WaypointsSaved},
        {"Event List, then another map",
         [&] {
             OnNext<windows::TfmEvView>([&](windows::TfmEvView& list) {
                 QTreeWidget* view = Child<QTreeWidget>(list, "EvView");
                 ASSERT_EQ(view->topLevelItemCount(), 1);
                 OnNext<windows::TfmEvProperties>([](windows::TfmEvProperties& dialog) { dialog.reject(); });
                 list.ShowEventProperties(*view->topLevelItem(0));
                 ASSERT_TRUE(list.ListChanged);
                 ASSERT_EQ(data::OpenMap(bareMap), 0);
                 list.reject();
             });
             ASSERT_TRUE(core::RunCommand("EventList1Click"));
         },
         false, core::TheMapSession().EventsSaved},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        if (core::TheMapSession().CurrentMapFile != demoMap) {
            ASSERT_EQ(data::OpenMap(demoMap), 0);
        }
        data::EventTable[7] = data::ClearedEvent();
        data::EventTable[7].Lat = 45.3, data::EventTable[7].Lon = -29.3;
        // The three files start as saved. A mark found after the case can then only come from what
        // the case did, and mostly from the close of its list.
        data::UpdateMapFileButton(true);
        data::UpdateWaypointFileButton(true);
        data::UpdateEventFileButton(true);
        dialogs.messageAnswers.clear();
        c.run();
        EXPECT_EQ(c.saved, !c.unsaved);
    }
}

// The program with a client program on its interface.
class HeldObjectSlots : public HeldObjectRows {
protected:
    void SetUp() override
    {
        HeldObjectRows::SetUp();
        if (HasFatalFailure()) return;
        // The link is served under a name in the test's own folder, and the client below connects
        // to the same name, so the link has to stand before the client is made.
        ASSERT_TRUE(app::StartProgramLink(Path("Trovimapper")));
        core::Startup().StartingUp = false;
        // Program and client share this thread. While the client waits it calls the function given
        // here, which lets the event loop run for up to 5 ms at a time; without it the program
        // could never answer.
        client = std::make_unique<testsupport::ApiRawClient>(
            Path("Trovimapper"), [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); });
        // Code 10001 has to be the first command of the connection; the delete and create commands
        // of the tests come after it.
        Command(10001, "");
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: the client first, while the link still stands,
        // then the link, then the program under it.
        client.reset();
        app::StopProgramLink();
        HeldObjectRows::TearDown();
    }
    // A command of the client, answered before it returns.
    void Command(std::uint32_t code, const std::string& text)
    {
        client->Send(1, code, text);
        // Only the arrival of an answer is checked, not what it says. Whether the command had its
        // effect is seen by the callers in the object tables.
        EXPECT_FALSE(client->Receive(code == 10001 ? 1 : 2).empty()) << code;
    }

    std::unique_ptr<testsupport::ApiRawClient> client;
};

// The lines of a data file after its four header lines; 0 when it was not written.
int ObjectLines(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) ++lines;
    // A file with four header lines and one object has 5 lines and gives 1. A file that could not
    // be opened yields no lines, and max turns the -4 into 0, so a file never written counts the
    // same as one with a header alone.
    return std::max(0, lines - 4);
}

// Where a marked waypoint or event was deleted, the next one put in its slot starts
// unmarked: "Save Selected Objects" does not write it and "Delete Selected Objects" leaves it.
TEST_F(HeldObjectSlots, AnObjectPutWhereAMarkedOneWasDeletedIsUnmarked)
{
    core::TheSettings().EventsShown = true;
    const double lat = 45.55, lon = -29.15;  // clear of the demo map's objects
    // Five corners as latitude and longitude pairs, the last equal to the first: a box from 45.54
    // to 45.56 and from -29.16 to -29.14. The appended object lies in its middle, so marking the
    // area marks that object and none of the demo map's.
    const std::array<data::PolyPoint, 4> around = app::BoxOutlineToArea(std::array<double, 10>{
        lat - 0.01, lon - 0.01, lat + 0.01, lon - 0.01, lat + 0.01, lon + 0.01, lat - 0.01, lon + 0.01, lat - 0.01,
        lon - 0.01});
    // One object appended from a file, as the user does; answers its slot.
    int files = 0;
    const auto append = [&](bool event) {
        // The counter gives each appended file a name of its own: one1.wpt, one2.wpt and so on.
        // Each way appends twice, so its file of marked objects is numbered after the second one.
        const std::string path = Path("one" + std::to_string(++files) + (event ? ".evt" : ".wpt"));
        std::ofstream out(path, std::ios::binary);
        if (event)
            out << "v\r\nWGS 84\r\nr\r\nr\r\n   1,45.550000,-29.150000\r\n";
        else
            out << "Trovimapper Waypoint File Version 1.1\r\nWGS 84\r\nReserved 2\r\ngarmin\r\n"
                   "   1,Newcomer,  45.550000, -29.150000,45658.5000000,  0, 1, 3,         0,     65535,, 0, 0,"
                   "    0,   -777, 8, 0,17,0,2.5,0,,,\r\n";
        // Closes the file before the command reads it; otherwise the text could still be in the
        // stream's buffer.
        out.close();
        // Asked before the command, which takes the free slot; afterwards the same call would name
        // the next one. The callers confirm the answer by checking that this slot is used.
        const int slot = event ? data::FindFreeEventSlot() : data::FindFreeWaypointSlot();
        dialogs.AcceptFile(path);
        EXPECT_TRUE(core::RunCommand(event ? "AppendEventsfromFile1Click" : "AppendWaypointsfromFile1Click"));
        return slot;
    };
    const auto used = [](bool event, int slot) {
        return event ? data::IsUsedSlot(data::EventTable[std::size_t(slot)])
                     : data::IsUsedSlot(data::WaypointTable[std::size_t(slot)]);
    };
    const auto fromList = [this](const char* command, const char* view, int slot) {
        bool ran = false;
        const auto remove = [&, view, slot](QDialog& list) {
            ran = true;
            // The match is exact and on column 0, the slot number. A search for part of the text
            // would also find slot 12 when asked for slot 1.
            const auto rows = Child<QTreeWidget>(list, view)->findItems(QString::number(slot), Qt::MatchExactly, 0);
            ASSERT_EQ(rows.size(), 1);
            rows.front()->setSelected(true);
            dialogs.messageAnswers = {ModalResult::Yes};
            // One closure serves both lists. The pointer cast answers null for a list that is not
            // the waypoint list; the reference cast in the other branch throws if the window is
            // not the event list either.
            if (auto* waypoints = dynamic_cast<windows::TfmWpView*>(&list))
                waypoints->bDeleteClick();
            else
                dynamic_cast<windows::TfmEvView&>(list).bDeleteClick();
            list.reject();
        };
        // The timer is set before the command and fires in the event loop of the list the command
        // opens, so the active modal window is that list. The closure goes in as a copy, and ran,
        // which it holds by reference, outlives the command.
        QTimer::singleShot(0, [remove] { remove(*dynamic_cast<QDialog*>(QApplication::activeModalWidget())); });
        ASSERT_TRUE(core::RunCommand(command));
        EXPECT_TRUE(ran);
    };
    const auto fromPopup = [this](bool event, int slot) {
        mapview::HitResult hit;
        hit.Kind = event ? data::MapObjectKind::Event : data::MapObjectKind::Waypoint;
        hit.Slot = slot;
        hit.Control = event ? data::EventTable[std::size_t(slot)].Control : data::WaypointTable[std::size_t(slot)].Control;
        // Sets the object under the popup directly, without a click on the map. Kind, slot and
        // Control are filled from the table, as the Delete command reads its object from this
        // record.
        pane->Objects().SetPopupObject(hit);
        ASSERT_TRUE(core::RunCommand("Delete1Click"));
    };
    const struct {
        const char* way;
        bool event;
        std::function<void(int slot)> remove;
    } ways[] = {
        {"the waypoint list's Delete", false, [&](int slot) { fromList("WaypointList1Click", "WpView", slot); }},
        {"a client's delete (6013)", false, [&](int slot) { Command(6013, std::to_string(slot)); }},
        {"the waypoint's popup Delete", false, [&](int slot) { fromPopup(false, slot); }},
        {"the event list's Delete", true, [&](int slot) { fromList("EventList1Click", "EvView", slot); }},
        {"the event's popup Delete", true, [&](int slot) { fromPopup(true, slot); }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        const int slot = append(w.event);
        ASSERT_TRUE(used(w.event, slot));
        app::MarkObjectsInArea(around, w.event ? 2 : 1);
        // The mark has to be there before the delete, or the object that follows could not inherit
        // it. It is called Marked in an event and Selected in a waypoint.
        ASSERT_EQ(w.event ? data::EventTable[std::size_t(slot)].Marked : data::WaypointTable[std::size_t(slot)].Selected, 1);
        w.remove(slot);
        ASSERT_FALSE(used(w.event, slot));
        // The second object has to land in the slot just freed. In another slot it would be
        // unmarked anyway and the case would prove nothing.
        ASSERT_EQ(append(w.event), slot);
        ASSERT_TRUE(used(w.event, slot));

        const std::string marked = Path("marked" + std::to_string(files) + (w.event ? ".evt" : ".wpt"));
        dialogs.AcceptFile(marked);
        ASSERT_TRUE(core::RunCommand("SaveMarkedObjects1Click"));
        // Nothing else on the map is marked, so a count of 1 would mean that the newcomer took
        // over the mark of the deleted object.
        EXPECT_EQ(ObjectLines(marked), 0);
        dialogs.messageAnswers = {ModalResult::Yes};
        ASSERT_TRUE(core::RunCommand("DeleteMarkedObjects1Click"));
        EXPECT_TRUE(used(w.event, slot));
        // The newcomer is still there, as just checked. It is removed so that the next way finds
        // the slot free and the area empty again.
        if (w.event)
            windows::DeleteListedEvent(slot);
        else
            windows::DeleteListedWaypoint(slot);
    }
}

// A map feature made where another was deleted takes nothing of the deleted one: not its
// symbol, its "Fixed" lock nor its waypoint number, whichever way it went and came; until
// then the deleted one keeps its texts and lets its waypoint number go.
TEST_F(HeldObjectSlots, AFeaturePutWhereAnotherWasDeletedTakesNothingOfIt)
{
    const auto fromPopup = [this](int slot) {
        mapview::HitResult hit;
        hit.Kind = data::MapObjectKind::MapFeature;
        hit.Slot = slot;
        hit.Control = data::MapFeatureTable[std::size_t(slot)].Control;
        pane->Objects().SetPopupObject(hit);
        ASSERT_TRUE(core::RunCommand("Delete1Click"));
    };
    const auto atWaypoint = [this] {
        // Makes a new feature from waypoint 1 through the popup command. It is placed in the free
        // slot the delete has left, which the check on Lon after make confirms.
        mapview::HitResult hit;
        hit.Kind = data::MapObjectKind::Waypoint;
        hit.Slot = 1;
        hit.Control = data::WaypointTable[1].Control;
        pane->Objects().SetPopupObject(hit);
        ASSERT_TRUE(core::RunCommand("CreateaMapFeature1Click"));
    };
    const struct {
        const char* way;
        bool fixed;  // a client deletes a Fixed feature too
        std::function<void(int slot)> remove;
        std::function<void()> make;
    } ways[] = {
        {"popup Delete, then a feature at a waypoint", false, fromPopup, atWaypoint},
        {"a client's delete (6015) of a Fixed one, then a feature at a waypoint", true,
         [&](int slot) { Command(6015, std::to_string(slot)); }, atWaypoint},
        {"popup Delete, then a client's new feature (96)", false, fromPopup,
         [&] { Command(96, "create_mf\tNewcomer\t45.55\t-29.15"); }},
    };
    core::TheMapSession().KeepMapObjects = false;  // the demo map's objects read anew for each case
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        // Marked as saved before the load, so the changes of the case before raise no question
        // about unsaved changes; the load then brings the features back as the file has them.
        data::UpdateMapFileButton(true);
        ASSERT_EQ(data::OpenMap(demoMap), 0);
        ASSERT_TRUE(data::IsUsedSlot(data::WaypointTable[1]));
        int slot = 0;
        // Finds the first used feature slot; a longitude of 0 stands for a free one. The search
        // ends as soon as slot is no longer 0, and the assertion below covers a map without
        // features.
        for (int f = 1; f <= data::MapFeatureSlots && slot == 0; ++f)
            if (data::MapFeatureTable[std::size_t(f)].Lon != 0) slot = f;
        ASSERT_GT(slot, 0);
        // A reference to the slot and not a copy: after the delete and the new feature it shows
        // the new contents. The name is therefore copied below before anything is removed.
        data::MapFeatures& old = data::MapFeatureTable[std::size_t(slot)];
        // Four values that a new feature does not have: it starts with no symbol file, unlocked,
        // CreateWaypoint 0 and number -1. Any of them still found at the end was left over from
        // the deleted feature.
        old.SymbolFile = "old symbol.bmp";
        old.CreateWaypoint = 1;
        old.WaypointNumber = 901;
        old.Locked = w.fixed ? 1 : 0;
        const std::string name = old.Name;
        w.remove(slot);
        ASSERT_EQ(data::MapFeatureTable[std::size_t(slot)].Lon, 0);
        // Deleted, it keeps its texts for the lists but holds no waypoint number.
        EXPECT_EQ(data::MapFeatureTable[std::size_t(slot)].Name, name);
        EXPECT_EQ(data::MapFeatureTable[std::size_t(slot)].WaypointNumber, -1);
        w.make();
        const data::MapFeatures& made = data::MapFeatureTable[std::size_t(slot)];
        // The new feature has to be in the same slot before its fields mean anything; in a slot
        // still empty the cleared values could pass for those of a new feature.
        ASSERT_NE(made.Lon, 0);
        EXPECT_EQ(made.SymbolFile, "");
        EXPECT_EQ(made.Locked, 0);
        EXPECT_EQ(made.CreateWaypoint, 0);
        EXPECT_EQ(made.WaypointNumber, -1);
    }
}

// A dialog whose own object was deleted while it was open (by a client program, or under
// it), its slot given to a new object or left empty, writes nothing when saved and closes.
TEST_F(HeldObjectSlots, ADialogWritesNothingOnceItsObjectWasDeleted)
{
    core::TheMapSession().KeepMapObjects = false;  // the demo map's objects read anew for each case
    const struct {
        const char* dialog;
        std::function<void()> run;    // opens the dialog; the object goes meanwhile
        std::function<void()> check;  // afterwards
    } cases[] = {
        {"Waypoint Properties, the waypoint deleted by a client",
         [&] {
             OnNext<windows::TfmWpView>([&](windows::TfmWpView& list) {
                 QTreeWidget* view = Child<QTreeWidget>(list, "WpView");
                 ASSERT_EQ(view->topLevelItem(0)->text(0), "1");
                 OnNext<windows::TfmWpProperties>([&](windows::TfmWpProperties& dialog) {
                     // The client's command is handled while the dialog is open, since Command
                     // lets the event loop run until the answer is there. The dialog then holds
                     // the number of a waypoint that no longer exists.
                     Command(6013, "1");
                     Child<QLineEdit>(dialog, "Name")->setText("Stale");
                     Child<QAbstractButton>(dialog, "bSave")->click();
                     // Save must end the dialog although it wrote nothing. Left open, it would
                     // offer the same refused save again and the modal call below would not
                     // return.
                     EXPECT_FALSE(dialog.isVisible());
                 });
                 list.ShowWaypointProperties(*view->topLevelItem(0));
                 list.reject();
             });
             ASSERT_TRUE(core::RunCommand("WaypointList1Click"));
         },
         [] { EXPECT_FALSE(data::IsUsedSlot(data::WaypointTable[1])); }},
        {"Waypoint Properties, the slot given to a client's new waypoint",
         [&] {
             OnNext<windows::TfmWpView>([&](windows::TfmWpView& list) {
                 QTreeWidget* view = Child<QTreeWidget>(list, "WpView");
                 OnNext<windows::TfmWpProperties>([&](windows::TfmWpProperties& dialog) {
                     Command(6013, "1");
                     // The new waypoint takes slot 1, which the delete has just freed. The slot is
                     // in use again, so the dialog cannot tell from that alone that its own
                     // waypoint is gone.
                     Command(91, "create_wp\tNewcomer\t-1\t45.55\t-29.15");
                     Child<QLineEdit>(dialog, "Name")->setText("Stale");
                     Child<QAbstractButton>(dialog, "bSave")->click();
                 });
                 list.ShowWaypointProperties(*view->topLevelItem(0));
                 list.reject();
             });
             ASSERT_TRUE(core::RunCommand("WaypointList1Click"));
         },
         [] { EXPECT_EQ(data::WaypointTable[1].Name, "Newcomer"); }},
        {"the waypoint list's Edit, the slot given to a client's new waypoint",
         [&] {
             OnNext<windows::TfmWpView>([&](windows::TfmWpView& list) {
                 Child<QTreeWidget>(list, "WpView")->topLevelItem(0)->setSelected(true);
                 OnNext<windows::TfmAddEditWp>([&](windows::TfmAddEditWp& dialog) {
                     Command(6013, "1");
                     Command(91, "create_wp\tNewcomer\t-1\t45.55\t-29.15");
                     Child<QLineEdit>(dialog, "Name")->setText("Stale");
                     Child<QAbstractButton>(dialog, "bSave")->click();
                 });
                 list.bEditClick();
                 list.reject();
             });
             ASSERT_TRUE(core::RunCommand("WaypointList1Click"));
         },
         [] { EXPECT_EQ(data::WaypointTable[1].Name, "Newcomer"); }},
        {"Map Feature Properties, the slot given to a client's new feature",
         [&] {
             InObjectList("MapFeatureList1Click", [&](windows::TfmMapObjectList& list) {
                 OnNext<windows::TfmMfProperties>([&](windows::TfmMfProperties& dialog) {
                     Command(6015, "1");
                     Command(96, "create_mf\tNewcomer\t45.55\t-29.15");
                     Child<QLineEdit>(dialog, "Name")->setText("Stale");
                     Child<QAbstractButton>(dialog, "bSave")->click();
                     EXPECT_FALSE(dialog.isVisible());
                 });
                 list.bPropertiesClick();
             });
         },
         [] { EXPECT_EQ(data::MapFeatureTable[1].Name, "Newcomer"); }},
        {"Map Comment Properties, the slot given to a client's new comment",
         [&] {
             InObjectList("MapCommentList1Click", [&](windows::TfmMapObjectList& list) {
                 OnNext<windows::TfmMcProperties>([&](windows::TfmMcProperties& dialog) {
                     Command(6014, "1");
                     // The new comment is made without a text, so the check can only say that the
                     // slot is used and that its text is not the one typed into the old dialog.
                     Command(97, "create_mc\t45.55\t-29.15");
                     Child<QLineEdit>(dialog, "Comment")->setText("Stale");
                     dialog.bSaveClick();
                     EXPECT_FALSE(dialog.isVisible());
                 });
                 list.bPropertiesClick();
             });
         },
         [] {
             EXPECT_TRUE(data::IsUsedSlot(data::MapCommentTable[1]));
             EXPECT_NE(data::MapCommentTable[1].Text, "Stale");
         }},
        {"Event Properties, the event deleted and another put in its slot",
         [&] {
             OnNext<windows::TfmEvView>([&](windows::TfmEvView& list) {
                 QTreeWidget* view = Child<QTreeWidget>(list, "EvView");
                 ASSERT_EQ(view->topLevelItemCount(), 1);
                 OnNext<windows::TfmEvProperties>([&](windows::TfmEvProperties& dialog) {
                     // The event goes without a map load or a client: it is deleted by its slot,
                     // and the same slot is filled by hand. The table as a whole stays, so it is
                     // the single object that has to be recognised as replaced.
                     windows::DeleteListedEvent(7);
                     data::EventTable[7].Lat = 45.2, data::EventTable[7].Lon = -29.2;
                     dialog.evSymbolSize->setValue(40);
                     dialog.bSave->click();
                     EXPECT_FALSE(dialog.isVisible());
                 });
                 list.ShowEventProperties(*view->topLevelItem(0));
                 list.reject();
             });
             ASSERT_TRUE(core::RunCommand("EventList1Click"));
         },
         [] { EXPECT_EQ(data::EventTable[7].SymbolSize, 17); }},
        {"Route Properties, the route cleared and filled anew",
         [&] {
             windows::TfmAddWp2Route dialog(form);
             OnNext<windows::TfmAddWp2Route>([&](windows::TfmAddWp2Route& d) {
                 // Empties the route and gives the slot a new name while the dialog is open. The
                 // map and the route table stay the same ones, so only the clearing tells the
                 // dialog that its route has gone.
                 windows::ClearRoute(1, platform::GetClock().Now());
                 data::RouteTable[1].Name = "Other";
                 Child<QLineEdit>(d, "RouteName")->setText("Stale");
                 Child<QAbstractButton>(d, "bOk")->click();
                 EXPECT_FALSE(d.isVisible());
             });
             dialog.EditRoute(1);
         },
         [] { EXPECT_EQ(data::RouteTable[1].Name, "Other"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        data::UpdateMapFileButton(true);
        data::UpdateWaypointFileButton(true);
        data::UpdateEventFileButton(true);
        data::UpdateRouteFileButton(true);
        // Opened in each case, even when the demo map is already loaded, because these cases
        // change single objects without changing the map. Files are marked as saved first, so the
        // load does not depend on what the case before left behind.
        ASSERT_EQ(data::OpenMap(demoMap), 0);
        data::EventTable[7] = data::ClearedEvent();
        data::EventTable[7].Lat = 45.3, data::EventTable[7].Lon = -29.3;
        c.run();
        c.check();
    }
}

// A button of a dialog whose object was replaced under it (another map loaded) writes
// nothing and closes the dialog, as Cancel or Escape would, rather than doing nothing.
TEST_F(HeldObjectRows, AButtonOfADialogWhoseObjectWasReplacedClosesIt)
{
    core::TheMapSession().KeepMapObjects = false;
    const auto fillTrack2 = [] {
        for (int i = 0; i < 3; ++i) {
            data::AddTrackPoint(2, i == 0, 45000 + i / 1440.0, -777, -29.3, 45.3 + i * 0.01);
            ++data::TrackTable[2].PointCount;
        }
        data::TrackTable[2].TrackSaved = true;
    };
    const auto fillSet2 = [] {
        for (int i = 0; i < 3; ++i) {
            ASSERT_NE(data::AddPoint(2, "P", "", 0, -777, "", "", -29.3, 45.3 + i * 0.01), nullptr);
            ++data::PointSetTable[2].PointCount;
        }
    };
    const auto inTrackProperties = [&](const char* button) {
        fillTrack2();
        ASSERT_TRUE(core::RunCommand("TrackControl1Click"));
        auto* control = dynamic_cast<windows::TfmTrackControl*>(core::FindForm("fmTrackControl"));
        ASSERT_NE(control, nullptr);
        control->TrackList->setCurrentItem(control->TrackList->topLevelItem(1));
        bool closed = false;
        OnNext<windows::TfmTrackProp>([&, button](windows::TfmTrackProp& dialog) {
            ASSERT_EQ(data::OpenMap(bareMap), 0);
            // Fills slot 2 again after the load. With the slot empty, Clear would have nothing to
            // remove and its case could not fail.
            fillTrack2();  // another track in the slot
            Child<QAbstractButton>(dialog, button)->click();
            closed = !dialog.isVisible();
            // If the button left the dialog open, it is closed here so that the double-click call
            // returns; the check on closed then reports the failure instead of the run hanging.
            if (!closed) dialog.reject();
        });
        control->TrackListDblClick();
        EXPECT_TRUE(closed);
        // Three points are the new track, untouched. A Clear that went by the slot number would
        // have left 0.
        EXPECT_EQ(data::TrackTable[2].PointCount, 3);
    };
    const auto inPointSetProperties = [&](const char* button) {
        fillSet2();
        ASSERT_TRUE(core::RunCommand("PointControl1Click"));
        auto* control = dynamic_cast<windows::TfmPointControl*>(core::FindForm("fmPointControl"));
        ASSERT_NE(control, nullptr);
        control->TrackList->setCurrentItem(control->TrackList->topLevelItem(1));
        bool closed = false;
        OnNext<windows::TfmPointProperties>([&, button](windows::TfmPointProperties& dialog) {
            ASSERT_EQ(data::OpenMap(bareMap), 0);
            fillSet2();
            Child<QAbstractButton>(dialog, button)->click();
            closed = !dialog.isVisible();
            if (!closed) dialog.reject();
        });
        control->TrackListDblClick();
        EXPECT_TRUE(closed);
        // As for the track: the set filled during the dialog keeps its three points, whether Save
        // or Clear was clicked.
        EXPECT_EQ(data::PointSetTable[2].PointCount, 3);
    };
    const struct {
        const char* button;
        std::function<void()> run;
    } cases[] = {
        {"Track Properties' Save", [&] { inTrackProperties("bSave1"); }},
        {"Track Properties' Clear", [&] { inTrackProperties("bClear1"); }},
        {"Point Set Properties' Save", [&] { inPointSetProperties("bSave1"); }},
        {"Point Set Properties' Clear", [&] { inPointSetProperties("bClear1"); }},
        {"Route Properties' OK",
         [&] {
             windows::TfmAddWp2Route dialog(form);
             bool closed = false;
             OnNext<windows::TfmAddWp2Route>([&](windows::TfmAddWp2Route& d) {
                 ASSERT_EQ(data::OpenMap(bareMap), 0);
                 Child<QLineEdit>(d, "RouteName")->setText("Stale");
                 // Clicks the OK button itself, so the button's own handler has to find the route
                 // replaced and close the dialog without writing the name.
                 Child<QAbstractButton>(d, "bOk")->click();
                 closed = !d.isVisible();
                 if (!closed) d.reject();
             });
             dialog.EditRoute(1);
             EXPECT_TRUE(closed);
             EXPECT_EQ(data::RouteTable[1].Name, "R1");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        if (core::TheMapSession().CurrentMapFile != demoMap) {
            ASSERT_EQ(data::OpenMap(demoMap), 0);
        }
        dialogs.asked.clear();
        c.run();
        // Clear and Save could ask for a confirmation or a file name before they act. With the
        // object gone they must close without asking, since any answer would be about something
        // the user no longer has.
        EXPECT_TRUE(dialogs.asked.empty());  // no file asked for, nothing cleared
    }
}

}  // namespace
