// The blank map refit.
#include "data/blank_map_refit.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/blank_map.h"
#include "data/map_open_hooks.h"

#include <algorithm>
#include <cmath>

namespace data {
namespace {

// A span below half a degree becomes half a degree about its middle.
void WidenSpan(double& min, double& max)
{
    // A single position has a span of zero, which would give a step per pixel of zero. A span from
    // 51.0 to 51.2 becomes 50.85 to 51.35.
    if (max - min < 0.5) {
        min = (max + min) * 0.5 - 0.25;
        max = min + 0.5;
    }
}

}  // namespace

bool ComputeBlankMapFit(BlankMapFit& fit)
{
    data::LatLonBox box;
    if (!data::LoadedObjectsBox(box)) return false;

    WidenSpan(box.minLat, box.maxLat);
    WidenSpan(box.minLon, box.maxLon);
    // The data may fill nine tenths of the image, 1255.5 of 1395 rows and 2250 of 2500 columns.
    // The latitude step is negative because latitude falls as rows grow.
    double latPerPixel = (box.minLat - box.maxLat) / 1255.5;
    double lonPerPixel = (box.maxLon - box.minLon) / 2250.0;
    // One pixel row spans 1/1.116 of the longitude step of one column.
    const double s = std::max(std::fabs(lonPerPixel), std::fabs(latPerPixel * 1.116));
    latPerPixel = std::copysign(s / 1.116, latPerPixel);
    lonPerPixel = std::copysign(s, lonPerPixel);
    fit.LatitudePerPixel = latPerPixel;
    fit.LongitudePerPixel = lonPerPixel;
    // Half of the spare tenth, 69.75 rows and 125 columns, stays free above and to the left. Where
    // the shared step is coarser than an axis needs, the extra room falls at the bottom or right.
    fit.MapTopLatitude = box.maxLat - latPerPixel * 69.75;
    fit.MapLeftLongitude = box.minLon - lonPerPixel * 125.0;

    fit.GridStep = std::max((box.maxLat - box.minLat) / 14.0, (box.maxLon - box.minLon) / 14.0);
    return true;
}

void RefitBlankMapToData()
{
    if (!core::TheMapSession().BlankMapShown) return;
    // No image name and no scrolling mark the start-up world map, which has its own fit.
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
}

}  // namespace data
