// The point list's rows.
#include "windows/point_list.h"

#include "core/globals.h"
#include "data/object_stores.h"
#include "data/point_sets.h"
#include "geodesy/datum_conversion.h"

#include <algorithm>
#include <string>

namespace windows {

std::vector<PointListRow> FillPointListRows(int set, const ListOptions& options)
{
    std::vector<PointListRow> rows;
    if (set < 1 || set > data::PointSetCount) return rows;
    rows.reserve(std::size_t(std::max(0, data::PointSetTable[set].PointCount)));
    int n = 0;
    for (data::PointRecord* p = data::PointSetTable[set].Head; p; p = p->Next) {
        if (++n % 100 == 0)
            data::StoreStatus().SetStatusText(0, core::ResourceString("Point") + " : " + std::to_string(n));
        PointListRow row;
        row.Point = p;
        row.Number = p->Number;
        row.OnMap = PositionOnMap(p->Lat, p->Lon);
        row.Lat = p->Lat, row.Lon = p->Lon;
        geodesy::ConvertDatum(core::TheMapSession().SourceDatumIndex, options.ListDatum, row.Lat, row.Lon);
        rows.push_back(row);
    }
    return rows;
}

std::unordered_set<const data::PointRecord*> LivePoints(int set)
{
    std::unordered_set<const data::PointRecord*> live;
    if (set < 1 || set > data::PointSetCount) return live;
    for (const data::PointRecord* p = data::PointSetTable[set].Head; p; p = p->Next) live.insert(p);
    return live;
}

}  // namespace windows
