// Fuzz target: the foreign data files through the menu commands that read them into the
// stores (Lowrance USR, ARC/INFO E00, shapefile points and tracks with their index and
// table, PCX5 waypoints and track, IGC, CompeGPS, the text exchange waypoints and track).
// The first byte picks the format, the rest is the file; a shapefile's ".shp", ".shx"
// and ".dbf" are the parts of the rest cut at "\n@@\n". The user goes along with every
// question and the files stay in a scratch folder.
#include "app/program_state.h"
#include "core/globals.h"
#include "data/e00_import.h"
#include "data/compegps_track.h"
#include "data/igc_file.h"
#include "data/lowrance_usr_file.h"
#include "data/object_stores.h"
#include "data/pcx5_file.h"
#include "data/point_sets.h"
#include "data/route_table.h"
#include "data/shapefile_points.h"
#include "data/shapefile_tracks.h"
#include "data/text_exchange_file.h"
#include "data/track_store.h"
#include "data/vector_file_options.h"
#include "fuzz/answering_dialogs.h"
#include "fuzz/fuzz_files.h"
#include "fuzz/idle_store_hooks.h"
#include "geodesy/datums.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

enum Format { Usr, E00, ShapePoints, ShapeTracks, Pcx5Waypoints, Pcx5Track, Igc, CompeGps, TextWaypoints, TextTrack, FormatCount };

const char* const kExtensions[FormatCount] = {".usr", ".e00", ".shp", ".shp", ".wpt", ".trk", ".igc", ".trk", ".txt", ".txt"};

// The program's windows for these commands accept what they show.
void JoinWindows()
{
    FillIdleStoreHooks();
    data::SetShowVectorOptionsHook([](data::VectorFileKind, const std::string&, data::VectorFileOptions&) { return 999; });
    data::SetChooseShapeFieldsHook([](const std::vector<std::string>& fields, bool, std::string& name, std::string& desc) {
        name = fields.empty() ? "None" : fields.front();
        desc = fields.size() > 1 ? fields[1] : "None";
    });
    data::SetOnMapTestHook([](double lat, double lon) { return lat > -80 && lat < 80 && lon > -170 && lon < 170; });
    data::TextFileWindows& text = data::TextFileWindowHooks();
    text.ShowImportWp = [](bool) { data::TextFileState().TextImportConfirmed = true; };
}

void EmptyStores()
{
    data::ClearWaypoints(false);
    data::ClearEvents();
    data::ClearRoutes();
    data::ClearAllTracks(false);
    data::ClearAllPointSets(false);
    core::TheMapSession().WaypointsSaved = true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static AnsweringDialogs dialogs;
    static const std::string folder = FuzzScratchSubfolder("foreign");
    static const bool started = [] {
        app::ResetAllState();
        JoinWindows();
        core::TheProgramFiles().ProgramFolder = folder;
        dialogs.saveFile = folder + "/saved";
        dialogs.folder = folder;
        dialogs.inputText = "WGS 84";
        return true;
    }();
    (void)started;
    if (size == 0) return 0;
    const Format format = static_cast<Format>(data[0] % FormatCount);
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string path = folder + "/input" + kExtensions[format];
    core::TheMapSession().MapLoaded = core::TheMapSession().ImageLoaded = true;
    core::TheMapSession().SourceDatumIndex = geodesy::Wgs84DatumIndex;
    dialogs.openFile = path;
    if (format == ShapePoints || format == ShapeTracks) {
        const std::vector<std::string_view> parts = FuzzParts(rest);
        WriteFuzzPart(path, parts, 0);
        WriteFuzzPart(folder + "/input.shx", parts, 1);
        WriteFuzzPart(folder + "/input.dbf", parts, 2);
    } else if (!WriteFuzzFile(path, rest)) {
        return 0;
    }
    switch (format) {
        case Usr: data::ReadLowranceUsrFile(); break;
        case E00: {
            data::E00Batch batch;
            batch.ReadPoints = true;
            data::ImportE00Files({path, path}, batch);
            break;
        }
        case ShapePoints: {
            data::ShapefileImportChoice choice;
            data::ImportShapefiles({path}, true, choice);
            choice.Points = false;
            data::ImportShapefiles({path}, false, choice);
            break;
        }
        case ShapeTracks: data::ImportShapeFile(path, data::ShapeTrackChoice{}); break;
        case Pcx5Waypoints: data::ReadPcx5WaypointFile(); break;
        case Pcx5Track: data::ReadPcx5TrackFile(); break;
        case Igc: data::ReadIgcTrackFile(2); break;
        case CompeGps: data::ReadCompeGpsTrackFile(1); break;
        case TextWaypoints: data::ImportWaypointsFromTextFile(); break;
        case TextTrack: data::ImportTrackFromTextFile(); break;
        case FormatCount: break;
    }
    EmptyStores();
    return 0;
}
