// The folder imports name the folders they could not read in their closing message, so that
// its count is not taken for the whole tree.
#include "app/program_state.h"
#include "core/file_dialog_module.h"
#include "core/globals.h"
#include "mapmaking/chart_import.h"
#include "mapmaking/image_import.h"
#include "mapmaking/map_folder_import.h"
#include "mapmaking/map_set_import.h"
#include "platform/cp1252.h"
#include "platform/scripted_dialogs.h"
#include "tests/mapmaking/map_set_member.h"
#include "tests/support/folder_beyond_path_limit.h"
#include "tests/support/map_open_recorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace mapmaking {
namespace {

// Beside a folder no listing reaches, a sub-folder holding a map file that the map folder
// import copies; the chart import is pointed at the unreachable folder itself.
TEST(FolderImportUnreadFolders, TheClosingMessageNamesThem)
{
    struct Case {
        const char* import;
        std::function<void(const std::string& source, const std::string& unlistable, const std::string& maps)> run;
        const char* count;
    };
    const std::vector<Case> cases = {
        {"map folder", [](const std::string& src, const std::string&, const std::string& maps) { ImportKivMaps(src, maps); },
         "1 maps were imported successfully"},
        {"map set",
         [](const std::string& src, const std::string&, const std::string& maps) {
             RunMapSetImport(testsupport::MapSetMember("fmQVimport"), src, maps);
         },
         "0 Maps were Imported successfully"},
        {"image folder",
         [](const std::string& src, const std::string&, const std::string& maps) { ImportImageFolder(src, maps, false); },
         "0 Maps were Imported successfully"},
        {"chart folder",
         [](const std::string&, const std::string& unlistable, const std::string& maps) {
             ImportChartFolder(unlistable, maps, 0);
         },
         "0 Charts were Imported successfully"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.import);
        app::ResetAllState();
        core::FileDialogs();
        testing_support::TempFolder dir;
        core::TheProgramFiles().ProgramFolder = dir.Path();
        testing_support::MapOpenRecorder window;
        platform::ScriptedDialogs dialogs;
        dir.Write("src/a/one.map", "Trovimapper Map Data File Version 2.2\r\nThe Map\r\none.jpg\r\n");
        std::filesystem::create_directories(dir.File("src/deep"));
        const testsupport::FolderBeyondPathLimit chain(dir.File("src/deep"));

        c.run(dir.File("src"), chain.Unlistable(), dir.File("maps"));
        ASSERT_FALSE(dialogs.Texts().empty());
        EXPECT_EQ(dialogs.Texts().front(), std::string(c.count) + "\r\n\r\nThese folders could not be read:\r\n" +
                                               platform::PathInMessage(chain.Unlistable()));
    }
}

}  // namespace
}  // namespace mapmaking
