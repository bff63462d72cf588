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
    return app::Truncated(app::ExtractFileName(path), TrackNameLength);
}

bool InstallParsedTrack(int slot, const std::vector<ParsedTrackPoint>& points, int fileDatum,
                        const std::string& name, LoadedTrackState state)
{
    if (slot < 1 || slot > TrackCount) return false;
    TrackPointChain chain(1);
    for (const ParsedTrackPoint& p : points) {
        double lat = p.Lat, lon = p.Lon;
        geodesy::ConvertDatum(fileDatum, app::TheMapSession().SourceDatumIndex, lat, lon);
        if (!chain.Append(p.NewSegment, p.Date, p.Altitude, lon, lat)) break;
        if (chain.Count() % 100 == 0) {
            app::StoreStatus().SetStatusText(0, app::ResourceString("Track Point") + " " + std::to_string(chain.Count()));
            app::StoreStatus().ProcessMessages();
        }
    }
    ClearTrack(slot, false);
    chain.MoveToTrack(slot);
    TTrackSlot& s = TrackTable[slot];
    s.TrackName = app::Truncated(name, TrackNameLength);
    s.TrackFile.clear();
    app::StoreStatus().SetStatusText(0, app::ResourceString("Track Points Loaded"));
    if (TrackHooks().ShowTracksOnMap) TrackHooks().ShowTracksOnMap();
    s.TrackShown = true;
    if (slot == 1) {
        if (state == LoadedTrackState::Changed) MarkActiveTrackChanged();
        else if (app::StoreShell().MapCreationEditing()) {
            if (TrackHooks().MapCreateTrackChanged) TrackHooks().MapCreateTrackChanged();
        } else {
            UpdateTrackFileButton(true);
        }
    } else {
        s.TrackSaved = state == LoadedTrackState::Saved;
    }
    app::StoreMapView().RepaintMap();
    app::StoreOverview().RefreshOverview();
    app::StoreMapView().RedrawMapObjects();
    s.TrackLengthCache = TrackLength(slot);
    if (TrackHooks().UpdateTrackRow) TrackHooks().UpdateTrackRow(slot);
    return true;
}

}  // namespace data
