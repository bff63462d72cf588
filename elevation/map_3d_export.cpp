// The ".3d1" writer, its objects section and the viewer's file naming.
#include "elevation/map_3d_export.h"
#include "platform/cp1252.h"
#include "platform/hook.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/string_helpers.h"
#include "data/atomic_file.h"
#include "data/data_file_fields.h"
#include "data/elevation_source.h"
#include "data/object_tables.h"
#include "data/point_sets.h"
#include "data/track_store.h"
#include "geodesy/distance_bearing.h"
#include "platform/state_reset.h"

namespace elevation {
namespace {

// Turns a chosen section of the loaded map into a ".3d1" file. PlanMap3DGrid fixes the vertices,
// Write3DObjects turns the tracks, points and waypoints of the data tables into text and gathers
// their elevation range, and Write3DMapFile takes both results in its inputs. It writes the text
// first, then the grid row by row, then a trailer with the sizes and ranges found on the way.
// Elevations end up as 16-bit whole metres. The chosen section and the viewer channel are state of
// the whole program, kept here and reached through functions.
constexpr double kMap3dExportFeetPerMetre = 3.2808398950131233596;
// Below the 32767 a signed 16-bit value can hold, and below the 32100 that Map3DRange::Min starts
// from, so that a first elevation lowers Min.
constexpr double kMaxMetres = 32000;
// How the file marks an object or a grid vertex without an elevation, in whole metres.
constexpr int kNoElevationMetres = -777;

Section3DState section;
// Not owned: nothing here deletes it, so a channel must be replaced or set to null before it is
// destroyed.
Viewer3DChannel* viewer = nullptr;

// A comma separates the values on a line, so a decimal comma must become a point.
std::string Number(double value, int decimals) { return core::CommaToPoint(core::FormatFixed(value, 20, decimals)); }

// Appends the lowest bytes of v, least significant first, whatever the byte order of the machine:
// 0x0102 in 2 bytes gives 02 01.
void PutLe(std::string& out, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}

// Whole metres of an object point: its own altitude (feet) or the ground's; kNoElevationMetres none.
int ObjectMetres(float altitudeFeet, double lat, double lon, const std::function<float(double, double)>& groundMetres,
                 Map3DRange& range)
{
    double feet = altitudeFeet;
    if (feet == data::kNoElevation) {
        const float ground = groundMetres ? groundMetres(lat, lon) : data::kNoElevation;
        // Returns before range.Add, so that the mark for no elevation does not count as a height.
        if (ground == data::kNoElevation) return kNoElevationMetres;
        // Ground metres become feet so that both sources share the conversion and rounding below.
        feet = ground * kMap3dExportFeetPerMetre;
    }
    // Capped before it is rounded, to stay within 16 bits; 1000 feet are 304.8 m and give 305.
    const int metres = int(std::lround(std::min(feet * 0.3048, kMaxMetres)));
    range.Add(metres);
    return metres;
}

std::string Pixel(const std::function<bool(double, double, int&, int&)>& pixelOf, double lat, double lon)
{
    int x = 0, y = 0;
    if (pixelOf) pixelOf(lat, lon, x, y);  // no loaded map: the pixel stays 0,0
    return std::to_string(x) + "," + std::to_string(y);
}

std::string PointTexts(const data::PointRecord& p)
{
    const std::string joined =
        core::TrimBlanks(core::TrimBlanks(p.Aux1) + " " + core::TrimBlanks(p.Aux2) + " " + core::TrimBlanks(p.Aux3));
    // Commas inside the texts are encoded because a bare one would shift the fields after it.
    return core::EncodeCommas(core::TrimBlanks(p.Name)) + "," + core::EncodeCommas(joined);
}

}  // namespace

Section3DState& Section3D() { return section; }

// Assigning a fresh value keeps references from Section3D() valid; the section is unset and
// GridDelta is 16 again.
void ResetSection3DState() { section = Section3DState{}; }
const platform::StateReset map3dExportReset{"elevation/map_3d_export", ResetSection3DState};

// metres must fit 16 bits, as the result is narrowed without a check. Min starts above Max, so a
// first value of 305 makes both 305.
void Map3DRange::Add(int metres)
{
    HasData = true;
    Min = std::int16_t(std::min<int>(Min, metres));
    Max = std::int16_t(std::max<int>(Max, metres));
}

// The corners may come in either order. From 100 to 165 with a spacing of 16 the columns are 100,
// 116, 132, 148 and 164, so Columns is 5 and the last one falls short of XEnd. A start beyond the
// image's edge leaves the count at 0.
Map3DGrid PlanMap3DGrid(int left, int top, int right, int bottom, int imageWidth, int imageHeight, int gridDelta)
{
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    Map3DGrid g;
    g.XStart = left;
    g.YStart = top;
    g.XEnd = std::min(left + (right - left), imageWidth);
    g.YEnd = std::min(top + (bottom - top), imageHeight);
    // The loops below step by Delta, so a spacing of 0 or less would never reach the end.
    g.Delta = std::max(2, gridDelta);
    for (int y = g.YStart; y <= g.YEnd; y += g.Delta) ++g.Rows;
    for (int x = g.XStart; x <= g.XEnd; x += g.Delta) ++g.Columns;
    return g;
}

// Works with fractions, so it can come out below Columns times Rows: 66 pixels each way at a
// spacing of 16 give 4.125 x 4.125, about 17.02, while PlanMap3DGrid counts 5 x 5.
bool VertexLimitExceeded(const Map3DGrid& g, int maxVertices)
{
    return maxVertices < double(g.XEnd - g.XStart + 1) / g.Delta * (double(g.YEnd - g.YStart + 1) / g.Delta);
}

// Widens range without clearing it first. The start and end lines of a section are written even
// when it is empty. A skipped entry leaves a gap in the numbers, since n is the slot in the table.
// Its text and range are inputs of Write3DMapFile, so it has to run first.
std::string Write3DObjects(const std::function<bool(double lat, double lon, int& x, int& y)>& pixelOf,
                           const std::function<float(double lat, double lon)>& groundMetres, Map3DRange& range)
{
    std::string out;
    auto line = [&](const std::string& text) { data::AppendFileLine(out, text); };
    auto trackPoints = [&](const data::TTrackPointRec* p) {
        for (; p; p = p->Next)
            line("TP," + Pixel(pixelOf, p->Lat, p->Lon) + "," +
                 std::to_string(ObjectMetres(p->Altitude, p->Lat, p->Lon, groundMetres, range)) + "," +
                 std::to_string(p->NewSegment));
    };
    line("*** Start Map Tracks ***");
    for (int n = 1; n <= data::MapTrackCount; ++n) {
        const auto& t = data::MapTrackTable[std::size_t(n)];
        if (!t.Head) continue;
        line("*** Track ***");
        line("Track Number," + std::to_string(n));
        line("Track Description,");
        line("Track File,");
        line("Track Color," + std::to_string(t.TrackColor));
        line("Track Width," + std::to_string(t.TrackWidth));
        line("Track Type," + std::to_string(t.TrackStyle));
        line("Track Alarm Mode,0");
        line("Track Fill Style," + std::to_string(t.FillStyle));
        line("Track Fill Color," + std::to_string(t.FillColor));
        trackPoints(t.Head);
    }
    line("*** End Map Tracks ***");
    line("*** Start Tracks ***");
    for (int n = 1; n <= data::TrackCount; ++n) {
        const auto& t = data::TrackTable[std::size_t(n)];
        if (!t.Head) continue;
        line("*** Track ***");
        line("Track Number," + std::to_string(n));
        line("Track Description," + t.TrackName);
        line("Track File," + platform::PathToFileText(t.TrackFile));
        line("Track Color," + std::to_string(t.TrackColor));
        line("Track Width," + std::to_string(t.TrackWidth));
        line("Track Type," + std::to_string(t.TrackStyle));
        line("Track Fill Style," + std::to_string(t.FillStyle));
        line("Track Fill Color," + std::to_string(t.FillColor));
        trackPoints(t.Head);
    }
    line("*** End Tracks ***");
    // Shared by both kinds of point set; the map's own sets pass an empty description and file, so
    // those lines hold just their label.
    auto pointSet = [&](int n, const std::string& description, const std::string& file, int fore, int back, int format,
                        int style, int size, int fontSize, const data::PointRecord* p) {
        line("*** Point ***");
        line("Point Number," + std::to_string(n));
        line("Point Description," + description);
        line("Point File," + platform::PathToFileText(file));
        line("Point Fore Color," + std::to_string(fore));
        line("Point Back Color," + std::to_string(back));
        line("Point Format," + std::to_string(format));
        line("Point Style," + std::to_string(style));
        line("Point Size," + std::to_string(size));
        line("Point Font Size," + std::to_string(fontSize));
        // A point's value is its altitude in feet and its integer field its symbol code, as
        // in the point file.
        for (; p; p = p->Next)
            line("PT," + Pixel(pixelOf, p->Lat, p->Lon) + "," +
                 std::to_string(ObjectMetres(p->Value, p->Lat, p->Lon, groundMetres, range)) + "," +
                 PointTexts(*p) + "," + std::to_string(p->Rotation));
    };
    line("*** Start Map Points ***");
    for (int n = 1; n <= data::MapPointSetCount; ++n) {
        const auto& s = data::MapPointSetTable[std::size_t(n)];
        if (s.Head)
            pointSet(n, "", "", s.FontColor, s.FillColor, s.LabelMode, s.MarkerShape, s.SymbolSize, s.FontSize, s.Head);
    }
    line("*** End Map Points ***");
    line("*** Start Points ***");
    for (int n = 1; n <= data::PointSetCount; ++n) {
        const auto& s = data::PointSetTable[std::size_t(n)];
        if (s.Head)
            pointSet(n, s.SetName, s.SetFile, s.FontColor, s.FillColor, s.LabelMode, s.MarkerShape, s.SymbolSize,
                     s.FontSize, s.Head);
    }
    line("*** End Points ***");
    line("*** Start Wps ***");
    for (int n = 1; n <= data::WaypointSlots; ++n) {
        const auto& w = data::WaypointTable[std::size_t(n)];
        // A latitude and longitude of exactly 0 mark an empty slot.
        if (w.Lat == 0 && w.Lon == 0) continue;
        line("WP," + Pixel(pixelOf, w.Lat, w.Lon) + "," +
             std::to_string(ObjectMetres(w.Altitude, w.Lat, w.Lon, groundMetres, range)) + "," +
             core::EncodeCommas(w.Name) + "," + core::EncodeCommas(w.Description));
    }
    line("*** End Wps ***");
    return out;
}

// Both callbacks can abort, and both are asked before Commit. NoHeightData is returned after it,
// when neither the objects nor the vertices had an elevation; a single waypoint with an altitude
// is enough for Written.
Map3DOutcome Write3DMapFile(const std::string& path, const Map3DInputs& in)
{
    const Map3DGrid& g = in.Grid;
    auto position = [&](int x, int y) {
        return in.PixelToLatLon ? in.PixelToLatLon(x, y) : std::pair<double, double>{0, 0};
    };
    // The last vertex, not the section's edge: from 100 with 5 columns 16 apart it is 164, even if
    // XEnd is 165. The corners and distances in the header are those of the grid.
    const int lastX = g.XStart + (g.Columns - 1) * g.Delta, lastY = g.YStart + (g.Rows - 1) * g.Delta;
    const auto [lat1, lon1] = position(g.XStart, g.YStart);
    const auto [lat2, lon2] = position(lastX, lastY);

    std::string text;
    auto line = [&](const std::string& s) { data::AppendFileLine(text, s); };
    line("Trovimapper3D Data File");
    line("3D Map File Version,1.00, Trovimapper Version,3.95.2");
    line("Date," + in.DateText);
    line("Map Name," + in.MapName);
    line("Lat 1," + Number(lat1, 12));
    line("Lon 1," + Number(lon1, 12));
    line("Lat 2," + Number(lat2, 12));
    line("Lon 2," + Number(lon2, 12));
    // The label with its comma takes 15 characters, so the cut at 25 keeps at most 10 of
    // PositionFormat.
    line(("Alternate Grid," + in.PositionFormat).substr(0, 25) + "," + Number(in.UserGrid[0], 9) + "," +
         Number(in.UserGrid[1], 9) + "," + Number(in.UserGrid[2], 9) + "," + Number(in.UserGrid[3], 2) + "," +
         Number(in.UserGrid[4], 2));
    line("xStart," + std::to_string(g.XStart));
    line("yStart," + std::to_string(g.YStart));
    // One spacing more than the span between the outer vertices: 5 columns at 16 give 80, not 64.
    line("Width," + std::to_string(g.Columns * g.Delta));
    line("Height," + std::to_string(g.Rows * g.Delta));
    line("Delta," + std::to_string(g.Delta));
    line("Distance X(m)," + Number(geodesy::DistanceInUnit("meters", lat1, lon1, lat1, lon2), 1));
    line("Distance Y(m)," + Number(geodesy::DistanceInUnit("meters", lat1, lon1, lat2, lon1), 1));
    line("xxx");
    line("xxx");
    line("Map File Name," + platform::PathToFileText(in.MapFileName));
    line("Map Image File," + platform::PathToFileText(in.MapImageFile));
    line("Map Datum," + in.MapDatumName);
    line("Image Width," + std::to_string(in.ImageWidth));
    line("Image Height," + std::to_string(in.ImageHeight));
    text += in.ObjectsText;
    line("*** Start Map File ***");
    for (const auto& l : in.MapFileLines) line(l);
    line("*** End Map File ***");
    // Code 26 (Ctrl-Z) closes the text and counts in text.size(), so the size in the trailer is
    // also the offset of the first grid row.
    text.push_back(char(26));

    data::AtomicFileWriter out(path);
    out.Write(text);
    // grid covers the vertices alone, while overall starts from the objects' range; the trailer
    // holds both.
    Map3DRange grid, overall = in.ObjectsRange;
    int maxX = 0, maxY = 0, minX = 0, minY = 0;
    std::string row;
    for (int r = 0; r < g.Rows; ++r) {
        row.clear();
        const int y = g.YStart + r * g.Delta;
        for (int c = 0; c < g.Columns; ++c) {
            const int x = g.XStart + c * g.Delta;
            const auto [lat, lon] = position(x, y);
            const float found = in.VertexMetres ? in.VertexMetres(lat, lon) : data::kNoElevation;
            int metres = kNoElevationMetres;
            if (found != data::kNoElevation) {
                metres = int(std::lround(std::min<double>(found, kMaxMetres)));
                // Must run before grid.Add, which moves Min and Max to this value. The strict
                // comparisons keep the first vertex among equal ones.
                if (metres < grid.Min) minX = x, minY = y;
                if (metres > grid.Max) maxX = x, maxY = y;
                grid.Add(metres);
                overall.Add(metres);
            }
            // Passes through int16 so that negative heights keep their two's complement form: -777
            // becomes 0xFCF7, written F7 FC.
            PutLe(row, std::uint32_t(std::uint16_t(std::int16_t(metres))), 2);
        }
        out.Write(row);
        if (in.RowDone && !in.RowDone(r + 1)) return Map3DOutcome::Aborted;  // the temporary file goes
    }
    std::string trailer;
    // The row length in vertices, repeated to fill the 396 bytes ahead of the marker.
    for (int i = 0; i < 99; ++i) PutLe(trailer, std::uint32_t(g.Columns), 4);
    PutLe(trailer, 0x3D3D3D3D, 4);  // the viewer's marker
    PutLe(trailer, std::uint16_t(grid.Min), 2);
    PutLe(trailer, std::uint16_t(grid.Max), 2);
    for (int v : {maxX, maxY, minX, minY}) PutLe(trailer, std::uint32_t(v), 4);
    PutLe(trailer, std::uint16_t(overall.Min), 2);
    PutLe(trailer, std::uint16_t(overall.Max), 2);
    PutLe(trailer, std::uint32_t(text.size()), 4);
    std::string image;
    if (in.SectionImage && !in.SectionImage(image)) return Map3DOutcome::Aborted;
    trailer += image;
    // Written last, even for an empty image, so a reader can take it from the final 4 bytes and
    // count back to the image.
    PutLe(trailer, std::uint32_t(image.size()), 4);
    out.Write(trailer);
    out.Commit();
    return overall.HasData ? Map3DOutcome::Written : Map3DOutcome::NoHeightData;
}

Viewer3DChannel* InstalledViewer3D() { return viewer; }

namespace {
const platform::HostWatch watchedViewer3D{"InstallViewer3D", viewer};
}  // namespace
void InstallViewer3D(Viewer3DChannel* channel) { viewer = channel; }

// Asks about the numbers from 1 upwards and stops at the first answer other than 1. 9999 is the
// last number and is returned without being asked about. The folder itself is not looked at.
std::string Next3DFileName(const std::string& folder, Viewer3DChannel* v)
{
    auto name = [&](int n) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "kiv_temp_%04d.3d1", n);
        return core::AddTrailingBackslash(folder) + buffer;
    };
    int n = 1;
    if (v && v->ViewerPresent())
        while (n < 9999 && v->Send(200, name(n)) == 1) ++n;
    return name(n);
}

}  // namespace elevation
