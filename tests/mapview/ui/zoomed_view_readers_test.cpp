// The view readers that draw the window themselves (KVF2, ECW and MrSID drawn view by view,
// RML mosaics) through the map pane at 200 % (KVF2 also at 100, 125 and 400 %), scrolled:
// each screen pixel (x, y) shows image pixel ((h + x) / zoom, (v + y) / zoom), also with the
// window scrolled to the image's lower right end, and a waypoint stands over the image pixel
// of its position. The images are made of 8 x 8 blocks of one colour each, so a view from
// the wrong place shows other colours.
#include "core/globals.h"
#include "data/map_opening.h"
#include "data/object_tables.h"
#include "images/ecw.h"
#include "images/image_reader.h"
#include "images/map_image_loader.h"
#include "images/mrsid.h"
#include "images/rml.h"
#include "mapview/ui/map_objects_layer.h"
#include "mapview/ui/object_items.h"
#include "tests/support/kvf_test_writer.h"
#include "tests/support/map_data_text.h"
#include "tests/support/program_fixture.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace mapview {
namespace {

constexpr int kBlock = 8;

// The palette index of image pixel (x, y): one per block.
int BlockIndex(int x, int y) { return (x / kBlock + 20 * (y / kBlock)) & 255; }
// The colour of image pixel (x, y) in the 24-bit images: one per block.
images::Rgb BlockColour(int x, int y)
{
    const int bx = x / kBlock, by = y / kBlock;
    return {std::uint8_t(bx * 37), std::uint8_t(by * 53), std::uint8_t((bx + by) * 11)};
}
// The colours of the paletted images: the KVF test files' palette, one colour an index.
images::Rgb PaletteColour(int index)
{
    const kvftest::Colour c = kvftest::TestPalette()[std::size_t(index)];
    return {c.r, c.g, c.b};
}

using ImageColour = std::function<images::Rgb(int x, int y)>;

// A decoder library holding one image of BlockColour, as large as asked.
struct BlockEcw : images::EcwBackend {
    int width, height;
    images::EcwWindow window{};
    int line = 0;
    BlockEcw(int w, int h) : width(w), height(h) {}
    void* OpenFileView(const std::string&, images::EcwFileInfo& info) override
    {
        info.width = width, info.height = height, info.bands = 3;
        return this;
    }
    bool SetFileView(void*, int, int left, int top, int right, int bottom, int outWidth, int outHeight) override
    {
        window = {left, top, right, bottom, outWidth, outHeight};
        line = 0;
        return true;
    }
    bool ReadViewLineBGR(void*, std::uint8_t* out) override
    {
        const int y = window.top + line++ * (window.bottom - window.top + 1) / window.outHeight;
        for (int c = 0; c < window.outWidth; ++c) {
            const images::Rgb rgb = BlockColour(window.left + c * (window.right - window.left + 1) / window.outWidth, y);
            out[3 * c] = rgb.b, out[3 * c + 1] = rgb.g, out[3 * c + 2] = rgb.r;
        }
        return true;
    }
    void CloseFileView(void*) override {}
};

struct BlockSid : images::MrSidBackend {
    bool Open(const std::string&, int& w, int& h) override { return w = 4000, h = 3000, true; }
    images::Bitmap LoadStrip(int x, int y, int w, int h, int level) override
    {
        images::Bitmap b;
        b.Create(w, h, 24);
        const int step = 1 << level;
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c) {
                const images::Rgb rgb = BlockColour((x + c) * step, (y + r) * step);
                std::uint8_t* p = b.Row(r) + 3 * c;
                p[0] = rgb.b, p[1] = rgb.g, p[2] = rgb.r;
            }
        return b;
    }
    images::Bitmap LoadImage(const std::string&, int) override { return {}; }
    void Close() override {}
};

// A 3 x 3 mosaic of 640 x 480 tiles (counted from 1) of BlockIndex over the whole chart.
struct BlockRml : images::RmlBackend {
    int GetXtiles(const std::string&) override { return 3; }
    int GetYtiles(const std::string&) override { return 3; }
    int GetPCXXtiles(const std::string&) override { return 3; }
    int GetPCXYtiles(const std::string&) override { return 3; }
    bool GetRMLpalette(const std::string&, images::Palette& p) override
    {
        for (int i = 0; i < 256; ++i) p[std::size_t(i)] = PaletteColour(i);
        return true;
    }
    images::Bitmap GetRMLdib(const std::string&, int column, int row) override
    {
        images::Bitmap b = images::CreateGreyDib(640, 480);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                b.Row(y)[x] = std::uint8_t(BlockIndex((column - 1) * 640 + x, (row - 1) * 480 + y));
        return b;
    }
};

class ZoomedViewReaders : public testsupport::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (HasFatalFailure()) return;
        form->resize(900, 700);
        QCoreApplication::processEvents();
    }
    // The decoder libraries stay until the program has closed its reader.
    void TearDown() override
    {
        ProgramTest::TearDown();
        images::InstallEcwBackend(nullptr);
        images::InstallMrSidBackend(nullptr);
        images::InstallRmlBackend(nullptr);
    }

    // A map of the image on WGS 84, one image pixel 0.001 degree: pixel (0, 0) at 50 N 10 E.
    std::string WriteMap(const std::string& image, int width, int height)
    {
        using testsupport::LatLonPointLine;
        const std::string map = Path("zoomed.map");
        std::ofstream(map, std::ios::binary) << testsupport::MapDataText(
            image, "WGS 84", "Latitude/Longitude",
            {LatLonPointLine(1, 0, 0, 50, 10), LatLonPointLine(2, width, height, 50 - height * 0.001, 10 + width * 0.001),
             testsupport::kEndOfCalibration});
        return map;
    }

    void Open(const std::string& map, images::ImageKind kind, int width, int height)
    {
        ASSERT_EQ(data::OpenMap(map), data::MapOpened) << testing::PrintToString(dialogs.Texts());
        ASSERT_TRUE(images::LoadedImageState().reader);
        ASSERT_EQ(images::LoadedImageState().reader->Kind(), kind);
        ASSERT_EQ(images::LoadedImageState().reader->ReadMode(), images::ImageReadMode::View);
        ASSERT_EQ(core::TheMapSession().MapImageWidth, width);
        imageWidth_ = width, imageHeight_ = height;
    }

    void ZoomTo(int percent)
    {
        ASSERT_TRUE(pane->SelectZoomText(std::to_string(percent)));
        pane->ZoomComboChange();
        ASSERT_EQ(core::TheMapSession().ZoomPercent, percent);
        zoom_ = percent / 100.0;
    }

    QImage PaintedAt(int h, int v)
    {
        pane->ScrollMapTo(h, v);
        const PaneView view = pane->View();
        EXPECT_EQ(view.h, h);
        EXPECT_EQ(view.v, v);
        QImage image(form->map1->size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        pane->Renderer().Paint(painter, pane->ViewState());
        return image;
    }

    // Screen pixel x shows image pixel (h + x) / zoom: checked at block centres across the
    // window, the last ones it shows included.
    void ExpectShowsImage(const QImage& painted, int h, int v, const ImageColour& colour, const std::string& where)
    {
        const PaneView view = pane->View();
        const int w = std::min(view.clientWidth, view.hRange - h), ht = std::min(view.clientHeight, view.vRange - v);
        ASSERT_GT(w, 4 * kBlock);
        ASSERT_GT(ht, 4 * kBlock);
        // The centres of the blocks the window shows whole, every few blocks and the last.
        const auto centres = [this](int scroll, int size) {
            std::vector<int> image;
            const int first = int(scroll / zoom_) / kBlock * kBlock + kBlock + kBlock / 2;
            const int last = (int((scroll + size - 1) / zoom_) + 1) / kBlock * kBlock - kBlock / 2;
            for (int i = first; i < last; i += 3 * kBlock) image.push_back(i);
            image.push_back(last);
            return image;
        };
        const std::vector<int> columns = centres(h, w), rows = centres(v, ht);
        int wrong = 0;
        std::string firstWrong;
        for (int iy : rows)
            for (int ix : columns) {
                const int sx = int(std::ceil(ix * zoom_)) - h, sy = int(std::ceil(iy * zoom_)) - v;
                if (ColourAt(painted, sx, sy) == colour(ix, iy) || wrong++) continue;
                firstWrong = "screen (" + std::to_string(sx) + ", " + std::to_string(sy) + ") is not image pixel (" +
                             std::to_string(ix) + ", " + std::to_string(iy) + ")";
            }
        EXPECT_EQ(wrong, 0) << where << ", of " << columns.size() * rows.size() << " places; first: " << firstWrong;
        EXPECT_GT(columns.size() * rows.size(), 20u) << where;
    }

    static images::Rgb ColourAt(const QImage& painted, int sx, int sy)
    {
        const QColor seen = painted.pixelColor(sx, sy);
        return {std::uint8_t(seen.red()), std::uint8_t(seen.green()), std::uint8_t(seen.blue())};
    }

    // Scrolled into the image, and to its lower right end.
    void ExpectScrolledViews(const ImageColour& colour)
    {
        const std::string zoom = std::to_string(int(zoom_ * 100)) + " %, ";
        const QImage inside = PaintedAt(260, 140);
        ExpectShowsImage(inside, 260, 140, colour, zoom + "scrolled to (260, 140)");
        const PaneView view = pane->View();
        const int endH = view.hRange - view.clientWidth, endV = view.vRange - view.clientHeight;
        ASSERT_GT(endH, 0);
        ASSERT_GT(endV, 0);
        const QImage end = PaintedAt(endH, endV);
        ExpectShowsImage(end, endH, endV, colour, zoom + "scrolled to the lower right end");
    }

    BlockEcw ecw{16000, 12000};  // over 15000 pixels: drawn view by view
    BlockSid sid;
    BlockRml rml;
    int imageWidth_ = 0, imageHeight_ = 0;
    double zoom_ = 1.0;
};

TEST_F(ZoomedViewReaders, Kvf2ShowsTheImageUnderItsWaypoints)
{
    const std::string image = Path("tiles.kvf2");
    kvftest::Level full{1280, 960, 100.0f, [](int x, int y) { return std::uint8_t(BlockIndex(x, y)); }};
    kvftest::Level quarter{320, 240, 25.0f, [](int, int) { return std::uint8_t(0); }};
    kvftest::WriteFile(image, kvftest::TiledKvf({full, quarter}, {10, 10, 0.0f, [](int, int) { return 0; }}));
    Open(WriteMap(image, 1280, 960), images::ImageKind::Kvf2, 1280, 960);
    const ImageColour colour = [](int x, int y) { return PaletteColour(BlockIndex(x, y)); };
    // One to one, magnified from the full-resolution level.
    for (int percent : {100, 125, 400, 200}) {
        ZoomTo(percent);
        ExpectScrolledViews(colour);
    }

    // A waypoint at image pixel (300, 204), a block's centre, in view from (260, 140).
    data::WayPoints& w = data::WaypointTable[7];
    w.Name = "Over";
    w.Lat = 50 - 0.204;
    w.Lon = 10 + 0.300;
    ASSERT_NE(pane->Objects().CreateWaypointControl(7), nullptr);
    const QImage painted = PaintedAt(260, 140);
    const auto* item = dynamic_cast<const ObjectItem*>(w.Control);
    ASSERT_NE(item, nullptr);
    const QPoint centre = item->Bounds().center();
    EXPECT_NEAR(centre.x(), 600, 1);
    EXPECT_NEAR(centre.y(), 408, 1);
    EXPECT_EQ(ColourAt(painted, centre.x() - 260, centre.y() - 140), colour(300, 204)) << "under the waypoint";
}

TEST_F(ZoomedViewReaders, EcwDrawnViewByView)
{
    images::InstallEcwBackend(&ecw);
    std::ofstream(Path("large.ecw")) << "wavelets";
    Open(WriteMap(Path("large.ecw"), 16000, 12000), images::ImageKind::Ecw, 16000, 12000);
    ZoomTo(200);
    ExpectScrolledViews(BlockColour);
}

TEST_F(ZoomedViewReaders, MrSidDrawnViewByView)
{
    images::InstallMrSidBackend(&sid);
    std::ofstream(Path("wave.sid")) << "wavelets";
    Open(WriteMap(Path("wave.sid"), 4000, 3000), images::ImageKind::MrSid, 4000, 3000);
    ZoomTo(200);
    ExpectScrolledViews(BlockColour);
}

TEST_F(ZoomedViewReaders, RmlMosaic)
{
    images::InstallRmlBackend(&rml);
    std::ofstream(Path("chart.rml")) << "mosaic";
    std::ofstream(Path("zoomed.mvh")) << "overview";  // no overview made at the open
    Open(WriteMap(Path("chart.rml"), 1920, 1440), images::ImageKind::Rml, 1920, 1440);
    ZoomTo(200);
    ExpectScrolledViews([](int x, int y) { return PaletteColour(BlockIndex(x, y)); });
}

}  // namespace
}  // namespace mapview
