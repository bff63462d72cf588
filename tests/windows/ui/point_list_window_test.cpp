// The point list offscreen: deleted rows stay marked and are skipped, and the selected
// points are saved as five header lines and one seven-field line each, read back by the
// point file reader.
#include "windows/ui/object_list_support.h"
#include "windows/ui/point_list_window.h"

#include "app/program_state.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "data/point_file.h"
#include "data/point_sets.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/recording_list_hooks.h"
#include "tests/support/store_window_stand_ins.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTreeView>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace windows {
namespace {

class PointListWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        app::ResetAllState();
        core::TheProgramFiles().ProgramFolder = dir.path().toStdString();
        core::TheProgramFiles().IniFileName = "trovim.ini";
        platform::InstallDialogs(&dialogs);
        testsupport::JoinStoresWithoutWindows();
        data::InitPointSetLists();
        data::PointSetTable[2].SetName = "WELLS";
        for (int i = 0; i < 4; ++i) {
            data::AddPoint(2, "W" + std::to_string(i), "a,b", 10 * i, 0, "", "", 10 + i * 0.5, 50);
            ++data::PointSetTable[2].PointCount;
        }
        window = std::make_unique<TfmPointList>();
        window->SetNumber = 2;
        window->RefreshList(false);
    }
    void TearDown() override
    {
        window.reset();
        data::ClearAllPointSets(false);
        testsupport::LeaveStoresWithoutWindows();
        platform::InstallDialogs(nullptr);
        app::ResetAllState();
    }
    void Select(std::initializer_list<int> rows)
    {
        SelectRows(*window->List1, [rows](int r) { return std::find(rows.begin(), rows.end(), r) != rows.end(); });
    }
    QTemporaryDir dir;
    platform::ScriptedDialogs dialogs;
    std::unique_ptr<TfmPointList> window;
};

TEST_F(PointListWindowTest, DeletedRowsStayMarkedAndAreDeletedOnce)
{
    Select({1, 2});
    dialogs.messageAnswers = {platform::ModalResult::Yes, platform::ModalResult::Yes};
    window->bDeleteClick();
    EXPECT_EQ(data::PointSetTable[2].PointCount, 2);
    EXPECT_EQ(window->Model->Text(1, PointListModel::Map), "Deleted");
    window->bDeleteClick();  // the same rows again: nothing left to delete, nothing asked
    EXPECT_EQ(data::PointSetTable[2].PointCount, 2);
    EXPECT_EQ(dialogs.Texts().size(), 1u);
}

TEST_F(PointListWindowTest, SelectedPointsAreSavedWithSevenFields)
{
    Select({0, 2, 3});
    const std::string path = dir.filePath("part.pnt").toStdString();
    dialogs.messageAnswers = {platform::ModalResult::Yes};
    dialogs.AcceptFile(path);
    window->bSaveClick();
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str(),
              "Trovimapper Point File Version 1.0\r\nWGS 84\r\nReserved 1\r\nReserved 2\r\n"
              "255,16777215,3,8,0,0,WELLS\r\n"
              "  50.0000000,  10.0000000,   0,W0,a\xd1"
              "b,,\r\n"
              "  50.0000000,  11.0000000,  20,W2,a\xd1"
              "b,,\r\n"
              "  50.0000000,  11.5000000,  30,W3,a\xd1"
              "b,,\r\n");
    core::TheMapSession().MapLoaded = core::TheMapSession().ImageLoaded = true;  // reading a point file needs a map
    ASSERT_TRUE(data::ReadPointFile(6, path, false));
    EXPECT_EQ(data::PointSetTable[6].PointCount, 3);
    EXPECT_EQ(data::PointSetTable[6].Tail->Name, "W3");
    EXPECT_EQ(data::PointSetTable[6].Tail->Aux1, "a,b");
}

TEST_F(PointListWindowTest, FindMapAndGoToUseTheStoredPosition)
{
    testsupport::RecordingListHooks hooks;
    using Request = testsupport::RecordingListHooks::Request;
    window->bGotoClick();
    EXPECT_EQ(dialogs.Texts().back(), "There is no Point Selected");

    Select({3});
    window->bFindMapClick();
    window->bGotoClick();  // no map loaded: the point is off it
    EXPECT_EQ(dialogs.Texts().back(), "Point is not located on this Map");
    window->Model->Rows()[3].OnMap = true;
    window->bGotoClick();
    EXPECT_EQ(hooks.requests, (std::vector<Request>{{"pt", 50, 11.5}, {"", 50, 11.5}}));
}

// "Set to the Datum of the currently Loaded Map" fills the list anew, also when the box shows
// that datum already.
TEST_F(PointListWindowTest, MapDatumButtonFillsTheListAnew)
{
    ASSERT_EQ(window->findChild<QComboBox*>("cDatum")->currentIndex(), 0);
    data::PointSetTable[2].Head->Name = "RENAMED";
    window->findChild<QAbstractButton*>("bMapDatum")->click();
    EXPECT_EQ(window->Model->Text(0, PointListModel::Name), "RENAMED");
}

// The Delete key takes the focused row without a question; a row deleted already stays.
TEST_F(PointListWindowTest, DeleteKeyDeletesTheFocusedRowWithoutAsking)
{
    window->List1->setCurrentIndex(window->Model->index(1, 0));
    Select({});
    for (int press = 0; press < 2; ++press) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QCoreApplication::sendEvent(window->List1, &key);
    }
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_EQ(data::PointSetTable[2].PointCount, 3);
    EXPECT_EQ(window->Model->Text(1, PointListModel::Map), "Deleted");
    EXPECT_EQ(window->Model->Text(1, PointListModel::Name), "W1") << "the row keeps what it showed";
}

}  // namespace
}  // namespace windows
