// MapInfo and MapGen vector import.
#include "data/mapinfo_import.h"
#include "core/unknown_values.h"

#include "core/file_dialog_module.h"
#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/object_stores.h"
#include "data/data_file_fields.h"
#include "data/point_sets.h"
#include "data/track_store.h"
#include "geodesy/datum_conversion.h"
#include "geodesy/datums.h"
#include "geodesy/national_grids.h"
#include "platform/clock.h"
#include "platform/dialogs.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <sstream>

namespace data {

namespace {

// Turns the degree angles of ELLIPSE and ARC into the radians std::cos and std::sin take.
constexpr double Deg = std::numbers::pi / 180.0;

// A datum defined inside the file (codes 999 and 9999): an ellipsoid and three shifts to
// WGS 84, held for this import only.
struct FileDatum {
    // Used only while defined is false. It stays WGS 84 when the file names no datum code, so a
    // bare file is read as WGS 84.
    int index = geodesy::Wgs84DatumIndex;
    bool defined = false;
    int ellipsoid = geodesy::Wgs84EllipsoidIndex;
    double dx = 0, dy = 0, dz = 0;
    int ellipsoidDatum = geodesy::Wgs84DatumIndex;  // a table datum on the same ellipsoid, for the grid
};

// As constructed this means plain longitude and latitude on WGS 84, which is what a file without a
// COORDSYS EARTH line gets. The five numbers count only when grid is true.
struct CoordSys {
    FileDatum datum;
    bool grid = false;
    double lon0 = 0, lat0 = 0, k0 = 1, fe = 0, fn = 0;
};

// Reads one COORDSYS EARTH line.
void ReadCoordSys(const std::string& line, CoordSys& cs)
{
    // The projection number is the fourth word before the first comma: "CoordSys Earth Projection
    // 8, 104, ..." gives "8", and the second comma field gives the datum code "104".
    const std::string projection = core::GetWordField(core::GetCommaField(line, 1, ""), 4, "");
    const std::string code = core::Truncated(core::GetCommaField(line, 2, ""), 8);
    int first = 4;  // the comma field of the first projection parameter
    if (code == "999" || code == "9999") {
        FileDatum& d = cs.datum;
        d.defined = true;
        const int ellipsoid = d.ellipsoid = geodesy::FindEllipsoidByCode(core::GetCommaField(line, 3, ""));
        // Shifts are held as whole numbers, halves away from zero: -86.5 becomes -87.
        d.dx = std::round(core::TextToFloat(core::GetCommaField(line, 4, "")));
        d.dy = std::round(core::TextToFloat(core::GetCommaField(line, 5, "")));
        d.dz = std::round(core::TextToFloat(core::GetCommaField(line, 6, "")));
        // The grid conversion takes a datum index, not an ellipsoid, so the first table datum on
        // the same ellipsoid stands in. Indexes run from 1 to DatumCount inclusive; without a
        // match the WGS 84 default remains.
        for (int i = 1; i <= geodesy::DatumCount; ++i)
            if (geodesy::DatumTable[i].EllipsoidIndex == ellipsoid) {
                d.ellipsoidDatum = i;
                break;
            }
        // After code 999 come the ellipsoid, three shifts and the unit (fields 3 to 7), so the
        // parameters begin at field 8. Code 9999 has five more values before the unit, which moves
        // them to field 13.
        first = code == "999" ? 8 : 13;
    } else if (!code.empty()) {
        // Both indexes must name the same datum: one undoes the grid, the other is the start of
        // the conversion to the target datum.
        cs.datum.index = cs.datum.ellipsoidDatum = geodesy::FindDatumByNumberCode(code);
    }
    cs.grid = core::StrToIntDef(projection, 0) == 8;
    if (!cs.grid) return;
    auto number = [&](int field) { return core::TextToFloat(core::GetCommaField(line, field, "")); };
    // The file gives longitude before latitude. With a table datum, "8, 104, "m", 9, 0, 0.9996,
    // 500000, 0" has its parameters from field 4 on: lon0 9, lat0 0, k0 0.9996, fe 500000, fn 0.
    cs.lon0 = number(first), cs.lat0 = number(first + 1), cs.k0 = number(first + 2);
    cs.fe = number(first + 3), cs.fn = number(first + 4);
}

// Reads the geometry text and, in step with it, the attribute text: each object takes one
// attribute record through NextRecord. Every geometry line comes from the one stream mif_, so a
// helper that reads ahead moves the main loop on too. Results go straight into the caller's
// VectorImport, which must outlive the reader.
class MapInfoReader {
public:
    MapInfoReader(std::string_view mif, const std::string* mid, int target, VectorImport& out)
        : mif_(std::string(mif)), target_(target), out_(out)
    {
        // A null mid leaves mid_ empty; every record, and so every point name and comment, is then
        // empty.
        if (mid) mid_.emplace(*mid);
    }

    // The header is read up to the DATA line and the objects after it from the same stream.
    // Without a DATA line the first loop uses up the text and nothing is imported.
    void Run()
    {
        std::string line;
        while (core::ReadTextLine(mif_, line)) {
            const std::string upper = core::UpperCaseText(core::TrimBlanks(line));
            if (upper == "DATA") break;
            if (upper.find("DELIMITER") != std::string::npos) {
                const auto quote = line.find('"');
                // Taken from the line as written, not from its upper-case copy, so a letter used
                // as delimiter keeps its case. Delimiter "," gives a comma.
                if (quote != std::string::npos && quote + 1 < line.size()) delimiter_ = line[quote + 1];
            }
            if (upper.find("COORDSYS EARTH") != std::string::npos) ReadCoordSys(line, cs_);
        }
        while (core::ReadTextLine(mif_, line)) {
            line = core::TrimBlanks(line);
            if (line.empty()) continue;
            Object(line);
        }
    }

private:
    // Matches at the start of the line only, so "LINE" does not match "PLINE". The word must be
    // given in upper case.
    static bool Starts(const std::string& upper, const char* word) { return upper.rfind(word, 0) == 0; }
    static double Word(const std::string& line, int n) { return core::TextToFloat(core::GetWordField(line, n, "")); }
    static bool HasWord(const std::string& line, int n) { return !core::GetWordField(line, n, "").empty(); }
    // A count word truncated to an integer; what no file can hold reads as 0.
    static int CountOf(double v) { return v >= 1 && v < 1e9 ? int(v) : 0; }

    // Dispatches on the object's first word. Lines matching no branch, such as styling lines,
    // change nothing but newSegment_. A new object kind must call NextRecord exactly once, even if
    // its geometry is dropped, or all later names shift to the wrong object.
    void Object(const std::string& line)
    {
        const std::string upper = core::UpperCaseText(line);
        newSegment_ = 1;
        if (Starts(upper, "PEN")) return;
        // These store no geometry but own an attribute record, which has to be used up.
        if (Starts(upper, "NONE") || Starts(upper, "TEXT")) {
            NextRecord();
        } else if (Starts(upper, "POINT")) {
            NextRecord();
            double x, y;
            PairOrNextLine(line, 2, x, y);
            // A pair 0 0 counts as no position. The record has been taken already, so the next
            // object still gets its own.
            if (x == 0 && y == 0) return;
            double lat, lon;
            Position(x, y, lat, lon);
            // Tested after conversion to the target datum. The whole attribute record becomes the
            // point's comment.
            if (out_.OffEarth.Accept(lat, lon)) out_.Points.push_back({lat, lon, RecordName(), record_});
        } else if (Starts(upper, "LINE")) {
            NextRecord();
            double x1, y1;
            const std::string last = PairOrNextLine(line, 2, x1, y1);
            Vertex(x1, y1);
            Vertex(Word(last, 4), Word(last, 5));
        } else if (Starts(upper, "RECT") || Starts(upper, "ROUNDRECT")) {
            NextRecord();
            const double x1 = Word(line, 2), y1 = Word(line, 3), x2 = Word(line, 4), y2 = Word(line, 5);
            // The first corner is repeated to close the outline, giving five vertices; a ROUNDRECT
            // gets square corners.
            for (auto [x, y] : {std::pair{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}}) Vertex(x, y);
        } else if (Starts(upper, "ELLIPSE") || Starts(upper, "ARC")) {
            NextRecord();
            const double x1 = Word(line, 2), y1 = Word(line, 3), x2 = Word(line, 4), y2 = Word(line, 5);
            // The object is given by its bounding box. Corners 10 20 and 14 26 give centre 12, 23
            // and radii 2 and 3, so angle 0 falls on 14, 23 and angle 90 on 12, 26.
            const double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2, rx = std::fabs(x1 - x2) / 2, ry = std::fabs(y1 - y2) / 2;
            auto at = [&](double angle) { Vertex(cx + rx * std::cos(angle * Deg), cy + ry * std::sin(angle * Deg)); };
            if (Starts(upper, "ELLIPSE")) {
                // Steps of 5 degrees with 360 included: 73 vertices, the last closing the ring.
                for (int angle = 0; angle <= 360; angle += 5) at(angle);
            } else {
                const double a = Word(line, 6);
                // An arc spans at most one turn; wider or unreadable angles would never end.
                const double b = std::isfinite(a) ? std::min(Word(line, 7), a + 360) : a;
                for (double angle = a; angle <= b; angle += 5) at(angle);
                // Puts the end exactly on b when the steps miss it: from 10 to 22 the loop gives
                // 10, 15 and 20, and this adds 22.
                at(b);
            }
        } else if (Starts(upper, "PLINE MULTIPLE")) {
            // This branch has to stand before the plain PLINE one, whose test also matches these
            // lines. The section count is word 3 here, after MULTIPLE.
            NextRecord();
            Sections(CountOf(Word(line, 3)));
        } else if (Starts(upper, "PLINE")) {
            NextRecord();
            Vertices(Count(line, 2));
        } else if (Starts(upper, "REGION")) {
            NextRecord();
            Sections(Count(line, 2));
        }
    }

    // Word n of the line, or word 1 of the next line when the line does not hold it.
    int Count(const std::string& line, int n)
    {
        if (HasWord(line, n)) return CountOf(Word(line, n));
        std::string next;
        core::ReadTextLine(mif_, next);
        return CountOf(Word(next, 1));
    }
    // Words n and n+1, or words 1 and 2 of the next line; answers the line they came from.
    std::string PairOrNextLine(const std::string& line, int n, double& x, double& y)
    {
        // One word present is enough to take the pair from this line; the next line is read only
        // when both are missing.
        if (HasWord(line, n) || HasWord(line, n + 1)) {
            x = Word(line, n), y = Word(line, n + 1);
            return line;
        }
        std::string next;
        core::ReadTextLine(mif_, next);
        x = Word(next, 1), y = Word(next, 2);
        return next;
    }
    void Sections(int sections)
    {
        for (int i = 0; i < sections; ++i) {
            std::string countLine;
            if (!core::ReadTextLine(mif_, countLine)) return;
            // The section before has left the flag at 0; without this its last vertex would be
            // joined to the first of this section.
            newSegment_ = 1;
            Vertices(CountOf(Word(countLine, 1)));
        }
    }
    void Vertices(int count)
    {
        std::string xy;
        // The count is tested before reading, so the line after the last vertex stays in the
        // stream for the main loop.
        for (int i = 0; i < count && core::ReadTextLine(mif_, xy); ++i) Vertex(Word(xy, 1), Word(xy, 2));
    }

    void Vertex(double x, double y)
    {
        if (x == 0 && y == 0) {
            newSegment_ = 0;
            return;
        }
        double lat, lon;
        Position(x, y, lat, lon);
        if (!out_.OffEarth.Accept(lat, lon)) return;  // a segment start passes to the next vertex
        out_.Vertices.push_back({lat, lon, newSegment_});
        newSegment_ = 0;
    }

    // Brings a file coordinate to degrees on the target datum: first off the grid if there is one,
    // then across datums. Without a grid x is the longitude and y the latitude.
    void Position(double x, double y, double& lat, double& lon)
    {
        if (cs_.grid) {
            geodesy::UserTmToLatLon(lat, lon, cs_.datum.ellipsoidDatum, cs_.lat0, cs_.lon0, cs_.k0, cs_.fe, cs_.fn, x, y);
        } else {
            lat = y, lon = x;
        }
        if (cs_.datum.defined) {
            const FileDatum& d = cs_.datum;
            // A datum defined in the file has no table index to convert from, so its own shifts
            // take the position to WGS 84 first and the table conversion goes on from there.
            geodesy::ShiftGeocentric(true, lat, lon, geodesy::EllipsoidTable[d.ellipsoid], d.dx, d.dy, d.dz);
            geodesy::ConvertDatum(geodesy::Wgs84DatumIndex, target_, lat, lon);
        } else {
            geodesy::ConvertDatum(cs_.datum.index, target_, lat, lon);
        }
    }

    void NextRecord()
    {
        // Cleared first so that an object beyond the last attribute line does not inherit the
        // record before it.
        record_.clear();
        if (mid_) core::ReadTextLine(*mid_, record_);
        record_ = core::TrimBlanks(record_);
    }
    std::string RecordName() const
    {
        // For "Oak Lane",12 the closing quote is at 9, so 8 characters from index 1 are taken: Oak
        // Lane. With no closing quote the rest of the record is the name.
        if (!record_.empty() && record_[0] == '"') return record_.substr(1, record_.find('"', 1) - 1);
        // With a comma delimiter 12,Oak gives 12; a record without the delimiter is the name as a
        // whole.
        return record_.substr(0, record_.find(delimiter_));
    }

    std::istringstream mif_;
    std::optional<std::istringstream> mid_;
    int target_;
    VectorImport& out_;
    CoordSys cs_;
    char delimiter_ = '\t';
    // 1 marks the next stored vertex as the start of a new segment; Vertex sets it back to 0.
    int newSegment_ = 1;
    std::string record_;
};

// The load dialog with the filter of one import, put back as it was afterwards.
class DialogFilter {
public:
    // The old texts are copied in the initialisers, before the body overwrites them in the dialog.
    DialogFilter(platform::FileDialog& d, const char* filter, const char* ext)
        : d_(d), filter_(d.Filter), ext_(d.DefaultExt)
    {
        d.Filter = filter, d.DefaultExt = ext;
    }
    ~DialogFilter() { d_.Filter = filter_, d_.DefaultExt = ext_; }

private:
    platform::FileDialog& d_;
    std::string filter_, ext_;
};

// Puts what was read into track 1 (and point set 1) and refreshes the windows.
void StoreImport(VectorImport& in, const std::string& path, const char* name, bool points)
{
    ReportSkippedLines(path, {{in.OffEarth.count, OffEarthReason}});
    ClearTrack(1, true);
    if (points) ClearPointSet(1, true);
    TrackHooks().TurnOffActiveTrackPoints();
    const double now = platform::GetClock().UtcNow();
    TrackPointChain chain(1);
    for (const VectorImport::Vertex& v : in.Vertices) {
        // A refused point ends the loop; the points appended so far are still moved to the track.
        if (!chain.Append(v.NewSegment, now, core::NoAltitude, v.Lon, v.Lat)) break;
        // Every 100 points the count is shown and waiting messages are handled, so a long import
        // does not freeze the display.
        if (chain.Count() % 100 == 0) {
            data::StoreStatus().SetStatusText(
                0, core::ResourceString("Track Point") + " " + std::to_string(chain.Count()));
            data::StoreStatus().ProcessMessages();
        }
    }
    TTrackSlot& track = TrackTable[1];
    chain.MoveToTrack(1);
    track.TrackFile = path;
    // A null name leaves the slot's name and width alone.
    if (name) {
        track.TrackName = name;
        track.TrackWidth = 1;
    }
    data::StoreStatus().SetStatusText(0, core::ResourceString("Track Points Loaded"));
    TrackHooks().ShowTracksOnMap();
    track.TrackShown = true;
    if (data::StoreShell().MapCreationEditing()) {
        TrackHooks().MapCreateTrackChanged();
    } else {
        UpdateTrackFileButton(true);
    }
    if (points) {
        // Here name is used without the null test above, so a caller that asks for points must
        // pass one.
        PointSetTable[1].SetName = name;
        PointChain chainPoints;
        for (const VectorImport::Point& p : in.Points)
            chainPoints.Append(p.Name, p.Comment, 0, core::NoAltitude, "", "", p.Lon, p.Lat);
        chainPoints.MoveToSet(1);
        PointHooks().ShowPointsOnMap();
        PointSetTable[1].SetShown = true;
        PointHooks().UpdateSetRow(1);
    }
    data::StoreMapView().RepaintMap();
    data::StoreOverview().RefreshOverview();
    data::StoreMapView().RedrawMapObjects();
    track.TrackLengthCache = TrackLength(1);
    TrackHooks().UpdateTrackRow(1);
}

// Asks for the file and reads it; false when cancelled or unreadable (nothing changed).
bool ChooseAndRead(const char* filter, const char* ext, std::string& path, std::string& bytes)
{
    platform::FileDialog& dialog = core::FileDialogs().LoadPlotFile;
    // Lives to the end of the function, so the shared dialog gets its filter back on each return,
    // cancelled or not.
    const DialogFilter keep(dialog, filter, ext);
    path = ChooseDataFile(dialog);
    if (path.empty()) return false;
    data::StoreStatus().ProcessMessages();
    return ReadDataFileOrReport(path, bytes);
}

}  // namespace

void ParseMapInfo(std::string_view mif, const std::string* mid, int targetDatum, VectorImport& out)
{
    MapInfoReader(mif, mid, targetDatum, out).Run();
}

void ParseMapGen(std::string_view dat, int targetDatum, VectorImport& out)
{
    std::istringstream in{std::string(dat)};
    std::string line;
    int newSegment = 1;
    while (core::ReadTextLine(in, line)) {
        // Only a line of exactly this text starts a segment; the vertices after it are joined.
        if (line == "# -b") {
            newSegment = 1;
            continue;
        }
        // Longitude is the first word, latitude the second.
        double lon = core::TextToFloat(core::GetWordField(line, 1, "")),
               lat = core::TextToFloat(core::GetWordField(line, 2, ""));
        if (lat != 0 || lon != 0) {
            // Tested on the WGS 84 position, before conversion, whereas the MapInfo reader tests
            // the converted one.
            if (!out.OffEarth.Accept(lat, lon)) continue;  // a segment start passes to the next vertex
            geodesy::ConvertDatum(geodesy::Wgs84DatumIndex, targetDatum, lat, lon);
            out.Vertices.push_back({lat, lon, newSegment});
        }
        newSegment = 0;
    }
}

void ImportMapInfoFile()
{
    if (!data::CheckMapLoaded()) return;
    std::string path, bytes;
    if (!ChooseAndRead("MapInfo Export Files (*.mif)|*.mif", "mif", path, bytes)) return MakeProgramFolderCurrent();
    data::StoreStatus().SetBusyCursor(true);
    // The attribute file beside it, when there is one.
    const std::string stem = path.substr(0, path.size() - std::min<std::size_t>(4, path.size()));
    std::string mid;
    // The extension is swapped by cutting four characters: roads.mif gives roads.mid, then
    // roads.MID for file systems that tell case apart. Having neither is no error.
    const bool haveMid = ReadWholeFile(stem + ".mid", mid) || ReadWholeFile(stem + ".MID", mid);
    VectorImport in;
    // Parsing is finished before StoreImport clears track 1 and point set 1.
    ParseMapInfo(bytes, haveMid ? &mid : nullptr, core::TheMapSession().SourceDatumIndex, in);
    StoreImport(in, path, "MIF file import", true);
    data::StoreStatus().SetBusyCursor(false);
    MakeProgramFolderCurrent();
}

void ImportMapGenFile()
{
    if (!data::CheckMapLoaded()) return;
    std::string path, bytes;
    if (!ChooseAndRead("MapGen Vector Files (*.dat)|*.dat", "dat", path, bytes)) return MakeProgramFolderCurrent();
    data::StoreStatus().SetBusyCursor(true);
    VectorImport in;
    ParseMapGen(bytes, core::TheMapSession().SourceDatumIndex, in);
    // No name and no points: only track 1 is replaced, and point set 1 keeps its contents.
    StoreImport(in, path, nullptr, false);
    data::StoreStatus().SetBusyCursor(false);
    MakeProgramFolderCurrent();
}

}  // namespace data
