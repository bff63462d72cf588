// Painting a 1920 x 1080 view of a 40000 x 40000 KVF map at 25, 100 and 200 % with 1000
// waypoints and a 100,000-point track, against its physical floor measured in the same run
// (ratio_map_paint): the reader's decode of the view plus one copy of a finished frame of
// the view's size to the same device; the same view at 25 % with both grids at their
// finest against it without grids (ratio_grid_paint); line and page scroll latency of the
// screen band; one redraw of the overview window's symbol layer with every kind of object
// at its capacity against one overlay paint of the main map's 100 % view of the same
// objects (ratio_overview_symbols).
#include "bench/bench_support.h"
#include "bench/map_objects_seams.h"
#include "core/globals.h"
#include "data/object_tables.h"
#include "data/track_store.h"
#include "images/kvf.h"
#include "images/map_image_loader.h"
#include "data/map_calibration.h"
#include "mapview/band_readers.h"
#include "mapview/ui/grid_overlay.h"
#include "mapview/ui/map_renderer.h"
#include "mapview/ui/map_objects_layer.h"
#include "mapview/ui/route_painter.h"
#include "data/point_sets.h"
#include "gps/nmea_input.h"
#include "navigation/moving_map.h"
#include "navigation/navigation.h"
#include "navigation/ui/navigation_overlays.h"
#include "mapview/view_reads.h"
#include "mapmaking/ui/feature_edit_window.h"
#include "windows/ui/routes_window.h"

#include "../tests/support/kvf_test_writer.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

constexpr int kSide = 40000, kViewW = 1920, kViewH = 1080;

// One KVF for the whole run, with levels 100, 50 and 25 %, and the objects on it.
struct Scene {
    std::string path = (std::filesystem::temp_directory_path() / "trovim_map_paint_bench.kvf").string();
    int argc = 1;
    char name[16] = "map_paint_bench";
    char* argv[1] = {name};
    std::unique_ptr<QGuiApplication> app;

    Scene()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
        bench::JoinTrackStore();
        bench::JoinMapObjectsPainting(layer);
        if (!std::filesystem::exists(path)) {
            // Tiles of a few patterns so that every tile is inflated like a real map's.
            auto tileOf = [](int column, int row, std::uint8_t* stored) {
                const int kind = (column * 7 + row * 3) % 16;
                for (int i = 0; i < 4096; ++i)
                    stored[i] = std::uint8_t((i % 64) * kind / 8 + (i / 64) % (kind + 1) + kind * 9);
            };
            std::vector<kvftest::Level> levels;
            for (float scale : {100.0f, 50.0f, 25.0f}) {
                kvftest::Level l;
                l.width = l.height = int(kSide * scale / 100);
                l.scale = scale;
                l.tile = tileOf;
                levels.push_back(l);
            }
            kvftest::Level overview;
            overview.width = overview.height = 200;
            overview.pixel = [](int x, int y) { return std::uint8_t(x ^ y); };
            kvftest::WriteFile(path, kvftest::TiledKvf(levels, overview));
        }
        // A lat/lon map of 40000 pixels over one degree, and its objects.
        core::TheMapSession().MapLoaded = true;
        core::TheMapSession().ZoomPercent = 100;
        data::Calibration().MapProjectionName = "Latitude/Longitude";
        data::Calibration().Fit.CalibrationFitType = '2';
        data::Calibration().Fit.CalLeftEasting = 10.0;
        data::Calibration().Fit.CalTopNorthing = 50.0;
        data::Calibration().Fit.CalEastingPerPixel = 1.0 / kSide;
        data::Calibration().Fit.CalNorthingPerPixel = -1.0 / kSide;
        for (int n = 1; n <= 1000; ++n) {
            data::WayPoints& wp = data::WaypointTable[std::size_t(n)];
            wp.Name = "WP" + std::to_string(n);
            wp.Lon = 10.0 + (n % 40) / 40.0 + 0.01;
            wp.Lat = 50.0 - (n / 40) / 25.0 - 0.01;
            layer.CreateWaypointControl(n);
        }
        for (int i = 0; i < 100000; ++i) {
            const double t = i / 100000.0;
            data::AddTrackPoint(1, 0, 0, -777, 10.05 + 0.9 * t, 49.5 + 0.4 * std::sin(t * 40));
        }
        data::TrackTable[1].PointCount = 100000;
        data::TrackTable[1].TrackShown = true;
    }
    mapview::MapObjectsLayer layer;
};

Scene& TheScene()
{
    static Scene scene;
    return scene;
}

struct View {
    images::KvfHandle handle;
    std::unique_ptr<mapview::BandReader> reader;
    images::Bitmap band;
    mapview::BandView bandView{band};
    mapview::PaneView pane;
    QImage device{kViewW, kViewH, QImage::Format_RGB32};
    mapview::MapRenderer renderer{bandView, TheScene().layer};

    explicit View(double zoom)
    {
        Scene& scene = TheScene();
        images::CloseAllReaders();
        std::unique_ptr<images::ImageReader> kvf = images::CreateImageReader(".KVF");
        images::ImageOpenRequest request;
        request.fileName = scene.path;
        kvf->Open(request, band);
        images::LoadedImageState().reader = std::move(kvf);
        reader = mapview::OpenBandReaderForLoadedImage();
        bandView.SetReader(reader.get());
        bandView.SetImageSize(kSide, kSide);
        bandView.SetZoom(zoom, 100 / zoom);
        bandView.SizeBand(kViewH);
        core::TheMapSession().ZoomPercent = zoom;
        const int range = int(kSide * zoom / 100);
        pane = {range / 2 - kViewW / 2, range / 2 - kViewH / 2, kViewW, kViewH, range, range};
        scene.layer.SetViewport({zoom, pane.h, pane.v, kViewW, kViewH});
        images::LoadedImageState().loaded = true;
        bench::JoinDisplayOptions(renderer.Options());
        renderer.SetOverlay(mapview::OverlaySlot::UserTracks,
                            [&scene](QPainter& painter, const mapview::OverlayContext&) { scene.layer.PaintTracks(painter); });
    }
    mapview::MapViewState State() const
    {
        mapview::MapViewState state;
        state.view = pane;
        state.zoomPercent = core::TheMapSession().ZoomPercent;
        state.zoomScale = 100 / core::TheMapSession().ZoomPercent;
        return state;
    }
    // What the reader alone does for the view.
    void Read() { bandView.PaintRect(pane.v, kViewH, pane.h, kViewW); }
    // The copy of the band to the screen, as the map window makes it.
    void Blit(QPainter& painter) { renderer.PaintImage(painter, State()); }
    // The view as the map window paints it: image, marks, tracks and objects.
    void Paint()
    {
        Read();
        QPainter painter(&device);
        renderer.Paint(painter, State());
    }
};

double Seconds(const std::function<void()>& work, int repeats)
{
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < repeats; ++i) work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / repeats;
}

void BM_MapPaint(benchmark::State& state)
{
    View view(double(state.range(0)));
    for (auto _ : state) view.Paint();
    // The floor, for the same view, in the same run: the reader's work, and one copy of a
    // finished view-sized frame (whatever the zoom, the whole frame reaches the device).
    const QImage finished = [] {
        QImage frame(kViewW, kViewH, QImage::Format_RGB32);
        frame.fill(Qt::white);
        return frame;
    }();
    const double paint = Seconds([&] { view.Paint(); }, 5);
    const double read = Seconds([&] { view.Read(); }, 5);
    const double copy = Seconds([&] {
        QPainter device(&view.device);
        device.drawImage(0, 0, finished);
    }, 5);
    state.counters["paint_ms"] = paint * 1e3;
    state.counters["read_ms"] = read * 1e3;
    state.counters["frame_copy_ms"] = copy * 1e3;
    state.counters["ratio_map_paint"] = paint / (read + copy);
    // Where the rest goes: the image copy, the track, the waypoints.
    QPainter painter(&view.device);
    state.counters["blit_ms"] = 1e3 * Seconds([&] { view.Blit(painter); }, 5);
    state.counters["track_ms"] = 1e3 * Seconds([&] { TheScene().layer.PaintTracks(painter); }, 5);
    state.counters["objects_ms"] = 1e3 * Seconds([&] { TheScene().layer.PaintControls(painter); }, 5);
}
BENCHMARK(BM_MapPaint)->Arg(25)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// The median time of single runs of work: one paint preempted on a shared machine moves
// the median of a few runs less than their mean.
double MedianSeconds(const std::function<void()>& work, int runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) times.push_back(Seconds(work, 1));
    std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
    return times[std::size_t(runs / 2)];
}

// Both grids at their worst: a 1-second lat/lon grid and a 1 m UTM grid, labelled on every
// screen, over the 25 % view.
void BM_GridPaint(benchmark::State& state)
{
    View view(25);
    view.Paint();  // both sides are timed on a view painted before
    const double plain = MedianSeconds([&] { view.Paint(); }, 15);
    core::TLatLonGridSettings& ll = core::TheMapSession().LatLonGridSettings;
    core::TOtherGridSettings& gr = core::TheMapSession().OtherGridSettings;
    ll.GridOn = gr.GridOn = true;
    ll.LineInterval = ll.LabelInterval = 1.0 / 3600;
    gr.LineInterval = gr.LabelInterval = 1;
    ll.LabelScreenShow = gr.LabelScreenShow = 1;
    core::TheMapSession().PositionFormat = "utm";
    core::TheMapSession().MapImageWidth = core::TheMapSession().MapImageHeight = kSide;
    mapview::BuildGridClipPolygon(false, false);
    mapview::CalibrationPanelOpen() = [] { return false; };  // the bench opens no calibration panel
    mapview::InstallGridOverlay(view.renderer);
    for (auto _ : state) view.Paint();
    const double grids = MedianSeconds([&] { view.Paint(); }, 15);
    state.counters["plain_ms"] = plain * 1e3;
    state.counters["grids_ms"] = grids * 1e3;
    state.counters["ratio_grid_paint"] = grids / plain;
    ll.GridOn = gr.GridOn = false;
}
BENCHMARK(BM_GridPaint)->Unit(benchmark::kMillisecond);

void BM_LineScroll(benchmark::State& state)
{
    View view(100);
    view.bandView.ReadAfterZoom(view.pane);
    int step = 0;
    for (auto _ : state) {
        int pos = 0;
        const bool down = (step++ / 50) % 2 == 0;
        view.bandView.VerticalScroll(down ? mapview::kLineDown : mapview::kLineUp, pos, view.pane, 100);
        view.pane.v += down ? 100 : -100;
    }
}
BENCHMARK(BM_LineScroll)->Unit(benchmark::kMicrosecond);

void BM_PageScroll(benchmark::State& state)
{
    View view(100);
    int step = 0;
    for (auto _ : state) {
        int pos = 0;
        const bool down = (step++ / 5) % 2 == 0;
        view.bandView.VerticalScroll(down ? mapview::kPageDown : mapview::kPageUp, pos, view.pane, 100);
        view.pane.v = pos;
    }
}
BENCHMARK(BM_PageScroll)->Unit(benchmark::kMillisecond);

// The overview's symbols with every kind at its capacity over the whole 40000-pixel map on a
// 300 x 300 thumbnail: the scene's 1000 waypoints, 500 events and 500 map features, 75
// tracks of 2000 points, 75 point sets of 200 points, the routes at "Number of Routes" with
// "Number of Waypoints per Route" points each, a navigation route of as many points and the
// moving-map position; against the main map's overlays and objects of the same at 100 %.
// Runs last: it leaves its objects in the tables.
void BM_OverviewSymbols(benchmark::State& state)
{
    View view(100);
    Scene& scene = TheScene();
    auto lon = [](double t) { return 10.0 + 0.02 + 0.96 * t; };
    auto lat = [](double t) { return 50.0 - 0.02 - 0.96 * t; };
    for (int n = 1; n <= 500; ++n) {
        data::TEventRec& e = data::EventTable[std::size_t(n)];
        e.Lon = lon((n % 25) / 25.0 + 0.01);
        e.Lat = lat((n / 25) / 20.0 + 0.01);
        scene.layer.CreateEventControl(n);
        data::MapFeatures& f = data::MapFeatureTable[std::size_t(n)];
        f.Lon = lon((n % 25) / 25.0 + 0.02);
        f.Lat = lat((n / 25) / 20.0 + 0.02);
        f.Name = "F" + std::to_string(n);
        scene.layer.CreateMapFeatureControl(n);
    }
    const bool firstShown = data::TrackTable[1].TrackShown;
    data::TrackTable[1].TrackShown = false;  // the scene's long track is not one of the 75
    for (int t = 2; t <= data::TrackCount; ++t) {
        data::ClearTrack(t, false);
        for (int i = 0; i < 2000; ++i)
            data::AddTrackPoint(t, 0, 0, -777, lon(i / 2000.0), lat(0.5 + 0.45 * std::sin(i / 50.0 + t)));
        data::TrackTable[std::size_t(t)].PointCount = 2000;
        data::TrackTable[std::size_t(t)].TrackShown = true;
    }
    for (int set = 1; set <= data::PointSetCount; ++set) {
        for (int i = 0; i < 200; ++i)
            data::AddPoint(set, "P", "", 0, 0, "", "", lon(i / 200.0), lat(set / 76.0));
        data::PointSetTable[std::size_t(set)].PointCount = 200;
        data::PointSetTable[std::size_t(set)].SetShown = true;
    }
    const int routes = core::TheSettings().NumRoutes, points = core::TheSettings().NumRouteWaypoints;
    for (int r = 1; r <= routes; ++r) {
        for (int i = 1; i <= points; ++i)
            data::RouteTable[std::size_t(r)].Wprr[std::size_t(i)].WaypointNumber = (r * 37 + i * 11) % 1000 + 1;
        data::RouteShown[std::size_t(r)] = 1;
    }
    for (int i = 1; i <= points; ++i) navigation::NavigationStateOf().RoutePoints[std::size_t(i)] = (i * 13) % 1000 + 1;
    gps::FixStateOf().Lat = lat(0.5);
    gps::FixStateOf().Lon = lon(0.5);
    navigation::MovingMapStateOf().MapX = navigation::MovingMapStateOf().MapY = kSide / 2;

    // The main map's overlays of the same objects, as the program installs them.
    static navigation::OverlayLinks links;
    links.ReplayWindowVisible = [] { return false; };
    links.WaypointDragged = [](int) { return false; };
    view.renderer.SetOverlay(mapview::OverlaySlot::PointSets, [&scene](QPainter& p, const mapview::OverlayContext& c) {
        scene.layer.PaintPointSets(p, true, c);
    });
    view.renderer.SetOverlay(mapview::OverlaySlot::Routes, [&scene](QPainter& p, const mapview::OverlayContext& c) {
        mapview::RouteDrawContext route = scene.layer.RouteContext(c);
        route.RouteCount = core::TheSettings().NumRoutes;
        mapview::DrawRoutes(p, route);
    });
    view.renderer.SetOverlay(mapview::OverlaySlot::ActiveRouteLeg, [](QPainter& p, const mapview::OverlayContext& c) {
        navigation::DrawActiveRouteLeg(p, links, c.scrollX, c.scrollY, c.zoomPercent);
    });
    view.renderer.SetOverlay(mapview::OverlaySlot::MovingMapOverlays, [](QPainter& p, const mapview::OverlayContext& c) {
        navigation::DrawMovingMapPosition(p, c.scrollX, c.scrollY, c.zoomPercent);
    });
    // The overview's layers above the map view, as the program installs them.
    using Layer = mapview::MapRenderer::OverviewLayer;
    view.renderer.SetOverviewLayer(Layer::MapCreateTile, mapmaking::PaintOverviewTile);
    view.renderer.SetOverviewLayer(Layer::Routes, windows::DrawOverviewRoutes);
    view.renderer.SetOverviewLayer(Layer::NavigationRoute, navigation::DrawOverviewNavigationRoute);
    view.renderer.SetOverviewLayer(Layer::MovingMapPosition, navigation::DrawOverviewPosition);

    constexpr int kThumbnail = 300;
    const double scale = double(kSide) / kThumbnail;
    QImage symbols(kThumbnail, kThumbnail, QImage::Format_ARGB32_Premultiplied);
    // One redraw of the symbol layer, as the overview makes it.
    auto overview = [&] {
        symbols.fill(Qt::transparent);
        QPainter painter(&symbols);
        view.renderer.PaintOverviewSymbols(painter, scale, scale);
    };
    auto overlays = [&] {
        QPainter painter(&view.device);
        view.renderer.PaintOverlays(painter, view.State());
    };
    for (auto _ : state) overview();
    const double thumbnail = MedianSeconds(overview, 9);
    const double main = MedianSeconds(overlays, 9);
    state.counters["overview_ms"] = thumbnail * 1e3;
    state.counters["main_overlays_ms"] = main * 1e3;
    state.counters["ratio_overview_symbols"] = thumbnail / main;
    data::TrackTable[1].TrackShown = firstShown;
}
BENCHMARK(BM_OverviewSymbols)->Unit(benchmark::kMillisecond);

}  // namespace
