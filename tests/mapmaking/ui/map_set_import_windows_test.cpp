// The map-set import windows offscreen: every member's caption, controls and settings round
// trip, Import running the member's import; the map folder import window.
#include <QCoreApplication>
#include <QEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/program_state.h"
#include "core/file_dialog_module.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "mapmaking/map_set_import.h"
#include "tests/mapmaking/map_set_member.h"
#include "mapmaking/ui/folder_edit.h"
#include "mapmaking/ui/map_folder_import_window.h"
#include "mapmaking/ui/map_set_import_window.h"
#include "platform/cp1252.h"
#include "platform/scripted_dialogs.h"
#include "platform/ui/qt_text.h"
#include "tests/support/map_open_recorder.h"

namespace mapmaking {
namespace {

// Builds the import windows against a temporary folder that stands in as the program folder, and
// drives them through their own edits and buttons. SetUp fills in ProgramFolder and MapFileFolder
// before a test makes its window, because the paths a new window shows are compared with those
// two. The results are then read from outside the window: the settings store, the files under
// "maps", or the last text held by the scripted dialogs.
class MapSetImportWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        app::ResetAllState();
        core::FileDialogs();
        core::TheProgramFiles().ProgramFolder = dir.Path();
        core::TheProgramFiles().MapFileFolder = dir.File("maps");
    }
    // Objects released with deleteLater() wait for an event loop, and these tests run none, so the
    // pending deletions are carried out here while the fixture's members still exist.
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    testing_support::TempFolder dir;
    testing_support::MapOpenRecorder window;
    platform::ScriptedDialogs dialogs;
};

TEST_F(MapSetImportWindows, EveryMemberKeepsItsFoldersInItsSection)
{
    for (const MapSetImportMember& member : MapSetImportMembers()) {
        SCOPED_TRACE(member.formName);
        auto w = std::make_unique<TfmMapSetImport>(member);
        EXPECT_EQ(w->objectName().toStdString(), member.formName);
        EXPECT_EQ(platform::FromQString(w->windowTitle()), member.caption);
        // Looking the edit up by the member's own name must give the very widget that QVpath
        // points to.
        EXPECT_EQ(w->findChild<FolderEdit*>(member.sourceEditName), w->QVpath);
        EXPECT_EQ(w->QVpath->Text(), dir.Path());  // the program folder at first
        // The pass before this one stored /data/maps, so seeing the default again shows that one
        // member's folder does not reach the next.
        EXPECT_EQ(w->MapPath->Text(), dir.File("maps"));
        // Memo1 stays null for a member without memo lines, hence the check before it is used.
        EXPECT_EQ(w->Memo1 != nullptr, !member.memoLines.empty());
        if (w->Memo1) {
            EXPECT_TRUE(w->Memo1->toPlainText().startsWith(platform::ToQString(member.memoLines.front())));
        }
        // The form name in the path makes the value different for each member, so a value stored
        // under another member's section would be noticed.
        w->QVpath->SetText("/media/cd/" + std::string(member.formName));
        w->MapPath->SetText("/data/maps");
        // Nothing else asks for a save, so the Close click is what has to store both folders.
        w->bClose->click();
        EXPECT_EQ(core::ReadIniString(member.section, member.sourceKey, ""),
                  "/media/cd/" + std::string(member.formName));
        EXPECT_EQ(core::ReadIniString(member.section, "Map File Path", ""), "/data/maps");
    }
}

TEST_F(MapSetImportWindows, ImportRunsTheMembersImport)
{
    std::filesystem::create_directories(dir.File("cd/sheets"));
    // The sheet lies in a subfolder, which must reappear below the map folder. Its one.jpg is not
    // created, and the sheet still counts as imported.
    dir.Write("cd/sheets/one.cal",
              "fname = 1 = one.jpg\r\nproj_mode = 1 = 2x2\r\nc1_lat = 1 = 48\r\n"
              "c2_lat = 1 = 47\r\nc1_lon = 1 = 10\r\nc2_lon = 1 = 11\r\nc1_x = 1 = 0\r\n"
              "c1_y = 1 = 0\r\nc2_x = 1 = 100\r\nc2_y = 1 = 0\r\nc3_x = 1 = 0\r\n"
              "c3_y = 1 = 100\r\nc4_x = 1 = 100\r\nc4_y = 1 = 100\r\n");
    auto w = std::make_unique<TfmMapSetImport>(testsupport::MapSetMember("fmQVimport"));
    w->QVpath->SetText(dir.File("cd"));
    w->bImport->click();
    EXPECT_TRUE(core::FileExists(dir.File("maps/sheets/one.map")));
    EXPECT_EQ(dialogs.Texts().back(), "1 Maps were Imported successfully");
    w->bClose->click();
}

TEST_F(MapSetImportWindows, MapFolderImportWindowCopiesTheTree)
{
    std::filesystem::create_directories(dir.File("cd/a"));
    // The third line names the image by a path that does not exist here, so the import has to
    // point it at the one.jpg lying beside the map.
    dir.Write("cd/a/one.map", "Trovimapper Map Data File Version 2.2\r\nOne\r\nD:\\a\\one.jpg\r\n");
    dir.Write("cd/a/one.jpg", "image");
    auto w = std::make_unique<TfmImportKivMaps>();
    EXPECT_EQ(w->SrcMapPath->Text(), "/");
    EXPECT_EQ(w->DestMapPath->Text(), dir.File("maps"));
    w->SrcMapPath->SetText(dir.File("cd"));
    w->bImport->click();
    EXPECT_EQ(dialogs.Texts().back(), "1 maps were imported successfully");
    // Title and version pass through unchanged. The new image path leads into the source tree, not
    // to a copy under "maps", and the line ends stay CR LF.
    EXPECT_EQ(testing_support::ReadFileBytes(dir.File("maps/a/one.map")),
              "Trovimapper Map Data File Version 2.2\r\nOne\r\n" + platform::PathToFileText(dir.File("cd/a/one.jpg")) +
                  "\r\n");
    w->bClose->click();
}

}  // namespace
}  // namespace mapmaking
