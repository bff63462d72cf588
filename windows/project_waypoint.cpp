// Project a waypoint or track point.
#include "windows/project_waypoint.h"
#include "core/unknown_values.h"

#include "core/globals.h"
#include "core/units.h"
#include "core/string_helpers.h"
#include "data/map_calibration.h"
#include "data/map_pixel.h"
#include "data/object_stores.h"
#include "data/object_tables.h"
#include "data/route_table.h"
#include "data/track_store.h"
#include "geodesy/datums.h"
#include "geodesy/distance_bearing.h"
#include "geodesy/national_grids.h"
#include "platform/clock.h"
#include "platform/dialogs.h"

#include <cmath>
#include <numbers>

namespace windows {
namespace {

// Projects a new point at a distance and bearing from a start position and stores it as a waypoint
// or at the end of track 1. ProjectNewPoint leads: it checks the request, finds the start, makes a
// magnetic bearing true, and calculates on the UTM plane or along the great circle. The tables are
// written only after all of that succeeded, so an early return leaves them as they were. The map
// and the other views are told last.
constexpr double Pi = std::numbers::pi;
constexpr double Rad = Pi / 180.0;

// What one unit measures in each system: a mile is 1609.344 metres, and 1609.344 / 1852 gives its
// 0.868976 nautical miles.
struct UnitFactor {
    const char* unit;
    double nauticalMiles;
    double metres;
};
constexpr UnitFactor UnitFactors[] = {
    {"Meters", 0.0005399568035, 1},    {"Kilometers", 0.5399568035, 1000}, {"Miles", 0.8689762419, 1609.344},
    {"Feet", 0.0001645788337, 0.3048}, {"Yards", 0.0004937365011, 0.9144}, {"Nautical Miles", 1, 1852},
};

const UnitFactor* FindUnit(const std::string& unit)
{
    std::string name = unit;
    // The table knows only the "Meters" and "Kilometers" spellings, so the other spelling is
    // swapped for the language's text of those before the search.
    if (name == "Metres") name = core::ResourceString("Meters");
    if (name == "Kilometres") name = core::ResourceString("Kilometers");
    for (const UnitFactor& u : UnitFactors)
        if (core::IsUnit(name, u.unit)) return &u;
    return nullptr;
}

void Inform(const std::string& text)
{
    platform::MessageDlg(core::ResourceString(text), platform::MsgDlgType::Information, platform::mbOK);
}

// Searching backwards from position 0 can match only at the start, so the rest of the text is not
// scanned.
bool StartsWith(const std::string& text, const std::string& head) { return text.rfind(head, 0) == 0; }

// A box of the request: blank is not specified; any text but one number is refused, the
// box named, rather than read by its leading number.
bool RequestNumber(const std::string& text, const std::string& label, double& value)
{
    if (core::IsBlank(text)) {
        Inform(label + " not specified");
        return false;
    }
    if (core::TryTextToNumber(text, value)) return true;
    platform::MessageDlg(core::NotANumberMessage(label, text), platform::MsgDlgType::Information, platform::mbOK);
    return false;
}

}  // namespace

void ProjectGreatCircle(double lat, double lon, double distanceNm, double bearing, bool spherical, double f,
                        double& lat2, double& lon2)
{
    // Pi radians are 180 x 60 = 10800 minutes of arc: 60 nautical miles become 0.01745 radians,
    // one degree.
    const double d = distanceNm * Pi / 10800.0;
    double lat1 = lat * Rad;
    // Longitude counts positive to the west from here on; the sign is turned back when lon2 is
    // set.
    const double lon1 = -lon * Rad;
    const double t = bearing * Rad;
    if (!spherical) lat1 = std::atan((1 - f) * (1 - f) * std::tan(lat1));
    double phi = std::asin(std::sin(lat1) * std::cos(d) + std::cos(lat1) * std::sin(d) * std::cos(t));
    const double dlon =
        std::atan2(std::sin(t) * std::sin(d) * std::cos(lat1), std::cos(d) - std::sin(lat1) * std::sin(phi));
    // Brings the longitude back into one turn around zero. From 179 west, 2 degrees further west
    // along the equator give 181, which becomes -179 here and comes out as 179 east.
    const double lambda = geodesy::FloatMod(lon1 - dlon + Pi, 2 * Pi) - Pi;
    if (!spherical) phi = std::atan(std::tan(phi) / ((1 - f) * (1 - f)));
    lat2 = phi / Rad;
    lon2 = -lambda / Rad;
}

bool ProjectOnUtm(double lat, double lon, double metres, double bearing, double centralMeridian, int datum,
                  double& lat2, double& lon2)
{
    double x = 0, y = 0;
    if (!geodesy::LatLonToTmByCode("utm", x, y, centralMeridian, lat, lon, datum)) return false;
    // The bearing is measured from the plane's y axis, so 90 degrees moves the point along x
    // alone.
    x += metres * std::sin(bearing * Rad);
    y += metres * std::cos(bearing * Rad);
    // The way back must use the same central meridian and datum as the way in, or the point would
    // land elsewhere.
    return geodesy::TmByCodeToLatLon("utm", lat2, lon2, centralMeridian, x, y, datum);
}

double UnitToNauticalMilesFactor(const std::string& unit)
{
    const UnitFactor* u = FindUnit(unit);
    return u ? u->nauticalMiles : 1;
}

double UnitToMetresFactor(const std::string& unit)
{
    const UnitFactor* u = FindUnit(unit);
    return u ? u->metres : 1;
}

std::vector<std::string> ProjectStartNames()
{
    // The leading "*" is what ProjectNewPoint tests to tell the track from a waypoint name.
    std::vector<std::string> names{"*" + core::ResourceString("Last Trackpoint")};
    for (int n = 1; n <= data::WaypointSlots; ++n) {
        const data::WayPoints& w = data::WaypointTable[n];
        // A start is looked up by its name, so a waypoint without one could not be chosen.
        if (!core::IsBlank(w.Name) && data::IsUsedSlot(w)) names.push_back(w.Name);
    }
    return names;
}

std::string ProjectNewPoint(const ProjectRequest& request)
{
    if (core::IsBlank(request.Start)) {
        Inform("Waypoint Name or Object not Specified");
        return {};
    }
    // The blank test above makes sure that there is a first character to read.
    const bool fromTrack = request.Start[0] == '*';
    int startWaypoint = 0;
    double lat = 0, lon = 0;
    if (fromTrack) {
        const data::TTrackPointRec* last = data::GetLastTrackPoint(1);
        if (!last) {
            Inform("There is no Track available");
            return {};
        }
        lat = last->Lat;
        lon = last->Lon;
    } else {
        startWaypoint = data::FindWaypointByName(request.Start);
        if (startWaypoint < 1) {
            Inform("Start Waypoint not specified");
            return {};
        }
        lat = data::WaypointTable[startWaypoint].Lat;
        lon = data::WaypointTable[startWaypoint].Lon;
    }
    double distance = 0, bearing = 0;
    if (!RequestNumber(request.Distance, "Distance", distance)) return {};
    // A typed 0 is refused with the same message as an empty box, since it would only repeat the
    // start.
    if (distance == 0) {
        Inform("Distance not specified");
        return {};
    }
    if (!RequestNumber(request.Bearing, "Bearing", bearing)) return {};
    if (StartsWith(request.TrueOrMag, core::ResourceString("Mag"))) {
        // The variation depends on the place, so the start position has to be known by now.
        // Unknown is the answer when no variation was found, and must not go on as a bearing.
        bearing = geodesy::MagneticToTrueBearing(bearing, lat, lon, data::ManualMagneticVariation());
        if (bearing == core::Unknown) {
            Inform("Magnetic Variation could not be calculated");
            return {};
        }
    }

    double lat2 = 0, lon2 = 0;
    if (request.Projection == "UTM") {
        // The zone comes from the centre of the loaded map, not from the start point, so a start
        // across a zone border is still projected on the map's zone.
        const double centreLon =
            data::MapPixelToLon(core::TheMapSession().MapImageWidth / 2, core::TheMapSession().MapImageHeight / 2);
        // A centre at 10 degrees east gives floor(190 / 6) + 1 = zone 32, whose central meridian
        // is 32 x 6 - 183 = 9 degrees.
        const double zone = std::floor((centreLon + 180.0) / 6.0) + 1;
        if (!ProjectOnUtm(lat, lon, distance * UnitToMetresFactor(request.Unit), bearing, zone * 6 - 183,
                          core::TheMapSession().SourceDatumIndex, lat2, lon2))
            return {};
    } else {
        ProjectGreatCircle(lat, lon, distance * UnitToNauticalMilesFactor(request.Unit), bearing,
                           core::TheMapSession().SphericalDistances,
                           geodesy::EllipsoidFlattening(core::TheMapSession().SourceDatumIndex), lat2, lon2);
    }

    if (fromTrack) {
        data::TrackHooks().ShowTracksOnMap();
        const double utc = platform::GetClock().UtcNow();
        // The longitude goes before the latitude here, and the count rises only when the point was
        // really added.
        if (data::AddTrackPoint(1, 0, utc, core::NoAltitude, lon2, lat2)) ++data::TrackTable[1].PointCount;
        data::TTrackSlot& track = data::TrackTable[1];
        track.TrackShown = true;
        // Calculated after the point went in, so that the row updated next shows the new length.
        track.TrackLengthCache = data::TrackLength(1);
        data::TrackHooks().UpdateTrackRow(1);
        data::MarkActiveTrackChanged();
        data::StoreMapView().RepaintMap();
        return "*";
    }

    // Only a waypoint start gets this far; the track case has returned, so startWaypoint is a
    // valid slot below.
    const int slot = data::FindFreeWaypointSlot();
    if (slot < 0) {
        data::StoreStatus().Beep();
        platform::MessageDlg(core::ResourceString("There are no more free Waypoints to Allocate"),
                             platform::MsgDlgType::Error, platform::mbOK);
        return {};
    }
    // The new waypoint takes state, symbol, colours and Garmin format from its start; display
    // format, font and symbol size come from the settings.
    const data::WayPoints& start = data::WaypointTable[startWaypoint];
    data::WayPoints w;
    // The slot number is the proposed name, made unique in case another waypoint already bears it.
    w.Name = data::MakeUniqueWaypointName(std::to_string(slot));
    w.State = start.State;
    w.Symbol = start.Symbol;
    w.Lon = lon2;
    w.Lat = lat2;
    w.Date = core::LocalTimeNow();
    w.DisplayFormat = core::TheSettings().WaypointDisplayFormat;
    w.PointerDirection = 0;
    w.GarminDisplayFormat = start.GarminDisplayFormat;
    w.ForeColor = start.ForeColor;
    w.BackColor = start.BackColor;
    w.ProximityDistance = 0;
    w.FontSize = core::TheSettings().DefaultWaypointFontSize;
    w.FontStyle = core::TheSettings().DefaultWaypointFontStyle;
    w.SymbolSize = core::TheSettings().DefaultWaypointSymbolSize;
    // The record has to be in the table before the control is created, because that call is given
    // only the slot number.
    data::WaypointTable[slot] = w;
    data::StoreMapView().CreateWaypointControl(slot);
    data::RefreshMapFeatureControls();
    data::StoreOverview().RefreshOverview();
    data::StoreSimulator().SimGpsRefresh();
    data::ShowWaypointCount();
    data::UpdateWaypointFileButton(false);
    platform::MessageDlg(core::ResourceString("Waypoint Projected successfully as") + " " + w.Name,
                         platform::MsgDlgType::Information, platform::mbOK);
    return w.Name;
}

}  // namespace windows
