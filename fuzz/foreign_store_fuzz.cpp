// Fuzz target: data files through the commands that read them into the stores (Lowrance
// USR, ARC/INFO E00, shapefile points and tracks with their index and table, PCX5
// waypoints and track, IGC, CompeGPS, the text exchange waypoints and track, the waypoints
// and event marks of a Lowrance data file, MapInfo with its ".mid" and MapGen, the GDM
// track on the clipboard, a place-name table with its ".types", a POI set, and the own
// waypoint and event files read and appended to the stores, the waypoints also appended
// to the file).
// The first byte picks the format, the rest is the file; a file with companions has them
// as the parts of the rest cut at "\n@@\n" (a shapefile or POI set: ".shp", ".shx" and
// ".dbf"; MapInfo: ".mif" and ".mid"; place names: ".names" and ".types"). The user goes
// along with every question and the files stay in a scratch folder. Each command runs under
// the program's guard of a command: a failure thrown for the user ends the input.
#include "app/program_state.h"
#include "core/exception_handler.h"
#include "core/globals.h"
#include "data/compegps_track.h"
#include "data/e00_import.h"
#include "data/event_file.h"
#include "data/gdm_text.h"
#include "data/igc_file.h"
#include "data/lowrance_data_file.h"
#include "data/lowrance_usr_file.h"
#include "data/mapinfo_import.h"
#include "data/object_stores.h"
#include "data/pcx5_file.h"
#include "data/place_names.h"
#include "data/poi_sets.h"
#include "data/point_sets.h"
#include "data/route_table.h"
#include "data/shapefile_points.h"
#include "data/shapefile_tracks.h"
#include "data/text_exchange_file.h"
#include "data/track_store.h"
#include "data/vector_file_options.h"
#include "data/waypoint_file.h"
#include "data/xbase.h"
#include "fuzz/answering_dialogs.h"
#include "fuzz/fuzz_files.h"
#include "fuzz/idle_store_hooks.h"
#include "geodesy/datums.h"
#include "tests/support/lat_lon_map.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

enum Format {
    Usr, E00, ShapePoints, ShapeTracks, Pcx5Waypoints, Pcx5Track, Igc, CompeGps, TextWaypoints, TextTrack,
    LowranceWaypoints, LowranceEvents, MapInfo, MapGen, GdmClipboard, PlaceNames, PoiSet, OwnWaypoints, OwnEvents,
    FormatCount
};

const char* const kExtensions[FormatCount] = {".usr", ".e00", ".shp", ".shp", ".wpt", ".trk", ".igc",
                                              ".trk", ".txt", ".txt", ".lwr", ".lwr", ".mif", ".dat",
                                              ".txt", ".names", ".shp", ".wpt", ".evt"};

// The name search as its window runs it: the table with its types, every name plotted
// into point set 1 and the first made a waypoint.
void SearchPlaceNames(const std::string& path)
{
    const data::PlaceNameTypes types = data::ReadPlaceNameTypes(path.substr(0, path.rfind('.')) + ".types");
    const int datum = geodesy::FindDatumIndex(types.DatumName);
    try {
        const std::vector<data::PlaceRecord> records = data::ReadPlaceNames(path);
        data::PlaceNameFilter filter;
        filter.Type = types.Types.empty() ? std::string() : types.Types.front();
        filter.RadiusOn = true;
        filter.CentreLat = 51.5, filter.CentreLon = 0.5, filter.RadiusMetres = 1e6;
        const std::vector<int> found = data::FilterPlaceNames(records, filter);
        data::PlotPlacesAsPoints(records, found, datum, [] { return false; });
        if (!found.empty()) data::MakeWaypointFromPlace(records[std::size_t(found.front())], datum);
    } catch (const data::EXBaseException&) {
    }
}

// The program's windows for these commands accept what they show.
void JoinWindows()
{
    FillIdleStoreHooks();
    data::SetShowVectorOptionsHook([](data::VectorFileKind, const std::string&, data::VectorFileOptions&) { return 999; });
    data::SetChooseShapeFieldsHook([](const std::vector<std::string>& fields, bool, std::string& name, std::string& desc) {
        name = fields.empty() ? "None" : fields.front();
        desc = fields.size() > 1 ? fields[1] : "None";
    });
    data::TextFileWindows& text = data::TextFileWindowHooks();
    text.ShowImportWp = [](bool) { data::TextFileState().TextImportConfirmed = true; };
    data::SetCompeGpsDatumQuestion([](const std::string&, const std::string&, std::string&) { return true; });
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

// The command that reads the input file of the format, in the scratch folder.
void ReadForeignInput(Format format, const std::string& folder, const std::string& path, std::string_view rest)
{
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
        case LowranceWaypoints: data::ImportLowranceWaypointFile(); break;
        case LowranceEvents: data::ImportLowranceEventFile(); break;
        case MapInfo: data::ImportMapInfoFile(); break;
        case MapGen: data::ImportMapGenFile(); break;
        case GdmClipboard: data::ReadGdmTrackFromClipboard(rest); break;
        case PlaceNames: SearchPlaceNames(path); break;
        case PoiSet:
            data::PoiSetsIn(folder);
            data::OpenPoiShapefile(path);
            break;
        case OwnWaypoints:
            data::ReadWaypointFile(path);
            data::AppendWaypointsFromFile(false);
            data::AppendWaypointsFromFile(true);
            data::AppendWaypointsToFile();
            break;
        case OwnEvents:
            data::ReadEventFile(path);
            data::AppendEventsFromFile();
            break;
        case FormatCount: break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static AnsweringDialogs dialogs;
    static const std::string folder = FuzzScratchSubfolder("foreign");
    static const bool started = [] {
        app::ResetAllState();
        JoinWindows();
        // A loaded map that leaves the poles and the date line off, so that imports with
        // "only on the map" keep some positions and drop others.
        testsupport::CalibrateLatLonMap(80, -170, -80, 170, 3400, 1600);
        core::TheProgramFiles().ProgramFolder = folder;
        dialogs.saveFile = folder + "/saved";
        dialogs.folder = folder;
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
    if (format == ShapePoints || format == ShapeTracks || format == PoiSet) {
        const std::vector<std::string_view> parts = FuzzParts(rest);
        WriteFuzzPart(path, parts, 0);
        WriteFuzzPart(folder + "/input.shx", parts, 1);
        WriteFuzzPart(folder + "/input.dbf", parts, 2);
    } else if (format == MapInfo || format == PlaceNames) {
        const std::vector<std::string_view> parts = FuzzParts(rest);
        WriteFuzzPart(path, parts, 0);
        WriteFuzzPart(folder + (format == MapInfo ? "/input.mid" : "/input.types"), parts, 1);
    } else if (!WriteFuzzFile(path, rest)) {
        return 0;
    }
    core::RunShowingFailure([&] { ReadForeignInput(format, folder, path, rest); });
    EmptyStores();
    return 0;
}
