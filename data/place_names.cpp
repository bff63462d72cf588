// Place-name databases: reading the table and the types, and the search filter.
#include "data/place_names.h"
#include "core/unknown_values.h"

#include "core/string_helpers.h"
#include "core/units.h"
#include "geodesy/distance_bearing.h"
#include "core/globals.h"
#include "data/object_stores.h"
#include "data/new_waypoint.h"
#include "data/point_sets.h"
#include "data/xbase.h"
#include "geodesy/datum_conversion.h"
#include "platform/state_reset.h"

#include <fstream>

namespace data {

// Reads a place-name database, searches it and carries the results to the map. ReadPlaceNames
// loads the table into records, FilterPlaceNames answers the indexes of those that PlaceNameFilter
// accepts, and PlotPlacesAsPoints or MakeWaypointFromPlace converts a chosen place from the
// database datum to the working datum. An index means the same row throughout, from the record
// list to SetPlacePosition, so the list must keep its table order. The search circle and the mark
// of the last find are kept as shared state, each with a reset.
PlaceNameTypes ReadPlaceNameTypes(const std::string& path)
{
    PlaceNameTypes t;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (in && core::ReadTextLine(in, line)) {
        line = core::TrimBlanks(line);
        if (line.empty() || line[0] == ';') continue;
        // Ends the list: whatever follows such a line is not read.
        if (line.rfind("#####", 0) == 0) break;
        const std::string first = core::UpperCaseText(core::GetCommaField(line, 1, ""));
        if (first == "DATUM") {
            // Takes everything after the first comma, so a datum name that holds commas itself
            // stays whole.
            t.DatumName = core::TrimBlanks(line.substr(line.find(',') + 1));
        } else if (first == "#FIELD") {
            // The limit is tested inside the branch, so a further "#FIELD" line is dropped rather
            // than taken for a type.
            if (t.Fields.size() < 10)
                t.Fields.emplace_back(core::UpperCaseText(core::GetCommaField(line, 2, "")),
                                      core::UpperCaseText(core::GetCommaField(line, 3, "")));
        } else if (line[0] == '"') {
            // The type is the second item of a quoted line: "A","Town hall" gives Town hall, once
            // the quotes have become blanks and been trimmed.
            std::string type = core::GetCommaFieldRaw(line, 2, "");
            for (char& c : type)
                if (c == '"') c = ' ';
            t.Types.push_back(core::TrimBlanks(type));
        } else {
            t.Types.push_back(line);
        }
    }
    return t;
}

std::vector<PlaceRecord> ReadPlaceNames(const std::string& path)
{
    std::vector<PlaceRecord> records;
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.find_last_of("/\\");
    // A dot counts only after the last folder separator, so "maps.v2/places" has no extension.
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    TXBase table(hasExtension ? path.substr(dot) : std::string());
    table.SetFilename(path);
    table.SetActive(true);
    // The first two fields are read by position below, so a table with fewer gives no records.
    if (!table.Active() || table.FieldCount() < 2) return records;
    // Field numbers start at 1, and 0 stands for a field the table lacks; its value then keeps the
    // record's default.
    const int lat = table.FieldIndex("LATITUDE"), lon = table.FieldIndex("LONGITUDE"), name = table.FieldIndex("NAME");
    records.reserve(std::size_t(table.RecordCount()));
    // The table steps along with `i`, and no row is left out, so a record's place in the list is
    // its row number in the table.
    for (int i = 0; i < table.RecordCount(); ++i, table.Next()) {
        PlaceRecord r;
        r.Name = table.GetField(1);
        // Made once here so that a search needn't convert each name again.
        r.NameUpper = core::UpperCaseText(r.Name);
        r.Type = table.GetField(2);
        if (name) r.WpName = table.GetField(name);
        if (lat) r.Lat = core::TextToFloat(table.GetField(lat));
        if (lon) r.Lon = core::TextToFloat(table.GetField(lon));
        records.push_back(std::move(r));
    }
    return records;
}

// Each condition that is switched on must hold; the text and type comparisons come before the
// costlier geometry.
bool PlaceNameFilter::Accept(const PlaceRecord& r) const
{
    if (!SearchText.empty()) {
        const std::size_t at = r.NameUpper.find(SearchText);
        // "TON" is found at 5 in "KINGSTON": accepted when the text may stand anywhere, refused
        // when the name must begin with it.
        if (LeftOnly ? at != 0 : at == std::string::npos) return false;
    }
    if (!Type.empty() && Type != r.Type) return false;
    // Without a border the map condition is passed over, so it refuses nothing.
    if (OnMap && !MapBorder.empty() && !PointInPolygonCore({r.Lon, r.Lat}, MapBorder)) return false;
    // An unset centre switches the circle off; a place exactly on the radius is accepted.
    if (RadiusOn && CentreLat != core::NoPosition &&
        geodesy::DistanceInUnit("meters", CentreLat, CentreLon, r.Lat, r.Lon) > RadiusMetres)
        return false;
    return true;
}

std::vector<int> FilterPlaceNames(const std::vector<PlaceRecord>& records, const PlaceNameFilter& filter,
                                  const std::function<void(int looked)>& progress)
{
    std::vector<int> accepted;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const int looked = int(i) + 1;
        // Called before the record itself is tested: 1500 records give calls at 600 and 1200.
        if (progress && looked % 600 == 0) progress(looked);
        if (filter.Accept(records[i])) accepted.push_back(int(i));
    }
    return accepted;
}

int PlotPlacesAsPoints(const std::vector<PlaceRecord>& records, const std::vector<int>& indexes, int databaseDatum,
                       const std::function<bool()>& aborted)
{
    ClearPointSet(1, true);
    TPointSet& set = PointSetTable[1];
    set.SetShown = true;
    set.SetName = "Name Search";
    int added = 0;
    for (int index : indexes) {
        if (aborted && aborted()) break;
        if (index < 0 || std::size_t(index) >= records.size()) continue;
        const PlaceRecord& r = records[std::size_t(index)];
        // Copies, so the records stay on the database datum and can be plotted again.
        double lat = r.Lat, lon = r.Lon;
        geodesy::ConvertDatum(databaseDatum, core::TheMapSession().SourceDatumIndex, lat, lon);
        // Both counts move only when the point was really added, which keeps the set's count in
        // step with its points.
        if (AddPoint(1, r.Name, "", 0, core::NoAltitude, "", "", lon, lat)) {
            ++set.PointCount;
            ++added;
        }
        if (added % 200 == 0) data::StoreStatus().ProcessMessages();
    }
    PointHooks().ShowPointsOnMap();
    PointHooks().UpdateSetRow(1);
    data::StoreMapView().RedrawMapObjects();
    return added;
}

bool MakeWaypointFromPlace(const PlaceRecord& place, int databaseDatum)
{
    // A negative slot means none was free; it is tested before anything is filled or refreshed.
    const int slot = TakeFreeWaypointSlot();
    if (slot < 0) return false;
    double lat = place.Lat, lon = place.Lon;
    geodesy::ConvertDatum(databaseDatum, core::TheMapSession().SourceDatumIndex, lat, lon);
    FillNewWaypoint(slot, place.WpName, place.WpName, lat, lon);
    data::RefreshMapFeatureControls();
    data::StoreOverview().RefreshOverview();
    data::StoreSimulator().SimGpsRefresh();
    data::ShowWaypointCount();
    data::UpdateWaypointFileButton(false);
    return true;
}

PlaceNameMapHooks& NameSearchMapHooks()
{
    // No reset: seams only, which the test programs and shut-down empty
    static PlaceNameMapHooks hooks;
    return hooks;
}

SearchCircle& SearchCircleState()
{
    // Built on the first call, so it exists even when another file's start-up code asks for it.
    static SearchCircle circle;
    return circle;
}

// Assigning an empty value brings back the defaults of the type, a centre of -1, -1 with drawing
// and hatching on, not zeros.
void ResetSearchCircle() { SearchCircleState() = {}; }
const platform::StateReset searchCircleReset{"data/place_names search circle", ResetSearchCircle};

double DistanceUnitMetres(const std::string& unit)
{
    static const std::pair<const char*, double> kUnits[] = {
        {"Meters", 1.0},         {"Kilometers", 1000.0},     {"Feet", 0.3048},
        {"Yards", 3 * 0.3048},   {"Miles", 1.609344 * 1000}, {"Nautical Miles", 1.852 * 1000},
    };
    // The first matching unit wins. With 1852 metres to a nautical mile, a radius of 5 is 9260
    // metres; since 0 means an unknown unit, callers should test for it before multiplying.
    for (const auto& [name, metres] : kUnits)
        if (core::IsUnit(unit, name)) return metres;
    return 0;
}

NameSearchMark& NameSearchMarkState()
{
    static NameSearchMark mark;
    return mark;
}

void ResetNameSearchMark() { NameSearchMarkState() = {}; }
const platform::StateReset nameSearchMarkReset{"data/place_names name search mark", ResetNameSearchMark};

bool SetPlacePosition(const std::string& namesPath, int index, double lat, double lon)
{
    // Ten characters with five decimals just hold "-123.45678". A decimal comma is turned into a
    // point before the text goes into the table.
    return UpdateTableRecord(namesPath, index,
                             {{"LATITUDE", core::CommaToPoint(core::FormatFixed(lat, 10, 5))},
                              {"LONGITUDE", core::CommaToPoint(core::FormatFixed(lon, 10, 5))}});
}

}  // namespace data
