// The blank map refit.
#include "data/blank_map_refit.h"
#include "platform/hook.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/blank_map.h"
#include "data/map_object_control.h"
#include "data/map_open_hooks.h"
#include "data/map_pixel.h"
#include "data/object_tables.h"

#include <algorithm>
#include <cmath>

namespace data {
namespace {

// Without a map window the map is not scrolled.
class UnscrolledMap final : public BlankMapHooks {
public:
    int ScrollHorizontal() override { return 0; }
    int ScrollVertical() override { return 0; }
};
// No reset: an idle stand-in, which keeps no values
UnscrolledMap noBlankMapHooks;
BlankMapHooks* blankMapHooks = nullptr;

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
    const int h = BlankMapHost().ScrollHorizontal();
    const int v = BlankMapHost().ScrollVertical();
    if (topLeft)
        c->SetPosition(x - h, y - v);
    else
        c->SetPosition(x - c->Width() / 2 - h, y - halfHeight - v);
}

}  // namespace

namespace {
const platform::HostWatch watchedBlankMapHooks{"InstallBlankMapHooks", blankMapHooks};
}  // namespace
void InstallBlankMapHooks(BlankMapHooks* hooks) { blankMapHooks = hooks; }
BlankMapHooks& BlankMapHost() { return blankMapHooks ? *blankMapHooks : noBlankMapHooks; }

bool ComputeBlankMapFit(BlankMapFit& fit)
{
    data::LatLonBox box;
    if (!data::LoadedObjectsBox(box)) return false;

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
    if (!core::TheMapSession().BlankMapShown) return;
    if (core::IsBlank(core::TheMapSession().MapImageFileName) && data::MapViewHooks().MapNoScroll()) {
        data::ScaleBlankMapToData();
        return;
    }
    BlankMapFit fit;
    if (!ComputeBlankMapFit(fit)) return;

    data::SetBlankMapGridStep(fit.GridStep);
    data::ShowFittedBlankMap(fit.MapTopLatitude, fit.MapLeftLongitude,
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

}  // namespace data
