// The light items behind the on-map object controls: one class per kind of object, each
// an on-map control of the object stores, with its bounds in map pixels at the current
// zoom, its painting and its hit area. The map objects layer owns them.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>

#include <string>

#include "data/map_object_control.h"
#include "mapview/ui/object_symbols.h"

class QPainter;

namespace mapview {

class MapObjectsLayer;
struct MapViewport;

class ObjectItem : public data::MapObjectControl {
public:
    ObjectItem(MapObjectsLayer& layer, data::MapObjectKind kind, int tag);
    virtual ~ObjectItem() = default;

    // ---- MapObjectControl
    data::MapObjectKind Kind() const override { return kind_; }
    int Tag() const override { return tag_; }
    // The object's new slot after its table was reordered.
    void SetTag(int tag) { tag_ = tag; }
    void SetHint(const std::string& hint) override { hint_ = hint; }
    void SetVisible(bool visible) override;
    bool Visible() const override { return visible_; }
    int Width() const override { return bounds_.width(); }
    int Height() const override { return bounds_.height(); }
    // Pane pixels (map pixels less the scroll position); (-32000, -32000) parks the item.
    void SetPosition(int left, int top) override;
    void Release() override;
    // Only waypoints have a caption; only track-point and point items carry a record.
    void SetCaptionVisible(bool) override {}
    void RefreshCaption() override {}
    data::TTrackPointRec* TrackPoint() const override { return nullptr; }
    data::PointRecord* Point() const override { return nullptr; }

    const std::string& Hint() const { return hint_; }
    bool Parked() const { return parked_; }
    // Bounds in map pixels.
    const QRect& Bounds() const { return bounds_; }
    void SetBounds(const QRect& bounds);
    void SetParked() { parked_ = true; }
    // Shown on the map: visible, not parked, not hidden by a drag.
    bool Shown() const { return visible_ && !parked_ && !hiddenByDrag_; }
    void SetHiddenByDrag(bool hidden) { hiddenByDrag_ = hidden; }
    bool Draggable() const { return draggable_; }

    // Painter in map pixels (the layer translates by the scroll position).
    virtual void Paint(QPainter& painter) const = 0;
    // The caption (waypoints, vehicles): painted after every control, hit first.
    virtual void PaintCaption(QPainter& painter) const = 0;
    virtual bool CaptionContains(QPoint mapPixel) const = 0;
    // Where the caption is drawn, map pixels (empty without one).
    virtual QRect CaptionArea() const = 0;
    bool Contains(QPoint mapPixel) const { return bounds_.contains(mapPixel); }
    // Called after the bounds change.
    virtual void Moved() = 0;
    // Items of other subsystems place themselves at each zoom and map (pane viewport given).
    virtual void PlaceSelf(const MapViewport& viewport) = 0;
    // They answer a double click themselves (no object popup of the main window).
    virtual void DoubleClicked() = 0;

protected:
    MapObjectsLayer& layer_;
    bool draggable_ = true;

private:
    data::MapObjectKind kind_;
    int tag_;
    std::string hint_;
    QRect bounds_;
    bool visible_ = true, parked_ = false, hiddenByDrag_ = false;
};

// The framed text label of captions and map comments: background (none for the
// transparent colour $C8C7C6), a single black frame, the text centred.
void PaintBoxLabel(QPainter& painter, const QRect& box, const QString& text, const QFont& font,
                   int foreColor, int backColor, bool wordWrap);

// The items of the object tables other than waypoints: they have no caption, the layer
// places them, and a double click on them opens the main window's property window.
class TableObjectItem : public ObjectItem {
public:
    using ObjectItem::ObjectItem;
    void PaintCaption(QPainter&) const override {}
    bool CaptionContains(QPoint) const override { return false; }
    QRect CaptionArea() const override { return {}; }
    void Moved() override {}
    void PlaceSelf(const MapViewport&) override {}
    void DoubleClicked() override {}
};

class WaypointItem final : public ObjectItem {
public:
    WaypointItem(MapObjectsLayer& layer, int slot);

    // Caption setters; each re-places the caption.
    void SetWCaption(const std::string& text);
    std::string WCaption() const { return caption_; }
    void SetCaptionFontSize(int size);
    void SetFontBold(int bold);
    void SetBackColor(int color) { backColor_ = color; UpdateCaptionPosition(); }
    void SetForeColor(int color) { foreColor_ = color; UpdateCaptionPosition(); }
    void SetDisplayFormat(int format) { displayFormat_ = format; UpdateCaptionPosition(); }
    void SetDisplayPointer(int pointer) { displayPointer_ = pointer; UpdateCaptionPosition(); }
    int DisplayFormat() const { return displayFormat_; }
    void SetDragging(bool dragging) { dragging_ = dragging; }
    void SetMarked(bool marked) { marked_ = marked; }
    // The cells to fill; the cached image is made again at the next paint.
    SymbolCellArray& SymbolImage()
    {
        symbolCache_.Invalidate();
        return symbol_;
    }

    void SetCaptionVisible(bool shown) override;
    void RefreshCaption() override { UpdateCaptionPosition(); }
    void UpdateCaptionPosition();
    // Caption bounds in map pixels; visible flag.
    const QRect& CaptionBounds() const { return captionBox_; }
    bool CaptionShown() const { return captionVisible_; }

    void Paint(QPainter& painter) const override;
    void PaintCaption(QPainter& painter) const override;
    bool CaptionContains(QPoint mapPixel) const override;
    QRect CaptionArea() const override { return captionVisible_ ? captionBox_ : QRect(); }
    void Moved() override { UpdateCaptionPosition(); }
    // The layer places waypoints; a double click opens the main window's property window.
    void PlaceSelf(const MapViewport&) override {}
    void DoubleClicked() override {}

private:
    void MeasureCaption();

    std::string caption_ = "12345";
    QFont captionFont_;
    QRect captionBox_;
    bool captionWanted_ = true;   // CaptionShown
    bool captionVisible_ = true;  // the caption is drawn
    bool dragging_ = false, marked_ = false;
    int fontBold_ = 0, displayFormat_ = 0, displayPointer_ = 0;
    int backColor_ = 0x00FFFF, foreColor_ = 0;
    SymbolCellArray symbol_{};
    mutable SymbolImageCache symbolCache_;
};

class EventItem final : public TableObjectItem {
public:
    EventItem(MapObjectsLayer& layer, int slot);
    // The cells to fill; the cached image is made again at the next paint.
    SymbolCellArray& SymbolImage()
    {
        symbolCache_.Invalidate();
        return symbol_;
    }
    void SetMarked(bool marked) { marked_ = marked; }
    void Paint(QPainter& painter) const override;

private:
    SymbolCellArray symbol_{};
    mutable SymbolImageCache symbolCache_;
    bool marked_ = false;
};

enum class TMapFeatureType {
    stRectangle2, stSquare2, stRoundRect2, stRoundSquare2, stEllipse2, stCircle2, stDiamond2,
    stRaisedCircle2, stSunkenCircle2, stCross2
};

// A map feature's symbol file from the program's "symbols" folder on an 18 x 18 square,
// its transparent pixels clear: a symbol larger than 18 x 18 is shrunk onto fuchsia, which
// is then the transparent colour; one that fits names its own in its pixel (17, 17).
// Null when the file does not load.
QImage LoadFeatureSymbol(const std::string& fileName);

class MapFeatureItem final : public TableObjectItem {
public:
    MapFeatureItem(MapObjectsLayer& layer, int slot, bool locked);
    TMapFeatureType Shape = TMapFeatureType::stCircle2;
    int PenColor = 0, PenWidth = 1, BrushColor = 0xFFFFFF;
    std::string SymbolName;  // the record's symbol file name, whole
    QString NumberText;
    QFont NumberFont;
    int NumberColor = 0;
    int TextX = -1, TextY = 3;
    void Paint(QPainter& painter) const override;

private:
    // Loads the symbol file when its name changed; true when a symbol is cached.
    bool LoadSymbol() const;
    mutable std::string cachedName_;
    mutable bool cached_ = false;
    mutable QImage shown_;  // LoadFeatureSymbol's square
};

class MapCommentItem final : public TableObjectItem {
public:
    MapCommentItem(MapObjectsLayer& layer, int slot);
    QString Text;
    QFont Font;
    int ForeColor = 0, BackColor = 0x00FFFF;
    void Paint(QPainter& painter) const override;
};

// The 5 x 5 marker of a selected point of track 1.
class TrackPointItem final : public TableObjectItem {
public:
    TrackPointItem(MapObjectsLayer& layer, data::TTrackPointRec* point);
    data::TTrackPointRec* TrackPoint() const override { return point_; }
    void Paint(QPainter& painter) const override;

private:
    data::TTrackPointRec* point_;
};

// The 9 x 9 disc of a point of point set 1.
class PointItem final : public TableObjectItem {
public:
    PointItem(MapObjectsLayer& layer, data::PointRecord* point);
    data::PointRecord* Point() const override { return point_; }
    void Paint(QPainter& painter) const override;

private:
    data::PointRecord* point_;
};

}  // namespace mapview
