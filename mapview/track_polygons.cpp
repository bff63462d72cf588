// Filled-polygon tracks: gathering and area (see track_polygons.h).
#include "mapview/track_polygons.h"

#include <string>

#include "data/map_pixel.h"
#include "data/polygons.h"
#include "data/track_store.h"
#include "geodesy/transverse_mercator.h"

namespace mapview {
namespace {

// The zone number of a UTM zone text ("32U" -> "32"); UPS zones have none.
std::string ZoneNumber(const std::string& zone)
{
    std::string digits;
    for (char c : zone)
        if (c >= '0' && c <= '9') digits += c;
    return digits;
}

}  // namespace

bool StartsTrackPolygon(const data::TTrackPointRec& point)
{
    return point.NewSegment % 2 != 0 || point.NewSegment == 4;
}

// The polygons hold pointers into the track's list and own nothing, so they are valid only while
// its points exist.
std::vector<TrackPolygon> GatherTrackPolygons(const data::TTrackPointRec* head, int maxPoints)
{
    std::vector<TrackPolygon> polygons;
    TrackPolygon current;
    for (const data::TTrackPointRec* p = head; p; p = p->Next) {
        // The starting point goes into the new polygon, not the one it closes. The empty test
        // keeps a flagged first point from producing an empty polygon.
        if (StartsTrackPolygon(*p) && !current.empty()) polygons.push_back(std::move(current)), current.clear();
        current.push_back(p);
        // Tested after adding, so the polygon that hits the limit keeps that point and is still
        // stored after the loop.
        if (static_cast<int>(current.size()) >= maxPoints) break;
    }
    if (!current.empty()) polygons.push_back(std::move(current));
    return polygons;
}

double TrackPolygonArea(const std::vector<TrackPolygon>& polygons, int datum,
                        double metresPerPixelX, double metresPerPixelY)
{
    double total = 0.0;
    std::vector<data::PolyPoint> vertices;
    for (const TrackPolygon& polygon : polygons) {
        if (polygon.size() <= 2) continue;
        vertices.clear();
        std::string firstZone;
        bool oneZone = true;
        for (const data::TTrackPointRec* p : polygon) {
            std::string zone;
            double e = 0, n = 0;
            geodesy::LatLonToUtm(zone, e, n, p->Lat, p->Lon, datum);
            const std::string number = ZoneNumber(zone);
            if (vertices.empty()) firstZone = number;
            // Eastings count from each zone's own meridian, so points of zones 32 and 33 cannot
            // share one sum. The letter is ignored: 32U and 32V match.
            if (number.empty() || number != firstZone) oneZone = false;
            vertices.push_back({e, n});
        }
        if (oneZone) {
            total += data::ShoelaceArea(vertices);
            continue;
        }
        // The fallback starts afresh, as the list still holds UTM metres that must not mix with
        // pixels.
        vertices.clear();
        bool placed = true;
        for (const data::TTrackPointRec* p : polygon) {
            int x = data::kPixelFailed, y = data::kPixelFailed;
            data::LatLonToImagePixel(x, y, p->Lat, p->Lon);
            if (x == data::kPixelFailed || y == data::kPixelFailed) placed = false;
            vertices.push_back({static_cast<double>(x), static_cast<double>(y)});
        }
        // Square pixels times both scales give square metres: 5000 at 2 by 2 metres per pixel are
        // 20000. One unplaced point drops the polygon, since its failure value would count as a
        // vertex.
        if (placed) total += data::ShoelaceArea(vertices) * metresPerPixelX * metresPerPixelY;
    }
    return total;
}

}  // namespace mapview
