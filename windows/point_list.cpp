// The point list's rows.
#include "windows/point_list.h"

#include "core/globals.h"
#include "data/map_pixel.h"
#include "data/object_stores.h"
#include "data/point_sets.h"
#include "geodesy/datum_conversion.h"

#include <algorithm>
#include <string>

namespace windows {

// Builds the point list's rows by following the set's chain from Head, so rows keep the chain's
// order. MakePointListRow copies the texts and position of each point into its row.
std::vector<PointListRow> FillPointListRows(int set, const ListOptions& options)
{
    std::vector<PointListRow> rows;
    if (set < 1 || set > data::PointSetCount) return rows;
    // PointCount only sizes the reservation, a negative one counting as 0; the chain decides how
    // many rows follow.
    rows.reserve(std::size_t(std::max(0, data::PointSetTable[set].PointCount)));
    int n = 0;
    for (data::PointRecord* p = data::PointSetTable[set].Head; p; p = p->Next) {
        // Progress shows at every 100th point: 250 points report 100 and 200.
        if (++n % 100 == 0)
            data::StoreStatus().SetStatusText(0, core::ResourceString("Point") + " : " + std::to_string(n));
        rows.push_back(MakePointListRow(set, *p, options));
    }
    return rows;
}

PointListRow MakePointListRow(int set, data::PointRecord& point, const ListOptions& options)
{
    PointListRow row;
    row.Point = data::HeldSetPoint(set, &point);
    row.Number = point.Number;
    row.OnMap = data::PositionOnLoadedMap(point.Lat, point.Lon);
    row.Lat = point.Lat, row.Lon = point.Lon;
    // Works on the row's copies, so the point keeps its position in the source datum.
    geodesy::ConvertDatum(core::TheMapSession().SourceDatumIndex, options.ListDatum, row.Lat, row.Lon);
    row.Name = point.Name;
    row.Aux1 = point.Aux1;
    row.Aux2 = point.Aux2;
    row.Aux3 = point.Aux3;
    row.Rotation = point.Rotation;
    return row;
}

}  // namespace windows
