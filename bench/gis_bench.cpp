// Shapefile export of 75 tracks holding 1,000,000 points in 1000 sections against GDAL's
// ogr2ogr copying the exported shapefile; the import of that file in UTM as tracks against
// ogr2ogr's CSV conversion of it; and one contains-filter pass over a 1,000,000-record
// place-name table against ogrinfo's ILIKE filter of the same file. The references run as
// outside programs in the same run; the figure is our time over theirs.
#include "bench/bench_support.h"
#include "core/globals.h"
#include "data/place_names.h"
#include "data/shapefile_export.h"
#include "data/shapefile_points.h"
#include "data/shapefile_tracks.h"
#include "data/shapefile_writer.h"
#include "data/track_store.h"
#include "geodesy/datums.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

const std::string& Folder()
{
    static const std::string folder = [] {
        auto f = std::filesystem::temp_directory_path() / ("gis_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(f);
        std::atexit([] { std::filesystem::remove_all(std::filesystem::temp_directory_path() / ("gis_bench_" + std::to_string(::getpid()))); });
        return f.string();
    }();
    return folder;
}

double Run(const std::string& command)
{
    const auto t0 = Clock::now();
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) return -1;
    return Seconds(t0, Clock::now());
}

// 75 tracks of 13,333 or 13,334 points, a new section every 1000 points overall.
void FillTracks()
{
    bench::JoinTrackStore();
    core::TheMapSession().SourceDatumIndex = geodesy::Wgs84DatumIndex;
    double lat = -33.0, lon = 151.0;
    for (int i = 0; i < 1000000; ++i) {
        const int track = 1 + i * 75 / 1000000;
        lat += 0.00001 * std::sin(i * 0.01);
        lon += 0.00001 * std::cos(i * 0.013);
        data::AddTrackPoint(track, i % 1000 == 0 ? 1 : 0, 45000, -777, lon, lat);
        ++data::TrackTable[std::size_t(track)].PointCount;
    }
}

void BM_ShapefileExport(benchmark::State& state)
{
    FillTracks();
    data::VectorFileOptions degrees, utm;
    utm.PositionFormat = data::vpUtm, utm.Zone = "56", utm.Hemisphere = "S";
    const std::string shp = Folder() + "/tracks.shp", copy = Folder() + "/copy.shp";
    double ours = 0, oursUtm = 0, reference = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        data::WriteTracksShapefile(Folder() + "/utm.shp", utm);
        auto t1 = Clock::now();
        data::WriteTracksShapefile(shp, degrees);
        auto t2 = Clock::now();
        std::filesystem::remove(copy);
        reference += Run("ogr2ogr -f 'ESRI Shapefile' '" + copy + "' '" + shp + "'");
        oursUtm += Seconds(t0, t1);
        ours += Seconds(t1, t2);
    }
    state.counters["utm_seconds"] = oursUtm / double(state.iterations());
    state.counters["degrees_seconds"] = ours / double(state.iterations());
    if (reference > 0) state.counters["ratio_shapefile_export"] = ours / reference;
    data::ClearAllTracks(false);
}
BENCHMARK(BM_ShapefileExport)->Iterations(2)->Unit(benchmark::kMillisecond);

// The 1,000,000 points as PolyLines in UTM zone 56 S (1000 shapes), imported as tracks, with
// ogr2ogr turning the same file into CSV. The CSV takes the shapes as WKT: without a geometry
// column GDAL leaves the vertices unread, and the reference would not read the same file.
void BM_ShapefileTrackImport(benchmark::State& state)
{
    const std::string shp = Folder() + "/import.shp", csv = Folder() + "/import.csv";
    data::VectorFileOptions utm;
    utm.PositionFormat = data::vpUtm, utm.Zone = "56", utm.Hemisphere = "S";
    if (!std::filesystem::exists(shp)) {
        FillTracks();
        data::WriteTracksShapefile(shp, utm);
        data::ClearAllTracks(false);
    }
    core::TheProgramFiles().ProgramFolder = Folder();
    bench::JoinTrackStore();
    // The user takes the field question's defaults ("None", "None"): one track for the file.
    data::SetChooseShapeFieldsHook([](const std::vector<std::string>&, bool, std::string&, std::string&) {});
    data::SetShowVectorOptionsHook([&utm](data::VectorFileKind, const std::string&, data::VectorFileOptions& o) {
        o = utm;
        return 999;
    });
    double ours = 0, reference = 0;
    int points = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        data::ImportShapeFile(shp, {1, 1, 0xFF0000});
        auto t1 = Clock::now();
        points = data::TrackTable[1].PointCount;
        data::ClearAllTracks(false);
        std::filesystem::remove(csv);
        reference += Run("ogr2ogr -f CSV -lco GEOMETRY=AS_WKT '" + csv + "' '" + shp + "'");
        ours += Seconds(t0, t1);
    }
    state.counters["points"] = points;
    state.counters["import_seconds"] = ours / double(state.iterations());
    state.counters["ogr2ogr_seconds"] = reference / double(state.iterations());
    if (reference > 0) state.counters["ratio_shapefile_track_import"] = ours / reference;
}
BENCHMARK(BM_ShapefileTrackImport)->Iterations(3)->Unit(benchmark::kMillisecond);

// A place-name table of 1,000,000 records written through the shapefile writer's table.
const std::string& MillionNames()
{
    static const std::string path = [] {
        const std::string shp = Folder() + "/names.shp";
        {
            static constexpr data::ShapeFieldDef fields[] = {
                {"FULL_NAME", 40}, {"FULL_CODE", 10}, {"LATITUDE", 12}, {"LONGITUDE", 12}, {"NAME", 20}};
            data::ShapefileWriter w(shp, data::ShpPoint, fields);
            for (int i = 0; i < 1000000; ++i) {
                const std::string name = (i % 97 == 0 ? "Creek " : "Place ") + std::to_string(i);
                w.AddRecord({name, "STREAM", "-33.5", "151.2", name});
                w.AddPoint(151.2, -33.5);
            }
            w.Commit();
        }
        std::filesystem::copy_file(Folder() + "/names.dbf", Folder() + "/names.names");
        return Folder() + "/names.names";
    }();
    return path;
}

void BM_NameSearchFilter(benchmark::State& state)
{
    const auto records = data::ReadPlaceNames(MillionNames());
    data::PlaceNameFilter filter;
    filter.SearchText = "CREEK";
    double ours = 0, reference = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        found = data::FilterPlaceNames(records, filter).size();
        auto t1 = Clock::now();
        ours += Seconds(t0, t1);
        reference += Run("ogrinfo -ro -so -al -where \"FULL_NAME ILIKE '%creek%'\" '" + Folder() + "/names.dbf'");
    }
    state.counters["found"] = double(found);
    if (reference > 0) state.counters["ratio_name_search_filter"] = ours / reference;
}
BENCHMARK(BM_NameSearchFilter)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
