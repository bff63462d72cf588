// Fuzz target: the map imports that turn outside files into map data files: a DRG image
// with its world file and FGDC metadata, a QuoVadis calibration file, a BSB chart, a NOS
// chart with its ".geo" file, a map folder (map files copied with their image lines
// repaired), a Maptech chart, a RIK map and an NZT tile set. The first byte picks the
// import, the rest holds the files as parts cut at "\n@@\n" (DRG: image, ".tfw", ".fgd";
// NOS: ".nos", ".geo"; map folder: up to three map files, the second in a sub-folder).
// The outside libraries are stood in for by fakes that take what they report from the
// input: the Maptech library's header record is the chart's first 512 bytes; the RIK
// engine's resolution, scale and extent (X min, Y min, X max, Y max) are the numbers of
// the RIK file's text (a map of more than 4 pieces a side is left out). An NZT input is
// one tile a line, "<row folder>/<file name>".
// Every import writes its map files into the scratch folder; the import windows accept.
#include "app/program_state.h"
#include "core/exception_handler.h"
#include "core/globals.h"
#include "data/atomic_file.h"
#include "fuzz/answering_dialogs.h"
#include "fuzz/fuzz_files.h"
#include "fuzz/idle_store_hooks.h"
#include "images/rik_map.h"
#include "mapmaking/chart_import.h"
#include "mapmaking/image_import.h"
#include "mapmaking/import_support.h"
#include "mapmaking/map_folder_import.h"
#include "mapmaking/maptech_import.h"
#include "mapmaking/nzt_import.h"
#include "mapmaking/quovadis_import.h"
#include "mapmaking/rik_import.h"
#include "platform/library_loader.h"
#include "platform/rik_engine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace {

class AcceptingImportWindows final : public mapmaking::ImportWindows {
public:
    int ShowImportDefaults(const std::string&) override { return mapmaking::ImportDefaultsOk; }
    void ShowChartOptions() override {}
};

enum Import { Drg, Cal, Bsb, Nos, MapFolder, Maptech, Rik, Nzt, ImportCount };

namespace fs = std::filesystem;

// ---- the Maptech library: the header record is the chart's first bytes; 10 pixels a minute
std::uint8_t MaptechHeader(const char* name, std::uint8_t* header)
{
    std::ifstream in(name, std::ios::binary);
    in.read(reinterpret_cast<char*>(header), mapmaking::MaptechHeaderSize);
    return in.gcount() >= 192 ? 1 : 0;
}
std::uint8_t MaptechPixel(const std::uint8_t* header, float lat, float lon, std::int32_t* x, std::int32_t* y)
{
    float north = 0, west = 0;
    std::memcpy(&north, header + 158, 4);
    std::memcpy(&west, header + 166, 4);
    const auto pixel = [](double minutes) {
        const double p = std::nearbyint(minutes * 10);
        return std::isnan(p) ? 0 : std::int32_t(std::clamp(p, -2e9, 2e9));
    };
    *x = pixel(double(west) - lon);
    *y = pixel(double(north) - lat);
    return 1;
}

// ---- the RIK engine: the RIK file's text holds the six numbers it reports
std::array<double, 6> RikNumbers(const std::string& text)
{
    std::array<double, 6> values{};
    std::istringstream numbers(text);
    for (double& v : values)
        if (!(numbers >> v)) v = 0;
    return values;
}
std::array<double, 6> rikValues{};
int RikOpenApp(const char*) { return 1; }
int RikSetRIKin(const char* file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    rikValues = RikNumbers(text.str());
    return 1;
}
int RikSetBMPut(const char*) { return 1; }
double RikResolution() { return rikValues[0]; }
double RikScale() { return rikValues[1]; }
double RikXmin() { return rikValues[2]; }
double RikYmin() { return rikValues[3]; }
double RikXmax() { return rikValues[4]; }
double RikYmax() { return rikValues[5]; }
int RikSetArea(double, double, double, double) { return 1; }
int RikGetMap() { return 0; }

class FakeImportLibrary final : public platform::SharedLibrary {
public:
    explicit FakeImportLibrary(std::vector<std::pair<std::string, void*>> symbols) : symbols_(std::move(symbols)) {}
    void* Symbol(const std::string& name) override
    {
        for (const auto& [n, address] : symbols_)
            if (n == name) return address;
        return nullptr;
    }

private:
    std::vector<std::pair<std::string, void*>> symbols_;
};

void InstallFakeLibraries()
{
    platform::InstallLibraryOpener([](const std::string& name) -> std::unique_ptr<platform::SharedLibrary> {
        if (name == images::RmlLibraryName)
            return std::make_unique<FakeImportLibrary>(std::vector<std::pair<std::string, void*>>{
                {"GetRMLheader", reinterpret_cast<void*>(&MaptechHeader)},
                {"GetPCXheader", reinterpret_cast<void*>(&MaptechHeader)},
                {"LL2XY", reinterpret_cast<void*>(&MaptechPixel)}});
        if (name == platform::RikEngineLibraryName) {
            void* const entries[] = {reinterpret_cast<void*>(&RikOpenApp),    reinterpret_cast<void*>(&RikSetRIKin),
                                     reinterpret_cast<void*>(&RikSetBMPut),   reinterpret_cast<void*>(&RikResolution),
                                     reinterpret_cast<void*>(&RikScale),      reinterpret_cast<void*>(&RikXmin),
                                     reinterpret_cast<void*>(&RikYmin),       reinterpret_cast<void*>(&RikXmax),
                                     reinterpret_cast<void*>(&RikYmax),       reinterpret_cast<void*>(&RikSetArea),
                                     reinterpret_cast<void*>(&RikGetMap)};
            std::vector<std::pair<std::string, void*>> symbols;
            for (std::size_t i = 0; i < std::size(entries); ++i)
                symbols.emplace_back(platform::kRikEngineSymbols[i], entries[i]);
            return std::make_unique<FakeImportLibrary>(std::move(symbols));
        }
        return nullptr;
    });
}

// A tree of map files beside an image that their image lines name, copied as the map folder
// import does; the image is searched for in the tree only.
void ImportMapFolder(const std::string& folder, const std::vector<std::string_view>& parts)
{
    const std::string source = folder + "/disc", destination = folder + "/copied";
    std::error_code ignored;
    fs::remove_all(source, ignored);
    fs::remove_all(destination, ignored);
    fs::create_directories(source + "/sub", ignored);
    fs::create_directories(source + "/images", ignored);
    WriteFuzzFile(source + "/images/chart.bmp", "");
    const char* const names[] = {"/first.map", "/sub/second.MAP", "/third.map"};
    for (std::size_t i = 0; i < std::size(names); ++i) WriteFuzzPart(source + names[i], parts, i);
    try {
        mapmaking::CopyMapFolder(source, destination, source);
    } catch (const std::exception&) {
    }
}

// Each line names a tile as "<row folder>/<file name>"; names that would leave the tile set
// (empty, "." or "..", or holding a further "/" or a NUL) are left out.
void ImportNztTiles(const std::string& folder, std::string_view lines)
{
    const std::string source = folder + "/NZ260";
    std::error_code ignored;
    fs::remove_all(source, ignored);
    fs::create_directories(source, ignored);
    const auto plain = [](std::string_view name) {
        return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string_view("/\0", 2)) == name.npos;
    };
    std::istringstream in{std::string(lines)};
    int files = 0;
    for (std::string line; files < 64 && std::getline(in, line);) {
        const std::size_t slash = line.find('/');
        if (slash == std::string::npos) continue;
        const std::string row = line.substr(0, slash), name = line.substr(slash + 1);
        if (!plain(row) || !plain(name)) continue;
        fs::create_directories(source + "/" + row, ignored);
        WriteFuzzFile(source + "/" + row + "/" + name, "");
        ++files;
    }
    mapmaking::ImportNztTileMaps(source, folder + "/maps");
}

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
        InstallFakeLibraries();
        std::filesystem::create_directories(folder + "/maps");
        core::TheProgramFiles().ProgramFolder = core::TheProgramFiles().TempFolder = folder;
        dialogs.saveFile = folder + "/saved.map";
        dialogs.folder = folder;
        return true;
    }();
    (void)started;
    if (size == 0) return 0;
    const std::vector<std::string_view> parts =
        FuzzParts(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    // Each import runs under the program's guard of a command: a failure thrown for the user
    // (a name holding a NUL) ends the input.
    core::RunShowingFailure([&] {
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
            case MapFolder: ImportMapFolder(folder, parts); break;
            case Maptech: {
                const std::string chart = folder + "/input.rml";
                WriteFuzzPart(chart, parts, 0);
                mapmaking::ImportMaptechFile(chart, folder + "/maps");
                break;
            }
            case Rik: {
                // The import writes a map file for each piece of 504000 pixels, as many as the
                // engine's extent gives (up to 4000 a side); the target keeps to maps of a few.
                const std::array<double, 6> v = RikNumbers(std::string(parts.front()));
                int width = 0, height = 0;
                if (images::RikImageSize(v[0], v[2], v[3], v[4], v[5], width, height) &&
                    std::max(width, height) > 4 * mapmaking::kRikPieceStep)
                    break;
                const std::string rik = folder + "/input.rik";
                WriteFuzzPart(rik, parts, 0);
                mapmaking::ImportRikFile(rik, folder + "/maps");
                break;
            }
            case Nzt: ImportNztTiles(folder, parts.front()); break;
            case ImportCount: break;
        }
    });
    // The map files named from the input go with the input.
    std::error_code ignored;
    std::filesystem::remove_all(folder + "/maps", ignored);
    std::filesystem::create_directories(folder + "/maps", ignored);
    return 0;
}
