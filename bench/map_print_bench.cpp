// Printing 20 pages of a 40000 x 40000 KVF map to scale (1:25,000, a selected area) into a
// PDF, against its floor measured in the same run (ratio_map_print): the same strips read
// through the reader and drawn into a QPdfWriter by a plain loop; and the peak memory.
#include "bench/map_objects_seams.h"
#include "core/globals.h"
#include "images/kvf.h"
#include "images/map_image_loader.h"
#include "mapview/map_print_layout.h"
#include "mapview/ui/bitmap_painter.h"
#include "mapview/ui/map_objects_layer.h"
#include "mapview/ui/map_print.h"
#include "mapview/ui/map_renderer.h"
#include "mapview/view_reads.h"
#include "platform/ui/print_device.h"

#include "../tests/support/kvf_test_writer.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <memory>

namespace {

constexpr int kSide = 40000;

struct Scene {
    std::string path = (std::filesystem::temp_directory_path() / "trovim_map_print_bench.kvf").string();
    std::string pdf = (std::filesystem::temp_directory_path() / "trovim_map_print_bench.pdf").string();
    // QApplication keeps references to argc and argv, so they are members, declared before app and
    // therefore destroyed after it. The name fills its array exactly: 15 characters and the
    // closing zero.
    int argc = 1;
    char name[16] = "map_print_bench";
    char* argv[1] = {name};
    std::unique_ptr<QApplication> app;

    Scene()
    {
        // Must be set before the application object is made, because Qt picks its platform plugin
        // there. With offscreen no display is needed.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
        // The map stays in the temporary folder and is reused by later runs. After a change to
        // kSide or to the pattern, delete the old file, or the benchmark keeps measuring it.
        if (!std::filesystem::exists(path)) {
            auto tileOf = [](int column, int row, std::uint8_t* stored) {
                // Sixteen patterns of 64 x 64 bytes, from flat (kind 0) to steep. Column 1, row 2
                // gives kind 13, and its byte 70 (x 6, y 1) is 6 * 13 / 8 + 1 + 117 = 127. Sums
                // above 255 wrap in the cast.
                const int kind = (column * 7 + row * 3) % 16;
                for (int i = 0; i < 4096; ++i)
                    stored[i] = std::uint8_t((i % 64) * kind / 8 + (i / 64) % (kind + 1) + kind * 9);
            };
            kvftest::Level level;
            level.width = level.height = kSide;
            level.tile = tileOf;
            kvftest::Level overview;
            overview.width = overview.height = 200;
            overview.pixel = [](int x, int y) { return std::uint8_t(x ^ y); };
            kvftest::WriteFile(path, kvftest::TiledKvf({level}, overview));
        }
    }
};

Scene& TheScene()
{
    static Scene scene;
    return scene;
}

// 1:25,000 at 2.5 m per pixel: 10 image pixels per mm, tiles of about 1900 x 2770 pixels
// on A4; the area fills 4 x 5 of them, 20 pages.
const mapview::ImageRect kArea{10000, 10000, 4 * 1890, 5 * 2760};
mapview::MapPrintRequest Request()
{
    mapview::MapPrintRequest r;
    r.mode = mapview::MapPrintMode::SelectedScale;
    r.scaleText = "25,000";
    // The selection is given by its edges, not its size: 10000, 10000 to 17560, 23800.
    r.selection = {kArea.x, kArea.y, kArea.x + kArea.width, kArea.y + kArea.height};
    return r;
}

double Seconds(const std::function<void()>& work)
{
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_MapPrint(benchmark::State& state)
{
    Scene& scene = TheScene();
    images::Bitmap band;
    mapview::BandView bandView{band};
    mapview::MapObjectsLayer layer;
    bench::JoinMapObjectsPainting(layer);
    mapview::MapRenderer renderer{bandView, layer};
    bench::JoinDisplayOptions(renderer.Options());
    mapview::MapPrintScene map;
    map.imageFileName = scene.path;
    map.imageWidth = map.imageHeight = kSide;
    // Together with the scale text this fixes the plain loop's 10.0: 1 mm on paper is 25 m on the
    // ground, or 25 / 2.5 = 10 image pixels. Change all three together.
    map.metresPerPixel = 2.5;
    mapview::MapPrintHost host;
    int pages = 0;
    // Each call makes its own printer, so setting up the PDF is part of the measured time, as it
    // is in the plain loop. Resolution, page size and margins must equal those of the plain loop,
    // or the two lay out different pages.
    auto print = [&] {
        QPrinter printer(QPrinter::HighResolution);
        printer.setResolution(300);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(scene.pdf));
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
        auto device = platform::CreatePrinterDevice(printer);
        pages = mapview::PrintMapToScale(*device, renderer, Request(), map, host);
    };
    // The floor: the same strips read and drawn where they belong by a plain loop.
    auto plain = [&] {
        QPdfWriter writer(QString::fromStdString(scene.pdf));
        writer.setResolution(300);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
        // Declared after the writer so that it is destroyed first; a painter must end before its
        // device goes.
        QPainter painter(&writer);
        const QRect paint = writer.pageLayout().paintRectPixels(300);
        const QRect full = writer.pageLayout().fullRectPixels(300);
        const mapview::PageFrame frame = mapview::ComputePageFrame(
            {300, 300, full.width(), full.height(), paint.left(), paint.top(), paint.width(), paint.height()});
        QImage scratch;
        bool first = true;
        for (const mapview::PrintPage& page : mapview::PlanPrintPages(kArea, frame, 10.0)) {
            // The writer starts with its first page open, so a new one is asked for from the
            // second page on.
            if (!first) writer.newPage();
            first = false;
            for (const mapview::PrintStrip& s : page.strips) {
                // Lives for one turn of the loop, so a single strip is held at a time.
                const images::Bitmap strip =
                    images::KvfReadRect(scene.path, s.image.x, s.image.y, s.image.width, s.image.height);
                painter.save();
                // Moves to the strip's place first and scales second; the other way round the
                // scale would also multiply the offset. Saving and restoring keeps one strip's
                // transform from reaching the next.
                painter.translate(s.destX, s.destY);
                painter.scale(double(s.destWidth) / s.image.width, double(s.destHeight) / s.image.height);
                mapview::DrawBitmapStretch(painter, strip, {0, 0, s.image.width, s.image.height}, {}, s.image.width,
                                           s.image.height, scratch);
                painter.restore();
            }
        }
    };
    for (auto _ : state) print();
    // The loop above has already printed once, so both timed runs come after a first pass over the
    // map file. Each is a single run, and both write to the same PDF path.
    const double ours = Seconds(print), floor = Seconds(plain);
    state.counters["pages"] = pages;
    state.counters["print_s"] = ours;
    state.counters["plain_s"] = floor;
    state.counters["ratio_map_print"] = ours / floor;
    // Strips are read and freed one at a time: the peak stays far below the map's size.
    rusage usage{};
    // On Linux ru_maxrss is in kilobytes, hence the division by 1024. It is the peak of the whole
    // process so far, so it includes the plain loop and, if this run had to create the map file,
    // that work too.
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024;
}
BENCHMARK(BM_MapPrint)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
