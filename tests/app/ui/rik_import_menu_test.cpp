// Import Map > Sweden RIK Maps from the main window, through a fake RIK map engine: the
// menu items that the engine found at start-up shows, and the count the user is told is
// the count of map files written.
#include "mapmaking/ui/folder_edit.h"
#include "mapmaking/ui/map_set_import_window.h"
#include "platform/library_loader.h"
#include "platform/rik_engine.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/fake_rik_engine.h"
#include "tests/support/program_fixture.h"

#include <QAction>
#include <QPushButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using RikImportMenu = testsupport::ProgramTest;

// An engine library that lacks one entry point ("RikGetMap").
class IncompleteRikLibrary final : public platform::SharedLibrary {
public:
    void* Symbol(const std::string& name) override { return name == "RikGetMap" ? nullptr : this; }
};

// At start-up the RIK menu items show only with a whole engine library; a library that
// lacks an entry point is said to be faulty, and no library at all says nothing.
TEST_F(RikImportMenu, StartUpShowsTheRikItemsOnlyForAWholeEngineLibrary)
{
    const struct {
        const char* library;
        std::function<void()> install;
        bool shown;
        std::vector<std::string> told;
    } starts[] = {
        {"none", [] { platform::InstallLibraryOpener([](const std::string&) { return nullptr; }); }, false, {}},
        {"incomplete",
         [] {
             platform::InstallLibraryOpener([](const std::string& name) -> std::unique_ptr<platform::SharedLibrary> {
                 if (name != platform::RikEngineLibraryName) return nullptr;
                 return std::make_unique<IncompleteRikLibrary>();
             });
         },
         false,
         {"Error loading RIK dll file"}},
    };
    for (const auto& start : starts) {
        SCOPED_TRACE(start.library);
        dialogs.asked.clear();
        Restart([&] {
            platform::EndRikEngine();
            start.install();
        });
        for (const char* item : {"SwedenRIKMaps1", "RIKSupportHelp1"})
            EXPECT_EQ(form->Item(item)->isVisible(), start.shown) << item;
        EXPECT_EQ(dialogs.Texts(), start.told);
    }
    std::optional<testsupport::FakeRikEngine> whole;
    dialogs.asked.clear();
    Restart([&] { whole.emplace(); });
    EXPECT_TRUE(form->Item("SwedenRIKMaps1")->isVisible());
    EXPECT_TRUE(form->Item("RIKSupportHelp1")->isVisible());
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{});
}

// A RIK map the engine cannot measure (no extent, no resolution) gets no map file, and one
// whose read-only map file the user keeps gets none written: both are counted among the
// maps not imported.
TEST_F(RikImportMenu, AMapWithoutAMapFileIsNotCountedAsImported)
{
    testsupport::FakeRikEngine engine;
    const std::string readOnly = "This file has an attribute of Read Only and cannot be saved.\r\n\r\n"
                                 "Press Yes to change the attribute and save the file.\r\n\r\n"
                                 "If the file is on a CDROM it cannot be saved.";
    const struct {
        const char* folder;
        bool withGoodMap;
        bool keptReadOnly;  // the good map's map file is there, read-only, and kept
        std::vector<std::string> told;
    } runs[] = {
        {"mixed", true, false, {"1 Maps were Imported successfully"}},
        {"damaged", false, false, {"0 Maps were Imported successfully", "1 Maps were NOT Imported successfully"}},
        {"kept", true, true,
         {readOnly, "0 Maps were Imported successfully", "2 Maps were NOT Imported successfully"}},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.folder);
        const fs::path source = Path(std::string("cd-") + run.folder), maps = Path(std::string("maps-") + run.folder);
        fs::create_directories(source);
        if (run.withGoodMap)
            testsupport::WriteFakeRikFile((source / "good.rik").string(), 2.5, 50000, 6100000, 1300000, 6199999,
                                          1399999);
        std::ofstream((source / "damaged.rik").string()) << "not a RIK map\n";
        const fs::path goodMap = maps / "good (50000).map";
        if (run.keptReadOnly) {
            fs::create_directories(maps);
            std::ofstream(goodMap.string()) << "an earlier map\n";
            fs::permissions(goodMap, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                            fs::perm_options::remove);
        }

        dialogs.asked.clear();
        dialogs.messageAnswers.assign(4, platform::ModalResult::Ok);
        OnNext<mapmaking::TfmMapSetImport>([&](mapmaking::TfmMapSetImport& window) {
            window.QVpath->SetText(source.string());
            window.MapPath->SetText(maps.string());
            window.bImport->click();
            window.bClose->click();
        });
        form->Item("SwedenRIKMaps1")->trigger();
        EXPECT_EQ(dialogs.Texts(), run.told);
        EXPECT_EQ(fs::exists(goodMap), run.withGoodMap);
        if (run.keptReadOnly) {
            std::ifstream kept(goodMap.string());
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "an earlier map\n");
        }
        EXPECT_FALSE(fs::exists(maps / "damaged (0).map"));
    }
}

}  // namespace
