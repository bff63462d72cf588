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

namespace app {
namespace {

// Warning box with Yes and No: "<first line>\r\n\r\n<question>".
bool AskToSave(const std::string& firstLine, const std::string& question)
{
    return platform::MessageDlg(firstLine + "\r\n\r\n" + ResourceString(question), platform::MsgDlgType::Warning,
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
    if (IsBlank(TheMapSession().MapFileName) || TheMapSession().MapFileSaved) return;
    if (AskToSave(ResourceString("The Map File has changes which have not been Saved"), "Save the Map File?")) {
        TheMapSession().CurrentMapFile = TheMapSession().MapFileName;
        data::WriteMapFileReportingErrors(TheMapSession().CurrentMapFile);
    }
}

void ConfirmReplaceTrack(int track)
{
    if (track < 1 || track > data::TrackCount) return;
    auto& slot = data::TrackTable[track];
    const std::string first = ResourceString("The Track Loaded into Track") + " " + std::to_string(track) + " " +
                              ResourceString("has changes which have not been Saved");
    SaveOrDecline(first, "Save the Track File?", slot.TrackSaved, [&] { data::WriteTrackFile(track, slot.TrackFile); });
}

void ConfirmSavePointFile()
{
    SaveOrDecline(ResourceString("The Points Loaded have changes which have not been Saved"), "Save the Point File?",
                  TheMapSession().PointsSaved, [] { data::WritePointFile(1, ""); });
}

void ConfirmSaveWaypointFile()
{
    SaveOrDecline(ResourceString("The Waypoints Loaded have changes which have not been Saved"),
                  "Save the Waypoint File?", TheMapSession().WaypointsSaved,
                  [] { data::WriteWaypointFile(false, false); });
}

void ConfirmSaveEventFile()
{
    SaveOrDecline(ResourceString("The Events Loaded have changes which have not been Saved"), "Save the Event File?",
                  TheMapSession().EventsSaved, [] { data::WriteEventFile(false, false); });
}

void ConfirmSaveRouteFile()
{
    SaveOrDecline(ResourceString("The Routes Loaded have changes which have not been Saved"), "Save the Route File?",
                  TheMapSession().RoutesSaved, [] { data::WriteRouteFile(false); });
}

}  // namespace app
