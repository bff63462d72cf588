// The screen band's reads, counted by a fake reader whose image pixel is a function of
// its row and column: how many reads each scroll and zoom makes, with which rectangle,
// and that the band's rows afterwards show the image rows the view expects.
#include "mapview/view_reads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace mapview {
namespace {

std::uint8_t ImagePixel(int row, int column) { return std::uint8_t(row * 7 + column * 3); }

struct ReadCall {
    int destRow, top, height, left, width;
    double scale;
    bool operator==(const ReadCall&) const = default;
};
std::ostream& operator<<(std::ostream& out, const ReadCall& c)
{
    return out << "{dest " << c.destRow << " top " << c.top << " h " << c.height << " left " << c.left << " w "
               << c.width << " s " << c.scale << "}";
}

// An image of reader-scale pixels: band row destRow + i gets image row top + i.
class ViewReadsCountingReader final : public BandReader {
public:
    explicit ViewReadsCountingReader(BandReaderKind kind) : kind_(kind) {}
    BandReaderKind Kind() const override { return kind_; }
    void ReadRegion(images::Bitmap& band, int destRow, int top, int height, int left, int width,
                    double scale) override
    {
        calls.push_back({destRow, top, height, left, width, scale});
        const int c0 = width == 0 ? 0 : left, c1 = width == 0 ? band.width : std::min(left + width, band.width);
        for (int i = 0; i < height && destRow + i < band.height; ++i)
            for (int c = c0; c < c1; ++c) band.Row(destRow + i)[c] = ImagePixel(top + i, c);
    }
    std::vector<ReadCall> calls;

private:
    BandReaderKind kind_;
};

class BandReads : public testing::Test {
protected:
    // A 4000 x 3000 image at 100 % in an 800 x 600 window, band 1080 rows.
    void SetUp() override { Zoom(100, 1); }
    void Zoom(double percent, double scale)
    {
        band.SetReader(&reader);
        band.SetImageSize(4000, 3000);
        band.SetZoom(percent, scale);
        ASSERT_TRUE(band.SizeBand(1080));
        view.hRange = int(std::trunc(4000 / scale));
        view.vRange = int(std::trunc(3000 / scale));
    }
    // Visible columns of band rows 0 .. H-1 show image rows from `top` on.
    void ExpectBandShows(int top)
    {
        for (int r = 0; r < view.clientHeight; ++r)
            for (int c : {view.h, view.h + view.clientWidth / 2, view.h + view.clientWidth - 1})
                ASSERT_EQ(bitmap.Row(r)[c], ImagePixel(top + r, c)) << "band row " << r << " column " << c;
    }

    images::Bitmap bitmap;
    BandView band{bitmap};
    ViewReadsCountingReader reader{BandReaderKind::Kvf};
    PaneView view{200, 1000, 800, 600, 4000, 3000};
};

TEST_F(BandReads, LineScrollsReadOnlyTheExposedRows)
{
    band.ReadAfterZoom(view);
    ExpectBandShows(1000);
    reader.calls.clear();
    int pos = 0;
    band.VerticalScroll(kLineDown, pos, view, 100);
    ASSERT_EQ(reader.calls, (std::vector<ReadCall>{{500, 1600, 100, 200, 800, 1}}));
    view.v = 1100;
    ExpectBandShows(1100);
    EXPECT_TRUE(band.stale);

    reader.calls.clear();
    band.VerticalScroll(kLineUp, pos, view, 100);
    ASSERT_EQ(reader.calls, (std::vector<ReadCall>{{0, 1000, 100, 200, 800, 1}}));
    view.v = 1000;
    ExpectBandShows(1000);
}

TEST_F(BandReads, LineDownAtTheEndReadsNoRowBeyondTheImage)
{
    view.v = 2350;  // 50 rows left below the window
    band.ReadAfterZoom(view);
    reader.calls.clear();
    int pos = 0;
    band.VerticalScroll(kLineDown, pos, view, 100);
    ASSERT_EQ(reader.calls, (std::vector<ReadCall>{{550, 2950, 50, 200, 800, 1}}));
    view.v = 2400;
    ExpectBandShows(2400);
    reader.calls.clear();
    band.VerticalScroll(kLineDown, pos, view, 100);  // at the end: nothing to read
    EXPECT_TRUE(reader.calls.empty());
    // Line up at the top reads nothing either.
    view.v = 0;
    band.VerticalScroll(kLineUp, pos, view, 100);
    EXPECT_TRUE(reader.calls.empty());
}

TEST_F(BandReads, HorizontalScrollRereadsAStaleBandOnce)
{
    band.ReadAfterZoom(view);
    int pos = 0;
    band.VerticalScroll(kLineDown, pos, view, 100);
    band.VerticalScroll(kLineDown, pos, view, 100);
    view.v = 1200;
    reader.calls.clear();
    band.RefillIfStale(view.v, view.clientHeight);
    band.RefillIfStale(view.v, view.clientHeight);
    ASSERT_EQ(reader.calls, (std::vector<ReadCall>{{0, 1200, 600, 0, 0, 1}}));
    view.h = 3000;  // any column of the band now shows the window's rows
    ExpectBandShows(1200);
}

TEST_F(BandReads, PageAndThumbMoves)
{
    int pos = 0;
    band.VerticalScroll(kPageDown, pos, view, 100);
    EXPECT_EQ(pos, 1600);
    EXPECT_EQ(reader.calls.back(), (ReadCall{0, 1600, 600, 200, 800, 1}));
    EXPECT_TRUE(band.stale);
    view.v = 2300;
    band.VerticalScroll(kPageDown, pos, view, 100);
    EXPECT_EQ(pos, 2400);  // clamped to the image's end
    pos = 5;
    band.VerticalScroll(kThumbPosition, pos, view, 100);
    EXPECT_EQ(reader.calls.back(), (ReadCall{0, 5, 600, 200, 800, 1}));
    const std::size_t before = reader.calls.size();
    band.VerticalScroll(kThumbTrack, pos, view, 100);
    band.VerticalScroll(kEndScroll, pos, view, 100);
    EXPECT_EQ(reader.calls.size(), before);
}

TEST_F(BandReads, MagnifiedReadsDivideByTheZoom)
{
    Zoom(200, 0.5);
    view.v = 1001;
    view.h = 401;
    band.ReadAfterZoom(view);
    EXPECT_EQ(reader.calls.back(), (ReadCall{0, 500, 300, 0, 0, 0.5}));
    int pos = 0;
    band.VerticalScroll(kLineDown, pos, view, 100);
    // The whole window at the new top; KVF gets the client width unscaled.
    EXPECT_EQ(reader.calls.back(), (ReadCall{0, 550, 300, 200, 800, 0.5}));
    band.PaintRect(1002, 502, 1002, 502);
    EXPECT_EQ(reader.calls.back(), (ReadCall{0, 501, 251, 501, 251, 0.5}));
    Zoom(250, 0.4);
    band.PaintRect(1002, 502, 1002, 502);
    EXPECT_EQ(reader.calls.back(), (ReadCall{0, 400, 201, 400, 201, 0.4}));
}

TEST_F(BandReads, IntegerStepReadersAndWindowReaders)
{
    ViewReadsCountingReader tiff(BandReaderKind::Tiff);
    band.SetReader(&tiff);
    band.SetZoom(100.0 / 3, 3);
    ASSERT_TRUE(band.SizeBand(1080));
    view.vRange = 1000;
    band.ReadAfterZoom(view);
    EXPECT_EQ(tiff.calls.back(), (ReadCall{0, 1000, 600, 0, 0, 3}));
    EXPECT_EQ(bitmap.width, 1334);  // the band holds the image at the reader's step

    ViewReadsCountingReader ecw(BandReaderKind::Ecw);
    band.SetReader(&ecw);
    band.SetZoom(100, 1);
    view.vRange = 3000;
    int pos = 0;
    band.VerticalScroll(kLineDown, pos, view, 100);
    EXPECT_EQ(ecw.calls.back(), (ReadCall{0, 1100, 600, 200, 800, 1}));  // the window at once
    band.VerticalScroll(kPageUp, pos, view, 100);
    EXPECT_EQ(ecw.calls.back(), (ReadCall{0, 400, 600, 0, 0, 1}));  // whole width
}

TEST_F(BandReads, MovingMapShiftKeepsRowZeroAtTheTop)
{
    band.ReadAfterZoom(view);
    view.v = 1150;
    reader.calls.clear();
    band.ScrollBy(150, view);
    ASSERT_EQ(reader.calls, (std::vector<ReadCall>{{450, 1600, 150, 0, 0, 1}}));
    ExpectBandShows(1150);
    view.v = 1100;
    band.ScrollBy(-50, view);
    ExpectBandShows(1100);
    // A stale band is refilled at the new top and not shifted afterwards.
    int pos = 0;
    band.VerticalScroll(kPageDown, pos, view, 100);
    view.v = 1700;
    reader.calls.clear();
    band.ScrollBy(600, view);
    ASSERT_EQ(reader.calls, (std::vector<ReadCall>{{0, 1700, 600, 0, 0, 1}}));
    view.h = 3100;
    ExpectBandShows(1700);
}

TEST_F(BandReads, NoReaderReadsNothing)
{
    band.SetReader(nullptr);
    int pos = 0;
    band.VerticalScroll(kPageDown, pos, view, 100);
    EXPECT_EQ(pos, 1600);
    band.ReadAfterZoom(view);
    EXPECT_TRUE(reader.calls.empty());
}

}  // namespace
}  // namespace mapview
