// Import Map's folder imports from the main window over a map collection whose links lead
// back into it (to itself twice, to its parent, to a sibling and up) and out to a shared
// collection: each import ends, takes every file once, mirrors only the folders it walked,
// and its closing message names the links it passed over. The destination may lie inside
// the collection: it is not walked.
#include "mapmaking/ui/folder_edit.h"
#include "mapmaking/ui/image_import_window.h"
#include "mapmaking/ui/map_folder_import_window.h"
#include "mapmaking/ui/map_set_import_window.h"
#include "platform/cp1252.h"
#include "tests/support/looping_folder_tree.h"
#include "tests/support/program_fixture.h"
#include "tests/support/shown_path.h"

#include <QAction>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

using FolderImportsOverLinks = testsupport::ProgramTest;

void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// The import's source files for one map, made beside the path the tree names.
void MapFile(const fs::path& map)
{
    Write(map, "Trovimapper Map Data File Version 2.2\r\n" + map.stem().string() + "\r\n" +
                   map.stem().string() + ".jpg\r\n1 ,Map Code,\r\n");
    Write(fs::path(map).replace_extension(".jpg"), "image");
}
void CalFile(const fs::path& cal)
{
    Write(cal, "fname = 1 = " + cal.stem().string() +
                   ".jpg\r\nproj_mode = 1 = 2x2\r\nc1_lat = 1 = 48\r\nc2_lat = 1 = 47\r\nc1_lon = 1 = 10\r\n"
                   "c2_lon = 1 = 11\r\nc1_x = 1 = 0\r\nc1_y = 1 = 0\r\nc2_x = 1 = 100\r\nc2_y = 1 = 0\r\n"
                   "c3_x = 1 = 0\r\nc3_y = 1 = 100\r\nc4_x = 1 = 100\r\nc4_y = 1 = 100\r\n");
}
// A sheet whose world file and metadata place it without a question: zone and datum known.
void Sheet(const fs::path& image)
{
    Write(image, "x");
    Write(fs::path(image).replace_extension(".jgw"), "2\n0\n0\n-2\n500000\n-1000000\n");
    Write(fs::path(image).replace_extension(".met"),
          "LONGITUDE_OF_CENTRAL_MERIDIAN = 147\nHORIZONTAL_DATUM_NAME = WGS84\n");
}

// What the destination holds, by path below it, folders ending in "/"; links not followed.
std::set<std::string> Held(const fs::path& destination)
{
    std::set<std::string> held;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(destination)) {
        const std::string below = entry.path().lexically_relative(destination).string();
        held.insert(entry.is_directory() && !entry.is_symlink() ? below + "/" : below);
    }
    return held;
}

TEST_F(FolderImportsOverLinks, EachImportTakesEveryFileOnceAndNamesTheLinksItPassedOver)
{
    struct Import {
        const char* name;
        const char* extension;
        std::function<void(const fs::path&)> make;
        const char* menuItem;
        std::function<void(const fs::path& source, const fs::path& destination)> fillAndImport;
        const char* count;
    };
    const Import imports[] = {
        {"map folder", ".map", MapFile, "TrovimappermapFilesfromCD1",
         [](const fs::path& source, const fs::path& destination) {
             OnNext<mapmaking::TfmImportKivMaps>([=](mapmaking::TfmImportKivMaps& window) {
                 window.SrcMapPath->SetText(source.string());
                 window.DestMapPath->SetText(destination.string());
                 window.bImport->click();
                 window.bClose->click();
             });
         },
         "4 maps were imported successfully"},
        {"map set", ".cal", CalFile, "QuoVadisNavigatorMaps1",
         [](const fs::path& source, const fs::path& destination) {
             OnNext<mapmaking::TfmMapSetImport>([=](mapmaking::TfmMapSetImport& window) {
                 window.QVpath->SetText(source.string());
                 window.MapPath->SetText(destination.string());
                 window.bImport->click();
                 window.bClose->click();
             });
         },
         "4 Maps were Imported successfully"},
        {"image folder", ".jpg", Sheet, "AllDRGMapsfromCD1",
         [](const fs::path& source, const fs::path& destination) {
             OnNext<mapmaking::TfmImportDRG>([=](mapmaking::TfmImportDRG& window) {
                 window.DRGpath->SetText(source.string());
                 window.MapPath->SetText(destination.string());
                 window.bImport->click();
             });
         },
         "4 Maps were Imported successfully"},
    };
    for (const Import& import : imports) {
        for (const bool inside : {false, true}) {
            SCOPED_TRACE(std::string(import.name) + (inside ? ", destination inside the collection" : ""));
            const fs::path base = Path(std::string(import.name) + (inside ? " inside" : ""));
            fs::create_directories(base);
            const testsupport::LoopingFolderTree tree = testsupport::MakeLoopingFolderTree(base, import.extension, import.make);
            const fs::path destination = inside ? tree.root / "maps" : base / "maps";
            dialogs.asked.clear();
            import.fillAndImport(tree.root, destination);
            form->Item(import.menuItem)->trigger();

            std::string told = std::string(import.count) + "\r\n\r\nThese links were passed over:";
            for (const char* link : {"again", "loop", "north/beside", "north/top", "up"})
                told += "\r\n" + testsupport::ShownInMessage((tree.root / link).string());
            EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{told});
            EXPECT_EQ(Held(destination), (std::set<std::string>{"north/", "north/north.map", "root.map", "shared/",
                                                                "shared/shared.map", "south/", "south/south.map"}));
        }
    }
}

// The map folder import points each copy at the image beside the map as the walk reached it,
// the path in the image line as a map file's text holds it.
TEST_F(FolderImportsOverLinks, TheMapFolderImportPointsEachCopyAtTheImageBesideItsMap)
{
    const QTemporaryDir folder;
    const fs::path base = folder.path().toStdString();
    const testsupport::LoopingFolderTree tree = testsupport::MakeLoopingFolderTree(base, ".map", MapFile);
    OnNext<mapmaking::TfmImportKivMaps>([&](mapmaking::TfmImportKivMaps& window) {
        window.SrcMapPath->SetText(tree.root.string());
        window.DestMapPath->SetText((base / "maps").string());
        window.bImport->click();
        window.bClose->click();
    });
    form->Item("TrovimappermapFilesfromCD1")->trigger();
    for (const fs::path& map : tree.files) {
        std::ifstream copy(base / "maps" / map.lexically_relative(tree.root), std::ios::binary);
        std::string line;
        for (int n = 0; n < 3; ++n) std::getline(copy, line);
        EXPECT_EQ(line, platform::PathToFileText(fs::path(map).replace_extension(".jpg").string()) + "\r");
    }
}

}  // namespace
