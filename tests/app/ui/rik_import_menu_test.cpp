// Import Map > Sweden RIK Maps from the main window, through a fake RIK map engine: the
// count the user is told is the count of map files written.
#include "mapmaking/ui/folder_edit.h"
#include "mapmaking/ui/map_set_import_window.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/fake_rik_engine.h"
#include "tests/support/program_fixture.h"

#include <QAction>
#include <QPushButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using RikImportMenu = testsupport::ProgramTest;

// A RIK map the engine cannot measure (no extent, no resolution) gets no map file and
// is counted among the maps not imported.
TEST_F(RikImportMenu, AMapWithoutAMapFileIsNotCountedAsImported)
{
    testsupport::FakeRikEngine engine;
    const struct {
        const char* folder;
        bool withGoodMap;
        std::vector<std::string> told;
    } runs[] = {
        {"mixed", true, {"1 Maps were Imported successfully"}},
        {"damaged", false, {"0 Maps were Imported successfully", "1 Maps were NOT Imported successfully"}},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.folder);
        const fs::path source = Path(std::string("cd-") + run.folder), maps = Path(std::string("maps-") + run.folder);
        fs::create_directories(source);
        if (run.withGoodMap)
            testsupport::WriteFakeRikFile((source / "good.rik").string(), 2.5, 50000, 6100000, 1300000, 6199999,
                                          1399999);
        std::ofstream((source / "damaged.rik").string()) << "not a RIK map\n";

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
        EXPECT_EQ(fs::exists(maps / "good (50000).map"), run.withGoodMap);
        EXPECT_FALSE(fs::exists(maps / "damaged (0).map"));
    }
}

}  // namespace
