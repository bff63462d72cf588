// The user's objects on the map pane (see map_objects_layer.h).
#include "mapview/ui/map_objects_layer.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cstdlib>

#include "data/route_table.h"
#include "core/globals.h"
#include "core/string_helpers.h"
#include "core/units.h"
#include "core/ui/shapes.h"
#include "core/unknown_values.h"
#include "data/map_pixel.h"
#include "data/object_stores.h"
#include "data/line_clipping.h"
#include "data/map_file.h"
#include "data/object_tables.h"
#include "data/point_sets.h"
#include "data/polygons.h"
#include "data/track_revision.h"
#include "data/track_store.h"
#include "geodesy/transverse_mercator.h"
#include "mapview/distance_tool.h"
#include "mapview/map_click_actions.h"
#include "mapview/object_placement.h"
#include "mapview/ui/cursors.h"
#include "mapview/ui/distance_tool_painter.h"
#include "mapview/ui/map_pane_links.h"
#include "mapview/ui/map_renderer.h"
#include "mapview/ui/object_canvas.h"
#include "mapview/ui/object_items.h"
#include "mapview/ui/point_set_painter.h"
#include "mapview/ui/route_painter.h"
#include "mapview/ui/track_painter.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/ui/qt_text.h"

namespace mapview {
namespace {

// The corner handles: hatched squares centred on the corner, big enough to grab, whose
// red L shows which corner each marks.
constexpr int kCornerMarkSize = 60;
constexpr int kCornerMarkPenWidth = 3;
constexpr const char* kPlacementError =
    "Error #2 calculating Waypoint position, possible Map calibration error.";

// A screen of exactly 96 dpi counts as normal, one of 120 dpi as large. Without a primary screen
// the answer is false, so the normal font sizes apply.
bool ScreenHasLargeFonts()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen && screen->logicalDotsPerInch() > 96;
}

bool IsLeft(int button) { return button == Qt::LeftButton; }

// Turns marks 1 to 4 into indices 0 to 3. CornerMark::None would give -1, so callers compare with
// None first.
int CornerIndex(CornerMark mark) { return static_cast<int>(mark) - 1; }

// The kinds that a press or a drop makes the distance-and-bearing origin; a map comment,
// a label on the map, is none of them (null).
const char* OriginKind(data::MapObjectKind kind)
{
    switch (kind) {
    case data::MapObjectKind::Waypoint: return "wp";
    case data::MapObjectKind::Event: return "ev";
    case data::MapObjectKind::MapFeature: return "mf";
    case data::MapObjectKind::TrackPoint: return "tp";
    case data::MapObjectKind::Point: return "pt";
    default: return nullptr;
    }
}

// Position of the object behind a hit.
bool ObjectPosition(const HitResult& hit, double& lat, double& lon)
{
    // The table kinds are read by slot without a range check, so the hit must carry a valid slot.
    // Track points and points go through Get(), which can answer null once the record is gone; the
    // position then stays unset and the answer is false.
    switch (hit.Kind) {
    case data::MapObjectKind::Waypoint: lat = data::WaypointTable[hit.Slot].Lat, lon = data::WaypointTable[hit.Slot].Lon; return true;
    case data::MapObjectKind::Event: lat = data::EventTable[hit.Slot].Lat, lon = data::EventTable[hit.Slot].Lon; return true;
    case data::MapObjectKind::MapFeature: lat = data::MapFeatureTable[hit.Slot].Lat, lon = data::MapFeatureTable[hit.Slot].Lon; return true;
    case data::MapObjectKind::MapComment: lat = data::MapCommentTable[hit.Slot].Lat, lon = data::MapCommentTable[hit.Slot].Lon; return true;
    case data::MapObjectKind::TrackPoint:
        if (const data::TTrackPointRec* p = hit.TrackPoint.Get()) return lat = p->Lat, lon = p->Lon, true;
        return false;
    case data::MapObjectKind::Point:
        if (const data::PointRecord* p = hit.Point.Get()) return lat = p->Lat, lon = p->Lon, true;
        return false;
    default: return false;
    }
}

// Leaves the present origin alone for kinds that OriginKind does not know, such as map comments,
// and for points whose record is gone. The position is read from the record, not from the hit, so
// a caller that moves an object must store the new position first (see EndDrag).
void SetOrigin(const HitResult& hit)
{
    const char* kind = OriginKind(hit.Kind);
    double lat = 0, lon = 0;
    if (!kind || !ObjectPosition(hit, lat, lon)) return;
    // Only a map feature hands its name over; for the other kinds the name is empty and kind and
    // slot have to do.
    const std::string name =
        hit.Kind == data::MapObjectKind::MapFeature ? data::MapFeatureTable[hit.Slot].Name : std::string();
    SetDistanceBearingOrigin(kind, hit.Slot, lat, lon, name);
}

void RefreshOverviewAndSim()
{
    data::StoreOverview().UpdateGuideBox();
    data::StoreOverview().RefreshOverview();
    data::StoreSimulator().SimGpsRefresh();
}

// While a map is being created, the change counts for that map and the point file's saved state is
// left alone; otherwise the point file becomes unsaved. Exactly one of the two is marked.
void PointSetChanged()
{
    if (data::StoreShell().MapCreationEditing()) data::StoreShell().MarkMapCreationPointsChanged();
    else data::SetPointFileSaved(false);
}

// Track 1 is the one whose points have controls here. The cached length is renewed before the row
// is updated, so that whatever the row shows of it is the new value.
void ActiveTrackLengthChanged()
{
    data::TrackTable[1].TrackLengthCache = data::TrackLength(1);
    data::TrackHooks().UpdateTrackRow(1);
}

}  // namespace

MapObjectsLayer::MapObjectsLayer() = default;

// Goes through the records rather than just letting items_ die, so that no record in the global
// tables is left pointing at a freed item.
MapObjectsLayer::~MapObjectsLayer() { ReleaseAll(); }

void MapObjectsLayer::ReleaseAll()
{
    // Keeps Forget from asking for a repaint for each item while the layer is being emptied.
    releasingAll_ = true;
    // Records forget their controls before the items go.
    while (!items_.empty()) {
        // Works from the back of the list until it is empty. The plain pointer is kept only for
        // the address comparison at the end of the pass, because the item itself may already be
        // destroyed by then.
        ObjectItem* item = items_.back().get();
        data::MapObjectControl* control = item;
        switch (item->Kind()) {
        case data::MapObjectKind::Waypoint: data::FreeControl(data::WaypointTable[item->Tag()].Control); break;
        case data::MapObjectKind::Event: data::FreeControl(data::EventTable[item->Tag()].Control); break;
        case data::MapObjectKind::MapFeature: data::FreeControl(data::MapFeatureTable[item->Tag()].Control); break;
        case data::MapObjectKind::MapComment: data::FreeControl(data::MapCommentTable[item->Tag()].Control); break;
        case data::MapObjectKind::TrackPoint: data::FreeControl(item->TrackPoint()->Control); break;
        case data::MapObjectKind::Point: data::FreeControl(item->Point()->Control); break;
        default: control->Release(); break;
        }
        // A record that did not point at its item leaves the item here: free it anyway.
        if (!items_.empty() && items_.back().get() == item) items_.pop_back();
    }
    // Hits and the drag state hold plain pointers to items, so they are emptied along with the
    // list.
    popupObject_ = {};
    pressed_ = {};
    drag_ = {};
    releasingAll_ = false;
}

// The layer owns the item from here on; records and callers keep plain pointers. New items go to
// the back, which puts them on top: PaintControls draws them last and HitTest, walking backwards,
// finds them first.
void MapObjectsLayer::Adopt(std::unique_ptr<ObjectItem> item)
{
    items_.push_back(std::move(item));
    Repaint();
}

// Clears every plain pointer the layer itself holds to the item before the erase destroys it. A
// drag of this item ends at once, without a drop. An item that is not in the list only has these
// references cleared.
void MapObjectsLayer::Forget(ObjectItem* item)
{
    if (drag_.item == item) drag_ = {};
    if (popupObject_.Control == item) popupObject_ = {};
    if (pressed_.Control == item) pressed_ = {};
    auto it = std::find_if(items_.begin(), items_.end(), [item](const auto& p) { return p.get() == item; });
    if (it == items_.end()) return;
    items_.erase(it);
    if (!releasingAll_) Repaint();
}

// Compares addresses without touching the control, so a null pointer, or a control this layer does
// not own, simply gives null. Callers cast the result to the kind that belongs to the record they
// took the control from.
ObjectItem* MapObjectsLayer::ItemOf(data::MapObjectControl* control) const
{
    for (const auto& item : items_)
        if (item.get() == control) return item.get();
    return nullptr;
}

// ---- view

void MapObjectsLayer::SetViewport(const MapViewport& viewport)
{
    // Item bounds are kept in map pixels at the current zoom, with the scroll position taken off
    // only when painting and hit testing. Scrolling therefore leaves them valid, while a new zoom
    // moves them all. The new viewport has to be stored first, as the placement reads it.
    const bool zoomChanged = viewport.ZoomPercent != viewport_.ZoomPercent;
    viewport_ = viewport;
    if (zoomChanged) RepositionAll();
}

// Lets the next unplaceable waypoint show the error again. With 30 such waypoints in one redraw
// the user gets one message, not 30.
void MapObjectsLayer::BeginRedraw() { placementErrorShown_ = false; }

// With a hide zoom of 50, comments are gone at 50 % and back at 51 %. Painting and hit testing
// both ask here, so a hidden comment cannot be clicked either.
bool MapObjectsLayer::ShownNow(const ObjectItem& item) const
{
    // Map comments are hidden at and below the comment zoom, whatever their own flag.
    if (item.Kind() == data::MapObjectKind::MapComment &&
        viewport_.ZoomPercent <= core::TheMapSession().MapCommentHideZoom)
        return false;
    return item.Shown();
}

void MapObjectsLayer::ReportPlacementError()
{
    if (placementErrorShown_) return;
    // Set before the box opens, so that a placement running while the box is up does not open a
    // second one.
    placementErrorShown_ = true;
    platform::Dialogs().MessageDlg(core::ResourceString(kPlacementError), platform::MsgDlgType::Error, platform::mbOK);
}

// Map pixel of a position at the current zoom; false (with the once-per-redraw error for
// waypoints) when the calibration cannot place it.
static bool MapPixelOf(double lat, double lon, int& x, int& y)
{
    // Both start at the failure value, so a conversion that leaves either of them untouched counts
    // as failed too. Callers that ignore the answer go on with kPixelFailed as the pixel.
    x = y = data::kPixelFailed;
    data::LatLonToMapPixel(x, y, lat, lon);
    return x != data::kPixelFailed && y != data::kPixelFailed;
}

// The bounds are in map pixels, the scroll position only serves the decision about parking. With x
// 200 and width 17 the left edge is 200 - 8 = 192 and the item covers 192 to 208, so 200 is its
// middle. Waypoints and events ask for parking; features, track points and points do not.
static void PlaceCentred(ObjectItem& item, int x, int y, int width, int height, const MapViewport& v,
                         bool park)
{
    const Placement p = CentreOnPixel(x, y, width, height, v.ScrollX, v.ScrollY, park);
    item.SetBounds(QRect(x - width / 2, y - height / 2, width, height));
    if (p.parked) item.SetParked();
}

// What a feature's and a comment's control shows of its record (their places and the
// comment's font follow in PlaceItem).
static void TakeFeatureLook(MapFeatureItem& f, const data::MapFeatures& mf)
{
    f.BrushColor = mf.FillColor;
    f.NumberColor = mf.TextColor;
    f.SymbolName = mf.SymbolFile;
}

static void TakeCommentLook(MapCommentItem& c, const data::MapComments& mc)
{
    c.Text = platform::ToQString(mc.Text);
    c.ForeColor = mc.TextColor;
    c.BackColor = mc.BoxColor;
}

// ---- creation

data::MapObjectControl* MapObjectsLayer::CreateWaypointControl(int slot)
{
    // Slots count from 1; slot 0 and those past the end give null and change nothing.
    if (slot < 1 || slot > data::WaypointSlots) return nullptr;
    data::WayPoints& wp = data::WaypointTable[slot];
    // An old control of the record goes first, so that a record has one item at most and the
    // pointer to the old one is not simply overwritten.
    data::FreeControl(wp.Control);
    auto item = std::make_unique<WaypointItem>(*this, slot);
    // The record must point at the item and the layer must own it before the placement, because
    // PositionWaypointControl finds the item through the record's control and ItemOf.
    wp.Control = item.get();
    Adopt(std::move(item));
    PositionWaypointControl(slot);
    data::BuildMapObjectHint(*wp.Control);
    return wp.Control;
}

// Brings everything the control shows into line with its record: caption, font, colours, symbol
// and place. It is used for new controls as well as after a change or a zoom. The slot is not
// checked here; a record without a control of this layer is left alone.
void MapObjectsLayer::PositionWaypointControl(int slot)
{
    data::WayPoints& wp = data::WaypointTable[slot];
    auto* item = static_cast<WaypointItem*>(ItemOf(wp.Control));
    if (!item) return;
    int x = 0, y = 0;
    // Waypoints alone report a failed placement. The work goes on after the message, so the item
    // still gets its caption and colours.
    if (!MapPixelOf(wp.Lat, wp.Lon, x, y)) ReportPlacementError();
    item->SetCaptionFontSize(wp.FontSize);
    item->SetFontBold(wp.FontStyle);
    item->SetWCaption(std::to_string(slot));
    item->SetDisplayFormat(wp.DisplayFormat);
    item->SetDisplayPointer(wp.PointerDirection);
    item->SetWCaption(WaypointCaptionText(slot, wp.DisplayFormat, wp.Name, wp.Description));
    PlaceCentred(*item, x, y, wp.SymbolSize, wp.SymbolSize, viewport_, true);
    item->SetBackColor(wp.BackColor);
    item->SetForeColor(wp.ForeColor);
    // Formats up to 8 have a symbol picture: 8 takes the marker set, 7 the mob set, and the rest
    // the ordinary waypoint symbols. From 9 on the symbol image stays as it was.
    if (wp.DisplayFormat <= 8) {
        const char* kind = wp.DisplayFormat == 8 ? "wpmarker" : wp.DisplayFormat == 7 ? "wpmob" : "waypoint";
        BuildSymbolCells(item->SymbolImage(), kind, wp.Symbol, wp.ForeColor, wp.BackColor);
    }
}

data::MapObjectControl* MapObjectsLayer::CreateEventControl(int slot)
{
    if (slot < 1 || slot > data::EventSlots) return nullptr;
    data::TEventRec& ev = data::EventTable[slot];
    data::FreeControl(ev.Control);
    auto item = std::make_unique<EventItem>(*this, slot);
    // The plain pointer is taken before Adopt, since the unique_ptr is empty once it has been
    // moved. The other creators do the same.
    EventItem* e = item.get();
    ev.Control = e;
    Adopt(std::move(item));
    // The symbol cells depend on symbol and colours only, so they are built once here and not in
    // PlaceItem; RedrawEventSymbol rebuilds them after a change.
    BuildSymbolCells(e->SymbolImage(), "event", ev.Symbol, ev.ForeColor, ev.BackColor);
    e->SetMarked(ev.Marked == 1);
    PlaceItem(*e);
    data::BuildMapObjectHint(*e);
    return e;
}

data::MapObjectControl* MapObjectsLayer::CreateMapFeatureControl(int slot)
{
    if (slot < 1 || slot > data::MapFeatureSlots) return nullptr;
    data::MapFeatures& mf = data::MapFeatureTable[slot];
    data::FreeControl(mf.Control);
    // The record's lock is handed over at construction. ObjectMouseDown and ObjectMouseMove later
    // ask the item whether it is draggable, not the record.
    auto item = std::make_unique<MapFeatureItem>(*this, slot, mf.Locked == 1);
    MapFeatureItem* f = item.get();
    mf.Control = f;
    Adopt(std::move(item));
    f->Shape = TMapFeatureType::stCircle2;
    f->NumberText = QString::number(slot);
    const bool large = ScreenHasLargeFonts();
    f->NumberFont = QFont("Small Fonts");
    f->NumberFont.setBold(true);
    // Three digits have to fit the same 17-pixel circle as one or two: slot 100 gets 5 points
    // where slot 99 gets 6. On a large-font screen each is one point less, as a point covers more
    // pixels there.
    f->NumberFont.setPointSize(slot > 99 ? (large ? 4 : 5) : (large ? 5 : 6));
    f->TextY = slot > 99 ? 4 : 3;
    // The size must be set before PlaceItem, which centres a feature by the width and height the
    // item already has. The position 0, 0 is only a start and is replaced there.
    f->SetBounds(QRect(0, 0, 17, 17));
    TakeFeatureLook(*f, mf);
    PlaceItem(*f);
    data::BuildMapObjectHint(*f);
    return f;
}

// No hint is built for a comment, unlike the other kinds; HintAt answers nothing for them.
data::MapObjectControl* MapObjectsLayer::CreateMapCommentControl(int slot)
{
    if (slot < 1 || slot > data::MapCommentSlots) return nullptr;
    data::MapComments& mc = data::MapCommentTable[slot];
    data::FreeControl(mc.Control);
    auto item = std::make_unique<MapCommentItem>(*this, slot);
    MapCommentItem* c = item.get();
    mc.Control = c;
    Adopt(std::move(item));
    TakeCommentLook(*c, mc);
    PlaceItem(*c);
    return c;
}

// The point stays with its track; the layer owns only the control it points to. Any caption except
// "invisible" leaves the item's visibility as constructed. A null point gives null, an existing
// control is replaced by a new one.
data::MapObjectControl* MapObjectsLayer::CreateTrackPointControl(data::TTrackPointRec* point,
                                                                 const std::string& caption)
{
    if (!point) return nullptr;
    data::FreeControl(point->Control);
    auto item = std::make_unique<TrackPointItem>(*this, point);
    TrackPointItem* t = item.get();
    point->Control = t;
    Adopt(std::move(item));
    if (caption == "invisible") t->SetVisible(false);
    PlaceItem(*t);
    data::BuildMapObjectHint(*t);
    return t;
}

// Works like CreateTrackPointControl, for a point of a point set: the set keeps the record, the
// layer owns the control, and "invisible" is the one caption with an effect.
data::MapObjectControl* MapObjectsLayer::CreatePointControl(data::PointRecord* point,
                                                            const std::string& caption)
{
    if (!point) return nullptr;
    data::FreeControl(point->Control);
    auto item = std::make_unique<PointItem>(*this, point);
    PointItem* p = item.get();
    point->Control = p;
    Adopt(std::move(item));
    if (caption == "invisible") p->SetVisible(false);
    PlaceItem(*p);
    data::BuildMapObjectHint(*p);
    return p;
}

// ---- placement

void MapObjectsLayer::PlaceItem(ObjectItem& item)
{
    int x = 0, y = 0;
    // The kinds differ in where their size comes from: events take it from the record, so a
    // changed symbol size shows here; features, track points and points keep the size the item
    // has; comments scale the record's size with the zoom.
    switch (item.Kind()) {
    case data::MapObjectKind::Waypoint: PositionWaypointControl(item.Tag()); return;
    case data::MapObjectKind::Event: {
        const data::TEventRec& ev = data::EventTable[item.Tag()];
        // The answer is not used: an event that cannot be placed goes on to PlaceCentred with the
        // failure value and raises no message.
        MapPixelOf(ev.Lat, ev.Lon, x, y);
        PlaceCentred(item, x, y, ev.SymbolSize, ev.SymbolSize, viewport_, true);
        return;
    }
    case data::MapObjectKind::MapFeature: {
        const data::MapFeatures& mf = data::MapFeatureTable[item.Tag()];
        MapPixelOf(mf.Lat, mf.Lon, x, y);
        PlaceCentred(item, x, y, item.Width(), item.Height(), viewport_, false);
        return;
    }
    case data::MapObjectKind::MapComment: {
        const data::MapComments& mc = data::MapCommentTable[item.Tag()];
        auto& c = static_cast<MapCommentItem&>(item);
        // Comments are the one kind here that grows and shrinks with the zoom, text and box alike.
        // At 50 % a box of 120 by 40 becomes 60 by 20, and a 9-point font becomes 4.
        const double z = viewport_.ZoomPercent / 100.0;
        // The family follows the record's own size, not the scaled one, so a comment does not
        // change its typeface while the user zooms.
        c.Font = QFont(mc.FontSize < 8 ? "Small Fonts" : "Arial");
        // Qt accepts only point sizes above 0, hence the floor of 1: a 6-point text at 10 % would
        // otherwise come out as 0.
        c.Font.setPointSize(std::max(1, static_cast<int>(mc.FontSize * z)));
        c.Font.setBold(mc.FontStyle == 1);
        c.Font.setItalic(mc.FontStyle == 2);
        MapPixelOf(mc.Lat, mc.Lon, x, y);
        // A comment hangs from its position by the top left corner, where the other kinds are
        // centred on theirs.
        c.SetBounds(QRect(x, y, core::RoundHalfEven(mc.Width * z), core::RoundHalfEven(mc.Height * z)));
        return;
    }
    case data::MapObjectKind::TrackPoint:
        MapPixelOf(item.TrackPoint()->Lat, item.TrackPoint()->Lon, x, y);
        PlaceCentred(item, x, y, item.Width(), item.Height(), viewport_, false);
        return;
    case data::MapObjectKind::Point:
        MapPixelOf(item.Point()->Lat, item.Point()->Lon, x, y);
        PlaceCentred(item, x, y, item.Width(), item.Height(), viewport_, false);
        return;
    // Items added from outside the tables have no record to read and work out their own place.
    default: item.PlaceSelf(viewport_); return;
    }
}

// The layer takes ownership and the caller gets a plain pointer, valid until the item is released.
// PlaceSelf is called directly instead of PlaceItem, so the item decides its first place whatever
// kind it reports.
data::MapObjectControl* MapObjectsLayer::AddExternalItem(std::unique_ptr<ObjectItem> item)
{
    ObjectItem* added = item.get();
    Adopt(std::move(item));
    added->PlaceSelf(viewport_);
    return added;
}

// Goes by table slot, starting at 1, and skips records that have no control.
void MapObjectsLayer::RepositionWaypointControls()
{
    for (int n = 1; n <= data::WaypointSlots; ++n)
        if (data::WaypointTable[n].Control) PositionWaypointControl(n);
}

void MapObjectsLayer::RepositionAndShowWaypointControls()
{
    RepositionWaypointControls();
    data::ShowWaypointControls(true);
}

// Placing an event only changes its bounds, so the list keeps its length while it is walked. The
// same holds for the comment, feature and point loops below.
void MapObjectsLayer::RepositionEventControls()
{
    for (auto& item : items_)
        if (item->Kind() == data::MapObjectKind::Event) PlaceItem(*item);
}

// Does nothing for an event without a control. The symbol is rebuilt from the record, and the
// placement follows because the record's symbol size may have changed with it.
void MapObjectsLayer::RedrawEventSymbol(int slot)
{
    if (slot < 1 || slot > data::EventSlots) return;
    const data::TEventRec& ev = data::EventTable[slot];
    auto* item = static_cast<EventItem*>(ItemOf(ev.Control));
    if (!item) return;
    BuildSymbolCells(item->SymbolImage(), "event", ev.Symbol, ev.ForeColor, ev.BackColor);
    PlaceItem(*item);
}

void MapObjectsLayer::RedrawMapFeatureControl(int slot)
{
    if (slot < 1 || slot > data::MapFeatureSlots) return;
    const data::MapFeatures& mf = data::MapFeatureTable[slot];
    auto* item = static_cast<MapFeatureItem*>(ItemOf(mf.Control));
    if (!item) return;
    TakeFeatureLook(*item, mf);
    PlaceItem(*item);
}

// Text and colours are copied here; font, style and box size come from the record in PlaceItem, so
// both calls are needed for a changed comment to show fully.
void MapObjectsLayer::RedrawMapCommentControl(int slot)
{
    if (slot < 1 || slot > data::MapCommentSlots) return;
    const data::MapComments& mc = data::MapCommentTable[slot];
    auto* item = static_cast<MapCommentItem*>(ItemOf(mc.Control));
    if (!item) return;
    TakeCommentLook(*item, mc);
    PlaceItem(*item);
}

void MapObjectsLayer::RepositionMapCommentControls()
{
    for (auto& item : items_)
        if (item->Kind() == data::MapObjectKind::MapComment) PlaceItem(*item);
}

void MapObjectsLayer::RepositionMapFeatureControls()
{
    for (auto& item : items_)
        if (item->Kind() == data::MapObjectKind::MapFeature) PlaceItem(*item);
}

void MapObjectsLayer::RepositionTrackAndPointControls()
{
    for (auto& item : items_)
        if (item->Kind() == data::MapObjectKind::TrackPoint) PlaceItem(*item);
    PositionPointControls();
}

void MapObjectsLayer::PositionPointControls()
{
    for (auto& item : items_)
        if (item->Kind() == data::MapObjectKind::Point) PlaceItem(*item);
}

// Mode 1 gives the points of set 1 inside the area a control and frees the controls of those
// outside. Any other mode frees them all, and the area is then not looked at.
void MapObjectsLayer::ShowPointControlsInArea(int mode, std::span<const data::PolyPoint> area)
{
    int n = 0;
    for (data::PointRecord* p = data::PointSetTable[1].Head; p; p = p->Next) {
        // The area test takes longitude before latitude, the reverse of the order used by the
        // position functions in this file.
        if (mode == 1 && data::PointInArea(int(area.size()), area, p->Lon, p->Lat)) {
            if (!p->Control) CreatePointControl(p, "visible");
        } else {
            data::FreeControl(p->Control);
        }
        if (++n % 100 == 0)
            data::StoreStatus().SetStatusText(0, core::ResourceString("Point") + " " + std::to_string(n) + " " +
                                                   core::ResourceString("Processed"));
    }
    Repaint();
}

void MapObjectsLayer::ShowTrackPointControlsInArea(int mode, std::span<const data::PolyPoint> area)
{
    // An interval of 0 or less would break the remainder below, so at least 1 is used, which takes
    // every point.
    const int interval = std::max(1, data::TrackTable[1].PointInterval);
    int n = 0;
    for (data::TTrackPointRec* p = data::TrackTable[1].Head; p; p = p->Next) {
        ++n;
        // The first point is part of the selection: with an interval of 5 the points 1, 6, 11 and
        // so on are looked at.
        if ((n - 1) % interval != 0) continue;
        if (mode == 1 && data::PointInArea(int(area.size()), area, p->Lon, p->Lat)) {
            if (!p->Control) CreateTrackPointControl(p, "visible");
        } else {
            data::FreeControl(p->Control);
        }
        if (n % 100 == 0)
            data::StoreStatus().SetStatusText(0, core::ResourceString("Track Point") + " " + std::to_string(n) + " " +
                                                   core::ResourceString("Processed"));
    }
    Repaint();
}

// Shows the whole segment around the first track point that lies in the area, even where the
// segment leaves the area. Points are searched from the head of track 1, so with several segments
// in the area the earliest one is taken.
void MapObjectsLayer::ShowTrackSegmentControls(std::span<const data::PolyPoint> area)
{
    ShowTrackPointControlsInArea(0, area);
    data::TTrackPointRec* found = data::TrackTable[1].Head;
    while (found && !data::PointInArea(int(area.size()), area, found->Lon, found->Lat)) found = found->Next;
    if (!found) return;
    // Runs forward to the point before the next segment start. The comparison with found lets the
    // loop begin on a point that is itself a segment start. With starts at 1, 4 and 8 and point 5
    // found, this shows 5, 6 and 7.
    for (data::TTrackPointRec* p = found; p && (p == found || p->NewSegment != 1); p = p->Next)
        CreateTrackPointControl(p, "visible");
    // Runs backward up to and including the segment start, or to the head of the track. In the
    // example it adds point 4 and stops there; if point 4 itself had been found, it would add
    // nothing.
    for (data::TTrackPointRec* p = found; p->NewSegment != 1 && p->Prev;) {
        p = p->Prev;
        CreateTrackPointControl(p, "visible");
    }
    Repaint();
}

void MapObjectsLayer::RepositionAll()
{
    // Comes first, so that this pass may report an unplaceable waypoint once, even if an earlier
    // pass has already done so.
    BeginRedraw();
    RepositionWaypointControls();
    RepositionEventControls();
    RepositionMapCommentControls();
    RepositionMapFeatureControls();
    RepositionTrackAndPointControls();
    // Items of kind Other belong to none of the calls above and would otherwise stay where the old
    // zoom put them.
    for (auto& item : items_)
        if (item->Kind() == data::MapObjectKind::Other) item->PlaceSelf(viewport_);
}

// ---- corner marks

namespace {

// Corner mark i (0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left) marks border
// point i + 1 of the map.
QPoint CornerImagePixel(int i)
{
    const auto k = static_cast<std::size_t>(i + 1);
    return {data::MapFile().MapBorderX[k], data::MapFile().MapBorderY[k]};
}

// Painting and hit testing ask the same question, so a corner mark can be grabbed exactly when it
// is drawn.
bool CornerMarksShown() { return MapPaneLinksOf().CalibrationCornerMarkersShown(); }

}  // namespace

// Gives map pixels at the zoom, not pane pixels; callers take the scroll position off. The square
// keeps its size at every zoom. Image pixel 1000, 400 at 50 % lies at 500, 200, so the square
// starts at 470, 170.
static QRect CornerMarkRect(QPoint imagePixel, double zoom)
{
    const int x = static_cast<int>(imagePixel.x() * zoom * 0.01);
    const int y = static_cast<int>(imagePixel.y() * zoom * 0.01);
    return QRect(x - kCornerMarkSize / 2, y - kCornerMarkSize / 2, kCornerMarkSize, kCornerMarkSize);
}

// ---- painting

void MapObjectsLayer::PaintProximityCircles(QPainter& painter) const
{
    DrawProximityCircles(painter, "map", viewport_.ScrollX, viewport_.ScrollY, viewport_.ZoomPercent);
}

// Collects what track, point set and route drawing need for the pane: zoom, scroll, the visible
// area to clip to and the state of other windows. The hooks are asked anew for each context and
// called without a check, so they must be set before the first paint.
TrackDrawContext MapObjectsLayer::TrackContext() const
{
    TrackDrawContext c;
    c.ZoomPercent = viewport_.ZoomPercent;
    c.XOffset = viewport_.ScrollX;
    c.YOffset = viewport_.ScrollY;
    data::GetVisibleMapArea({viewport_.ScrollX, viewport_.ScrollY, viewport_.HRange, viewport_.VRange, viewport_.Width,
                             viewport_.Height},
                            c.ClipLeft, c.ClipTop, c.ClipRight, c.ClipBottom);
    c.CalibrationPanel = hooks_.CalibrationPanelVisible();
    c.AreaWindowOpen = hooks_.AreaWindowOpen();
    c.ShowFixedTrackPoints = hooks_.ShowFixedTrackPoints();
    c.MovingMapRunning = hooks_.MovingMapRunning();
    c.SelectedTrack = hooks_.SelectedTrack();
    // Fills the replay range and colour through its arguments and answers the track they belong
    // to.
    c.ReplayTrack = hooks_.ReplayStretch(c.ReplayFirst, c.ReplayLast, c.ReplayColor);
    c.SetArea = hooks_.SetArea;
    return c;
}

void MapObjectsLayer::PaintTracks(QPainter& painter) const { DrawTracks(painter, TrackContext()); }

void MapObjectsLayer::PaintMapTracks(QPainter& painter) const { DrawMapTracks(painter, TrackContext()); }

void MapObjectsLayer::PaintPointSets(QPainter& painter, bool userSets) const
{
    const TrackDrawContext context = TrackContext();
    // The map's own sets are drawn first, so the user's sets lie over them. Both use one context
    // and therefore the same clipping.
    DrawMapPointSets(painter, context);
    if (userSets) DrawPointSets(painter, context);
}

// Built on the track context, so that routes and tracks agree on offset and visible area. The
// number of a waypoint being dragged is added for the route painter.
RouteDrawContext MapObjectsLayer::RouteContext() const
{
    const TrackDrawContext t = TrackContext();
    RouteDrawContext c;
    c.ZoomPercent = t.ZoomPercent;
    c.XOffset = t.XOffset, c.YOffset = t.YOffset;
    c.ClipLeft = t.ClipLeft, c.ClipTop = t.ClipTop, c.ClipRight = t.ClipRight, c.ClipBottom = t.ClipBottom;
    c.DraggedWaypoint = DraggedWaypoint();
    return c;
}

// Answers 0 when no waypoint is being dragged, which cannot be mistaken for a waypoint as slots
// start at 1. A dragged corner mark has no item and gives 0 as well.
int MapObjectsLayer::DraggedWaypoint() const
{
    const bool waypoint = drag_.active && drag_.item && drag_.item->Kind() == data::MapObjectKind::Waypoint;
    return waypoint ? drag_.item->Tag() : 0;
}

void MapObjectsLayer::PaintDistanceTool(QPainter& painter) const
{
    // The hook may be unset, which counts as the simulated screen being closed. The cross depends
    // on this condition, while the line is handed to its painter either way.
    const auto& screenOpen = ClickHooks().SimulatedScreenOpen;
    if (DistanceTool().MarkedPositionShown || (screenOpen && screenOpen()))
        DrawMarkedPositionCross(painter, viewport_.ScrollX, viewport_.ScrollY, core::clRed);
    DrawDistanceBearingLine(painter, "map", viewport_.ScrollX, viewport_.ScrollY, core::clRed,
                            viewport_.ZoomPercent);
}

// Starts from the pane's context and replaces only what differs for a print or a saved image: the
// offsets come from the target's view. The two width factors are set for printing alone; a saved
// image keeps the defaults.
TrackDrawContext MapObjectsLayer::TrackContext(const OverlayContext& target) const
{
    TrackDrawContext c = TrackContext();
    if (target.target == DrawTarget::Screen) return c;
    c.OtherScale = true;
    c.XOffset = target.view.h;
    c.YOffset = target.view.v;
    if (target.target == DrawTarget::Print) {
        c.WidthFactor1 = target.trackLineWidth;
        c.WidthFactor2 = target.printScale;
    }
    return c;
}

RouteDrawContext MapObjectsLayer::RouteContext(const OverlayContext& target) const
{
    RouteDrawContext c = RouteContext();
    if (target.target == DrawTarget::Screen) return c;
    // Route pixels come from the map pixels at the map's zoom, brought back to 100 %.
    c.OtherScale = true;
    c.ZoomPercent = core::TheMapSession().ZoomPercent;
    c.XOffset = target.view.h;
    c.YOffset = target.view.v;
    // As with tracks, only a print brings its own line width and scale.
    if (target.target == DrawTarget::Print) {
        c.WidthBasis = target.routeLineWidth;
        c.WidthScale = target.printScale;
    }
    return c;
}

void MapObjectsLayer::PaintProximityCircles(QPainter& painter, const OverlayContext& target) const
{
    if (target.target == DrawTarget::Screen) return PaintProximityCircles(painter);
    DrawProximityCircles(painter, target.target == DrawTarget::Print ? "print" : "save", target.view.h, target.view.v,
                         core::TheMapSession().ZoomPercent);
}

void MapObjectsLayer::PaintTracks(QPainter& painter, const OverlayContext& target) const
{
    DrawTracks(painter, TrackContext(target));
}

void MapObjectsLayer::PaintMapTracks(QPainter& painter, const OverlayContext& target) const
{
    DrawMapTracks(painter, TrackContext(target));
}

void MapObjectsLayer::PaintPointSets(QPainter& painter, bool userSets, const OverlayContext& target) const
{
    const TrackDrawContext context = TrackContext(target);
    DrawMapPointSets(painter, context);
    if (userSets) DrawPointSets(painter, context);
}

// The marked-position cross belongs to the pane: prints and saved images get the bearing line
// only.
void MapObjectsLayer::PaintDistanceTool(QPainter& painter, const OverlayContext& target) const
{
    if (target.target == DrawTarget::Screen) return PaintDistanceTool(painter);
    DrawDistanceBearingLine(painter, target.target == DrawTarget::Print ? "print" : "save", target.view.h,
                            target.view.v, core::clRed, core::TheMapSession().ZoomPercent);
}

void MapObjectsLayer::PaintControls(QPainter& painter) const
{
    painter.save();
    // From here on everything is drawn in map pixels, the unit in which items keep their bounds.
    // The save and restore around the function give the caller its own coordinates back.
    painter.translate(-viewport_.ScrollX, -viewport_.ScrollY);
    // Before the pane has a size the rectangle is null, and onScreen then lets everything through
    // instead of nothing.
    const QRect visible = viewport_.Width > 0 && viewport_.Height > 0
                              ? QRect(viewport_.ScrollX, viewport_.ScrollY, viewport_.Width, viewport_.Height)
                              : QRect();
    auto onScreen = [&visible](const QRect& r) { return visible.isNull() || visible.intersects(r); };
    // Only what meets the window is drawn: captions too, so that painting costs what is seen.
    // The corner marks lie under the objects, which take the mouse first (HitTest).
    if (CornerMarksShown()) {
        static constexpr core::TdpnShapeType kShapes[] = {
            core::TdpnShapeType::stTopLeftCnr, core::TdpnShapeType::stTopRightCnr,
            core::TdpnShapeType::stBottomRightCnr, core::TdpnShapeType::stBottomLeftCnr};
        for (int i = 0; i < 4; ++i) {
            // The mark being dragged is left out at its old place, since the focus rectangles
            // below show where it is now.
            if (drag_.active && drag_.corner != CornerMark::None && CornerIndex(drag_.corner) == i) continue;
            const QRect r = CornerMarkRect(CornerImagePixel(i), viewport_.ZoomPercent);
            if (!onScreen(r)) continue;
            painter.save();
            painter.translate(r.topLeft());
            // Keeps the shape inside its own square, the same square that HitTest checks.
            painter.setClipRect(QRect(QPoint(0, 0), r.size()), Qt::IntersectClip);
            core::PaintDpnShape(painter, r.size(), kShapes[i], QPen(Qt::red, kCornerMarkPenWidth), Qt::NoBrush, {},
                                0, 0);
            painter.restore();
        }
    }
    // Symbols and captions are drawn in two passes, so that no symbol covers another object's
    // caption. HitTest follows this by looking at all captions before any symbol.
    for (const auto& item : items_)
        if (ShownNow(*item) && onScreen(item->Bounds())) item->Paint(painter);
    for (const auto& item : items_)
        if (ShownNow(*item) && onScreen(item->CaptionArea())) item->PaintCaption(painter);
    if (drag_.active) {
        // The two focus rectangles of the dragged object.
        const QRect outer(drag_.left, drag_.top, drag_.width, drag_.height);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        // A one-pixel pen draws a rectangle one pixel wider and higher than its size, hence the
        // -1. For left 100 and width 17 the outer frame runs from 100 to 116 and the inner one
        // from 101 to 115, both within the object's bounds.
        painter.drawRect(outer.adjusted(0, 0, -1, -1));
        painter.drawRect(outer.adjusted(1, 1, -2, -2));
    }
    painter.restore();
}

// ---- hit testing

HitResult MapObjectsLayer::MakeHit(ObjectItem* item, bool onCaption, QPoint panePixel) const
{
    HitResult hit;
    hit.Kind = item->Kind();
    hit.Control = item;
    hit.Slot = item->Tag();
    // Points are kept in a holder instead of as plain pointers, because a hit can outlive the
    // record, for instance while the popup menu is open. Users of the hit must take the pointer
    // through Get() and check it.
    hit.TrackPoint = data::HeldTrackPoint(1, item->TrackPoint());
    hit.Point = data::HeldSetPoint(1, item->Point());
    hit.OnCaption = onCaption;
    // The cast relies on waypoints being the only items that answer CaptionContains with true.
    QRect bounds = onCaption ? static_cast<WaypointItem*>(item)->CaptionBounds() : item->Bounds();
    // Hits carry pane pixels, unlike items, whose bounds are map pixels. StartDrag adds the scroll
    // position again.
    bounds.translate(-viewport_.ScrollX, -viewport_.ScrollY);
    hit.Bounds = bounds;
    hit.Inside = panePixel - bounds.topLeft();
    return hit;
}

HitResult MapObjectsLayer::HitTest(QPoint panePixel) const
{
    // Searches from top to bottom: captions, then symbols, then corner marks, each list of items
    // backwards so that the item drawn last wins. An empty hit means the bare map.
    const QPoint map = panePixel + QPoint(viewport_.ScrollX, viewport_.ScrollY);
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if (ShownNow(**it) && (*it)->CaptionContains(map)) return MakeHit(it->get(), true, panePixel);
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if (ShownNow(**it) && (*it)->Contains(map)) return MakeHit(it->get(), false, panePixel);
    // The corner marks take the mouse over their whole square, as they are drawn.
    if (CornerMarksShown()) {
        for (int i = 0; i < 4; ++i) {
            const QRect r = CornerMarkRect(CornerImagePixel(i), viewport_.ZoomPercent);
            if (!r.contains(map)) continue;
            HitResult hit;
            // CornerMark counts from 1 because 0 is None. Such a hit has a corner but no control,
            // and callers tell the two sorts apart by that.
            hit.Corner = static_cast<CornerMark>(i + 1);
            hit.Bounds = r.translated(-viewport_.ScrollX, -viewport_.ScrollY);
            hit.Inside = panePixel - hit.Bounds.topLeft();
            return hit;
        }
    }
    return {};
}

std::string MapObjectsLayer::HintAt(QPoint panePixel) const
{
    const HitResult hit = HitTest(panePixel);
    // The bare map and the corner marks both end here, as neither has a control to ask for a hint.
    if (!hit.Control) return {};
    if (hit.Kind == data::MapObjectKind::MapComment) return {};
    if (hit.Kind == data::MapObjectKind::TrackPoint &&
        !(hooks_.ShowTrackPointHints()))
        return {};
    return static_cast<ObjectItem*>(hit.Control)->Hint();
}

// No value means that nothing here claims the cursor and the caller chooses it. This includes
// captions, corner marks and items of kind Other when no drag is running.
std::optional<int> MapObjectsLayer::CursorAt(QPoint panePixel) const
{
    if (drag_.active) {
        // A map comment, like the corner marks, has no drag cursor of its own.
        const bool ownDragCursor = drag_.item && drag_.item->Kind() != data::MapObjectKind::MapComment;
        return ownDragCursor ? crObjectDrag : crDrag;
    }
    const HitResult hit = HitTest(panePixel);
    if (hit.Control && !hit.OnCaption && hit.Kind != data::MapObjectKind::Other) return crHandPoint;
    return std::nullopt;
}

// ---- mouse

ObjectPressResult MapObjectsLayer::ObjectMouseDown(const HitResult& hit, int button, int modifiers,
                                                   QPoint panePixel)
{
    ObjectPressResult result;
    result.Handled = true;
    // Stored before any of the early returns, since ObjectMouseMove decides from the pressed
    // object and place whether a drag begins. A new press also drops what is left of an earlier
    // drag.
    pressed_ = hit;
    pressAt_ = panePixel;
    drag_ = {};
    if (!hit || hit.Kind == data::MapObjectKind::Other) return result;
    if (hit.Control && hooks_.ObjectClickNotifications())
        hooks_.SendObjectClick(ObjectClickLine(hit));

    const bool left = IsLeft(button), right = button == Qt::RightButton;
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool dragButton = hooks_.DragMapButtonDown();
    auto* item = static_cast<ObjectItem*>(hit.Control);
    // For a feature that cannot be dragged, a right press or a press meant to drag stops here,
    // without popup menu or new origin. A plain left click goes on and behaves as on any other
    // object.
    if (hit.Kind == data::MapObjectKind::MapFeature && item && !item->Draggable() &&
        (right || (left && (shift || dragButton))))
        return result;

    // A negative number means that no route is being built. Otherwise a left press on a waypoint
    // appends it to the route and returns, so the distance origin stays where it was.
    const int route = hooks_.RouteBeingBuilt();
    if (route >= 0 && route <= data::MaxRouteNumber && hit.Kind == data::MapObjectKind::Waypoint && left) {
        // Within the points a route holds: the list and the drawing stop there.
        const int empty = data::FirstFreeRoutePoint(route);
        // Free places count from 1, so 0 says that the route is full. The route is left unchanged
        // then.
        if (!empty) {
            platform::Dialogs().MessageDlg(core::ResourceString("This Route is Full"), platform::MsgDlgType::Error,
                                           platform::mbOK);
            return result;
        }
        data::SetRoutePoint(hit.Slot, route, empty);
        data::UpdateRouteFileButton(false);
        hooks_.RouteChanged(route);
        data::StoreOverview().UpdateGuideBox();
        return result;
    }

    const bool calibrating = hooks_.CalibrationPanelVisible();
    // Ctrl with the left button does nothing more than record the press; a right press goes on
    // with or without Ctrl.
    if (right || !(modifiers & Qt::ControlModifier)) {
        if (left && hit.Control) {
            SetOrigin(hit);
            // The advanced name search, while open, takes the object's place as its centre.
            double lat = 0, lon = 0;
            // The hook is set only at times, so it is tested first. Map comments count here as
            // well: they have a position, though SetOrigin passes them over.
            if (ClickHooks().PickSearchCentre && ObjectPosition(hit, lat, lon)) {
                ClickHooks().PickSearchCentre(lat, lon);
                Repaint();
            }
        }
        // Needs Alt as well as the Insert button. It runs after SetOrigin, so the distance origin
        // ends on the new point and not on the pressed one.
        if (left && hit.Kind == data::MapObjectKind::TrackPoint && (modifiers & Qt::AltModifier) &&
            hooks_.InsertTrackPointButtonDown())
            InsertTrackPointBeside(hit);
        if (right && hit.Control && !hit.OnCaption) {
            // Kept for the menu commands, which run later and have no other way to know their
            // object. A right press on a caption or a corner mark leaves the earlier one in place.
            popupObject_ = hit;
            if (!calibrating) {
                result.ShowPopup = true;
                result.PopupAt = QPoint(hit.Bounds.right() + 1, hit.Bounds.top());
            }
        }
        // While calibrating, a left press on an object also counts as a click on the map beneath
        // it, because objects may cover the spot to be calibrated. With Shift it is left to
        // dragging.
        if (calibrating && left && !shift) {
            result.PassThrough = true;
            result.MapClickAt = panePixel;
        }
    }
    return result;
}

void MapObjectsLayer::InsertTrackPointBeside(const HitResult& hit)
{
    // A spot beside the pressed point, so that the new point can be grabbed on its own.
    const int r9 = std::rand() % 9, r18 = std::rand() % 18;
    const QRect b = static_cast<ObjectItem*>(hit.Control)->Bounds();
    // The new point lies 5 to 13 pixels right of the symbol's left edge and between 9 above and 8
    // below its top. For a symbol at 100, 200 with r9 = 4 and r18 = 10 that is 109, 201. These are
    // map pixels, brought to 100 % before they become a position.
    const int mapX = r9 + b.left() + 5, mapY = r18 + b.top() - 9;
    const int ix = MapToImagePixel(mapX, viewport_.ZoomPercent);
    const int iy = MapToImagePixel(mapY, viewport_.ZoomPercent);
    const double lat = data::MapPixelToLat(ix, iy), lon = data::MapPixelToLon(ix, iy);
    data::TTrackPointRec* point =
        data::InsertTrackPointAfter(hit.TrackPoint.Get(), 0, platform::GetClock().UtcNow(), core::NoAltitude, lon, lat);
    // Nothing has been counted or marked as changed yet at this point, so a failed insertion can
    // simply return.
    if (!point || !CreateTrackPointControl(point, "visible")) {
        platform::Dialogs().MessageDlg(core::ResourceString("There are no more free TrackPoints to Allocate"),
                                       platform::MsgDlgType::Error, platform::mbOK);
        return;
    }
    ++data::TrackTable[1].PointCount;
    // Track points have no slot and pass 0; the position identifies them.
    SetDistanceBearingOrigin("tp", 0, lat, lon);
    ActiveTrackLengthChanged();
    Repaint();
    RefreshOverviewAndSim();
    data::MarkActiveTrackChanged();
}

void MapObjectsLayer::Repaint() const
{
    hooks_.RepaintMap();
}

void MapObjectsLayer::ShowReadOut(QPoint mapPixel) const
{
    const int ix = MapToImagePixel(mapPixel.x(), viewport_.ZoomPercent);
    const int iy = MapToImagePixel(mapPixel.y(), viewport_.ZoomPercent);
    // Off the image the read-out keeps its last value. The far edge still counts as inside: with a
    // width of 800, pixel 800 is shown and 801 is not.
    if (ix < 0 || iy < 0 || ix > core::TheMapSession().MapImageWidth || iy > core::TheMapSession().MapImageHeight)
        return;
    hooks_.ShowCursorPosition(ix, iy);
}

// Answers true when the move belongs to a drag, including the move that starts one, so that the
// caller does not scroll or click with it as well.
bool MapObjectsLayer::ObjectMouseMove(QPoint panePixel, int buttons, int modifiers)
{
    const QPoint map = panePixel + QPoint(viewport_.ScrollX, viewport_.ScrollY);
    if (drag_.active) {
        DragOver(panePixel);
        return true;
    }
    const bool dragButton = hooks_.DragMapButtonDown();
    // Objects drag with Shift or the Drag button; a corner mark is a handle and drags as it is.
    const bool cornerMark = pressed_.Corner != CornerMark::None;
    // The threshold keeps a slightly shaky click from moving an object. Captions are no handle: a
    // press on one does not start a drag.
    if ((buttons & Qt::LeftButton) && ((modifiers & Qt::ShiftModifier) || dragButton || cornerMark) && pressed_ &&
        DragThresholdPassed(panePixel.x() - pressAt_.x(), panePixel.y() - pressAt_.y()) && !pressed_.OnCaption) {
        auto* item = static_cast<ObjectItem*>(pressed_.Control);
        // No item means a corner mark, which can be dragged at any time; items are asked
        // themselves, so a feature that refuses stays put.
        if (!item || item->Draggable()) StartDrag();
    }
    ShowReadOut(map);
    return drag_.active;
}

void MapObjectsLayer::StartDrag()
{
    drag_ = {};
    drag_.active = true;
    drag_.scrollX = viewport_.ScrollX;
    drag_.scrollY = viewport_.ScrollY;
    // The hit's bounds are pane pixels; the drag is carried out in map pixels, so that it stays
    // right when the map scrolls underneath.
    const QRect b = pressed_.Bounds.translated(viewport_.ScrollX, viewport_.ScrollY);
    drag_.left = b.left(), drag_.top = b.top(), drag_.width = b.width(), drag_.height = b.height();
    drag_.corner = pressed_.Corner;
    // The object is carried by its centre: the mouse cursor goes there, and the object is
    // dropped with its centre where the cursor is let go.
    drag_.grabX = drag_.width / 2;
    drag_.grabY = drag_.height / 2;
    drag_.grabbed = true;
    // Moving the cursor to the centre makes it agree with the grab offset. An object 17 wide at
    // map pixel 300 with the map scrolled by 100 puts the cursor at pane pixel 300 + 8 - 100 =
    // 208.
    hooks_.MoveCursorTo(QPoint(drag_.left + drag_.grabX - viewport_.ScrollX, drag_.top + drag_.grabY - viewport_.ScrollY));
    drag_.item = static_cast<ObjectItem*>(pressed_.Control);
    if (drag_.item) {
        // The object is hidden at its old place while the focus rectangles stand for it. EndDrag
        // must undo this and the waypoint's caption state on every way out.
        drag_.item->SetHiddenByDrag(true);
        if (auto* wp = dynamic_cast<WaypointItem*>(drag_.item)) {
            wp->SetCaptionVisible(false);
            wp->SetDragging(true);
        }
    }
    Repaint();
}

// Moves only the rectangle in drag_; the item's bounds and its record stay as they were until
// EndDrag, which is what makes giving up a drag simple.
void MapObjectsLayer::DragOver(QPoint panePixel)
{
    if (!drag_.active) return;
    const QPoint map = panePixel + QPoint(viewport_.ScrollX, viewport_.ScrollY);
    if (!drag_.grabbed) {
        // The press offset inside the control, taken against the scroll position at the start.
        drag_.grabX = map.x() - drag_.left;
        drag_.grabY = map.y() - drag_.top;
        drag_.grabbed = true;
    }
    drag_.left = map.x() - drag_.grabX;
    drag_.top = map.y() - drag_.grabY;
    ShowReadOut(map);
    Repaint();
}

void MapObjectsLayer::EndDrag(bool onMap)
{
    if (!drag_.active) return;
    // The state is copied and cleared first, so that the repaints and refreshes below already see
    // the drag as over.
    const DragState d = drag_;
    drag_ = {};
    ObjectItem* item = d.item;
    if (item) {
        item->SetHiddenByDrag(false);
        if (auto* wp = dynamic_cast<WaypointItem*>(item)) wp->SetDragging(false);
    }
    // Let go outside the map, the object returns to its old place: neither its bounds nor its
    // record were touched during the drag.
    if (!onMap) {
        if (auto* wp = dynamic_cast<WaypointItem*>(item)) wp->SetCaptionVisible(true);
        Repaint();
        return;
    }
    const double z = viewport_.ZoomPercent;
    const Box rect{d.left, d.top, d.width, d.height};
    if (d.corner != CornerMark::None) {
        int x = 0, y = 0;
        DroppedCornerPixel(rect, z, core::TheMapSession().MapImageWidth, core::TheMapSession().MapImageHeight, x, y);
        // Border points count from 1, corner indices from 0. The pixel and the position of the
        // border point are stored together, as both describe the same corner.
        const auto k = static_cast<std::size_t>(CornerIndex(d.corner) + 1);
        data::MapFile().MapBorderX[k] = x;
        data::MapFile().MapBorderY[k] = y;
        data::MapFile().MapBorderLat[k] = data::MapPixelToLat(x, y);
        data::MapFile().MapBorderLon[k] = data::MapPixelToLon(x, y);
        RefreshOverviewAndSim();
        Repaint();
        return;
    }
    if (!item) return;
    // The bounds take the dropped place before MakeHit reads them below.
    item->SetBounds(QRect(d.left, d.top, d.width, d.height));
    DropKind kind = DropKind::Waypoint;
    switch (item->Kind()) {
    case data::MapObjectKind::Event: kind = DropKind::Event; break;
    case data::MapObjectKind::MapFeature: kind = DropKind::MapFeature; break;
    case data::MapObjectKind::MapComment: kind = DropKind::MapComment; break;
    case data::MapObjectKind::TrackPoint: kind = DropKind::TrackPoint; break;
    case data::MapObjectKind::Point: kind = DropKind::Point; break;
    default: break;
    }
    int ix = 0, iy = 0;
    DroppedImagePixel(kind, rect, z, ix, iy);
    const double lat = data::MapPixelToLat(ix, iy), lon = data::MapPixelToLon(ix, iy);
    const int slot = item->Tag();
    // Built before the record changes, which does no harm: SetOrigin reads the position from the
    // record, and each case stores it first.
    HitResult moved = MakeHit(item, false, QPoint());
    switch (item->Kind()) {
    case data::MapObjectKind::Waypoint:
        data::WaypointTable[slot].Lat = lat, data::WaypointTable[slot].Lon = lon;
        data::UpdateWaypointFileButton(false);
        SetOrigin(moved);
        break;
    case data::MapObjectKind::Event:
        data::EventTable[slot].Lat = lat, data::EventTable[slot].Lon = lon;
        data::UpdateEventFileButton(false);
        SetOrigin(moved);
        break;
    case data::MapObjectKind::MapFeature:
        data::MapFeatureTable[slot].Lat = lat, data::MapFeatureTable[slot].Lon = lon;
        data::UpdateMapFileButton(false);
        SetOrigin(moved);
        break;
    // A comment sets no origin, as OriginKind has no name for it.
    case data::MapObjectKind::MapComment:
        data::MapCommentTable[slot].Lat = lat, data::MapCommentTable[slot].Lon = lon;
        data::UpdateMapFileButton(false);
        break;
    case data::MapObjectKind::TrackPoint: {
        data::TTrackPointRec* p = item->TrackPoint();
        // The position must be in the record before the length is worked out again and the origin
        // is set, since both read it from there.
        p->Lat = lat, p->Lon = lon;
        data::ForgetTrackPointPixel(*p);
        data::MarkActiveTrackChanged();
        SetOrigin(moved);
        ActiveTrackLengthChanged();
        break;
    }
    case data::MapObjectKind::Point: {
        data::PointRecord* p = item->Point();
        p->Lat = lat, p->Lon = lon;
        PointSetChanged();
        SetOrigin(moved);
        break;
    }
    default: break;
    }
    if (auto* wp = dynamic_cast<WaypointItem*>(item)) wp->SetCaptionVisible(true);
    // The object has moved, so its hint is built anew from the changed record.
    data::BuildMapObjectHint(*item);
    RefreshOverviewAndSim();
    Repaint();
}

// ---- popup menu commands

void MapObjectsLayer::Delete1Click()
{
    // A copy is used and the stored hit emptied at once, so the same object cannot be deleted
    // twice by a repeated command. It also keeps the local hit intact when Forget clears the
    // member.
    const HitResult hit = popupObject_;
    popupObject_ = {};
    if (!hit.Control) return;
    const int n = hit.Slot;
    switch (hit.Kind) {
    case data::MapObjectKind::Point:
        if (!hit.Point.Get()) return;  // the set changed under the popup menu
        data::DeletePointSetPoint(1, hit.Point.Get());
        data::PointHooks().UpdateSetRow(1);
        Repaint();
        RefreshOverviewAndSim();
        PointSetChanged();
        break;
    case data::MapObjectKind::TrackPoint:
        if (!hit.TrackPoint.Get()) return;  // the track changed under the popup menu
        data::DeleteTrackPoint(1, hit.TrackPoint.Get(), false);
        ActiveTrackLengthChanged();
        Repaint();
        RefreshOverviewAndSim();
        break;
    case data::MapObjectKind::MapComment: {
        data::MapComments& c = data::MapCommentTable[n];
        // Table objects are not removed but emptied: the control goes, position and some fields
        // are reset, and the store is told which slot was deleted. The slot itself remains in the
        // table. Waypoints, events and features below follow the same order.
        data::FreeControl(c.Control);
        c.Text.clear();
        c.Lat = c.Lon = 0;
        data::ObjectDeleted(data::ObjectStore::MapComments, n);
        data::UpdateMapFileButton(false);
        break;
    }
    case data::MapObjectKind::Waypoint: {
        data::WayPoints& w = data::WaypointTable[n];
        data::FreeControl(w.Control);
        w.Name.clear();
        w.Symbol = 0;
        w.Lat = w.Lon = 0;
        data::ObjectDeleted(data::ObjectStore::Waypoints, n);
        RefreshOverviewAndSim();
        data::UpdateWaypointFileButton(false);
        break;
    }
    case data::MapObjectKind::Event: {
        data::TEventRec& e = data::EventTable[n];
        data::FreeControl(e.Control);
        e.Symbol = 0;
        e.Lat = e.Lon = 0;
        data::ObjectDeleted(data::ObjectStore::Events, n);
        RefreshOverviewAndSim();
        data::UpdateEventFileButton(false);
        break;
    }
    case data::MapObjectKind::MapFeature: {
        data::MapFeatures& f = data::MapFeatureTable[n];
        data::FreeControl(f.Control);
        f.Lat = f.Lon = 0;
        data::ObjectDeleted(data::ObjectStore::MapFeatures, n);
        RefreshOverviewAndSim();
        data::UpdateMapFileButton(false);
        break;
    }
    default: break;
    }
    Repaint();
}

void MapObjectsLayer::DeleteSplittrack1Click()
{
    // Applies to track points only; for any other object the stored hit is kept and nothing
    // happens. It differs from Delete1Click in the last argument of DeleteTrackPoint, which is
    // true here.
    const HitResult hit = popupObject_;
    if (hit.Kind != data::MapObjectKind::TrackPoint || !hit.TrackPoint.Get()) return;
    popupObject_ = {};
    data::DeleteTrackPoint(1, hit.TrackPoint.Get(), true);
    ActiveTrackLengthChanged();
    Repaint();
    RefreshOverviewAndSim();
}

// ---- object-click notification

std::string MapObjectsLayer::ObjectClickLine(const HitResult& hit)
{
    double lat = 0, lon = 0;
    // An object without a position gives an empty line. For points this check also makes sure that
    // the record still exists when its name is read below.
    if (!ObjectPosition(hit, lat, lon)) return {};
    std::string zone;
    double e = 0, n = 0;
    geodesy::LatLonToUtm(zone, e, n, lat, lon, core::TheMapSession().SourceDatumIndex);
    const std::string sep = " \t";
    const std::string values = core::FormatFixed(lat, 20, 11) + sep + core::FormatFixed(lon, 20, 11) + sep +
                               zone + sep + core::FormatFixed(e, 20, 1) + sep + core::FormatFixed(n, 20, 1);
    const std::string end = "\r\n";
    // The first word tells the receiver the kind and with it the order of the fields: a waypoint's
    // name comes before the coordinates, the names of features and points and the text of comments
    // after them. Events and track points send an empty field in that place.
    switch (hit.Kind) {
    case data::MapObjectKind::Waypoint:
        return "wp_click \t" + data::WaypointTable[hit.Slot].Name + sep + values + sep + end;
    case data::MapObjectKind::Event: return "ev_click \t" + values + sep + sep + end;
    case data::MapObjectKind::MapFeature:
        return "mf_click \t" + values + sep + data::MapFeatureTable[hit.Slot].Name + "\t" + end;
    case data::MapObjectKind::MapComment:
        return "mc_click \t" + values + sep + data::MapCommentTable[hit.Slot].Text + "\t" + end;
    case data::MapObjectKind::TrackPoint: return "tp_click \t" + values + sep + sep + end;
    case data::MapObjectKind::Point: return "pp_click \t" + values + sep + hit.Point.Get()->Name + "\t" + end;
    default: return {};
    }
}

}  // namespace mapview
