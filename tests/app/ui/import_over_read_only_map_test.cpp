// The single chart and image imports of the Import Map menu when the map file chosen for the
// new map exists read-only and the user keeps it (Abort): nothing is said to be imported, the
// kept file is neither written nor opened, and the map shown before comes back.
#include "core/globals.h"
#include "tests/mapmaking/reference_tools.h"
#include "tests/support/program_fixture.h"

#include <QAction>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using ImportOverReadOnlyMap = testsupport::DemoMapTest;

std::string KeptMapBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(ImportOverReadOnlyMap, AbortKeepsTheFileAndTheMapShownBefore)
{
    REQUIRE_TOOLS("gdal_create");
    const std::string chart = Path("12221_1.kap");
    std::ofstream(chart, std::ios::binary) << "BSB/NA=CHESAPEAKE BAY,NU=12221\r\n    RA=1000,800,DU=254\r\n"
                                              "KNP/GD=WGS84,PR=MERCATOR\r\nREF/1,0,0,38.0,-76.5\r\n"
                                              "REF/2,1000,800,37.9,-76.4\r\n\x1a";
    const std::string sheet = Path("sheet.tif");
    ASSERT_TRUE(mapmakingtest::Run("gdal_create -of GTiff -outsize 200 150 -bands 1 -a_srs EPSG:26710 -a_ullr "
                                   "500000 4000000 500480 3999640 " + mapmakingtest::Quoted(sheet)));
    const std::string readOnly = "This file has an attribute of Read Only and cannot be saved.\r\n\r\n"
                                 "Press Yes to change the attribute and save the file.\r\n\r\n"
                                 "If the file is on a CDROM it cannot be saved.";
    const std::string demo = core::TheMapSession().MapFileName, demoImage = core::TheMapSession().MapImageFileName;
    const struct {
        const char* item;
        std::string source;
        const char* imported;  // the start of the success message
    } imports[] = {
        {"SingleBSBChart1", chart, "The BSB Chart has been Imported"},
        {"USGSDRGMaps1", sheet, "The DRG Map has been Imported"},
    };
    for (const auto& import : imports) {
        SCOPED_TRACE(import.item);
        // An earlier map under the chosen name.
        const std::string kept = Path(std::string(import.item) + ".map");
        fs::copy_file(demo, kept);
        fs::permissions(kept, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        const std::string before = KeptMapBytes(kept);
        dialogs.asked.clear();
        dialogs.AcceptFile(import.source);
        dialogs.AcceptFile(kept);
        // Step 1 and Step 2 of the import, then the read-only question.
        dialogs.messageAnswers = {platform::ModalResult::Ok, platform::ModalResult::Ok, platform::ModalResult::Abort};
        form->Item(import.item)->trigger();
        const std::vector<std::string> texts = dialogs.Texts();
        EXPECT_NE(std::find(texts.begin(), texts.end(), readOnly), texts.end());
        for (const std::string& text : texts) EXPECT_NE(text.rfind(import.imported, 0), 0u) << text;
        EXPECT_EQ(KeptMapBytes(kept), before);
        EXPECT_TRUE(core::TheMapSession().MapLoaded);
        EXPECT_EQ(core::TheMapSession().MapFileName, demo);
        EXPECT_EQ(core::TheMapSession().MapImageFileName, demoImage);
    }
}

}  // namespace
