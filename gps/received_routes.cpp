/*
 * Sorts route sentences into the route table as they arrive. StartSentence picks the route number
 * and decides whether the route is kept, and AddPoint then files each point under that choice, so
 * it must follow the StartSentence of its route. Both add to one count of skipped items.
 */
#include "gps/received_routes.h"

#include "core/string_helpers.h"
#include "core/units.h"
#include "data/object_tables.h"
#include "data/route_table.h"
#include "gps/received_refresh.h"

namespace gps {

void ReceivedRoutes::StartSentence(const std::string& text)
{
    if (text != current_) {
        current_ = text;
        point_ = 0;
        // Text that is no number takes the first unused one: with 1 and 2 used, "HOME" becomes 3.
        // A number such as 150 is not replaced but skipped.
        if (!core::TryStrToInt(text, number_)) {
            number_ = -1;
            for (int i = 1; i < kRouteNumbers && number_ < 0; ++i)
                if (!used_[static_cast<std::size_t>(i)]) number_ = i;
        }
        const bool valid = number_ >= 0 && number_ < kRouteNumbers;
        keep_ = valid && (all_ || number_ == route_);
        if (!valid) ++skipped_;
        if (valid) used_[static_cast<std::size_t>(number_)] = true;
        if (keep_) EmptyReceivedRoute(number_, core::LocalTimeNow());
        found_ = found_ || keep_;
    }
    if (keep_) data::RouteTable[static_cast<std::size_t>(number_)].Name = text;
}

void ReceivedRoutes::AddPoint(const std::string& name)
{
    ++point_;
    if (!keep_) return;
    if (point_ > data::RoutePointSlots) {  // more points than a route holds
        ++skipped_;
        return;
    }
    const int w = data::FindWaypointByName(name);
    data::RouteRecord& rr = data::RouteTable[static_cast<std::size_t>(number_)];
    ++rr.RoutePointCount;
    // An unknown waypoint gets -1 and keeps its name, so the point still counts.
    rr.Wprr[static_cast<std::size_t>(point_)].WaypointNumber = w > 0 ? w : -1;
    rr.Wprr[static_cast<std::size_t>(point_)].Name = name;
    if (w > 0) data::SetRoutePoint(w, number_, point_);
}

}  // namespace gps
