// Cells of a feature between the region data files and the stores (see the header).
#include "mapmaking/mapcreate_cells.h"

#include "core/globals.h"
#include "core/startup_state.h"
#include "core/string_helpers.h"
#include "core/unknown_values.h"
#include "data/map_pixel.h"
#include "data/point_sets.h"
#include "data/track_store.h"
#include "geodesy/datum_conversion.h"
#include "geodesy/lowrance_mercator.h"
#include "images/map_image_loader.h"
#include "mapmaking/feature_edit_state.h"
#include "mapmaking/traced_block.h"
#include "platform/cp1252.h"
#include "platform/clock.h"
#include "platform/dialogs.h"

#include <sys/stat.h>

namespace mapmaking {

// Moves feature data both ways between cell blocks in region files and the in-memory tracks and
// point sets. Reading fetches a block, decodes it to mercator positions, converts those to the
// working datum and appends them to a store; saving gathers track 1 or point set 1, encodes it and
// hands the block to the region rewriter. FeatureEditState carries the data's datum, the
// adjustment, the buffer limit, slot ownership and the saved flags. The claim functions settle
// whether a slot may be overwritten, and leave emptying it to the caller. Here the datum shift
// must come before the projection.
CellPoint ToCellPoint(const FeatureEditState& state, double lat, double lon, bool newSegment)
{
    geodesy::ConvertDatum(core::TheMapSession().SourceDatumIndex, state.MapCreateDatum, lat, lon);
    return {geodesy::LatToLowranceMercator(lat), geodesy::LonToLowranceMercator(lon), newSegment};
}

// Undoes ToCellPoint in reverse order: the projection is inverted first, because ConvertDatum
// works on degrees, and lat and lon are then shifted in place to the working datum.
void FromMercator(const FeatureEditState& state, std::int64_t north, std::int64_t east, double& lat, double& lon)
{
    lat = geodesy::LowranceMercatorToLat(double(north));
    lon = geodesy::LowranceMercatorToLon(double(east));
    geodesy::ConvertDatum(state.MapCreateDatum, core::TheMapSession().SourceDatumIndex, lat, lon);
}

namespace {

// Settles ownership of one slot. The question appears only when the slot has points and is not yet
// the editor's; a refusal leaves the flag as it was, so the next attempt asks again.
bool Claim(bool& editorOwned, int points, const std::string& what)
{
    if (points > 0 && !editorOwned &&
        platform::MessageDlg(
            core::ResourceString("%1 holds data that MapCreate editing would replace.\n\nReplace it?", {what}),
            platform::MsgDlgType::Confirmation, platform::mbYesNo) != platform::ModalResult::Yes)
        return false;
    // Ownership sticks: an empty slot is taken without asking, and later claims pass even after
    // the editor has filled it, as long as the flag stays set.
    editorOwned = true;
    return true;
}

}  // namespace

bool ClaimScratchTrack(FeatureEditState& state, int track)
{
    // The track number indexes both tables directly, so the caller must pass a valid slot.
    // PointCount decides whether the slot counts as occupied, which is why the append code below
    // keeps it up to date.
    return Claim(state.EditorTracks[std::size_t(track)], data::TrackTable[std::size_t(track)].PointCount,
                 core::ResourceString("Track %1", {std::to_string(track)}));
}

bool ClaimScratchPointSet(FeatureEditState& state, int set)
{
    return Claim(state.EditorPointSets[std::size_t(set)], data::PointSetTable[std::size_t(set)].PointCount,
                 core::ResourceString("Point Set %1", {std::to_string(set)}));
}

// Walks the track's linked list in order and converts each point. An empty track gives an empty
// vector.
std::vector<CellPoint> TrackCellPoints(const FeatureEditState& state, int track)
{
    std::vector<CellPoint> points;
    // The first point is forced to open a segment whatever its stored flag says: flags 0, 0, 1
    // come out as true, false, true.
    for (const data::TTrackPointRec* p = data::TrackTable[std::size_t(track)].Head; p; p = p->Next)
        points.push_back(ToCellPoint(state, p->Lat, p->Lon, points.empty() || p->NewSegment == 1));
    return points;
}

// Builds the encoder's records from the set's linked list. Rotation travels as the record's code,
// and ReadCellBlock hands that code back to AddPoint, so the value survives a save and reload.
std::vector<NameRecord> PointSetNameRecords(const FeatureEditState& state, int set)
{
    std::vector<NameRecord> records;
    for (const data::PointRecord* p = data::PointSetTable[std::size_t(set)].Head; p; p = p->Next) {
        const CellPoint at = ToCellPoint(state, p->Lat, p->Lon, false);
        records.push_back({at.north, at.east, p->Rotation, p->Name});
    }
    return records;
}

namespace {

std::string CellText(int row, int col) { return std::to_string(row) + ":" + std::to_string(col); }

// The cell's block, or empty with the reason told when it cannot be used.
bool FetchBlock(const FeatureEditState& state, const CellSource& source, int row, int col,
                std::vector<std::uint8_t>& block)
{
    // A negative buffer size would turn into a huge unsigned limit and let any block through; held
    // at 0 it makes each non-empty block too large instead.
    const auto status = ReadCellBytes(source.file, source.grid.HeaderSize(), source.grid.cols, row, col,
                                      std::size_t(std::max(state.MapCreateBufferSize, 0)), block);
    if (status == CellReadStatus::TooLarge)
        platform::ShowMessage(
            core::ResourceString("The data of cell %1 of %2 does not fit the Memory Buffer and was skipped",
                                 {CellText(row, col), platform::PathInMessage(source.file)}));
    else if (status == CellReadStatus::Damaged)
        platform::ShowMessage(core::ResourceString("The index of %1 does not fit the file; cell %2 was skipped",
                                                   {platform::PathInMessage(source.file), CellText(row, col)}));
    return status == CellReadStatus::Read;
}

// Gives the decoder or encoder the cell's origin and scale. With adjust set the origin itself is
// moved, so positions measured from it shift together: origin north 1000 with a northing
// adjustment of 5 gives 1005.
CellFrame FrameOf(const FeatureEditState& state, const CellSource& source, int row, int col, bool adjust)
{
    // A resolution of 0 or less, as from an unreadable library value, is taken as 1.
    CellFrame frame{source.grid.CellNorth(row), source.grid.CellEast(col), std::max(source.resolution, 1)};
    if (adjust) {
        frame.originNorth += state.NorthingAdjust;
        frame.originEast += state.EastingAdjust;
    }
    return frame;
}

// Converts the points and appends them to the end of the track, returning how many went in. Points
// already in the track stay.
int AppendToTrack(const FeatureEditState& state, int track, const std::vector<CellPoint>& points)
{
    // Taken once, so all points of one cell carry the same time.
    const double date = platform::GetClock().UtcNow();
    int added = 0;
    for (const CellPoint& p : points) {
        double lat = 0, lon = 0;
        FromMercator(state, p.north, p.east, lat, lon);
        // The store takes longitude before latitude. A refused point ends the loop; those added
        // before it remain and are counted in the result.
        if (!data::AddTrackPoint(track, p.newSegment ? 1 : 0, date, core::NoAltitude, lon, lat)) break;
        // The count is kept here, next to the successful add, so that it matches the list and
        // ClaimScratchTrack sees the slot as occupied.
        ++data::TrackTable[std::size_t(track)].PointCount;
        ++added;
    }
    return added;
}

// Adjusted positions differ from those on disk, so the feature must count as unsaved. Names clear
// the point flag and other kinds the track flag; without an active adjustment both stay as they
// are.
void MarkChangedByAdjustment(FeatureEditState& state, int kind)
{
    if (!state.AdjustActive) return;
    if (kind == kNameKind)
        state.FeaturePointsSaved = false;
    else
        state.FeatureTrackSaved = false;
}

}  // namespace

int ReadCellBlock(FeatureEditState& state, int target, const CellSource& source, int row, int col)
{
    // Shut-down has emptied the stores: a load still running under it adds nothing more.
    if (core::Startup().ProgramClosing) return 0;
    std::vector<std::uint8_t> block;
    // Leaving here, before the change is marked, keeps the saved flags untouched when a cell is
    // missing, empty or skipped.
    if (!FetchBlock(state, source, row, col, block)) return 0;
    const CellFrame frame = FrameOf(state, source, row, col, state.AdjustActive);
    MarkChangedByAdjustment(state, source.kind);
    if (source.kind == kNameKind) {
        std::vector<NameRecord> records;
        DecodeNameRecords(block, frame, records);
        int added = 0;
        for (const NameRecord& r : records) {
            double lat = 0, lon = 0;
            FromMercator(state, r.north, r.east, lat, lon);
            // As with tracks, the first refused point ends the load and the earlier ones stay in
            // the set.
            if (!data::AddPoint(target, r.label, "", r.code, core::NoAltitude, "", "", lon, lat)) break;
            ++data::PointSetTable[std::size_t(target)].PointCount;
            ++added;
        }
        return added;
    }
    // A kind that is none of the three decodes nothing, so the empty list gives a result of 0.
    std::vector<CellPoint> points;
    if (source.kind == kLineKind)
        DecodeLinePoints(block, frame, points);
    else if (source.kind == kAreaKind)
        DecodeAreaPoints(block, frame, points);
    return AppendToTrack(state, target, points);
}

int ReadCellBlockFull(FeatureEditState& state, int target, const CellSource& source, int row, int col)
{
    // Kinds without a companion coding are turned away before the file is opened, so they cause no
    // message.
    if (core::Startup().ProgramClosing || (source.kind != kLineKind && source.kind != kAreaKind)) return 0;
    std::vector<std::uint8_t> block;
    if (!FetchBlock(state, source, row, col, block)) return 0;
    std::vector<CellPoint> points;
    if (source.kind == kLineKind)
        DecodeLineFullPoints(block, points);
    else
        DecodeAreaFullPoints(block, points);
    // Full-precision blocks are decoded without a cell frame, so there is no origin to move; the
    // adjustment is added to each point instead, in the same mercator units.
    if (state.AdjustActive) {
        for (CellPoint& p : points) {
            p.north += state.NorthingAdjust;
            p.east += state.EastingAdjust;
        }
    }
    MarkChangedByAdjustment(state, source.kind);
    return AppendToTrack(state, target, points);
}

namespace {

// Turns an encoder status into a yes or no, telling the user the reason on the way. Callers negate
// it: true means that the block must not be written.
bool Refused(EncodeStatus status, const std::string& where)
{
    switch (status) {
        case EncodeStatus::Ok:
            return false;
        case EncodeStatus::OutOfRange:
            platform::MessageDlg(core::ResourceString("The Feature cannot be Saved: a position in %1 lies too far from "
                                                      "the previous point or the cell origin",
                                                      {where}),
                                 platform::MsgDlgType::Warning, platform::mbOK);
            return true;
        case EncodeStatus::LabelTooLong:
            platform::MessageDlg(
                core::ResourceString("The Feature cannot be Saved: a name in %1 is longer than 255 characters",
                                     {where}),
                platform::MsgDlgType::Warning, platform::mbOK);
            return true;
        case EncodeStatus::TooLarge:
            platform::MessageDlg(
                core::ResourceString("The Feature cannot be Saved: the data of %1 is larger than 128000 bytes",
                                     {where}),
                platform::MsgDlgType::Warning, platform::mbOK);
            return true;
    }
    // Reached only by a value outside the enumeration, which counts as a refusal so that nothing
    // is written on an unknown status.
    return true;
}

}  // namespace

bool EncodeCellBlock(const FeatureEditState& state, const CellSource& source, int row, int col,
                     std::vector<std::uint8_t>& block)
{
    // The adjustment is left out on purpose: it was already applied to the points when they were
    // decoded, and moving the origin as well would cancel the shift in the saved offsets.
    const CellFrame frame = FrameOf(state, source, row, col, false);
    EncodeStatus status = EncodeStatus::Ok;
    // Tested before the kind, so for such a file the kind has no effect. The name is upper-cased
    // first, which makes "r67" match too.
    if (core::UpperCaseText(source.file).find("R67") != std::string::npos) {
        // These regions are traced from the map image instead of the edited feature.
        int h = 0, v = 0, width = 0, height = 0;
        ImageArea area;
        if (FeatureEditWindow().ViewScroll(h, v, width, height))
            area = VisibleImageArea(h, v, width, height, core::TheMapSession().ZoomPercent,
                                    core::TheMapSession().MapImageWidth, core::TheMapSession().MapImageHeight);
        // Maps an image pixel to a mercator position through the map's calibration and the same
        // datum shift as stored points, so traced and edited data share one coordinate system.
        const auto toMercator = [&state](int x, int y) {
            return ToCellPoint(state, data::MapPixelToLat(x, y), data::MapPixelToLon(x, y), false);
        };
        status = EncodeTracedBlock(images::LoadedImageState().bitmap, area, toMercator, frame, block);
    } else if (source.kind == kNameKind)
        status = EncodeNameRecords(PointSetNameRecords(state, 1), frame, block);
    else if (source.kind == kAreaKind)
        status = EncodeAreaPoints(TrackCellPoints(state, 1), frame, block);
    else
        status = EncodeLinePoints(TrackCellPoints(state, 1), frame, block);
    return !Refused(status, core::ResourceString("cell %1", {CellText(row, col)}));
}

// Needs no row or column, because full-precision points are not tied to a cell origin. Any kind
// other than AREA uses the line coding.
bool EncodeCellBlockFull(const FeatureEditState& state, int kind, std::vector<std::uint8_t>& block)
{
    const auto points = TrackCellPoints(state, 1);
    const EncodeStatus status =
        kind == kAreaKind ? EncodeAreaFullPoints(points, block) : EncodeLineFullPoints(points, block);
    return !Refused(status, core::ResourceString("the full-precision data"));
}

// Passes the work to RewriteRegionCell and turns the step where it stopped into a message. The
// outcome names the file concerned, which for a backup failure is the ".bak" file.
bool WriteCellBlock(const CellSource& source, int row, int col, const std::vector<std::uint8_t>& block)
{
    const RegionGrid& g = source.grid;
    const RewriteOutcome outcome = RewriteRegionCell(source.file, g.HeaderSize(), g.rows, g.cols, row, col, block);
    switch (outcome.step) {
        case RewriteStep::Done:
            return true;
        case RewriteStep::CannotOpen:
            platform::ShowMessage(core::ResourceString("Cannot open file %1", {platform::PathInMessage(outcome.file)}));
            break;
        case RewriteStep::Damaged:
            platform::ShowMessage(core::ResourceString("The index of %1 does not fit the file; it was not changed",
                                                       {platform::PathInMessage(outcome.file)}));
            break;
        // Both write failures arrive with a finished message that includes the reason, so it is
        // shown as it stands.
        case RewriteStep::WriteBackup:
        case RewriteStep::WriteFile:
            platform::ShowMessage(outcome.message);
            break;
    }
    return false;
}

bool SkipCompanionFile(const std::string& file)
{
    struct stat st {};
    // The name test comes first, so the disk is not asked about an "R67" file. Any failure of stat
    // counts as a file that does not exist.
    return core::UpperCaseText(file).find("R67") != std::string::npos || ::stat(file.c_str(), &st) != 0;
}

bool RewriteCell(const FeatureEditState& state, const CellSource& source, int row, int col)
{
    std::vector<std::uint8_t> block;
    // The && keeps the order: a refused encoding stops here and the file on disk is not touched.
    return EncodeCellBlock(state, source, row, col, block) && WriteCellBlock(source, row, col, block);
}

bool RewriteCellFull(const FeatureEditState& state, const CellSource& source, int row, int col)
{
    // A companion that is to be left alone counts as success, so callers can require both rewrites
    // to return true.
    if (SkipCompanionFile(source.file)) return true;
    std::vector<std::uint8_t> block;
    return EncodeCellBlockFull(state, source.kind, block) && WriteCellBlock(source, row, col, block);
}

}  // namespace mapmaking
