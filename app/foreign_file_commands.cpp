// Commands for other programs' files; loads refit a blank map to what they loaded.
#include "app/foreign_file_commands.h"

#include "app/data_file_commands.h"
#include "data/compegps_track.h"
#include "data/igc_file.h"
#include "data/lowrance_data_file.h"
#include "data/lowrance_usr_file.h"
#include "data/pcx5_file.h"
#include "data/text_exchange_file.h"

namespace app {

namespace {

// Ties menu handler names to the routines that read and write other programs' file formats. A
// caller gets the table through ForeignFileCommands, finds the entry by its handler name and calls
// run. Entries that read go through LoadAndRefit, which compares the stores before and after and
// refits the blank map only when they differ, so a cancelled import costs no repaint. Entries that
// write call their routine directly, since they bring in nothing to refit to.
constexpr ForeignFileCommand kCommands[] = {
    {"ImportWaypointsfromTextFile1Click", [] { LoadAndRefit(data::ImportWaypointsFromTextFile); }},
    {"TrackfromTextFile1Click", [] { LoadAndRefit(data::ImportTrackFromTextFile); }},
    {"ExportWaypointstoTextFile1Click", [] { data::ExportWaypointsToTextFile(); }},
    {"ExportTrackstoTextFile1Click", [] { data::ExportTracksToTextFile(); }},
    {"FromIGCTrackFiles1Click", [] { LoadAndRefit([] { data::ReadIgcTrackFile(1); }); }},
    {"ToIGCTrackFile1Click", [] { data::WriteIgcTrackFile(1); }},
    {"FromCompeGpsTrackFiles1Click", [] { LoadAndRefit([] { data::ReadCompeGpsTrackFile(1); }); }},
    {"GetWaypointsfromGRMFile1Click", [] { LoadAndRefit([] { data::ReadPcx5WaypointFile(); }); }},
    {"GetTrackfromGRMFile1Click", [] { LoadAndRefit([] { data::ReadPcx5TrackFile(); }); }},
    {"SendWaypointstoGRMFile1Click", [] { data::WritePcx5WaypointFile(); }},
    {"SendTracktoGRMFile1Click", [] { data::WritePcx5TrackFile(); }},
    {"ImportWaypointsfromLowranceSoftware1Click", [] { LoadAndRefit([] { data::ImportLowranceWaypointFile(); }); }},
    {"ImportEventsfromLowranceSoftware1Click", [] { LoadAndRefit([] { data::ImportLowranceEventFile(); }); }},
    {"ExportWaypointstoLowranceSoftware1Click", [] { data::ExportLowranceWaypointFile(); }},
    {"ExportEventstoLowranceSoftware1Click", [] { data::ExportLowranceEventFile(); }},
    {"LowranceLoadUSRFile1Click", [] { LoadAndRefit([] { data::ReadLowranceUsrFile(); }); }},
    {"LowranceSaveUSRFile1Click", [] { data::WriteLowranceUsrFile(); }},
};

}  // namespace

// The span points into the static table, so it stays valid for the whole run and callers need not
// copy it.
std::span<const ForeignFileCommand> ForeignFileCommands() { return kCommands; }

}  // namespace app
