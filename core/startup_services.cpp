// Hooks of start-up and shut-down, and the call log tests read.
#include "core/startup_services.h"

#include <iterator>
#include <utility>

namespace app {

namespace {
// Keeps the single table of hooks that start-up and shut-down call through, an optional log of
// those calls, and the start-up state. Subsystems assign functions through Services(); the
// header's call templates build a line with detail::Arg and FormatCall, hand it to RecordCall and
// then run the hook if one is installed. Hooks, log and state are reset separately: ResetServices
// leaves recorded lines alone, and StartRecordingCalls leaves the hooks alone.
StartupServices services;
// Tested twice: the header's templates ask before they format any argument, and RecordCall asks
// again for those who call it directly.
bool recording = false;
std::vector<std::string> calls;
}  // namespace

StartupServices& Services() { return services; }

// Assigns over the same object, so references from Services() stay valid while the installed
// functions and what they captured are destroyed.
void ResetServices() { services = StartupServices{}; }

std::vector<std::string> EmptyServices()
{
    const StartupServices& s = services;
    // Names are listed in the struct's order and spelled as the members are, so they match what
    // CALL_SERVICE logs through #hook.
    const std::pair<const char*, bool> slots[] = {
        {"ClearWaypoints", bool(s.ClearWaypoints)},
        {"ClearEvents", bool(s.ClearEvents)},
        {"ClearRoutes", bool(s.ClearRoutes)},
        {"InitTrackLists", bool(s.InitTrackLists)},
        {"InitTrackFlags", bool(s.InitTrackFlags)},
        {"ClearAllTracks", bool(s.ClearAllTracks)},
        {"InitMapTrackLists", bool(s.InitMapTrackLists)},
        {"ClearAllMapTracks", bool(s.ClearAllMapTracks)},
        {"InitPointSetLists", bool(s.InitPointSetLists)},
        {"ClearAllPointSets", bool(s.ClearAllPointSets)},
        {"InitMapPointSetLists", bool(s.InitMapPointSetLists)},
        {"ClearAllMapPointSets", bool(s.ClearAllMapPointSets)},
        {"OpenMap", bool(s.OpenMap)},
        {"NewBlankMap", bool(s.NewBlankMap)},
        {"ReadWaypointFile", bool(s.ReadWaypointFile)},
        {"ReadEventFile", bool(s.ReadEventFile)},
        {"ReadRouteFile", bool(s.ReadRouteFile)},
        {"ReadTrackFile", bool(s.ReadTrackFile)},
        {"ReadPointFile", bool(s.ReadPointFile)},
        {"TrackSaved", bool(s.TrackSaved)},
        {"MapCreateFeatureUnsaved", bool(s.MapCreateFeatureUnsaved)},
        {"TrackFileName", bool(s.TrackFileName)},
        {"WriteWaypointFile", bool(s.WriteWaypointFile)},
        {"WriteEventFile", bool(s.WriteEventFile)},
        {"WriteRouteFile", bool(s.WriteRouteFile)},
        {"WriteTrackFile", bool(s.WriteTrackFile)},
        {"WriteMapFile", bool(s.WriteMapFile)},
        {"SelectZoomText", bool(s.SelectZoomText)},
        {"ZoomComboChange", bool(s.ZoomComboChange)},
        {"ScrollMapTo", bool(s.ScrollMapTo)},
        {"PruneMapFolderIndex", bool(s.PruneMapFolderIndex)},
        {"LoadRikEngine", bool(s.LoadRikEngine)},
        {"EndRikObject", bool(s.EndRikObject)},
        {"UpdateGuideBox", bool(s.UpdateGuideBox)},
        {"UpdateRegMapForm", bool(s.UpdateRegMapForm)},
        {"RestoreNormalColours", bool(s.RestoreNormalColours)},
        {"FreeMapObjectLists", bool(s.FreeMapObjectLists)},
        {"LatLonToMapPixel", bool(s.LatLonToMapPixel)},
        {"FindDatumIndex", bool(s.FindDatumIndex)},
        {"CloseMapImageReaders", bool(s.CloseMapImageReaders)},
        {"FreeImageLibraries", bool(s.FreeImageLibraries)},
        {"FreeMapImageBitmap", bool(s.FreeMapImageBitmap)},
        {"StartMovingMap", bool(s.StartMovingMap)},
        {"StopMovingMap", bool(s.StopMovingMap)},
        {"GarminClosePort", bool(s.GarminClosePort)},
        {"StopMultiTrack", bool(s.StopMultiTrack)},
        {"CalibratePanelVisible", bool(s.CalibratePanelVisible)},
        {"EndMapCalibration", bool(s.EndMapCalibration)},
        {"BuildUserToolbar", bool(s.BuildUserToolbar)},
        {"bHideBarClick", bool(s.bHideBarClick)},
        {"ShowUserToolbar", bool(s.ShowUserToolbar)},
        {"HideUserToolbar", bool(s.HideUserToolbar)},
        {"MarkKeyCommandsAvailable", bool(s.MarkKeyCommandsAvailable)},
        {"ShowHelpTopic", bool(s.ShowHelpTopic)},
        {"CloseAllHtmlHelp", bool(s.CloseAllHtmlHelp)},
    };
    // Every slot is a std::function of the same size: a slot added to the struct and not
    // to this list fails to build.
    static_assert(sizeof(StartupServices) == std::size(slots) * sizeof(std::function<void()>));
    std::vector<std::string> empty;
    for (const auto& [name, installed] : slots)
        if (!installed) empty.emplace_back(name);
    return empty;
}

void StartRecordingCalls()
{
    // The previous recording is dropped here and not when recording stops, so a finished log can
    // still be read.
    calls.clear();
    recording = true;
}

void StopRecordingCalls() { recording = false; }

bool RecordingCalls() { return recording; }

// Refers to the live list: a later recorded call or a new recording changes what the caller sees,
// so copy it to keep it.
const std::vector<std::string>& RecordedCalls() { return calls; }

void RecordCall(const std::string& line)
{
    if (recording) calls.push_back(line);
}

// Gives "ClearAllTracks(1)" for one argument and "ClearEvents()" for none; commas inside an
// argument are not marked.
std::string FormatCall(const char* name, const std::vector<std::string>& args)
{
    std::string line = name;
    line += '(';
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i) line += ',';
        line += args[i];
    }
    line += ')';
    return line;
}

// Numbers are joined by blanks because FormatCall puts commas between arguments: {3, 7} gives "3
// 7", an empty list gives "".
std::string detail::Arg(const std::vector<int>& v)
{
    std::string text;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (i) text += ' ';
        text += std::to_string(v[i]);
    }
    return text;
}

namespace detail {
// The header's inline references (StartingUp, CursorLine and the others) are bound to the fields
// of this very object.
StartupState startupState;
}

// Assigning in place keeps those references valid. Fields return to their initialisers, not to
// zero: ScreenPixelsPerInch becomes 96 again.
void ResetStartupState() { detail::startupState = StartupState{}; }

}  // namespace app
