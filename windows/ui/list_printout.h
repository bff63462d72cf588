// The object list printouts on the page printing engine: the page start they share (title,
// map and file captions, date), column headings with their rule, the continuation page,
// and the route list with its leg distances, bearings and totals.
#pragma once

#include <QString>

#include <string>
#include <utility>
#include <vector>

namespace mapview {
class TPrintObject;
}

namespace windows {

struct ListColumn {
    QString heading;
    float x = 0;  // cm from the left margin
};

// A caption line of the page start; an empty caption is a blank line.
using CaptionLine = std::pair<QString, QString>;

void PrintListPageStart(mapview::TPrintObject& print, const QString& title, const std::vector<CaptionLine>& captions,
                        const QString& dateTime);
void PrintColumnHeadings(mapview::TPrintObject& print, const std::vector<ListColumn>& columns);
// The rule under the last row.
void PrintRowsRule(mapview::TPrintObject& print);
// A new page headed "<title> continued ....." with the headings again.
void ContinueListOnNewPage(mapview::TPrintObject& print, const QString& title, const std::vector<ListColumn>& columns,
                           int rowFontSize);

// How the waypoint and event lists print positions and which waypoint columns they print.
struct ObjectListOptions {
    bool gridFormat = false;  // the program's current grid, else latitude and longitude
    int datum = 0;            // the print datum (index of the datum table)
    bool position = true, name = true, description = true, altitude = true;  // waypoint columns
};
// The printouts are true when the list was printed; a printer that did not start the job, or a
// file that did not take it, is reported to the user.
bool PrintWaypointList(mapview::TPrintObject& print, const ObjectListOptions& options, const QString& dateTime);
bool PrintEventList(mapview::TPrintObject& print, const ObjectListOptions& options, const QString& dateTime);

// The heading of the distance column in the program's distance unit.
QString RouteDistanceHeading(const std::string& distanceUnit);
// The chosen routes, in the order given, one print job (none, and false, when the list is empty).
bool PrintRouteList(mapview::TPrintObject& print, const std::vector<int>& routes, const QString& dateTime);

}  // namespace windows
