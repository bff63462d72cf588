// Fuzz target: the map imports that turn outside files into a map data file: a DRG image
// with its world file and FGDC metadata, a QuoVadis calibration file, a BSB chart and a
// NOS chart with its ".geo" file. The first byte picks the import, the rest holds the
// files as parts cut at "\n@@\n" (DRG: image, ".tfw", ".fgd"; NOS: ".nos", ".geo").
// Every import writes its map file into the scratch folder; the import windows accept.
#include "app/program_state.h"
#include "core/globals.h"
#include "data/atomic_file.h"
#include "fuzz/answering_dialogs.h"
#include "fuzz/fuzz_files.h"
#include "fuzz/idle_store_hooks.h"
#include "mapmaking/chart_import.h"
#include "mapmaking/image_import.h"
#include "mapmaking/import_support.h"
#include "mapmaking/quovadis_import.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

class AcceptingImportWindows final : public mapmaking::ImportWindows {
public:
    int ShowImportDefaults(const std::string&) override { return mapmaking::ImportDefaultsOk; }
    void ShowChartOptions() override {}
};

enum Import { Drg, Cal, Bsb, Nos, ImportCount };

// The program's import commands report a map file that cannot be written; so does this.
void ImportChart(const std::string& chart, const std::string& folder)
{
    try {
        mapmaking::ImportChartToMap(chart, folder, false, 0);
    } catch (const data::FileWriteError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static AnsweringDialogs dialogs;
    static AcceptingImportWindows windows;
    static const std::string folder = FuzzScratchSubfolder("import");
    static const bool started = [] {
        app::ResetAllState();
        FillIdleStoreHooks();
        mapmaking::InstallImportWindows(&windows);
        core::TheProgramFiles().ProgramFolder = core::TheProgramFiles().TempFolder = folder;
        dialogs.saveFile = folder + "/saved.map";
        dialogs.folder = folder;
        return true;
    }();
    (void)started;
    if (size == 0) return 0;
    const std::vector<std::string_view> parts =
        FuzzParts(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    switch (static_cast<Import>(data[0] % ImportCount)) {
        case Drg: {
            const std::string image = folder + "/drg.bmp";
            WriteFuzzPart(image, parts, 0);
            WriteFuzzPart(folder + "/drg.tfw", parts, 1);
            WriteFuzzPart(folder + "/drg.fgd", parts, 2);
            mapmaking::ImportImageToMap(image, folder, false, false);
            break;
        }
        case Cal: {
            const std::string cal = folder + "/input.cal";
            WriteFuzzPart(cal, parts, 0);
            mapmaking::ImportCalFile(cal, folder);
            break;
        }
        case Bsb: {
            const std::string chart = folder + "/input.kap";
            WriteFuzzPart(chart, parts, 0);
            ImportChart(chart, folder);
            break;
        }
        case Nos: {
            const std::string chart = folder + "/input.nos";
            WriteFuzzPart(chart, parts, 0);
            WriteFuzzPart(folder + "/input.geo", parts, 1);
            ImportChart(chart, folder);
            break;
        }
        case ImportCount: break;
    }
    return 0;
}
