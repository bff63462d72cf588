// Fuzz target: the program's own small settings files read from the program folder: the
// vehicle list "MultiTrack.ini", the feature editor's "kivmc.ini" and an import plug-in
// list "*.imp". The first byte picks the file, the rest is its text. Everything stays in
// a scratch folder; no plug-in is ever loaded.
#include "core/globals.h"
#include "fuzz/idle_store_hooks.h"
#include "fuzz/scratch_file.h"
#include "images/map_image_loader.h"
#include "mapmaking/feature_edit_state.h"
#include "mapmaking/mapcreate_settings.h"
#include "navigation/vehicle_tracking.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string folder = [] {
        FillIdleStoreHooks();
        const std::string f = FuzzScratchFolder() + "/settings";
        std::filesystem::create_directories(f);
        return f;
    }();
    if (size == 0) return 0;
    core::TheProgramFiles().ProgramFolder = folder;
    static const char* const kNames[] = {"MultiTrack.ini", "kivmc.ini", "list.imp"};
    const char* name = kNames[data[0] % 3];
    std::ofstream(folder + "/" + name, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data) + 1, static_cast<std::streamsize>(size - 1));
    switch (data[0] % 3) {
        case 0: {
            navigation::TMultiTrackState& state = navigation::MultiTrackStateOf();
            state.LogVehiclesToFile = false;
            state.LoadVehicleList = true;
            navigation::StartMultiTrack();
            for (int slot = 1; slot <= navigation::VehicleSlots; ++slot) {
                if (state.Vehicles[static_cast<std::size_t>(slot)].Id.empty()) continue;
                navigation::VehicleCaption(slot);
                navigation::VehicleHintText(slot);
            }
            navigation::StopMultiTrack();  // writes the list back: into the scratch folder
            break;
        }
        case 1: {
            mapmaking::FeatureEditState state;
            mapmaking::LoadMapCreateSettings(state);
            mapmaking::ApplyMapCreateConfig(state, mapmaking::ReadMapCreateConfig());
            mapmaking::ReadMapTypePage();
            int cols = 0, rows = 0;
            mapmaking::ReadNeighbourCounts(cols, rows);
            break;
        }
        default:
            images::LoadImagePlugins(folder);
            break;
    }
    return 0;
}
