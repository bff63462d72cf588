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

#include <functional>
#include <string>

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
void SaveOrDecline(const std::string& firstLine, const char* question, bool& saved, const std::function<bool()>& save)
{
    while (!saved) {
        if (!AskToSave(firstLine, question)) {
            saved = true;
            return;
        }
        if (save()) return;
    }
}

bool MapHasUnsavedChanges()
{
    return !core::IsBlank(core::TheMapSession().MapFileName) && !core::TheMapSession().MapFileSaved;
}

}  // namespace

bool ConfirmSaveMapFile()
{
    // No stays unsaved (asked again next time); a failed Yes is not asked again here: the
    // caller keeps the map and the user may save it elsewhere.
    if (!MapHasUnsavedChanges()) return true;
    if (!AskToSave(core::ResourceString("The Map File has changes which have not been Saved"), "Save the Map File?"))
        return true;
    core::TheMapSession().CurrentMapFile = core::TheMapSession().MapFileName;
    return data::WriteMapFileReportingErrors(core::TheMapSession().CurrentMapFile);
}

bool ConfirmDiscardMapChanges()
{
    if (!MapHasUnsavedChanges()) return true;
    return platform::MessageDlg(core::ResourceString("The current Map File has changes which have not been Saved") +
                                    "\r\n\r\n" + core::ResourceString("Are you sure you want to Discard the Changes?"),
                                platform::MsgDlgType::Warning, platform::mbYesNo) == platform::ModalResult::Yes;
}

void ConfirmReplaceTrack(int track)
{
    if (track < 1 || track > data::TrackCount) return;
    auto& slot = data::TrackTable[track];
    if (slot.TrackSaved) return;  // clearing every track asks nothing: no prompt text to build
    const std::string first = core::ResourceString("The Track Loaded into Track") + " " + std::to_string(track) + " " +
                              core::ResourceString("has changes which have not been Saved");
    // The track's own file first; after that the save dialog, so that a file that cannot be
    // written is no dead end between saving and discarding.
    bool tried = false;
    SaveOrDecline(first, "Save the Track File?", slot.TrackSaved, [&] {
        const std::string file = tried ? std::string() : slot.TrackFile;
        tried = true;
        return data::WriteTrackFile(track, file);
    });
}

void ConfirmSavePointFile()
{
    SaveOrDecline(core::ResourceString("The Points Loaded have changes which have not been Saved"),
                  "Save the Point File?", core::TheMapSession().PointsSaved, [] { return data::WritePointFile(1, ""); });
}

void ConfirmSaveWaypointFile()
{
    SaveOrDecline(core::ResourceString("The Waypoints Loaded have changes which have not been Saved"),
                  "Save the Waypoint File?", core::TheMapSession().WaypointsSaved,
                  [] { return data::WriteWaypointFile(false, false); });
}

void ConfirmSaveEventFile()
{
    SaveOrDecline(core::ResourceString("The Events Loaded have changes which have not been Saved"),
                  "Save the Event File?", core::TheMapSession().EventsSaved,
                  [] { return data::WriteEventFile(false, false); });
}

void ConfirmSaveRouteFile()
{
    SaveOrDecline(core::ResourceString("The Routes Loaded have changes which have not been Saved"),
                  "Save the Route File?", core::TheMapSession().RoutesSaved, [] { return data::WriteRouteFile(false); });
}

}  // namespace data
