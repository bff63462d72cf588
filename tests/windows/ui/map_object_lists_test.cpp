// The map feature and comment lists: the used slots listed, a "Fixed" feature neither
// deleted nor edited (its attachment opens instead), deleted rows marked.
#include "windows/ui/map_object_lists.h"

#include "app/program_state.h"
#include "core/globals.h"
#include "data/object_tables.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/recording_list_hooks.h"
#include "windows/ui/object_list_support.h"

#include <QTemporaryDir>
#include <QTreeView>

#include <gtest/gtest.h>

namespace windows {
namespace {

// Drives TfmMapObjectList over the global feature and comment tables. Each test builds the list
// for one kind, calls RefreshList to fill the model, selects rows and calls the button handlers
// directly. The outcome is then read from the model, the tables, the scripted dialogs and the
// recorded requests. Tables and installed dialogs are shared by the whole process, so SetUp fills
// a few slots and TearDown has to clear them for the next test.
class MapObjectListsTest : public testing::Test {
protected:
    void SetUp() override
    {
        app::ResetAllState();
        core::TheProgramFiles().ProgramFolder = dir.path().toStdString();
        core::TheProgramFiles().IniFileName = "trovim.ini";
        platform::InstallDialogs(&dialogs);
        // Slots 2 and 9 become rows 0 and 1 of the list, at longitudes 10.2 and 10.9.
        for (int n : {2, 9}) {
            data::MapFeatures& f = data::MapFeatureTable[std::size_t(n)];
            f.Lat = 50, f.Lon = 10 + n * 0.1, f.Name = "F" + std::to_string(n);
        }
        data::MapFeatureTable[9].Locked = 1;
        data::MapFeatureTable[9].AttachedFile = "gate/notes.txt";
        data::MapCommentTable[4].Lat = 50, data::MapCommentTable[4].Lon = 10, data::MapCommentTable[4].Text = "Ford";
    }
    void TearDown() override
    {
        for (auto& f : data::MapFeatureTable) f = data::ClearedMapFeature();
        for (auto& c : data::MapCommentTable) c = data::MapComments{};
        // The dialogs are a member of the fixture, so the global pointer must be dropped before
        // the fixture is destroyed.
        platform::InstallDialogs(nullptr);
        app::ResetAllState();
    }
    QTemporaryDir dir;
    platform::ScriptedDialogs dialogs;
};

TEST_F(MapObjectListsTest, AFixedFeatureIsNeitherDeletedNorEdited)
{
    TfmMapObjectList list(MapObjectListKind::Features);
    std::vector<std::string> opened;
    // The handler is static and captures a local by reference, so it is reset right after the
    // click, before that local goes out of scope.
    TfmMapObjectList::OpenAttachment = [&opened](const std::string& stored) { opened.push_back(stored); };
    list.RefreshList(false);
    ASSERT_EQ(list.Model->rowCount(), 2);
    EXPECT_EQ(list.Model->Text(1, 0), "9");
    EXPECT_EQ(list.Model->Text(1, 4), "F9");

    SelectRows(*list.List, [](int r) { return r == 1; });
    list.bPropertiesClick();
    TfmMapObjectList::OpenAttachment = nullptr;
    EXPECT_EQ(opened, (std::vector<std::string>{"gate/notes.txt"}));

    // Both rows are selected and one Yes is queued: slot 2 is cleared, while slot 9 only brings
    // the message. The deleted row stays in the model, marked.
    SelectRows(*list.List, [](int) { return true; });
    dialogs.messageAnswers = {platform::ModalResult::Yes};
    list.bDeleteClick();
    EXPECT_EQ(dialogs.Texts().back(), "This is a \"Fixed\" Map Feature and cannot be deleted");
    EXPECT_FALSE(data::IsUsedSlot(data::MapFeatureTable[2]));
    EXPECT_TRUE(data::IsUsedSlot(data::MapFeatureTable[9]));
    EXPECT_EQ(list.Model->Text(0, 1), "Deleted");
    EXPECT_NE(list.Model->Text(1, 1), "Deleted");
}

TEST_F(MapObjectListsTest, TheCommentListShowsTheText)
{
    TfmMapObjectList list(MapObjectListKind::Comments);
    list.RefreshList(false);
    ASSERT_EQ(list.Model->rowCount(), 1);
    EXPECT_EQ(list.Model->Text(0, 0), "4");
    EXPECT_EQ(list.Model->Text(0, 4), "Ford");
    EXPECT_EQ(list.Model->headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(), "Name");
}

TEST_F(MapObjectListsTest, FindMapAndPlotUseTheStoredPositionOfTheKind)
{
    testsupport::RecordingListHooks hooks;
    using Request = testsupport::RecordingListHooks::Request;
    TfmMapObjectList comments(MapObjectListKind::Comments);
    comments.RefreshList(false);
    comments.bFindMapClick();
    EXPECT_EQ(dialogs.Texts().back(), "There is no Map Comment Selected");
    SelectRows(*comments.List, [](int) { return true; });
    comments.bFindMapClick();
    comments.bPlotClick();  // no map loaded: the comment is off it
    EXPECT_EQ(dialogs.Texts().back(), "Map Comment is not located on this Map");

    TfmMapObjectList features(MapObjectListKind::Features);
    features.RefreshList(false);
    SelectRows(*features.List, [](int r) { return r == 1; });
    // No map is loaded, so the flag is set by hand; without it the plot would end in a message, as
    // for the comment above.
    features.Model->Rows()[1].OnMap = true;
    features.bPlotClick();
    // Just two requests: the find without a selection and the plot off the map record nothing. The
    // longitude repeats SetUp's expression, so the doubles match exactly.
    EXPECT_EQ(hooks.requests, (std::vector<Request>{{"mc", 50, 10}, {"", 50, 10 + 9 * 0.1}}));
}

}  // namespace
}  // namespace windows
