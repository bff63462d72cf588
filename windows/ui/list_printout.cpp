// The list printouts: shared page start and the route list.
#include "windows/ui/list_printout.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/map_calibration.h"
#include "data/object_tables.h"
#include "geodesy/distance_bearing.h"
#include "mapview/ui/print_object.h"

namespace objectlists::ui {

namespace {

using mapview::TPrintObject;
constexpr float kNext = TPrintObject::kNextLine, kSame = TPrintObject::kSameLine;
constexpr float kRuleEnd = 17.0f;

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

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

void PrintColumnHeadings(TPrintObject& print, const std::vector<ListColumn>& columns)
{
    for (const ListColumn& c : columns) print.PrintText(c.heading, c.x, kSame);
    print.AdvanceLine();
    PrintRowsRule(print);
    print.AdvanceLine();
}

void PrintRowsRule(TPrintObject& print)
{
    const float y = print.CurrentLinePosition() + 0.15f;
    print.DrawRule(0, y, kRuleEnd, y, 0.5f);
}

void ContinueListOnNewPage(TPrintObject& print, const QString& title, const std::vector<ListColumn>& columns,
                           int rowFontSize)
{
    PrintRowsRule(print);
    print.StartNewPage();
    print.SelectPrintFont("Arial", 12, {true});
    print.PrintText(title + " continued" + " .....", 0, kNext);
    print.SelectPrintFont("Arial", rowFontSize);
    for (int i = 0; i < 3; ++i) print.AdvanceLine();
    PrintColumnHeadings(print, columns);
}

QString RouteDistanceHeading(const std::string& unit)
{
    const char* text = unit == "Kilometers" ? "Km" : unit == "Miles" ? "Miles" : unit == "Nautical Miles" ? "nm" : "";
    return QString("Distance ") + text;
}

void PrintRouteList(TPrintObject& print, const std::vector<int>& routes, const QString& dateTime)
{
    if (routes.empty()) return;
    const std::vector<ListColumn> columns = {
        {"Num", 0},       {"Name", 1.1f},     {"", 4.9f}, {"Wp Num", 4.9f}, {"Wp Name", 6.8f},
        {RouteDistanceHeading(app::DistanceUnit), 9.6f}, {"True Bearing", 12.4f}, {"Mag Bearing", 14.8f}};
    if (!print.BeginPrintJob("Route List")) return;
    PrintListPageStart(print, "Route List",
                       {{"Map Name", Q(app::MapName).left(53)},
                        {"Map File", Q(app::MapFileName)},
                        {"", ""},
                        {"Route File", Q(app::RouteFileName)},
                        {"Waypoint File", Q(app::WaypointFileName)},
                        {"", ""}},
                       dateTime);
    PrintColumnHeadings(print, columns);
    for (int number : routes) {
        const data::RouteRecord& route = data::RouteTable[std::size_t(number)];
        print.AdvanceLine();
        double total = 0;
        const data::RouteWpRecord* previous = nullptr;
        for (int p = 1; p <= std::min(app::NumRouteWaypoints, data::RoutePointSlots); ++p) {
            if (print.LinesLeftOnPage() < 5) ContinueListOnNewPage(print, "Route List", columns, 10);
            const data::RouteWpRecord& point = route.Wprr[std::size_t(p)];
            if (point.WaypointNumber == 0 && Q(point.Name).trimmed().isEmpty()) continue;
            if (p == 1) {
                print.PrintText(QString::number(number), 0, kSame);
                print.PrintText(Q(route.Name), 1.1f, kSame);
            }
            print.PrintText(QString::number(point.WaypointNumber), 4.9f, kSame);
            print.PrintText(Q(point.Name), 6.8f, kSame);
            if (previous) {
                const double leg = app::DistanceInUnit(app::DistanceUnit, previous->Lat, previous->Lon, point.Lat,
                                                       point.Lon);
                total += leg;
                const double bearing = app::BearingDegrees(previous->Lat, previous->Lon, point.Lat, point.Lon);
                const double magnetic = app::TrueToMagneticBearing(777, bearing, previous->Lat, previous->Lon,
                                                                   mapmaking::ManualMagneticVariation());
                print.PrintText(Q(app::FormatFixed(leg, 10, 3)), 9.6f, kSame);
                print.PrintText(Q(app::FormatFixed(bearing, 10, 1)), 12.4f, kSame);
                print.PrintText(magnetic == -777 ? "---" : Q(app::FormatFixed(magnetic, 10, 1)), 14.8f, kSame);
            }
            print.AdvanceLine();
            previous = &point;
        }
        if (total > 0) {
            print.PrintText(Q(app::FormatFixed(total, 10, 3)), 9.6f, kSame);
            print.PrintText("Total Distance", 6.5f, kSame);
            print.AdvanceLine();
        }
    }
    PrintRowsRule(print);
    print.EndPrintJob();
}

}  // namespace objectlists::ui
