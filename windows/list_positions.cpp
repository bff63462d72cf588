// The position columns of the object lists.
#include "windows/list_positions.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "core/units.h"
#include "geodesy/grid_dispatch.h"
#include "geodesy/position_text.h"

#include <cmath>

namespace windows {

// Fills the two position cells of a list row and names their columns, steered by the list's Mode
// and the session's formats. "Alt" converts to the grid of PositionFormat and returns early; other
// modes write degrees in the LatLonFormat. The captions test the same Mode and PositionFormat, so
// a new grid format may need a change in both functions.
void PositionCells(double lat, double lon, const ListOptions& options, std::string& first, std::string& second)
{
    if (options.Mode == "Alt") {
        std::string zone = "--";
        double easting = 0, northing = 0;
        geodesy::LatLonToGrid(core::TheMapSession().PositionFormat, zone, easting, lat, lon, northing,
                              options.ListDatum);
        if (core::TheMapSession().PositionFormat == "mh") {
            const std::size_t blank = zone.find(' ');
            // The blank stays with the first cell: "AB12 cd" splits into "AB12 " and "cd".
            first = blank == std::string::npos ? zone : zone.substr(0, blank + 1);
            second = blank == std::string::npos ? "" : zone.substr(blank + 1);
        } else {
            auto whole = [&options](double v) {
                // An easting of 1234.7 shows as 1234 in the map object lists and as 1235 in the
                // others.
                return options.MapObjectList ? int(std::trunc(v)) : core::RoundHalfEven(v);
            };
            first = zone + "  " + std::to_string(whole(easting));
            second = std::to_string(whole(northing));
        }
        return;
    }
    if (core::TheMapSession().LatLonFormat == "d") {
        first = core::FormatFixed(lat, 10, 6), second = core::FormatFixed(lon, 10, 6);
    } else if (core::TheMapSession().LatLonFormat == "dms") {
        first = geodesy::FormatDegMinSec(lat), second = geodesy::FormatDegMinSec(lon);
    } else {
        // Any format other than "d" and "dms" ends up here.
        first = geodesy::FormatDegMin3(lat), second = geodesy::FormatDegMin3(lon);
    }
}

std::string PositionCaption(const ListOptions& options, int cell)
{
    if (options.Mode != "Alt") return core::ResourceString(cell == 0 ? "Latitude" : "Longitude");
    if (options.MapObjectList && core::TheMapSession().PositionFormat == "mh") return cell == 0 ? core::ResourceString("Maidenhead") : "....";
    if (cell == 1) return core::ResourceString("Northing");
    const std::string& f = core::TheMapSession().PositionFormat;
    // These four formats go without the "Zn" prefix in the caption.
    return core::ResourceString(f == "nzg" || f == "sg" || f == "sw" || f == "user" ? "Easting" : "Zn   Easting");
}

}  // namespace windows
