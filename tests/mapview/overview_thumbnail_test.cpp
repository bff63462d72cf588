// The overview's thumbnail size and window sizes, the guide box arithmetic, and the ".mv1"
// cache of tiled images: a second load reads nothing until the image file's date changes.
#include "mapview/overview_thumbnail.h"

#include "images/image_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace mapview {
namespace {

namespace fs = std::filesystem;

TEST(OverviewThumbnail, SizesAndReduction)
{
    struct Case {
        int w, h, tw, th, reduction;
    };
    for (const Case c : {Case{6000, 2000, 300, 100, 20}, Case{2000, 6000, 100, 300, 20}, Case{1200, 900, 300, 225, 4},
                         Case{100, 50, 300, 150, 1}, Case{3000, 3000, 300, 300, 10}}) {
        const ThumbnailSize s = OverviewThumbnailSize(c.w, c.h);
        EXPECT_EQ(s.width, c.tw) << c.w << "x" << c.h;
        EXPECT_EQ(s.height, c.th) << c.w << "x" << c.h;
        EXPECT_EQ(s.reduction, c.reduction) << c.w << "x" << c.h;
    }
    EXPECT_EQ(OverviewThumbnailSize(0, 10).width, 0);
    // "small": the 300 x 100 thumbnail in a 100 x 33 window.
    EXPECT_EQ(int(300 / OverviewSizeDivisor("small")), 100);
    EXPECT_EQ(int(100 / OverviewSizeDivisor("small")), 33);
    EXPECT_EQ(OverviewSizeDivisor("vsmall"), 4.5);
    EXPECT_EQ(OverviewSizeDivisor("large"), 1.0);
    EXPECT_EQ(OverviewSizeDivisor("huge"), 1.5);
}

TEST(OverviewThumbnail, GuideBoxArithmetic)
{
    // 6000 x 2000 image, 300 x 100 thumbnail (20 image pixels each), window 1000 x 500 at 100 %:
    // a 50 x 25 box; scrolled to (2000, 500) its centre is (2000 + 500) / 20 = 125, (500 + 250) / 20.
    EXPECT_EQ(GuideCentre(2000, 1000, 6000, 100, 300), 125);
    EXPECT_EQ(GuideCentre(500, 500, 2000, 100, 100), 38);  // 37.5 to even
    GuideBox box = OverviewGuideBox(125, 38, 1000, 500, 20, 20, 100, 300, 100);
    EXPECT_EQ(box.left, 100);
    EXPECT_EQ(box.right, 150);
    EXPECT_EQ(box.top, 26);  // 38 - Round(12.5) = 38 - 12
    EXPECT_EQ(box.bottom, 51);
    EXPECT_FALSE(box.marker);
    // Pushed back inside at the far edge; a window larger than the zoomed image fills it.
    box = OverviewGuideBox(299, 99, 1000, 500, 20, 20, 100, 300, 100);
    EXPECT_EQ(box.right, 300);
    EXPECT_EQ(box.left, 250);
    box = OverviewGuideBox(150, 50, 2000, 1000, 20, 20, 25, 300, 100);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 300);
    // A tiny view is marked.
    EXPECT_TRUE(OverviewGuideBox(10, 10, 20, 20, 20, 20, 100, 300, 100).marker);
    // Dragging the box to the thumbnail's corner scrolls to 0, 0.
    EXPECT_EQ(ScrollForGuide(0, 6000, 100, 300, 1000), 0);
    EXPECT_EQ(ScrollForGuide(125, 6000, 100, 300, 1000), 2000);
    EXPECT_EQ(ScrollForGuide(125, 6000, 50, 300, 1000), 750);
}

// A tiled reader that counts its whole-image loads.
class CountingReader final : public images::ImageReader {
public:
    images::ImageKind Kind() const override { return images::ImageKind::Kvf; }
    bool Open(const images::ImageOpenRequest&, images::Bitmap&) override { return false; }
    images::ImageReadMode ReadMode() const override { return images::ImageReadMode::Regions; }
    images::Bitmap ReadWhole(int reduction) const override
    {
        ++loads;
        lastReduction = reduction;
        images::Bitmap b;
        b.Create(30, 10, 24);
        b.Row(3)[3 * 4 + 2] = 200;  // one red pixel at (4, 3)
        return b;
    }
    // Only whole loads are counted.
    bool ReadRegion(images::Bitmap&, int, int, int, int, double, const images::ColourMode&) override { return false; }
    bool DrawView(images::Bitmap&, const images::ImageViewWindow&, const images::ColourMode&) override { return false; }
    void CompleteMapBitmap(images::Bitmap&) override {}  // views draw their own bitmaps
    std::vector<double> Levels() const override { return {}; }
    bool ReadFileInfo(const std::string&, images::ImageFileInfo&) const override { return false; }
    void Close() override {}
    mutable int loads = 0, lastReduction = 0;
};

TEST(OverviewThumbnail, TiledImageCacheFollowsTheImageDate)
{
    const fs::path dir = fs::temp_directory_path() / ("overview_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string map = (dir / "big.map").string(), image = (dir / "big.kvf").string();
    std::ofstream(image, std::ios::binary) << std::string(kThumbnailCacheMinBytes + 1, 'x');
    std::ofstream(map) << "map";
    const ThumbnailSize size{30, 10, 20};
    CountingReader reader;

    images::Bitmap first = TiledThumbnail(reader, map, image, size, true);
    EXPECT_EQ(reader.loads, 1);
    EXPECT_EQ(reader.lastReduction, 20);
    ASSERT_TRUE(fs::exists(dir / "big.mv1"));
    EXPECT_EQ(fs::last_write_time(dir / "big.mv1"), fs::last_write_time(image));

    images::Bitmap second = TiledThumbnail(reader, map, image, size, true);
    EXPECT_EQ(reader.loads, 1);  // from the cache
    ASSERT_EQ(second.width, 30);
    ASSERT_EQ(second.height, 10);
    const std::uint8_t* p = second.Row(3) + (second.bitsPerPixel == 8 ? 4 : 12);
    EXPECT_EQ(second.bitsPerPixel == 8 ? second.palette[*p].r : p[2], 200);

    // Touching the map file changes nothing; a new image date rebuilds.
    fs::last_write_time(map, fs::last_write_time(map) + std::chrono::hours(1));
    TiledThumbnail(reader, map, image, size, true);
    EXPECT_EQ(reader.loads, 1);
    fs::last_write_time(image, fs::last_write_time(image) + std::chrono::hours(1));
    TiledThumbnail(reader, map, image, size, true);
    EXPECT_EQ(reader.loads, 2);
    TiledThumbnail(reader, map, image, size, true);
    EXPECT_EQ(reader.loads, 2);

    // Small images and a switched-off setting are never cached.
    TiledThumbnail(reader, map, image, size, false);
    EXPECT_EQ(reader.loads, 3);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace mapview
