// The screen band of the map window and the reads that keep it filled: a bitmap as wide
// as the whole image at the reader's scale and as high as the screen, whose row 0 shows
// the map row at the vertical scroll position. Horizontal scrolls read nothing (the band
// holds every column), line scrolls shift the band in place and read only the newly
// exposed rows, page scrolls and zoom changes read the window or the whole band.
// Pane pixels are pixels of the zoomed image; above 100 % the band holds 100 % pixels and
// every read divides its coordinates by zoom / 100.
#pragma once

#include "images/bitmap.h"

namespace mapview {

// The reader kinds that fill a band, each with its own scale rule.
enum class BandReaderKind { Tiff, Bsb, Kvf, Ecw, MrSid };

class BandReader {
public:
    virtual ~BandReader() = default;
    virtual BandReaderKind Kind() const = 0;
    // Writes image rows top .. top + height - 1, columns left .. left + width - 1 (width 0:
    // the whole width, from column 0) in pixels of the reader's scale into the band from
    // band row destRow on. scale: image pixels per band pixel (a whole step for TIFF,
    // charts and MrSID).
    virtual void ReadRegion(images::Bitmap& band, int destRow, int top, int height, int left, int width,
                            double scale) = 0;
};

// TIFF, charts and MrSID sub-sample by whole steps.
bool UsesIntegerStep(BandReaderKind kind);

// What the scroll and zoom rules need to know of the window.
struct PaneView {
    int h = 0, v = 0;            // scroll positions (pane pixels)
    int clientWidth = 0, clientHeight = 0;
    int hRange = 0, vRange = 0;  // zoomed image size
};

// Windows scroll codes as the scroll handlers receive them.
enum ScrollCode { kLineUp = 0, kLineDown = 1, kPageUp = 2, kPageDown = 3, kThumbPosition = 4, kThumbTrack = 5,
                  kEndScroll = 8 };

class BandView {
public:
    explicit BandView(images::Bitmap& band) : band_(band) {}

    void SetReader(BandReader* reader) { reader_ = reader; }
    BandReader* Reader() const { return reader_; }
    void SetZoom(double percent, double scaleFactor);
    void SetImageSize(int width, int height);
    double ZoomPercent() const { return zoom_; }
    double ScaleFactor() const { return scale_; }
    images::Bitmap& Band() { return band_; }

    // Parts of the band outside the visible columns are out of date.
    bool stale = false;

    // Whole-band refill from the top row at v when stale (horizontal scroll, RefillScreenBand).
    void RefillIfStale(int v, int clientHeight);
    // A vertical scroll request before the scroll box moves: reads for the top row the
    // request will give and sets `position` for page and thumb codes (clamped to the
    // image). inc: the scroll box's line increment.
    void VerticalScroll(ScrollCode code, int& position, const PaneView& view, int inc);
    // After a resize: the band from the current top row, as many rows as show.
    void ReadAfterResize(const PaneView& view);
    // After a zoom change (zoom, scale and band size already set): the whole band.
    void ReadAfterZoom(const PaneView& view);
    // The moving map moved the view by dy rows; view.v is the new top row.
    void ScrollBy(int dy, const PaneView& view);
    // The window rectangle in pane pixels read into the band from row 0 (the paint of a
    // region, after a drag or a scroll to a position).
    void PaintRect(int top, int height, int left, int width);
    // The visible window after the map was dragged to `view`.
    void ReadAfterDrag(const PaneView& view);

    // Sizes the band for the current zoom: image width at the reader's scale, at least
    // `rows` rows; keeps the depth and palette. False when the memory cannot be had.
    bool SizeBand(int rows);

private:
    bool Magnified() const { return zoom_ > 100.0; }
    double Divisor() const { return zoom_ / 100.0; }
    double ReaderScale() const;
    void Read(int destRow, int top, int height, int left, int width);
    void ReadWindowAt(int t, const PaneView& view);
    void ShiftRows(int firstColumn, int columns, int by, int keptRows, bool down);

    images::Bitmap& band_;
    BandReader* reader_ = nullptr;
    double zoom_ = 100.0, scale_ = 1.0;
    int imageWidth_ = 0, imageHeight_ = 0;
};

}  // namespace mapview
