// Installing a parsed foreign track into a user slot.
#include "data/track_load.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/object_stores.h"
#include "data/track_store.h"
#include "geodesy/datum_conversion.h"

namespace data {

std::string TrackNameFromPath(const std::string& path)
{
    return core::Truncated(core::FileNameAsText(path), TrackNameLength);
}

bool InstallParsedTrack(int slot, const std::vector<ParsedTrackPoint>& points, int fileDatum,
                        const std::string& name, LoadedTrackState state)
{
    if (slot < 1 || slot > TrackCount) return false;
    // The chain owns the points until MoveToTrack; left early, its destructor would free them with
    // the slot still untouched. Numbering from 1 suits a slot that is emptied before the move.
    TrackPointChain chain(1);
    for (const ParsedTrackPoint& p : points) {
        double lat = p.Lat, lon = p.Lon;
        geodesy::ConvertDatum(fileDatum, core::TheMapSession().SourceDatumIndex, lat, lon);
        if (!chain.Append(p.NewSegment, p.Date, p.Altitude, lon, lat)) break;
        if (chain.Count() % 100 == 0) {
            data::StoreStatus().SetStatusText(
                0, core::ResourceString("Track Point") + " " + std::to_string(chain.Count()));
            data::StoreStatus().ProcessMessages();
        }
    }
    // The slot must be emptied before the move: MoveToTrack links the chain behind whatever the
    // slot holds and adds to its point count. The reset also sets the slot's attributes back, so
    // the name and the shown flag can be set only after it.
    ClearTrack(slot, false);
    chain.MoveToTrack(slot);
    TTrackSlot& s = TrackTable[slot];
    s.TrackName = core::Truncated(name, TrackNameLength);
    s.TrackFile.clear();
    data::StoreStatus().SetStatusText(0, core::ResourceString("Track Points Loaded"));
    TrackHooks().ShowTracksOnMap();
    s.TrackShown = true;
    // Slot 1 has a file state on display, so its flag goes through functions that update both, or
    // to the map creation hook while that editing is on; the other slots carry just the flag.
    if (slot == 1) {
        if (state == LoadedTrackState::Changed) MarkActiveTrackChanged();
        else if (data::StoreShell().MapCreationEditing()) {
            TrackHooks().MapCreateTrackChanged();
        } else {
            UpdateTrackFileButton(true);
        }
    } else {
        s.TrackSaved = state == LoadedTrackState::Saved;
    }
    data::StoreMapView().RepaintMap();
    data::StoreOverview().RefreshOverview();
    data::StoreMapView().RedrawMapObjects();
    s.TrackLengthCache = TrackLength(slot);
    TrackHooks().UpdateTrackRow(slot);
    return true;
}

}  // namespace data
