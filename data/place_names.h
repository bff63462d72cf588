// Place-name databases: a ".names" dBase table (one record per place: name, feature type,
// "latitude", "longitude", "name") beside a ".types" text file listing the feature types and
// the datum of the positions. The table is read once per open; the search is a filter over
// the records by name, type, the loaded map's border and a search circle.
#pragma once

#include "platform/hook.h"
#include "core/unknown_values.h"
#include "data/polygons.h"

#include <functional>
#include <string>
#include <vector>

namespace data {

// The ".types" file: the datum of the positions, the types in file order, the field roles.
struct PlaceNameTypes {
    std::string DatumName = "WGS 84";
    std::vector<std::string> Types;
    std::vector<std::pair<std::string, std::string>> Fields;  // "#FIELD" lines: name, role (at most 10)
};
// A missing file gives the defaults.
PlaceNameTypes ReadPlaceNameTypes(const std::string& path);

struct PlaceRecord {
    std::string Name;      // first field: plotted
    std::string NameUpper; // the same in upper case: matched
    std::string Type;      // second field: matched against the chosen type
    std::string WpName;    // field "name": the waypoint's name and description
    double Lat = 0, Lon = 0;  // on the database datum
};

// Every record of a ".names" table, read-only; throws EXBaseException on a damaged table.
std::vector<PlaceRecord> ReadPlaceNames(const std::string& path);

// The search. Positions are on the database datum.
struct PlaceNameFilter {
    std::string SearchText;  // upper case, trimmed; blank finds every name
    bool LeftOnly = false;   // the name must begin with the text, else contain it
    std::string Type;        // empty for "All Codes"
    bool OnMap = false;
    std::vector<PolyPoint> MapBorder;  // x longitude, y latitude; empty when no map is loaded
    bool RadiusOn = false;
    double CentreLat = core::NoPosition, CentreLon = core::NoPosition, RadiusMetres = 0;

    bool Accept(const PlaceRecord& r) const;
};

// Indexes of the accepted records in table order. progress, when given, is told the count of
// records looked at after every 600th, so that a long search can show it is running.
std::vector<int> FilterPlaceNames(const std::vector<PlaceRecord>& records, const PlaceNameFilter& filter,
                                  const std::function<void(int looked)>& progress = {});

// Adds the records to point set 1, emptied first (with its save prompt), named "Name Search":
// positions converted from the database datum to the working datum. aborted is asked before
// each record and may let the window run; the points added before an abort stay. Answers how
// many were added.
int PlotPlacesAsPoints(const std::vector<PlaceRecord>& records, const std::vector<int>& indexes, int databaseDatum,
                       const std::function<bool()>& aborted);
// A waypoint in the first free slot at the place, named and described by its "name" field;
// false when the table is full (after its message).
bool MakeWaypointFromPlace(const PlaceRecord& place, int databaseDatum);

// What the search asks of the map window: centre the map on a position and list the maps
// that hold it (positions on the working datum).
struct PlaceNameMapHooks {
    platform::Hook<void(double lat, double lon)> CentreMapOnPosition{"PlaceNameMapHooks.CentreMapOnPosition"};
    platform::Hook<void(double lat, double lon)> ShowMapsContaining{"PlaceNameMapHooks.ShowMapsContaining"};
};
PlaceNameMapHooks& NameSearchMapHooks();

// The place found last, on WGS 84, which the map window marks; latitude NoPosition when none.
struct NameSearchMark {
    double Lat = core::NoPosition, Lon = core::NoPosition;
};
NameSearchMark& NameSearchMarkState();
void ResetNameSearchMark();

// Writes a place's "latitude" and "longitude" (database datum, 5 decimals) into record
// `index` (0-based) of the ".names" table; false when the table cannot be changed.
bool SetPlacePosition(const std::string& namesPath, int index, double lat, double lon);

// The search circle the map window draws: centre on WGS 84 (-1, -1 when there is none), radius
// in metres, and whether it is drawn and hatched.
struct SearchCircle {
    double Lat = -1, Lon = -1;
    double RadiusMetres = 0;
    bool Draw = true, Hatch = true;
};
SearchCircle& SearchCircleState();
void ResetSearchCircle();

// Metres in one of the distance units of the advanced search ("Meters", "Kilometers", "Feet",
// "Yards", "Miles", "Nautical Miles", or the language's texts for them); 0 for another text.
double DistanceUnitMetres(const std::string& unit);

}  // namespace data
