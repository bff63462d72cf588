// The list printouts: shared page start and the route list.
#include "windows/ui/list_printout.h"
#include "core/unknown_values.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "core/units.h"
#include "data/map_calibration.h"
#include "data/object_tables.h"
#include "geodesy/datum_conversion.h"
#include "geodesy/datums.h"
#include "geodesy/distance_bearing.h"
#include "geodesy/grid_dispatch.h"
#include "geodesy/magnetic_variation.h"
#include "geodesy/position_text.h"
#include "mapview/ui/map_frame.h"
#include "mapview/ui/print_object.h"
#include "platform/ui/print_device.h"
#include "platform/ui/qt_text.h"

namespace windows {

namespace {

using mapview::TPrintObject;
using platform::ToQString;
constexpr float kNext = TPrintObject::kNextLine, kSame = TPrintObject::kSameLine;
// In centimetres from the left margin, like the column positions.
constexpr float kRuleEnd = 17.0f;

QString Tr(const char* english) { return ToQString(core::ResourceString(english)); }

// One position as the lists print it: zone, then latitude and longitude or easting and
// northing (both empty in a Maidenhead grid, whose locator is the zone).
struct PositionTexts {
    QString zone, first, second;
};

// Converts the position to the print datum before any formatting. lat and lon are by-value copies,
// so the object table keeps its own datum.
PositionTexts PositionTextsOf(const ObjectListOptions& o, double lat, double lon)
{
    geodesy::ConvertDatum(core::TheMapSession().SourceDatumIndex, o.datum, lat, lon);
    PositionTexts t;
    if (o.gridFormat) {
        // This start value is printed as the zone if the conversion leaves it unchanged.
        std::string zone = "--";
        double easting = 0, northing = 0;
        geodesy::LatLonToGrid(core::TheMapSession().PositionFormat, zone, easting, lat, lon, northing, o.datum);
        t.zone = ToQString(zone);
        if (core::TheMapSession().PositionFormat != "mh") {
            // The fixed width of 8 pads short numbers with blanks; trimming them makes the number
            // start exactly at its column.
            t.first = ToQString(core::FormatFixed(easting, 8, 0)).trimmed();
            t.second = ToQString(core::FormatFixed(northing, 8, 0)).trimmed();
        }
        return t;
    }
    // A format other than the three tested here gives an empty text, so the column stays blank.
    auto text = [](double v) -> QString {
        if (core::TheMapSession().LatLonFormat == "d") return ToQString(core::FormatFixed(v, 10, 6));
        if (core::TheMapSession().LatLonFormat == "dm") return ToQString(geodesy::FormatDegMin4(v));
        if (core::TheMapSession().LatLonFormat == "dms") return ToQString(geodesy::FormatDegMinSec(v));
        return {};
    };
    t.first = text(lat);
    t.second = text(lon);
    return t;
}

QString ZoneHeading(const char* plain) { return Tr(core::TheMapSession().PositionFormat == "mh" ? "Maidenhead" : plain); }
// In a Maidenhead grid this heading and the second one are empty, matching the empty texts
// PositionTextsOf returns; the columns still take their width.
QString FirstHeading(bool grid)
{
    return grid ? (core::TheMapSession().PositionFormat == "mh" ? "" : Tr("Easting")) : Tr("Latitude");
}
QString SecondHeading(bool grid)
{
    return grid ? (core::TheMapSession().PositionFormat == "mh" ? "" : Tr("Northing")) : Tr("Longitude");
}

// The captions the waypoint and event lists share. Only the file caption and its name differ.
// datum indexes the datum table directly, so it must be a valid index.
std::vector<CaptionLine> ObjectCaptions(int datum, const char* fileCaption, const std::string& fileName)
{
    return {{Tr("Map Name"), ToQString(core::TheMapSession().MapName).left(53)},
            {Tr("Map File"), platform::PathToQString(core::TheMapSession().MapFileName)},
            {"", ""},
            {Tr("Datum"), ToQString(geodesy::DatumTable[datum].Name).left(43)},
            {"", ""},
            {Tr(fileCaption), platform::PathToQString(fileName)},
            {"", ""}};
}

// Without a current map frame the text is dropped, so a list can print with no map window.
void Status(const std::string& text)
{
    if (mapview::MapFrame* frame = mapview::CurrentMapFrame()) frame->SetStatusText(0, text);
}

// A printer that does not start the job is reported: nothing of the list was printed.
bool BeginListJob(TPrintObject& print, const QString& title)
{
    if (print.BeginPrintJob(title)) return true;
    platform::ReportPrintNotStarted();
    return false;
}

}  // namespace

// Call it right after the print job has begun. It leaves Arial 10 selected, which the waypoint and
// route rows rely on; the event list picks its smaller font afterwards.
void PrintListPageStart(TPrintObject& print, const QString& title, const std::vector<CaptionLine>& captions,
                        const QString& dateTime)
{
    print.SelectPrintFont("Arial", 14, {true});
    print.SetLeftMarginCm(1.5f);
    print.SetTopMarginCm(1.0f);
    print.PrintText(title, 0, kNext);
    print.SelectPrintFont("Arial", 10);
    print.AdvanceLine();
    print.AdvanceLine();
    for (const auto& [caption, value] : captions) {
        if (caption.isEmpty()) {
            print.AdvanceLine();
            continue;
        }
        print.PrintText(caption, 0, kNext);
        print.PrintText(":  " + value, 2.3f, kSame);
    }
    print.PrintText(dateTime, 0, kNext);
    print.AdvanceLine();
    print.AdvanceLine();
}

// Prints on the current line and ends on the line after the rule, ready for the first row. The x
// values must be those the rows use, since nothing else ties a heading to its column.
void PrintColumnHeadings(TPrintObject& print, const std::vector<ListColumn>& columns)
{
    for (const ListColumn& c : columns) print.PrintText(c.heading, c.x, kSame);
    print.AdvanceLine();
    PrintRowsRule(print);
    print.AdvanceLine();
}

void PrintRowsRule(TPrintObject& print)
{
    // The small offset puts the rule just below the current line position. The line itself is not
    // advanced; a caller that prints on must do that.
    const float y = print.CurrentLinePosition() + 0.15f;
    print.DrawRule(0, y, kRuleEnd, y, 0.5f);
}

// Closes the full page and repeats the headings. Callers check the lines left before printing a
// row, so a row is not split. rowFontSize must be the list's own row size, 8 for events and 10 for
// the others, because the bold title changes the font.
void ContinueListOnNewPage(TPrintObject& print, const QString& title, const std::vector<ListColumn>& columns,
                           int rowFontSize)
{
    // The closing rule belongs to the old page, so it is drawn before the new one starts.
    PrintRowsRule(print);
    print.StartNewPage();
    print.SelectPrintFont("Arial", 12, {true});
    print.PrintText(title + Tr(" continued") + " .....", 0, kNext);
    print.SelectPrintFont("Arial", rowFontSize);
    for (int i = 0; i < 3; ++i) print.AdvanceLine();
    PrintColumnHeadings(print, columns);
}

// Prints two sections in one job: the used waypoint slots, then the used map features in the same
// columns. Column positions are worked out once, before the job starts, and serve headings, rows
// and continuation pages alike.
bool PrintWaypointList(TPrintObject& print, const ObjectListOptions& o, const QString& dateTime)
{
    const bool grid = o.gridFormat;
    // Columns in their order with their widths; positions advance by width + 0.3 cm.
    struct Column {
        QString heading;
        float width;
        bool printed;
    };
    const QString altitudeHeading = core::IsUnit(core::TheSettings().AltitudeUnit, "Meters") ? Tr("Alt(m)") : Tr("Alt(ft)");
    // The order here is the order of the values passed to row, so a column added or moved must
    // change in both calls of row as well.
    const Column all[7] = {{Tr("Num"), 0.8f, true},
                           {Tr("Name"), 2.4f, o.name},
                           {ZoneHeading("Zone"), grid ? 0.8f : 1.5f, o.position && grid},
                           {FirstHeading(grid), grid ? 1.3f : 1.7f, o.position},
                           {SecondHeading(grid), grid ? 1.5f : 2.0f, o.position},
                           {altitudeHeading, 1.2f, o.altitude},
                           {Tr("Description"), 15.0f, o.description}};
    std::vector<ListColumn> columns;
    float x[7] = {};
    float at = 0;
    for (int i = 0; i < 7; ++i) {
        // A column left out takes no space. In latitude and longitude with all options on, the
        // columns start at 0, 1.1, 3.8, 5.8, 8.1 and 9.6 cm; without the name, Latitude moves from
        // 3.8 to 1.1.
        if (!all[i].printed) continue;
        x[i] = at;
        columns.push_back({all[i].heading, at});
        at += all[i].width + 0.3f;
    }
    // Takes a value for each of the seven columns, printed or not, and skips those switched off.
    // The array reference makes the compiler refuse a list of more than seven values.
    auto row = [&](const QString(&values)[7]) {
        for (int i = 0; i < 7; ++i)
            if (all[i].printed) print.PrintText(values[i], x[i], kSame);
        print.AdvanceLine();
    };
    if (!BeginListJob(print, Tr("Waypoint List"))) return false;
    PrintListPageStart(print, Tr("Waypoint List"),
                       ObjectCaptions(o.datum, "Waypoint File", core::TheMapSession().WaypointFileName), dateTime);
    PrintColumnHeadings(print, columns);
    // Slots count from 1. The upper end is the smaller of the capacity setting and the table size,
    // so a large setting cannot read past the table.
    for (int slot = 1; slot <= std::min(core::TheSettings().WaypointCapacity, data::WaypointSlots); ++slot) {
        const data::WayPoints& wp = data::WaypointTable[std::size_t(slot)];
        if (!data::IsUsedSlot(wp)) continue;
        // Checked before the row is printed, so a waypoint that no longer fits starts the next
        // page.
        if (print.LinesLeftOnPage() < 3) ContinueListOnNewPage(print, Tr("Waypoint List"), columns, 10);
        const PositionTexts p = PositionTextsOf(o, wp.Lat, wp.Lon);
        QString altitude;
        // A waypoint without an altitude gets an empty cell, not a number that looks measured.
        if (wp.Altitude != core::NoAltitude) {
            // The altitude is rounded to whole feet first and then converted, so 8.4 ft becomes 8
            // ft and prints as 2 m, where converting directly would give 2.56 and print 3. Metres
            // printed here thus agree with the whole feet.
            const int feet = core::RoundHalfEven(wp.Altitude);
            altitude = QString::number(
                core::IsUnit(core::TheSettings().AltitudeUnit, "Meters") ? core::RoundHalfEven(feet * 0.3048) : feet);
        }
        row({QString::number(slot), ToQString(wp.Name), p.zone, p.first, p.second, altitude,
             ToQString(wp.Description)});
        Status(core::ResourceString("Waypoint %1 Printed", {std::to_string(slot)}));
    }
    print.AdvanceLine();
    print.SelectPrintFont("Arial", 12, {true});
    // The second section goes on below the waypoints on the same page. The bold heading changes
    // the font, so size 10 is selected again for the rows.
    print.PrintText(Tr("Map Feature Waypoints"), 0, kNext);
    print.SelectPrintFont("Arial", 10);
    print.AdvanceLine();
    print.AdvanceLine();
    for (int f = 1; f <= data::MapFeatureSlots; ++f) {
        const data::MapFeatures& feature = data::MapFeatureTable[std::size_t(f)];
        if (!data::IsUsedSlot(feature)) continue;
        // Also the font size the rows of this section use, so the continuation page looks the
        // same.
        if (print.LinesLeftOnPage() < 5) ContinueListOnNewPage(print, Tr("Waypoint List"), columns, 10);
        const PositionTexts p = PositionTextsOf(o, feature.Lat, feature.Lon);
        // The number -1 marks a feature with no waypoint; number and name both print as asterisks.
        // The feature's own name goes in the Description column and the altitude stays empty.
        const bool none = feature.WaypointNumber == -1;
        row({none ? "****" : QString::number(feature.WaypointNumber), none ? "****" : ToQString(feature.WaypointName),
             p.zone, p.first, p.second, "", ToQString(feature.Name)});
        Status(core::ResourceString("Map Feature Waypoint %1 Printed", {std::to_string(f)}));
    }
    PrintRowsRule(print);
    // The job can still fail here, after all rows were sent; the final status text then does not
    // appear and the caller gets false.
    if (!print.EndPrintJob()) return false;
    Status(core::ResourceString("Waypoints Printed"));
    return true;
}

// Fills each line from left to right with two events, using one set of column positions for both
// blocks. The flag right tells which block comes next, and the line is advanced only once the
// right one is filled.
bool PrintEventList(TPrintObject& print, const ObjectListOptions& o, const QString& dateTime)
{
    const bool grid = o.gridFormat;
    // Two events a line: the right block starts 9 cm from the margin.
    struct Column {
        QString heading;
        float width;
        bool printed;
    };
    const Column block[5] = {{Tr("Number"), 1.0f, true},
                             {Tr("Symbol"), 1.5f, true},
                             {ZoneHeading("Zone"), 1.0f, grid},
                             {FirstHeading(grid), 1.6f, true},
                             {SecondHeading(grid), 1.6f, true}};
    std::vector<ListColumn> columns;
    float x[5] = {};
    float at = 0;
    for (int i = 0; i < 5; ++i) {
        if (!block[i].printed) continue;
        // Positions are relative to the block. In latitude and longitude they are 0, 1.3, 3.1 and
        // 5.0 cm, so the right block's last column starts at 14.0. With the zone the block ends at
        // 7.9 cm, still short of the 9 cm start of the second.
        x[i] = at;
        at += block[i].width + 0.3f;
    }
    // The headings are listed for both blocks, even when a single event leaves the right one
    // empty.
    for (float start : {0.0f, 9.0f})
        for (int i = 0; i < 5; ++i)
            if (block[i].printed) columns.push_back({block[i].heading, start + x[i]});
    if (!BeginListJob(print, Tr("Event List"))) return false;
    PrintListPageStart(print, Tr("Event List"), ObjectCaptions(o.datum, "Event File", core::TheMapSession().EventFileName),
                       dateTime);
    // PrintListPageStart leaves size 10 selected, so the smaller row font is chosen after it.
    print.SelectPrintFont("Arial", 8);
    PrintColumnHeadings(print, columns);
    bool right = false;
    for (int e = 1; e <= std::min(core::TheSettings().EventCapacity, data::EventSlots); ++e) {
        const data::TEventRec& ev = data::EventTable[std::size_t(e)];
        if (!data::IsUsedSlot(ev)) continue;
        // Nothing advances the line between a left event and its right neighbour, so a page break
        // comes before a left event and the pair stays together.
        if (print.LinesLeftOnPage() < 5) ContinueListOnNewPage(print, Tr("Event List"), columns, 8);
        const PositionTexts p = PositionTextsOf(o, ev.Lat, ev.Lon);
        const QString values[5] = {QString::number(e), QString::number(ev.Symbol), p.zone, p.first, p.second};
        const float start = right ? 9.0f : 0.0f;
        for (int i = 0; i < 5; ++i)
            if (block[i].printed) print.PrintText(values[i], start + x[i], kSame);
        // After a left event the line stays where it is, for the next used event to print beside
        // it. Unused slots do not change sides, so they leave no gap.
        if (right) print.AdvanceLine();
        right = !right;
        Status(core::ResourceString("Event %1 Printed", {std::to_string(e)}));
    }
    // A left-block event alone on the last line.
    if (right) print.AdvanceLine();
    PrintRowsRule(print);
    if (!print.EndPrintJob()) return false;
    Status(core::ResourceString("Events Printed"));
    return true;
}

// A unit other than the three known ones adds an empty text, so the heading is just the word for
// distance.
QString RouteDistanceHeading(const std::string& unit)
{
    const char* text = core::IsUnit(unit, "Kilometers")       ? "Km"
                       : core::IsUnit(unit, "Miles")          ? "Miles"
                       : core::IsUnit(unit, "Nautical Miles") ? "nm"
                                                              : "";
    return Tr("Distance") + ' ' + Tr(text);
}

// Prints each route as a block of points, with the leg from the previous point beside each one and
// a total at the end. The numbers in routes index the route table directly, so the caller must
// pass valid ones; a number given twice is printed twice.
bool PrintRouteList(TPrintObject& print, const std::vector<int>& routes, const QString& dateTime)
{
    // Tested before the job begins, so an empty choice sends nothing to the printer.
    if (routes.empty()) return false;
    // The rows below repeat these positions as plain numbers, such as 9.6 for the distance; change
    // both together.
    const std::vector<ListColumn> columns = {{Tr("Num"), 0},
                                             {Tr("Name"), 1.1f},
                                             {"", 4.9f},
                                             {Tr("Wp Num"), 4.9f},
                                             {Tr("Wp Name"), 6.8f},
                                             {RouteDistanceHeading(core::TheSettings().DistanceUnit), 9.6f},
                                             {Tr("True Bearing"), 12.4f},
                                             {Tr("Mag Bearing"), 14.8f}};
    if (!BeginListJob(print, Tr("Route List"))) return false;
    PrintListPageStart(print, Tr("Route List"),
                       {{Tr("Map Name"), ToQString(core::TheMapSession().MapName).left(53)},
                        {Tr("Map File"), platform::PathToQString(core::TheMapSession().MapFileName)},
                        {"", ""},
                        {Tr("Route File"), platform::PathToQString(core::TheMapSession().RouteFileName)},
                        {Tr("Waypoint File"), platform::PathToQString(core::TheMapSession().WaypointFileName)},
                        {"", ""}},
                       dateTime);
    PrintColumnHeadings(print, columns);
    for (int number : routes) {
        const data::RouteRecord& route = data::RouteTable[std::size_t(number)];
        // Leaves a blank line between the headings or the previous route and this one.
        print.AdvanceLine();
        double total = 0;
        const data::RouteWpRecord* previous = nullptr;
        for (int p = 1; p <= std::min(core::TheSettings().NumRouteWaypoints, data::RoutePointSlots); ++p) {
            if (print.LinesLeftOnPage() < 5) ContinueListOnNewPage(print, Tr("Route List"), columns, 10);
            const data::RouteWpRecord& point = route.Wprr[std::size_t(p)];
            // A slot with number 0 and a blank name is empty. It is skipped without ending the
            // route, and previous keeps its value, so the next leg runs across the gap. A named
            // point with number 0 is printed.
            if (point.WaypointNumber == 0 && ToQString(point.Name).trimmed().isEmpty()) continue;
            if (p == 1) {
                print.PrintText(QString::number(number), 0, kSame);
                print.PrintText(ToQString(route.Name), 1.1f, kSame);
            }
            print.PrintText(QString::number(point.WaypointNumber), 4.9f, kSame);
            print.PrintText(ToQString(point.Name), 6.8f, kSame);
            // The first point printed has no leg, so its distance and bearing columns stay empty.
            if (previous) {
                const double leg = geodesy::DistanceInUnit(core::TheSettings().DistanceUnit, previous->Lat,
                                                           previous->Lon, point.Lat, point.Lon);
                // The total adds unrounded legs. Legs of 1.2344 and 2.3344 print as 1.234 and
                // 2.334, while the total 3.5688 prints as 3.569, not 3.568.
                total += leg;
                const double bearing = geodesy::BearingDegrees(previous->Lat, previous->Lon, point.Lat, point.Lon);
                // The variation is applied at the start point of the leg. When no magnetic bearing
                // can be given, the result equals Unknown and dashes are printed instead.
                const double magnetic =
                    geodesy::TrueToMagneticBearing(geodesy::kNoMagneticVariation, bearing, previous->Lat, previous->Lon,
                                                   data::ManualMagneticVariation());
                print.PrintText(ToQString(core::FormatFixed(leg, 10, 3)), 9.6f, kSame);
                print.PrintText(ToQString(core::FormatFixed(bearing, 10, 1)), 12.4f, kSame);
                print.PrintText(magnetic == core::Unknown ? "---" : ToQString(core::FormatFixed(magnetic, 10, 1)),
                                14.8f, kSame);
            }
            print.AdvanceLine();
            // Points into the route table, not at a copy, so it stays valid for the next pass of
            // the loop.
            previous = &point;
        }
        // A route with one point, or with all its points at one place, gets no total line.
        if (total > 0) {
            print.PrintText(ToQString(core::FormatFixed(total, 10, 3)), 9.6f, kSame);
            print.PrintText(Tr("Total Distance"), 6.5f, kSame);
            print.AdvanceLine();
        }
    }
    PrintRowsRule(print);
    if (!print.EndPrintJob()) return false;
    Status(core::ResourceString("Routes Printed"));
    return true;
}

}  // namespace windows
