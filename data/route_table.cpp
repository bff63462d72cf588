// The route table routines and the blank map refit.
#include "data/route_table.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/map_pixel.h"
#include "data/object_stores.h"
#include "data/map_object_control.h"
#include "data/map_open_hooks.h"
#include "data/object_tables.h"
#include "data/blank_map.h"
#include "platform/clock.h"

#include <algorithm>
#include <cmath>

namespace app {
namespace {

BlankMapHooks noBlankMapHooks;
BlankMapHooks* blankMapHooks = nullptr;
BlankMapHooks& Hooks() { return blankMapHooks ? *blankMapHooks : noBlankMapHooks; }

int FindByName(const std::string& name, int lastSlot, int notFound)
{
    if (IsBlank(name)) return notFound;
    const std::string wanted = TrimTrailingBlanks(name);
    for (int n = 1; n <= lastSlot; ++n)
        if (TrimTrailingBlanks(data::WaypointTable[n].Name) == wanted) return n;
    return notFound;
}

// A span below half a degree becomes half a degree about its middle.
void WidenSpan(double& min, double& max)
{
    if (max - min < 0.5) {
        min = (max + min) * 0.5 - 0.25;
        max = min + 0.5;
    }
}

void CentreControl(data::MapObjectControl* c, double lat, double lon, int halfHeight, bool topLeft)
{
    if (!c) return;
    const int x = LatLonToMapX(lat, lon), y = LatLonToMapY(lat, lon);
    const int h = Hooks().ScrollHorizontal();
    const int v = Hooks().ScrollVertical();
    if (topLeft)
        c->SetPosition(x - h, y - v);
    else
        c->SetPosition(x - c->Width() / 2 - h, y - halfHeight - v);
}

}  // namespace

void InstallBlankMapHooks(BlankMapHooks* hooks) { blankMapHooks = hooks; }

// ---- routes

void ClearRoutes()
{
    StoreHooks().ConfirmSaveRouteFile();
    RouteFileName.clear();
    UpdateRouteFileButton(true);
    ActiveRouteNumber = -1;
    ActiveRouteLeg = -1;
    NavTargetWaypoint = -1;
    NavigationMode = -1;
    data::ClearRouteTable(platform::GetClock().Now());
    StoreHooks().RefreshRouteList(false, 0);
}

int FindWaypointSlotByName(const std::string& name) { return FindByName(name, data::WaypointSlots, -1); }

int FindWaypointByName(const std::string& name)
{
    return FindByName(name, std::clamp(WaypointCapacity, 0, data::WaypointSlots), 0);
}

void SetRoutePoint(int waypoint, int route, int point)
{
    if (waypoint < 1 || waypoint > 999 || route < 0 || route > 99 || point < 1 || point > data::RoutePointSlots)
        return;
    const data::WayPoints& w = data::WaypointTable[static_cast<std::size_t>(waypoint)];
    data::RouteWpRecord& p = data::RouteTable[static_cast<std::size_t>(route)].Wprr[static_cast<std::size_t>(point)];
    p.WaypointNumber = waypoint;
    p.Name = w.Name;
    p.State = w.State;
    p.Symbol = w.Symbol;
    p.Lon = w.Lon;
    p.Lat = w.Lat;
    p.Date = w.Date;
    p.DisplayFormat = w.DisplayFormat;
    p.PointerDirection = w.PointerDirection;
    p.GarminDisplayFormat = w.GarminDisplayFormat;
    p.ForeColor = w.ForeColor;
    p.BackColor = w.BackColor;
    p.Description = w.Description;
}

void LinkRoutePointsByName()
{
    const bool fromZero = GpsMake == "garmin" || GpsMake == "mlr";
    const int first = fromZero ? 0 : 1;
    const int last = std::min(fromZero ? NumRoutes - 1 : NumRoutes, data::MaxRouteNumber);
    const int points = std::min(NumRouteWaypoints, data::RoutePointSlots);
    for (int r = first; r <= last; ++r) {
        for (int p = 1; p <= points; ++p) {
            const data::RouteWpRecord& point = data::RouteTable[static_cast<std::size_t>(r)].Wprr[static_cast<std::size_t>(p)];
            const int w = IsBlank(point.Name) ? point.WaypointNumber : FindWaypointByName(point.Name);
            if (w > 0) SetRoutePoint(w, r, p);
        }
    }
}

// ---- blank map

bool ComputeBlankMapFit(BlankMapFit& fit)
{
    mapmaking::LatLonBox box;
    if (!mapmaking::LoadedObjectsBox(box)) return false;

    WidenSpan(box.minLat, box.maxLat);
    WidenSpan(box.minLon, box.maxLon);
    double latPerPixel = (box.minLat - box.maxLat) / 1255.5;
    double lonPerPixel = (box.maxLon - box.minLon) / 2250.0;
    // One pixel row spans 1/1.116 of the longitude step of one column.
    const double s = std::max(std::fabs(lonPerPixel), std::fabs(latPerPixel * 1.116));
    latPerPixel = std::copysign(s / 1.116, latPerPixel);
    lonPerPixel = std::copysign(s, lonPerPixel);
    fit.LatitudePerPixel = latPerPixel;
    fit.LongitudePerPixel = lonPerPixel;
    fit.MapTopLatitude = box.maxLat - latPerPixel * 69.75;
    fit.MapLeftLongitude = box.minLon - lonPerPixel * 125.0;

    fit.GridStep = std::max((box.maxLat - box.minLat) / 14.0, (box.maxLon - box.minLon) / 14.0);
    return true;
}

void RefitBlankMapToData()
{
    if (!BlankMapShown) return;
    if (IsBlank(MapImageFileName) && data::MapHooks().MapNoScroll()) {
        mapmaking::ScaleBlankMapToData();
        return;
    }
    BlankMapFit fit;
    if (!ComputeBlankMapFit(fit)) return;

    mapmaking::SetBlankMapGridStep(fit.GridStep);
    mapmaking::ShowFittedBlankMap(fit.MapTopLatitude, fit.MapLeftLongitude,
                                  fit.MapTopLatitude + fit.LatitudePerPixel * BlankMapImageHeight,
                                  fit.MapLeftLongitude + fit.LongitudePerPixel * BlankMapImageWidth);

    for (int n = 1; n <= data::MapFeatureSlots; ++n) {
        const data::MapFeatures& f = data::MapFeatureTable[static_cast<std::size_t>(n)];
        if (f.Control) CentreControl(f.Control, f.Lat, f.Lon, f.Control->Height() / 2, false);
    }
    for (int n = 1; n <= data::EventSlots; ++n) {
        const data::TEventRec& e = data::EventTable[static_cast<std::size_t>(n)];
        if (e.Control) CentreControl(e.Control, e.Lat, e.Lon, e.Control->Height() / 2, false);
    }
    for (int n = 1; n <= data::MapCommentSlots; ++n) {
        const data::MapComments& c = data::MapCommentTable[static_cast<std::size_t>(n)];
        CentreControl(c.Control, c.Lat, c.Lon, 0, true);
    }
    for (int n = 1; n <= data::WaypointSlots; ++n) {
        const data::WayPoints& w = data::WaypointTable[static_cast<std::size_t>(n)];
        if (!w.Control) continue;
        CentreControl(w.Control, w.Lat, w.Lon, w.SymbolSize / 2, false);
        w.Control->RefreshCaption();
    }
}

}  // namespace app
