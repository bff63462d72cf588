// Object popup commands and the box selection's marks on the map pane.
#include "app/ui/object_command_handlers.h"

#include "app/ui/box_selection.h"
#include "app/ui/find_map_window.h"
#include "app/ui/install_map_window.h"
#include "app/ui/nearest_waypoints_window.h"

#include "core/command_registry.h"
#include "data/elevation_source.h"
#include "core/globals.h"
#include "app/object_commands.h"
#include "app/tool_modes.h"
#include "app/ui/main_form.h"
#include "data/map_pixel.h"
#include "data/object_tables.h"
#include "data/point_sets.h"
#include "data/track_store.h"
#include "elevation/map_3d_export.h"
#include "gps/receiver_drivers.h"
#include "mapview/ui/map_objects_layer.h"
#include "mapview/ui/map_pane.h"
#include "mapview/ui/map_scroll_box.h"
#include "mapview/ui/object_items.h"
#include "mapview/ui/object_properties.h"
#include "windows/list_hooks.h"
#include "windows/ui/project_waypoint_window.h"
#include "core/ui/form_registry.h"

#include <QAction>
#include <QMenu>

#include <memory>

namespace app {

namespace {

using data::MapObjectKind;

// Connects the object popup menu, the box selection and the list windows to the object tables and
// the map pane. RegisterObjectCommands sets it all up: a popup command asks the pane's object
// layer for the hit object when it runs, checks that the object is of a kind it can handle, and
// then calls the layer or the application's object functions. Marking comes back through
// ObjectMarkHooks, which recolours the item and repaints the map. ListWindowHooks answers what the
// list windows ask. These handlers hold references to the form, pane and tool host, which must be
// valid whenever one runs.
core::PopupObjectKind PopupKindOf(MapObjectKind kind)
{
    switch (kind) {
    case MapObjectKind::Event: return core::PopupObjectKind::Event;
    case MapObjectKind::MapFeature: return core::PopupObjectKind::MapFeature;
    case MapObjectKind::MapComment: return core::PopupObjectKind::MapComment;
    case MapObjectKind::TrackPoint: return core::PopupObjectKind::TrackPoint;
    case MapObjectKind::Point: return core::PopupObjectKind::Point;
    // Waypoints land here, as does any kind not named above.
    default: return core::PopupObjectKind::Waypoint;
    }
}

// The position of the object hit (working datum); false when it has none.
bool ObjectPosition(const mapview::HitResult& hit, double& lat, double& lon)
{
    // Slot 0 holds no object, so it is refused together with slots past the table's end. The
    // outputs are written only on success; on false the caller's values are unchanged.
    const auto from = [&](const auto& table, int slot) {
        if (slot < 1 || std::size_t(slot) >= table.size()) return false;
        lat = table[std::size_t(slot)].Lat;
        lon = table[std::size_t(slot)].Lon;
        return true;
    };
    switch (hit.Kind) {
    case MapObjectKind::Waypoint: return from(data::WaypointTable, hit.Slot);
    case MapObjectKind::Event: return from(data::EventTable, hit.Slot);
    case MapObjectKind::MapFeature: return from(data::MapFeatureTable, hit.Slot);
    case MapObjectKind::MapComment: return from(data::MapCommentTable, hit.Slot);
    case MapObjectKind::TrackPoint:
        // Track points and points are reached through a handle rather than a slot, and a null from
        // Get() means there is no point to read. The comma expression sets both outputs and then
        // returns true.
        if (const data::TTrackPointRec* p = hit.TrackPoint.Get()) return lat = p->Lat, lon = p->Lon, true;
        return false;
    case MapObjectKind::Point:
        if (const data::PointRecord* p = hit.Point.Get()) return lat = p->Lat, lon = p->Lon, true;
        return false;
    default: return false;
    }
}

// Marked waypoints show white on navy with their symbol inverted; unmarked ones get their
// own colours back.
void ShowMarked(mapview::MapPane& pane, data::MapObjectControl& control, bool marked)
{
    // The item's tag is its waypoint slot, so it must be kept in step with the table;
    // RenumberWaypointControl below does that.
    if (auto* wp = dynamic_cast<mapview::WaypointItem*>(&control)) {
        const data::WayPoints& rec = data::WaypointTable[std::size_t(wp->Tag())];
        wp->SetMarked(marked);
        // Unmarking reads the colours from the record instead of remembering them, so a colour
        // changed while the waypoint was marked comes out right. Blue is in the high byte, which
        // makes 0x800000 navy.
        wp->SetForeColor(marked ? 0xFFFFFF : rec.ForeColor);
        wp->SetBackColor(marked ? 0x800000 : rec.BackColor);
    } else if (auto* ev = dynamic_cast<mapview::EventItem*>(&control)) {
        // Events only get the flag; their colours are not touched here. Other kinds of control are
        // left as they are and only the map is repainted.
        ev->SetMarked(marked);
    }
    app::MainFormOf(pane).Map3->update();
}

// The selection mode that is on: 1 waypoints, 2 events, 3 track points, 0 none.
int SelectModeOn(app::ToolHost& host)
{
    // The answer is the place in the list below, so the order of the list must not change. With
    // waypoints up and events down, mode goes from 1 to 2 and 2 is returned; if several are down,
    // the first one wins.
    int mode = 1;
    for (app::SelectKind kind : {app::SelectKind::Waypoints, app::SelectKind::Events, app::SelectKind::TrackPoints}) {
        if (host.Down(app::SelectMode(kind).item)) return mode;
        ++mode;
    }
    return 0;
}

// What the list windows ask of the map window.
class ListWindowHooks final : public windows::ListHooks {
public:
    // Only references are kept, so the hooks have to be uninstalled when the pane goes.
    ListWindowHooks(mapview::MapPane& pane, app::ToolHost& host) : pane_(pane), host_(host) {}
    void PositionWaypointControl(int n) override { Placed([&] { pane_.Objects().PositionWaypointControl(n); }); }
    void SetWaypointCaptionVisible(int n) override
    {
        // A waypoint without a control has no caption to refresh. The slot is used as an index as
        // it comes, so callers must pass a valid one.
        if (data::MapObjectControl* c = data::WaypointTable[std::size_t(n)].Control) c->RefreshCaption();
    }
    // Positioning the control again also serves as the redraw; for events it is the other way
    // round, and placing goes through the redraw.
    void RedrawWaypointSymbol(int n) override { PositionWaypointControl(n); }
    void RedrawEventSymbol(int n) override { Placed([&] { pane_.Objects().RedrawEventSymbol(n); }); }
    void PlaceEventControl(int n) override { RedrawEventSymbol(n); }
    void RenumberWaypointControl(int n) override
    {
        // When a record has moved to another slot, its control still carries the old number. For a
        // waypoint moved from slot 5 to slot 3 the tag must become 3, or ShowMarked would take its
        // colours from slot 5.
        if (auto* item = dynamic_cast<mapview::ObjectItem*>(data::WaypointTable[std::size_t(n)].Control))
            item->SetTag(n);
    }
    bool ShowObjectProperties(data::MapObjectKind kind, int slot) override
    {
        // The namespace is needed: the bare name would find this method and call itself without
        // end.
        return mapview::ShowObjectProperties(kind, slot);
    }
    bool SendWaypointsToGps() override
    {
        // False means that no receiver is configured. True says only that the driver was called,
        // not how the transfer went.
        const gps::ReceiverDriver* driver = gps::ConfiguredReceiver();
        if (!driver) return false;
        driver->sendWaypoints("wplist");
        return true;
    }
    // The ground elevation in feet from the elevation data sets (core::NoAltitude where none covers it).
    bool ElevationFeet(double lat, double lon, double& feet) override
    {
        // False means that no elevation source is installed. A place the data does not cover still
        // returns true, so the caller has to test feet for core::NoAltitude as well.
        data::ElevationSource* source = data::InstalledElevationSource();
        if (!source) return false;
        feet = source->Elevation(lat, lon, core::TheMapSession().SourceDatumIndex, 'f').Elevation;
        return true;
    }
    bool FindMapFor(const char* key, double lat, double lon) override
    {
        auto* window = core::GetForm<app::TfmGetMap1>("fmGetMap1");
        if (!window) return false;
        // True tells that the window was there to ask, not that a map was found.
        window->ShowMapsForPosition(key, lat, lon);
        return true;
    }
    bool CentreMapOn(double lat, double lon) override
    {
        // Both start at the failure value, so a conversion that leaves them untouched is also seen
        // as failed and the map stays where it is.
        int x = data::kPixelFailed, y = data::kPixelFailed;
        data::LatLonToMapPixel(x, y, lat, lon);
        if (x == data::kPixelFailed || y == data::kPixelFailed) return false;
        const mapview::TScrollBox1& box = *app::MainFormOf(pane_).ScrollBox1;
        // Taking off half the visible size puts the point in the middle: x 1000 in a box 600 wide
        // scrolls to 700, which shows the point at 300. Near the left or top edge the result is
        // negative and is passed on as it is.
        pane_.ScrollMapTo(x - box.ClientWidth() / 2, y - box.ClientHeight() / 2);
        app::MainFormOf(pane_).Map3->update();
        return true;
    }
    bool MenuItemChecked(const char* item) override { return host_.Down(item); }
    void SetMenuItemChecked(const char* item, bool checked) override { host_.SetDown(item, checked); }
    void FunctionKey(int key) override { app::MainFormOf(pane_).HandleFunctionKeyEvent(key); }

private:
    // Runs the change first and then asks for the repaint, so the map is drawn with the control in
    // its new state.
    template <class Fn> void Placed(Fn fn)
    {
        fn();
        app::MainFormOf(pane_).Map3->update();
    }
    mapview::MapPane& pane_;
    app::ToolHost& host_;
};

}  // namespace

void RegisterObjectCommands(mapview::MapPane& pane, app::ToolHost& host)
{
    app::TfmMainForm& form = app::MainFormOf(pane);
    mapview::MapObjectsLayer& objects = pane.Objects();
    // Fetches the hit at the time of the call; a copy taken at registration would stay at the
    // object of that moment.
    auto popup = [&objects]() -> const mapview::HitResult& { return objects.PopupObject(); };

    // The popup shows the items of the object's kind.
    if (form.GpsObjectMenu)
        QObject::connect(form.GpsObjectMenu, &QMenu::aboutToShow, &form, [&form, popup] {
            // Qt sends aboutToShow before the menu appears, so the items are set in time. Without
            // a hit control the menu is left as it was.
            const mapview::HitResult& hit = popup();
            if (!hit.Control) return;
            form.PopupObjectMenu(PopupKindOf(hit.Kind), hit.Slot, QPoint());
            // The tick shows whether a section starts at this point, and is cleared for objects
            // that are not track points. Choosing a checkable item flips it before its command
            // runs, so NewTrackSection1Click reads the state the user wants.
            if (QAction* section = form.Item("NewTrackSection1"))
                section->setChecked(hit.TrackPoint.Get() && hit.TrackPoint.Get()->NewSegment == 1);
        });

    core::RegisterCommand("Hide1Click", [&form, popup] {
        const mapview::HitResult& hit = popup();
        if (!hit.Control) return;
        hit.Control->SetVisible(false);
        // A waypoint's caption has its own visibility and would otherwise stay on the map without
        // its symbol.
        if (hit.Kind == MapObjectKind::Waypoint) hit.Control->SetCaptionVisible(false);
        form.Map3->update();
    });
    core::RegisterCommand("Delete1Click", [&objects] { objects.Delete1Click(); });
    core::RegisterCommand("DeleteSplittrack1Click", [&objects] { objects.DeleteSplittrack1Click(); });
    for (auto [handler, toLine] : {std::pair{"SnaptoClosestTrackPoint1Click", false},
                                   std::pair{"SnaptoClosestTrackLine1Click", true}}) {
        // Before C++20 a lambda cannot capture a structured binding, so the flag is copied into a
        // plain variable.
        const bool line = toLine;
        core::RegisterCommand(handler, [&pane, &objects, popup, line] {
            data::TTrackPointRec* point = popup().TrackPoint.Get();
            // If nothing was snapped, the controls and the ring stay as they are. After a snap the
            // controls are moved first, and the ring takes the point's position as it is by then.
            if (!point || !app::SnapTrackPoint(*point, line)) return;
            objects.RepositionTrackAndPointControls();
            pane.MarkSnappedTrackPoint(mapview::SnapRing{point->Lat, point->Lon, line});
        });
    }
    core::RegisterCommand("CreateaMapFeature1Click", [popup] {
        // The kind is tested because a slot number means something only in its own table: slot 4
        // of an event would otherwise pick waypoint 4.
        if (popup().Kind == MapObjectKind::Waypoint) app::CreateMapFeatureAtWaypoint(popup().Slot);
    });
    core::RegisterCommand("CreateaTrackPoint1Click", [popup] {
        if (popup().Kind == MapObjectKind::Waypoint) app::CreateTrackPointAtWaypoint(popup().Slot);
    });
    core::RegisterCommand("TpCreateWaypoint1Click", [popup] {
        if (const data::TTrackPointRec* point = popup().TrackPoint.Get()) data::CreateWaypointFromTrackPoint(point);
    });
    core::RegisterCommand("NewTrackSection1Click", [&form, popup] {
        data::TTrackPointRec* point = popup().TrackPoint.Get();
        if (!point) return;
        const QAction* item = form.Item("NewTrackSection1");
        // A missing menu item counts as unticked, which takes the section start off the point.
        app::SetNewTrackSection(*point, item && item->isChecked());
    });

    app::ObjectMarkHooks().ShowMarked = [&pane](data::MapObjectControl& control, bool marked) {
        ShowMarked(pane, control, marked);
    };
    app::BoxSelection().MarkingOn = [&host] {
        // Selecting a 3D section turns box marking on too, even with no selection mode down;
        // MarkingBox then passes mode 0.
        return SelectModeOn(host) != 0 || elevation::Section3D().SectionSelectMode;
    };
    app::BoxSelection().MarkingBox = [&host](const app::BoxArea& area) {
        app::MarkObjectsInArea(area, SelectModeOn(host));
    };
    // InstallListHooks gets a bare pointer. The shared pointer held by the destroyed handler at
    // the end is what keeps the object alive after this function returns.
    auto listHooks = std::make_shared<ListWindowHooks>(pane, host);
    windows::InstallListHooks(listHooks.get());

    // "Find Map": the maps at the object's position, titled by its kind.
    core::RegisterCommand("FindMap1Click", [popup] {
        const mapview::HitResult& hit = popup();
        double lat = 0.0, lon = 0.0;
        if (!ObjectPosition(hit, lat, lon)) return;
        // The kind's find mode goes along as the key; ObjectPosition has already turned away
        // objects without a position.
        if (auto* window = core::GetForm<app::TfmGetMap1>("fmGetMap1"))
            window->ShowMapsForPosition(core::FindMapMode(PopupKindOf(hit.Kind)), lat, lon);
    });
    // "Project New Waypoint" from a waypoint's popup, or from the Options menu with none.
    auto project = [](int waypoint) {
        auto* window = core::GetForm<windows::TfmProjectWp>("fmProjectWp");
        if (!window) return;
        // The waypoint is set before the window is shown; raise brings it to the front when it was
        // already open behind others.
        window->SetWaypoint(waypoint);
        window->show();
        window->raise();
    };
    core::RegisterCommand("ProjectNewWaypoint1Click", [popup, project] {
        if (popup().Kind == MapObjectKind::Waypoint) project(popup().Slot);
    });
    core::RegisterCommand("projectNewWaypoint2Click", [project] { project(0); });
    // "Select Nearest Waypoints" likewise: the popup's waypoint, or none from the Select menu.
    auto nearest = [](int waypoint) {
        auto* window = core::GetForm<app::TfmNearest>("fmNearest");
        if (!window) return;
        // With 0 the window keeps the source name it last had, since SetWaypoint ignores numbers
        // below 1.
        window->SetWaypoint(waypoint);
        window->show();
        window->raise();
    };
    core::RegisterCommand("MarkNearestWaypoints2Click", [popup, nearest] {
        if (popup().Kind == MapObjectKind::Waypoint) nearest(popup().Slot);
    });
    core::RegisterCommand("MarkNearestWaypoints1Click", [nearest] { nearest(0); });
    core::RegisterCommand("DeleteMarkedObjects1Click", [&form] {
        app::DeleteMarkedObjects();
        form.Map3->update();
    });
    core::RegisterCommand("SaveMarkedObjects1Click", [] { app::SaveMarkedObjects(); });
    core::RegisterCommand("InvertMarking1Click", [&form] {
        app::InvertMarking();
        form.Map3->update();
    });
    // The mark hooks hold the pane by reference and the list hooks point into an object owned by
    // this connection, so both are emptied here before the connection lets that object go.
    QObject::connect(&pane, &QObject::destroyed, [listHooks] {
        app::ObjectMarkHooks() = {};
        windows::InstallListHooks(nullptr);
    });
}

}  // namespace app
