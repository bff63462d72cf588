// Map file, map finding and clearing commands.
#include "app/map_commands.h"

#include "app/attachments.h"
#include "data/route_table.h"
#include "core/exception_handler.h"
#include "core/settings_keys.h"
#include "core/units.h"
#include "core/command_registry.h"
#include "core/file_dialog_module.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "data/object_stores.h"
#include "data/atomic_file.h"
#include "data/data_file_fields.h"
#include "data/file_command_scope.h"
#include "data/map_file.h"
#include "data/map_opening.h"
#include "data/map_pixel.h"
#include "data/point_sets.h"
#include "data/save_prompts.h"
#include "data/track_store.h"
#include "data/blank_map.h"
#include "mapview/map_index.h"
#include "mapview/position_markers.h"
#include "platform/dialogs.h"
#include "platform/folder_walk.h"
#include "platform/state_reset.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace app {

// The 25% in the text is the limit MapPrintAllowed tests below, so the two must change together.
const char* const LargeMapPrintMessage =
    "For Printing of large maps, the Zoom Level of the Map must be set to a value of 25% or larger";

namespace {
using platform::MsgDlgType;
using platform::ModalResult;

bool Ask(const std::string& question)
{
    return platform::MessageDlg(core::ResourceString(question), MsgDlgType::Confirmation, platform::mbYesNo)
           == ModalResult::Yes;
}

}  // namespace

void CloseMapCommand()
{
    if (!data::ConfirmDiscardMapChanges()) return;
    data::NewBlankMap(true);
}

void ClearMapCommand()
{
    if (!data::ConfirmDiscardMapChanges()) return;
    data::NewBlankMap(false);
}

void NewBlankMapCommand()
{
    if (!data::ConfirmDiscardMapChanges()) return;
    data::CreateBlankMap(false);
}

void OpenRecentMapCommand(const std::string& file)
{
    if (!data::ConfirmDiscardMapChanges()) return;
    // Dropped only once the discard check has passed, so a user who declines keeps the plotted
    // position along with the map.
    mapview::ForgetPlottedPosition();
    data::OpenMap(file);
}

void SaveMapCommand()
{
    // This is the program's shared dialog, taken by reference, so the file name and start folder
    // set here are still there at its next use.
    platform::FileDialog& dialog = core::FileDialogs().SaveMapFile;
    dialog.FileName = core::TheMapSession().CurrentMapFile;
    if (!dialog.Execute()) return;
    core::TheMapSession().CurrentMapFile = core::TheMapSession().MapFileName = dialog.FileName;
    // The folder ends at the last "/": a "\" or a blank is part of a name.
    dialog.SetInitialDir(std::filesystem::path(core::TheMapSession().CurrentMapFile).parent_path().string());
    data::WriteMapFileReportingErrors(core::TheMapSession().CurrentMapFile);
}

bool SaveMapPositionCommand(int hPosition, int vPosition)
{
    // The zoom is the divisor below, so zero or less is refused before the question is even asked.
    if (!core::TheMapSession().MapLoaded || core::TheMapSession().ZoomPercent <= 0) return false;
    if (!Ask("This will save the maps current position as the default opening position")) return false;
    // The map file writer takes the opening position from here.
    data::MapFile().MapOpenX = core::RoundHalfEven(hPosition * 100.0 / core::TheMapSession().ZoomPercent);
    // Scroll positions are in zoomed pixels: at 50 % zoom a position of 300 is stored as 300 * 100
    // / 50 = 600.
    data::MapFile().MapOpenY = core::RoundHalfEven(vPosition * 100.0 / core::TheMapSession().ZoomPercent);
    data::WriteMapFileReportingErrors(core::TheMapSession().CurrentMapFile);
    return true;
}

void SetMapFindLock(bool locked)
{
    core::TheSettings().MapFindLockDir = locked;
    core::RunSideWrite([locked] { core::WriteSetting(core::keys::MapFindLockDir, locked); });
    // Another folder is searched now: its index must not wait for the pause.
    mapview::MarkMapIndexOutOfDate();
}

namespace {

// The attached file found by the program's search; empty after "File Attachment not found."
// or for a blank name.
std::string FoundAttachment(const std::string& stored)
{
    if (core::IsBlank(stored)) return {};
    const std::string path = core::ResolveAttachedFile(stored);
    // "$$$" is how the resolver reports that nothing was found, so it must be caught here and not
    // reach the callers as a path.
    if (path != "$$$") return path;
    platform::ShowMessage(core::ResourceString("File Attachment not found."));
    return {};
}

}  // namespace

// The kind decides the route: a map passes the discard check first, a picture or sound is tried
// inside the program, and the rest goes to the desktop.
void OpenAttachmentCommand(const std::string& stored)
{
    const std::string path = FoundAttachment(stored);
    if (path.empty()) return;
    switch (ClassifyAttachment(path)) {
    case AttachmentKind::Map:
        if (data::ConfirmDiscardMapChanges()) data::OpenMap(path);
        break;
    case AttachmentKind::Picture:
        // A false answer means the picture was not shown here, and the file then goes to the
        // desktop instead; sounds work the same way.
        if (!Desktop().ShowPicture(path)) OpenDocumentSafely(path);
        break;
    case AttachmentKind::Sound:
        if (!Desktop().PlaySound(path)) OpenDocumentSafely(path);
        break;
    case AttachmentKind::Document:
    case AttachmentKind::Program:
        OpenDocumentSafely(path);
        break;
    }
}

void OpenAttachmentOnDesktop(const std::string& stored)
{
    const std::string path = FoundAttachment(stored);
    if (!path.empty()) OpenDocumentSafely(path);
}

int DeleteMapIndexFiles(const std::string& programFolder)
{
    const std::string folder = programFolder + "/System Files";
    std::vector<platform::FolderEntry> entries;
    // The folder is listed once, before anything is deleted, so both extension passes walk the
    // same entries.
    platform::ListFolder(folder, entries);
    int deleted = 0;
    for (const char* ext : {".FDX1", ".NDX1"}) {
        for (const platform::FolderEntry& entry : entries) {
            // The extension is compared in capitals, so "maps.fdx1" and "MAPS.FDX1" both match
            // ".FDX1".
            if (!entry.regular || core::UpperCaseText(std::filesystem::path(entry.name).extension().string()) != ext)
                continue;
            std::error_code ec;
            // The break ends only the pass for this extension. If the second .fdx1 file of three
            // stays, one has been counted, and the .ndx1 files are still tried.
            if (!std::filesystem::remove(folder + "/" + entry.name, ec) || ec) break;
            ++deleted;
        }
    }
    return deleted;
}

void ReindexMapFilesCommand()
{
    // A scan or search running now would go on over the files deleted under it.
    if (mapview::MapIndexInUse()) {
        mapview::ShowMapSearchRunning();
        return;
    }
    DeleteMapIndexFiles(core::TheProgramFiles().ProgramFolder);
    mapview::MarkMapIndexOutOfDate();
    mapview::UpdateMapSearchIndex(core::TheProgramFiles().ProgramFolder, core::TheProgramFiles().MapFilePath, true,
                                  mapview::IndexRequest::User);
}

// Takes the box around the neat line, turns the window's middle into image pixels, picks a pixel
// by mode and converts that pixel to latitude and longitude.
void FindMapModePosition(const std::string& mode, int hOffset, int vOffset, int width, int height, double& lat,
                         double& lon)
{
    int minX = 999999, maxX = 0, minY = 999999, maxY = 0;
    // Points are numbered from 1, and the clamp keeps a count outside the range from driving the
    // index past MaxNeatLinePoints.
    for (int i = 1; i <= std::clamp(data::MapFile().MapBorderPointCount, 0, data::MaxNeatLinePoints); ++i) {
        minX = std::min(minX, data::MapFile().MapBorderX[static_cast<std::size_t>(i)]);
        maxX = std::max(maxX, data::MapFile().MapBorderX[static_cast<std::size_t>(i)]);
        minY = std::min(minY, data::MapFile().MapBorderY[static_cast<std::size_t>(i)]);
        maxY = std::max(maxY, data::MapFile().MapBorderY[static_cast<std::size_t>(i)]);
    }
    // A zoom of zero or less would break the divisions below, so 100 % stands in.
    const double zoom = core::TheMapSession().ZoomPercent > 0 ? core::TheMapSession().ZoomPercent : 100.0;
    // With a width of 800, an offset of 200 and 50 % zoom this gives (400 + 200) * 100 / 50 =
    // 1200.
    const int centreX = static_cast<int>((width / 2 + hOffset) * 100 / zoom);
    const int centreY = static_cast<int>((height / 2 + vOffset) * 100 / zoom);
    // With a neat line from 100 to 500, a centre at 700 lies beyond it and becomes 300; one at 450
    // is kept.
    const int rowY = centreY > maxY ? minY + (maxY - minY) / 2 : centreY;
    const int columnX = centreX > maxX ? minX + (maxX - minX) / 2 : centreX;
    // "centre", like any mode not listed below, keeps these values. Image rows count downwards, so
    // north lies at minY - 100.
    int x = centreX, y = centreY;
    if (mode == "east") x = maxX + 100, y = rowY;
    else if (mode == "west") x = minX - 100, y = rowY;
    else if (mode == "north") x = columnX, y = minY - 100;
    else if (mode == "south") x = columnX, y = maxY + 100;
    lat = data::MapPixelToLat(x, y);
    lon = data::MapPixelToLon(x, y);
}

bool MapPrintAllowed(bool windowAtATime, int imageWidth, int imageHeight, double zoomPercent)
{
    // All three conditions must hold for a refusal: 16000 pixels wide at 20 % is refused, but the
    // same image at 25 %, or one of exactly 15000 by 15000, is allowed.
    return !(windowAtATime && (imageWidth > 15000 || imageHeight > 15000) && zoomPercent < 25);
}

std::string MapDoubleClickLine(int imageX, int imageY, double lat, double lon, const std::string& zone,
                               double easting, double northing)
{
    // Each field, the last included, is followed by a blank and a tab. A program reading the line
    // depends on this and on latitude coming before longitude.
    const std::string sep = " \t";
    return "map_dblclick" + sep + std::to_string(imageX) + sep + std::to_string(imageY) + sep
           + core::FormatFixed(lat, 20, 11) + sep + core::FormatFixed(lon, 20, 11) + sep + zone + sep
           + core::FormatFixed(easting, 20, 1) + sep + core::FormatFixed(northing, 20, 1) + sep + "\r\n";
}

CompanionCommand Img2KvfCommand(const std::string& programFolder, const std::string& imageFile)
{
    // Beside the program under its Windows name or without the extension.
    std::string program = programFolder + "/img2kvf.exe";
    if (!core::FileExists(program)) program = programFolder + "/img2kvf";
    return {program, {"/fn=" + imageFile}};
}

void ClearWaypointsCommand()
{
    if (!Ask("Clear ALL the Waypoints from the Map")) return;
    data::ClearWaypoints(true);
    data::StoreMapView().RepaintMap();
    data::StoreOverview().UpdateGuideBox();
}

void ClearEventsCommand()
{
    if (!Ask("Clear ALL the Events from the Map")) return;
    data::ClearEvents();
}

void ClearRoutesCommand()
{
    if (!Ask("Clear ALL the Route Data from the Map")) return;
    data::ClearRoutes();
    data::StoreLists().RefreshRouteList(false, 0);
    data::StoreMapView().RepaintMap();
    data::StoreOverview().UpdateGuideBox();
}

void ClearTracksCommand()
{
    if (!Ask("Clear the Track Points from the Map")) return;
    // Created after the question, so the busy cursor covers the emptying and the repaint but not
    // the wait for an answer.
    const data::BusyCursor busy;
    data::ClearAllTracks(true);
    data::StoreMapView().RepaintMap();
    data::StoreOverview().RefreshOverview();
}

void ClearPointsCommand()
{
    if (!Ask("Clear the Points from the Map")) return;
    const data::BusyCursor busy;
    data::ClearAllPointSets(true);
    data::StoreMapView().RepaintMap();
    data::StoreOverview().RefreshOverview();
}

// Calls the store functions rather than the commands above, each of which would ask again, and
// repaints once after all five stores are emptied.
void ClearAllCommand()
{
    if (!Ask("Clear ALL the Waypoints, Events, Routes, Tracks and Points from the Map")) return;
    data::ClearWaypoints(true);
    data::ClearEvents();
    data::ClearRoutes();
    data::ClearAllTracks(true);
    data::ClearAllPointSets(true);
    data::StoreMapView().RepaintMap();
    data::StoreOverview().RefreshOverview();
    data::StoreSimulator().SimGpsRefresh();
}

}  // namespace app
