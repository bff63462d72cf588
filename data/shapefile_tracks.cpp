// Shapefile track import: records through the index, each checked against the files' sizes
// and its own length; a record that does not fit is skipped and keeps its table record.
#include "data/shapefile_tracks.h"
#include "core/unknown_values.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/blank_map_refit.h"
#include "data/data_file_fields.h"
#include "data/file_command_scope.h"
#include "data/object_stores.h"
#include "data/shapefile_points.h"
#include "data/shapefile_reader.h"
#include "data/track_store.h"
#include "data/vector_file_options.h"
#include "data/xbase.h"
#include "geodesy/datum_conversion.h"
#include "platform/clock.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace data {

namespace {

// Imports PolyLine and Polygon shapefiles into the user tracks, starting at a chosen one.
// ImportShapeFile loads the main file and its index and checks the shape type; ImportShapeTracks
// then asks for the options and walks the index entries. With a dBase table, each distinct value
// of the type field gets its own track; without one, all shapes go into the first. TrackImport
// gathers the points in one chain per track, and Finish must run to hand them over and refresh the
// displays.
const char* const kNone = "None";

// The file beside `path` with the extension in the case of the shapefile's own.
std::string Companion(const std::string& path, const std::string& lowerExt)
{
    // Only an exact "SHP" counts as upper case: "ROADS.SHP" looks for "ROADS.SHX", but "Roads.Shp"
    // for "Roads.shx". This matters where file names are case-sensitive.
    const bool upper = path.size() >= 3 && path.compare(path.size() - 3, 3, "SHP") == 0;
    return core::ChangeFileExt(path, upper ? core::UpperCaseText(lowerExt) : lowerExt);
}

// Holds the state of one import: the points gathered so far, which tracks were set up, and the one
// time value that all the points share.
class TrackImport {
public:
    TrackImport(const ShapeTrackChoice& choice, int style, const VectorFileOptions& options)
        : choice_(choice),
          style_(style),
          options_(options),
          datum_(options.DatumIndex()),
          now_(platform::GetClock().UtcNow())
    {}

    void SetUpTrack(int track, int color, const std::string& name)
    {
        // The old track is cleared before the new name, colour and style are set.
        ClearTrack(track, true);
        TTrackSlot& t = TrackTable[std::size_t(track)];
        t.TrackWidth = choice_.TrackWidth, t.TrackColor = color;
        t.TrackName = core::Truncated(name, TrackNameLength);
        t.TrackShown = true, t.TrackStyle = style_;
        // Lets Finish update this track even when no shape ends up in it.
        written_[std::size_t(track)] = true;
    }

    // The record's points into the track; false when memory ran out.
    bool AddShape(int track, const ShapePolyRecord& shape)
    {
        auto& chain = chains_[std::size_t(track)];
        // Created at the track's first shape. Later shapes of the same track append to the same
        // chain.
        if (!chain) chain = std::make_unique<TrackPointChain>();
        for (int p = 0; p < shape.Parts(); ++p) {
            // Each part opens a new segment, so its first point is not joined to the part before.
            // Two parts of three points give the flags 1, 0, 0, 1, 0, 0.
            int newSegment = 1;
            for (int i = shape.PartStart(p), end = shape.PartStart(p + 1); i < end; ++i) {
                double lat, lon;
                VectorGridToLatLon(options_, datum_, shape.X(i), shape.Y(i), lat, lon);
                geodesy::ConvertDatum(datum_, core::TheMapSession().SourceDatumIndex, lat, lon);
                if (!chain->Append(newSegment, now_, core::NoAltitude, lon, lat)) {
                    platform::MessageDlg(
                        core::ResourceString("There is no more free memory to Allocate for TrackPoints"),
                        platform::MsgDlgType::Error, platform::mbOK);
                    return false;
                }
                newSegment = 0;
                // The count runs over the whole import, not per track. Messages are processed at
                // every hundredth point, so the status text can show during a long import.
                if (++count_ % 100 == 0) {
                    data::StoreStatus().SetStatusText(
                        0, core::ResourceString("Track Point") + " " + std::to_string(count_));
                    data::StoreStatus().ProcessMessages();
                }
            }
        }
        return true;
    }

    // Hands the points to their tracks and refreshes what shows them.
    void Finish()
    {
        for (int t = 1; t <= TrackCount; ++t) {
            // The points must reach the track first, because the length below is computed from the
            // track.
            if (chains_[std::size_t(t)]) chains_[std::size_t(t)]->MoveToTrack(t);
            // Tracks that this import did not set up are left alone.
            if (!written_[std::size_t(t)]) continue;
            MarkTrackChanged(t);
            TrackTable[std::size_t(t)].TrackLengthCache = TrackLength(t);
            TrackHooks().UpdateTrackRow(t);
        }
        TrackHooks().ShowTracksOnMap();
        data::StoreOverview().RefreshOverview();
        data::StoreStatus().SetStatusText(0, core::ResourceString("Track Imported"));
        data::StoreMapView().RepaintMap();
        data::RefitBlankMapToData();
    }

private:
    ShapeTrackChoice choice_;
    int style_;
    VectorFileOptions options_;
    int datum_;
    double now_;
    int count_ = 0;
    // Indexed by track number, so element 0 stays unused. A null entry means that no shape went to
    // that track.
    std::array<std::unique_ptr<TrackPointChain>, TrackCount + 1> chains_;
    std::array<bool, TrackCount + 1> written_{};
};

int ImportShapeTracks(std::string_view shp, std::string_view shx, int style, const std::string& path,
                      const ShapeTrackChoice& choice)
{
    VectorFileOptions options = LoadVectorFileOptions();
    // Asked before any track is cleared, so a cancel leaves the tracks as they were.
    if (!AskVectorFileOptions(VectorFileKind::ShapeFile, path, options)) return 1;
    data::StoreStatus().ProcessMessages();

    // The first track is set up before the table is opened, so it is ready for shapes when there
    // is no table.
    TrackImport import(choice, style, options);
    import.SetUpTrack(choice.TrackNo, choice.TrackColor, platform::PathAsText(path));

    TXBase table;
    std::string typeField = kNone, descField = kNone;
    const std::string dbf = Companion(path, ".dbf");
    try {
        if (core::FileExists(dbf)) {
            table.SetFilename(dbf);
            table.SetActive(true);
            std::vector<std::string> names;
            for (int i = 1; i <= table.FieldCount(); ++i) names.push_back(table.GetFieldName(i));
            if (table.Active()) AskShapeFields(names, false, typeField, descField);
            typeField = core::Truncated(typeField, 20), descField = core::Truncated(descField, 20);
        }
        // The distinct type values in order of appearance. A value's position here is its track's
        // distance from the first track.
        std::vector<std::string> types;
        ShapePolyRecord shape;
        for (const ShapeIndexEntry& entry : ReadShapeIndex(shx, shp.size())) {
            if (entry.Length == 0) continue;
            int track = choice.TrackNo;
            // Fits is tested first, because ShapeContent may be used only on an entry that lies
            // inside the file.
            const bool fits = entry.Fits && shape.Read(ShapeContent(shp, entry));
            if (fits && table.Active()) {
                const std::string type = GetShapeAttrTextOrEmpty(table, typeField);
                const std::string desc = GetShapeAttrTextOrEmpty(table, descField);
                auto found = std::find(types.begin(), types.end(), type);
                // With first track 5, the types road, river, road go to tracks 5, 6 and 5. A blank
                // type counts as a value of its own.
                track = choice.TrackNo + int(found - types.begin());
                // No track is left for a new type, so reading ends here, even if later records
                // have known types. What was gathered so far is still finished below.
                if (track > TrackCount) break;
                if (found == types.end()) {
                    // The first type found belongs to the starting track and sets it up a second
                    // time, which replaces the name taken from the path.
                    types.push_back(type);
                    import.SetUpTrack(track, type.empty() ? choice.TrackColor : NewTrackColor(track),
                                      desc.empty() ? core::FileNameAsText(path) : desc);
                }
            }
            if (fits && !import.AddShape(track, shape)) {
                import.Finish();
                // Memory ran out: the points gathered before that have just been handed to their
                // tracks.
                return 1;
            }
            // Shape record k pairs with table record k, also when the shape was skipped.
            if (table.Active()) table.Next();
        }
    } catch (const EXBaseException& e) {
        // A table error ends the reading but not the import: Finish still runs and keeps the
        // shapes added before it.
        platform::ShowMessage(dbf + ": " + e.what());
    }
    import.Finish();
    return 0;
}

}  // namespace

int ImportShapeFile(const std::string& path, const ShapeTrackChoice& choice)
{
    const std::string index = Companion(path, ".shx");
    // The index is required because records are located only through its offsets.
    if (!core::FileExists(index)) {
        platform::ShowMessage(core::ResourceString("The %1 file does not exist.\n\nThe Shape file cannot be processed.",
                                                   {platform::PathInMessage(index)}));
        return 0;
    }
    std::string shp, shx;
    // Each read reports its own error, and the index is not read when the main file failed.
    if (!ReadDataFileOrReport(path, shp) || !ReadDataFileOrReport(index, shx)) return 0;
    const int type = ShapeFileType(shp);
    // The header decides whether the file is accepted. Each record's own type is checked again
    // when it is read.
    if (!IsPolyLineShapeType(type) && !IsPolygonShapeType(type)) {
        platform::ShowMessage(platform::PathInMessage(path) + " " +
                              core::ResourceString("is Not a PolyLine or Polygon File"));
        return 0;
    }
    const BusyFileCommand busy;
    return ImportShapeTracks(shp, shx, IsPolygonShapeType(type) ? 10 : 0, path, choice);
}

}  // namespace data
