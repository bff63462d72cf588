// The screen band and its reads.
#include "mapview/view_reads.h"

#include "core/units.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace mapview {

namespace {
// Keeps a bitmap filled with the map rows from the vertical scroll position down, working out
// which rows and columns the reader must deliver after a scroll, resize, zoom, drag or paint. Line
// scrolls and small map moves shift the rows already held and read just the exposed strip; the
// other paths read from band row 0. Zoom and image size must be set before SizeBand, and the band
// must exist before a read has any effect. The stale flag links the paths: reads limited to the
// visible columns set it, and a full-width read in RefillIfStale or ReadAfterResize clears it.
int Trunc(double value) { return int(std::trunc(value)); }
int Round(double value) { return core::RoundHalfEven(value); }
// For these kinds a line scroll reads the whole window again instead of shifting rows and reading
// a strip.
bool WindowReader(BandReaderKind kind) { return kind == BandReaderKind::Ecw || kind == BandReaderKind::MrSid; }
}  // namespace

bool UsesIntegerStep(BandReaderKind kind)
{
    return kind == BandReaderKind::Tiff || kind == BandReaderKind::Bsb || kind == BandReaderKind::MrSid;
}

void BandView::SetZoom(double percent, double scaleFactor)
{
    zoom_ = percent;
    scale_ = scaleFactor;
}

void BandView::SetImageSize(int width, int height)
{
    imageWidth_ = width;
    imageHeight_ = height;
}

double BandView::ReaderScale() const
{
    // A scale of 3.03 becomes step 3, and a scale below 1, as at 200 %, becomes 1 because a step
    // cannot be smaller than one pixel.
    if (reader_ && UsesIntegerStep(reader_->Kind())) return std::max(1, Trunc(scale_));
    return scale_;
}

bool BandView::SizeBand(int rows)
{
    const double scale = Magnified() ? 1.0 : ReaderScale();
    // Rounded up so that a partial last column has room: 1001 pixels at scale 2 need 501 columns.
    const int width = std::max(1, int(std::ceil(imageWidth_ / scale)));
    rows = std::max(rows, 1);
    // A band that is taller than asked is kept, so shrinking the window allocates nothing.
    if (band_.width == width && band_.height >= rows && !band_.Empty()) return true;
    // Taken before Create and put back afterwards, so that the colours outlast the new allocation.
    const images::Palette palette = band_.palette;
    const int depth = band_.bitsPerPixel == 24 ? 24 : 8;
    if (!band_.Create(width, rows, depth)) return false;
    band_.palette = palette;
    return true;
}

void BandView::Read(int destRow, int top, int height, int left, int width)
{
    if (!reader_ || band_.Empty()) return;
    // Rows that would run past the end of the band are dropped here, so callers may ask for more
    // than fits. A destRow at or beyond the end leaves no height and nothing is read.
    height = std::min(height, band_.height - destRow);
    if (height <= 0 || destRow < 0) return;
    reader_->ReadRegion(band_, destRow, top, height, left, width, ReaderScale());
}

void BandView::RefillIfStale(int v, int clientHeight)
{
    if (!reader_ || !stale) return;
    // At 200 % a scroll position of 300 is image row 150. The height stays in pane rows, which is
    // more than the magnified view needs, and the zero width asks for all columns.
    Read(0, Magnified() ? Trunc(v / Divisor()) : v, clientHeight, 0, 0);
    stale = false;
}

void BandView::ReadWindowAt(int t, const PaneView& view)
{
    const int W = view.clientWidth, H = view.clientHeight;
    const bool scaled = zoom_ >= 100.0;
    // The row comes from t, the position the scroll is about to reach, as view.v may still hold
    // the old one. At 150 % a t of 301 gives row 200.
    const int top = scaled ? Trunc(t / Divisor()) : t;
    const int left = scaled ? Trunc(view.h / Divisor()) : view.h;
    const int height = scaled ? Round(H / Divisor()) : H;
    int width = scaled ? Round(W / Divisor()) : W;
    // The tiled, chart and KVF readers are handed the client width as it is.
    if (!WindowReader(reader_->Kind())) width = W;
    Read(0, top, height, left, width);
}

void BandView::ShiftRows(int firstColumn, int columns, int by, int keptRows, bool down)
{
    const int bytes = band_.bitsPerPixel / 8;
    firstColumn = std::clamp(firstColumn, 0, band_.width);
    columns = std::min(columns, band_.width - firstColumn);
    // Keeps both the source and the target rows inside the band, since the farther of the two ends
    // at keptRows + by.
    keptRows = std::min(keptRows, band_.height - by);
    if (columns <= 0 || keptRows <= 0 || by <= 0) return;
    const std::size_t offset = std::size_t(firstColumn) * std::size_t(bytes);
    const std::size_t length = std::size_t(columns) * std::size_t(bytes);
    // Moving down must start at the last row. With by = 2, copying row 0 first would overwrite row
    // 2 before it had been moved to row 4. Moving up has the opposite order for the same reason.
    if (down)
        for (int r = keptRows - 1; r >= 0; --r) std::memmove(band_.Row(r + by) + offset, band_.Row(r) + offset, length);
    else
        for (int r = 0; r < keptRows; ++r) std::memmove(band_.Row(r) + offset, band_.Row(r + by) + offset, length);
}

void BandView::VerticalScroll(ScrollCode code, int& position, const PaneView& view, int inc)
{
    const int v = view.v, R = view.vRange, h = view.h, W = view.clientWidth, H = view.clientHeight;
    const int bottom = std::max(R - H, 0);
    switch (code) {
    case kLineDown: {
        // Set even without a reader: the steps below refresh no more than the visible columns, so
        // a later horizontal scroll has to refill the band.
        stale = true;
        int t = v + inc;
        // Trims the step at the image's end. With v = 380, inc = 50, H = 600 and R = 1000, t = 430
        // would pass the end, so inc becomes 20 and t 400.
        if (t + H > R) {
            inc += R - H - t;
            t = R - H;
        }
        if (t < v) {  // the window already shows the image's end
            t = v;
            inc = 0;
        }
        if (!reader_) return;
        if (Magnified() || WindowReader(reader_->Kind())) {
            ReadWindowAt(t, view);
            return;
        }
        if (inc <= 0) return;
        int f = t;
        // The exposed rows start at t + H - inc: for t = 400, H = 600 and inc = 20 that is map row
        // 980, read into band row 580. A step of a window or more keeps nothing, so the read
        // starts at t and covers the full height.
        if (inc < H)
            f = t + H - inc;
        else
            inc = H;
        ShiftRows(h, W, inc, H - inc, false);
        Read(H - inc, f, inc, h, W);
        return;
    }
    case kLineUp: {
        stale = true;
        int t = v - inc;
        // A step past the top shrinks to the rows that are left: v = 20 with inc = 50 moves by 20.
        if (t < 0) {
            inc = v;
            t = 0;
        }
        if (!reader_) return;
        if (Magnified() || WindowReader(reader_->Kind())) {
            ReadWindowAt(t, view);
            return;
        }
        if (inc <= 0) return;
        inc = std::min(inc, H);
        int f = t;
        const int zoomedHeight = Trunc(imageHeight_ / scale_);
        if (t + H > zoomedHeight) f = std::max(zoomedHeight - H, 0);
        ShiftRows(h, W, inc, H - inc, true);
        Read(0, f, inc, h, W);
        return;
    }
    case kPageDown:
    case kPageUp:
    case kThumbPosition: {
        int p = code == kPageDown ? v + H : code == kPageUp ? v - H : position;
        p = std::clamp(p, 0, bottom);
        // Stored before the reader check, so the scroll box gets a clamped position even when
        // there is nothing to read.
        position = p;
        if (!reader_) return;
        int top = p, height = H, left = h, width = W;
        if (Magnified()) {
            top = Trunc(p / Divisor());
            height = Round(H / Divisor());
            left = Round(h / Divisor());
            width = Round(W / Divisor());
        } else if (WindowReader(reader_->Kind())) {
            // Zero for both asks the reader for the full image width.
            left = 0;
            width = 0;
        }
        Read(0, top, height, left, width);
        stale = true;
        return;
    }
    default:
        return;  // thumb tracking copies the band unchanged
    }
}

void BandView::ReadAfterResize(const PaneView& view)
{
    if (!reader_) return;
    // Both limits are in pane rows: a 2000-row image at scale 2 shows at most 1000. The division
    // for magnified views must come after the min, or the two units would mix.
    int height = std::min(Trunc(imageHeight_ / scale_), view.clientHeight);
    int top = view.v;
    if (Magnified()) {
        top = Trunc(view.v / Divisor());
        height = Round(height / Divisor());
    }
    Read(0, top, height, 0, 0);
    stale = false;
}

void BandView::ReadAfterZoom(const PaneView& view) { ReadAfterResize(view); }

void BandView::ScrollBy(int dy, const PaneView& view)
{
    if (!reader_ || dy == 0) return;
    const int t = view.v, H = view.clientHeight;
    // view.v already holds the new top row, unlike in VerticalScroll, so old rows must not be
    // mixed with a refill made for the new position.
    if (stale) {
        // The refill reads the band at the new top row: it is complete, nothing to shift.
        RefillIfStale(t, H);
        return;
    }
    if (Magnified() || WindowReader(reader_->Kind())) {
        ReadWindowAt(t, view);
        stale = true;
        return;
    }
    if (dy > 0) {
        int n = dy, f = t + H - dy;
        if (dy >= H) {
            n = H;
            f = t;
        }
        // The band was not stale, so shifting and reading whole rows keeps all columns current and
        // the flag can stay false. The line scrolls in VerticalScroll move just the visible
        // columns and must set it.
        ShiftRows(0, band_.width, n, H - n, false);
        Read(H - n, f, n, 0, 0);
    } else {
        const int n = std::min(-dy, H);
        int f = t;
        const int zoomedHeight = Trunc(imageHeight_ / scale_);
        if (t + H > zoomedHeight) f = std::max(zoomedHeight - H, 0);
        ShiftRows(0, band_.width, n, H - n, true);
        Read(0, f, n, 0, 0);
    }
}

void BandView::PaintRect(int top, int height, int left, int width)
{
    if (!reader_) return;
    if (Magnified()) {
        const double f = zoom_ * 0.01;
        // Truncating starts at the image pixel that holds the pane position: at 200 %, pane row
        // 301 lies in image row 150.
        top = Trunc(top / f);
        left = Trunc(left / f);
        height = Round(height / f);
        width = Round(width / f);
    }
    Read(0, top, height, left, width);
    // Only the window's columns are fresh now.
    stale = true;
}

void BandView::ReadAfterDrag(const PaneView& view)
{
    if (!reader_) return;
    int top = view.v, left = view.h, height = view.clientHeight, width = view.clientWidth;
    if (Magnified()) {
        top = Trunc(view.v / Divisor());
        left = Round(view.h / Divisor());
        height = Round(height / Divisor());
        width = Round(width / Divisor());
    }
    Read(0, top, height, left, width);
    stale = true;
}

}  // namespace mapview
