// ARC/INFO E00 import.
#include "data/e00_import.h"
#include "core/unknown_values.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/object_stores.h"
#include "data/data_file_fields.h"
#include "data/point_sets.h"
#include "data/position_check.h"
#include "data/track_store.h"
#include "geodesy/datum_conversion.h"
#include "platform/clock.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"

#include <sstream>

namespace data {

namespace {

// Characters [from, from + width) of a fixed-width line as a number; missing ones read 0.
double Column(const std::string& line, std::size_t from, std::size_t width)
{
    // The test keeps substr from throwing when the line ends before the column; a line that ends
    // inside the column is read from the characters it has.
    return from < line.size() ? core::TextToFloat(line.substr(from, width)) : 0.0;
}

// Number width of a section from its first line: 21 for double precision ("3" or nothing), else 14.
std::size_t NumberWidth(const std::string& sectionLine)
{
    const std::string precision = core::GetWordField(sectionLine, 2, "");
    return precision.empty() || precision[0] == '3' ? 21 : 14;
}

// Reads arc after arc from the stream shared with ParseE00 until a header whose first word is -1,
// and leaves the stream just behind that line. Each vertex is appended to out, the first of an arc
// flagged NewArc.
void ReadArcs(std::istringstream& in, std::size_t w, E00Content& out)
{
    std::string header, line;
    while (core::ReadTextLine(in, header)) {
        if (core::StrToIntDef(core::GetWordField(header, 1, ""), 0) == -1) return;
        // The header's seventh word is the arc's vertex count; when it is missing or unreadable
        // the count is 0 and the next line is taken as a header.
        const int count = core::StrToIntDef(core::GetWordField(header, 7, "0"), 0);
        bool newArc = true;
        int taken = 0;
        while (taken < count && core::ReadTextLine(in, line)) {
            out.Vertices.push_back({Column(line, 0, w), Column(line, w, w), newArc});
            newArc = false;
            ++taken;
            const double x2 = Column(line, 2 * w, w), y2 = Column(line, 3 * w, w);
            // The second pair counts only while vertices are still due and it is not 0, 0, which
            // is how missing columns read. A count of 3 with two pairs to a line takes two lines:
            // two vertices, then one.
            if (taken < count && (x2 != 0 || y2 != 0)) {
                out.Vertices.push_back({x2, y2, false});
                ++taken;
            }
        }
    }
}

// Reads labels up to the one numbered -1, again leaving the stream behind that line so that
// ParseE00 can go on from there.
void ReadLabels(std::istringstream& in, std::size_t w, E00Content& out)
{
    std::string line, box;
    while (core::ReadTextLine(in, line)) {
        const std::string number = core::TrimBlanks(line.substr(0, 10));
        if (number == "-1") return;
        // These lines are read only to move past them, two at double width and one otherwise; a
        // wrong number here would make the next one read as a label.
        for (int i = 0; i < (w == 21 ? 2 : 1); ++i) core::ReadTextLine(in, box);
        // X starts at offset 20 and Y at 34 (width 14) or 41 (width 21). The number stays text, as
        // it becomes the point's name.
        out.Labels.push_back({number, Column(line, 20, w), Column(line, 20 + w, w)});
    }
}

// Converts a file position to the working datum; false for a position of 0, 0 and for one
// off the earth (counted).
bool ToStore(const E00Batch& batch, int datum, double x, double y, double& lat, double& lon, OffEarthLines& offEarth)
{
    VectorGridToLatLon(batch.Options, datum, x, y, lat, lon);
    // Tested before Accept, so a 0, 0 position is dropped without being counted as off the earth.
    if (lat == 0 && lon == 0) return false;
    if (!offEarth.Accept(lat, lon)) return false;
    geodesy::ConvertDatum(datum, core::TheMapSession().SourceDatumIndex, lat, lon);
    return true;
}

}  // namespace

// Looks for section headings line by line; a section reader takes over the stream and returns
// behind its end mark, and lines of other sections match nothing here. Results are added to out,
// which is not cleared first.
void ParseE00(std::string_view text, E00Content& out)
{
    std::istringstream in{std::string(text)};
    std::string line;
    while (core::ReadTextLine(in, line)) {
        const std::string upper = core::UpperCaseText(core::TrimBlanks(line));
        if (upper.empty()) continue;
        if (upper.rfind("ARC ", 0) == 0) ReadArcs(in, NumberWidth(upper), out);
        else if (upper.rfind("LAB", 0) == 0) ReadLabels(in, NumberWidth(upper), out);
    }
}

int ImportE00File(const std::string& path, int slot, E00Batch& batch)
{
    if (!data::CheckMapLoaded()) return 0;
    // The options are asked once and kept in the batch, so later files are read with the same
    // answers.
    if (!batch.OptionsAccepted) {
        batch.Options = LoadVectorFileOptions();
        if (!AskVectorFileOptions(VectorFileKind::E00File, path, batch.Options)) return 1;
        batch.OptionsAccepted = true;
    }
    std::string bytes;
    // Reading comes before a track or point set is cleared, so a file that cannot be read leaves
    // the slot as it was. The 0 lets the batch go on with the next file.
    if (!ReadDataFileOrReport(path, bytes)) return 0;
    E00Content content;
    ParseE00(bytes, content);
    const int datum = batch.Options.DatumIndex();
    OffEarthLines offEarth;
    data::StoreStatus().SetBusyCursor(true);

    if (batch.ReadTracks) {
        ClearTrack(slot, true);
        TrackHooks().TurnOffActiveTrackPoints();
        const double now = platform::GetClock().UtcNow();
        TrackPointChain chain(1);
        bool newSegment = false;
        for (const E00Content::Vertex& v : content.Vertices) {
            newSegment = newSegment || v.NewArc;
            double lat, lon;
            if (!ToStore(batch, datum, v.X, v.Y, lat, lon, offEarth)) {
                newSegment = false;
                continue;
            }
            // When the chain takes no more, the loop ends, and the points gathered so far still go
            // into the track.
            if (!chain.Append(newSegment ? 1 : 0, now, core::NoAltitude, lon, lat)) break;
            newSegment = false;
            if (chain.Count() % 100 == 0) {
                data::StoreStatus().SetStatusText(
                    0, core::ResourceString("Track Point") + " " + std::to_string(chain.Count()));
                data::StoreStatus().ProcessMessages();
            }
        }
        TTrackSlot& t = TrackTable[std::size_t(slot)];
        chain.MoveToTrack(slot);
        t.TrackWidth = batch.TrackWidth, t.TrackColor = batch.TrackColor;
        t.TrackName = core::Truncated(platform::PathAsText(path), TrackNameLength);
        t.TrackShown = true;
        data::StoreStatus().SetStatusText(0, core::ResourceString("Track Imported"));
        TrackHooks().ShowTracksOnMap();
        MarkTrackChanged(slot);
        // The length is measured only now that the chain's points are in the slot, and before the
        // row is updated.
        t.TrackLengthCache = TrackLength(slot);
        TrackHooks().UpdateTrackRow(slot);
    }
    if (batch.ReadPoints) {
        ClearPointSet(slot, true);
        PointSetTable[std::size_t(slot)].SetName = platform::PathAsText(path);
        PointChain points;
        for (const E00Content::Label& l : content.Labels) {
            double lat, lon;
            if (ToStore(batch, datum, l.X, l.Y, lat, lon, offEarth))
                points.Append(l.Name, "", 0, core::NoAltitude, "", "", lon, lat);
        }
        points.MoveToSet(slot);
        PointHooks().ShowPointsOnMap();
        PointSetTable[std::size_t(slot)].SetShown = true;
        PointHooks().UpdateSetRow(slot);
    }
    data::StoreMapView().RepaintMap();
    data::StoreOverview().RefreshOverview();
    data::StoreMapView().RedrawMapObjects();
    data::StoreStatus().SetBusyCursor(false);
    // Vertices and labels share one counter, so a file read for both reports their sum.
    ReportSkippedLines(path, {{offEarth.count, OffEarthReason}});
    return 0;
}

void ImportE00Files(const std::vector<std::string>& paths, E00Batch& batch)
{
    // Makes a batch object that is used again ask for its options again.
    batch.OptionsAccepted = false;
    int slot = batch.FirstSlot;
    for (const std::string& path : paths) {
        if (slot > TrackCount) {
            platform::ShowMessage(
                core::ResourceString("E00 import stopped: there is no track or point set after %1 for %2",
                                     {std::to_string(TrackCount), platform::PathInMessage(path)}));
            break;
        }
        // The slot number moves on even when the file could not be read. Starting at TrackCount -
        // 1, three files use two slots and the third brings the message above.
        if (ImportE00File(path, slot++, batch) == 1) break;
    }
    MakeProgramFolderCurrent();
}

}  // namespace data
