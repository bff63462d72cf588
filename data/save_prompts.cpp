// Save prompts: each asks only while its data has unsaved changes.
#include "data/save_prompts.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/event_file.h"
#include "data/map_file.h"
#include "data/point_file.h"
#include "data/route_file.h"
#include "data/track_file.h"
#include "data/track_store.h"
#include "data/waypoint_file.h"
#include "platform/dialogs.h"

namespace data {
namespace {

// Warning box with Yes and No: "<first line>\r\n\r\n<question>".
bool AskToSave(const std::string& firstLine, const std::string& question)
{
    return platform::MessageDlg(firstLine + "\r\n\r\n" + core::ResourceString(question), platform::MsgDlgType::Warning,
                                platform::mbYes | platform::mbNo) == platform::ModalResult::Yes;
}

// Asks until the data is saved or the user answers No (which marks it saved, so it is not
// asked again until the next change). A Yes whose save was cancelled or failed asks
// again: the callers go on to drop the data once this returns.
void SaveOrDecline(const std::string& firstLine, const char* question, bool& saved, const std::function<void()>& save)
{
    while (!saved) {
        if (!AskToSave(firstLine, question)) {
            saved = true;
            return;
        }
        save();
    }
}

}  // namespace

void ConfirmSaveMapFile()
{
    if (core::IsBlank(core::TheMapSession().MapFileName) || core::TheMapSession().MapFileSaved) return;
    if (AskToSave(core::ResourceString("The Map File has changes which have not been Saved"), "Save the Map File?")) {
        core::TheMapSession().CurrentMapFile = core::TheMapSession().MapFileName;
        data::WriteMapFileReportingErrors(core::TheMapSession().CurrentMapFile);
    }
}

void ConfirmReplaceTrack(int track)
{
    if (track < 1 || track > data::TrackCount) return;
    auto& slot = data::TrackTable[track];
    if (slot.TrackSaved) return;  // clearing every track asks nothing: no prompt text to build
    const std::string first = core::ResourceString("The Track Loaded into Track") + " " + std::to_string(track) + " " +
                              core::ResourceString("has changes which have not been Saved");
    SaveOrDecline(first, "Save the Track File?", slot.TrackSaved, [&] { data::WriteTrackFile(track, slot.TrackFile); });
}

void ConfirmSavePointFile()
{
    SaveOrDecline(core::ResourceString("The Points Loaded have changes which have not been Saved"),
                  "Save the Point File?", core::TheMapSession().PointsSaved, [] { data::WritePointFile(1, ""); });
}

void ConfirmSaveWaypointFile()
{
    SaveOrDecline(core::ResourceString("The Waypoints Loaded have changes which have not been Saved"),
                  "Save the Waypoint File?", core::TheMapSession().WaypointsSaved,
                  [] { data::WriteWaypointFile(false, false); });
}

void ConfirmSaveEventFile()
{
    SaveOrDecline(core::ResourceString("The Events Loaded have changes which have not been Saved"),
                  "Save the Event File?", core::TheMapSession().EventsSaved,
                  [] { data::WriteEventFile(false, false); });
}

void ConfirmSaveRouteFile()
{
    SaveOrDecline(core::ResourceString("The Routes Loaded have changes which have not been Saved"),
                  "Save the Route File?", core::TheMapSession().RoutesSaved, [] { data::WriteRouteFile(false); });
}

}  // namespace data
