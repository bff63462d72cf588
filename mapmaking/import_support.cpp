// Shared pieces of the chart and image importers.
#include "mapmaking/import_support.h"
#include "platform/hook.h"

#include <cmath>

#include <sys/stat.h>

#include "core/file_dialog_module.h"
#include "core/globals.h"
#include "core/keyword_translation.h"
#include "core/string_helpers.h"
#include "data/route_table.h"
#include "data/object_stores.h"
#include "geodesy/position_text.h"
#include "data/data_file_fields.h"
#include "data/map_opening.h"
#include "data/point_sets.h"
#include "data/save_prompts.h"
#include "data/track_store.h"
#include "data/map_calibration.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"

namespace mapmaking {

// Turns titles, paths and positions into the texts an import needs, and moves the program's map
// state from the map shown before an import to the one after it. The text helpers work on their
// arguments alone, while the steps further down change the loaded map, the user's objects, the
// current folder and the cursor held by the data layer. A folder import first gets consent through
// CloseMapForFolderImport, then holds a FolderImportBusy while it runs. A single import goes
// through RunMapSaveDialog, and ReopenMapShownBeforeImport brings the earlier map back when
// nothing was written.
bool Contains(const std::string& text, std::string_view key) { return text.find(key) != std::string::npos; }

// Each unwanted character is replaced one for one, so the length stays and "A/B: 1.5" becomes "A B
// 1 5". Dots go too, so an extension must be added after this call, not before.
std::string MakeSafeFileName(const std::string& text)
{
    std::string safe = text;
    // A control character (a NUL cuts the name the system sees) is no part of a file name.
    for (char& c : safe)
        if (std::string_view(":.*\\/<>").find(c) != std::string_view::npos || (c >= 0 && c < ' ')) c = ' ';
    // The test for c >= 0 above keeps bytes over 127, which are negative where char is signed,
    // from being taken for control characters.
    return safe;
}

std::string NormaliseFolder(const std::string& folder)
{
    // A "\" is a letter of a name on this system, never a separator to drop.
    std::string result = folder.size() > 1 ? core::TrimBlanks(folder) : folder;
    // Callers that add their own "/" get the root back from the empty text, where "/" would have
    // become "//".
    if (result == "/") return {};
    if (result.size() > 1 && result.back() == '/') result.pop_back();
    return result;
}

std::string MapFileFolderOrProgram(const std::string& mapFolder)
{
    return core::IsBlank(mapFolder) ? core::TheProgramFiles().ProgramFolder : mapFolder;
}

std::string ImportBaseName(const std::string& fileName)
{
    std::string base = core::ExtractFileName(fileName);
    const std::size_t dot = base.find('.');
    // "chart.v2.map" gives "chart", while ".chart.map" stays whole because its first dot is at 0.
    if (dot != std::string::npos && dot >= 1) base.resize(dot);
    return base;
}

namespace {
void AddPaths(std::string& text, const char* heading, const std::vector<std::string>& paths)
{
    // An empty list adds no heading, so a walk with nothing to tell leaves the counts as they
    // were.
    if (paths.empty()) return;
    text += "\r\n\r\n" + core::ResourceString(heading);
    for (const std::string& path : paths) text += "\r\n" + platform::PathInMessage(path);
}
}  // namespace

std::string WithWalkReport(const std::string& counts, const platform::FolderWalkReport& report)
{
    std::string text = counts;
    if (report.stopped) text += "\r\n\r\n" + core::ResourceString("The import was cancelled before it was done.");
    AddPaths(text, "These folders could not be read:", report.unread);
    AddPaths(text, "These links were passed over:", report.passedOver);
    return text;
}

std::filesystem::path VolumeRoot(const std::string& path)
{
    std::error_code error;
    std::filesystem::path p = std::filesystem::absolute(path, error).parent_path();
    struct stat st {};
    if (stat(p.c_str(), &st) != 0) return {};
    // Climbs until the parent lies on another device or is the folder itself, as at "/". With a
    // disc mounted at /media/disc, /media/disc/maps/a.map gives /media/disc.
    while (p.has_parent_path() && p.parent_path() != p) {
        struct stat parent {};
        if (stat(p.parent_path().c_str(), &parent) != 0 || parent.st_dev != st.st_dev) break;
        p = p.parent_path();
    }
    return p;
}

void ClearObjectsForImportedMap()
{
    data::ClearMapComments();
    data::ClearMapFeatures();
    data::ClearWaypoints(true);
    data::ClearEvents();
    data::ClearRoutes();
    data::ClearAllTracks(true);
    data::ClearAllPointSets(true);
    data::ClearAllMapTracks();
    data::ClearAllMapPointSets();
}

std::string GridNumberText(double value) { return core::PlainDecimalText(value, 14, 10); }

void SetCalPointLatLon(data::TCalPoint& p, double lat, double lon)
{
    p.latdeg = geodesy::FormatWholeDegrees(lat);
    p.latmin = geodesy::FormatMinutesOnly(lat);
    // The letter depends on the sign alone, so a latitude of 0 is "N" and a longitude of 0 is "E".
    p.latns = core::HemisphereLetter(lat < 0 ? "S" : "N");
    p.longdeg = geodesy::FormatWholeDegrees(lon);
    p.longmin = geodesy::FormatMinutesOnly(lon);
    p.longew = core::HemisphereLetter(lon < 0 ? "W" : "E");
}

void ProcessPendingMessages() { data::StoreStatus().ProcessMessages(); }

namespace {
class NoImportWindows final : public ImportWindows {
public:
    int ShowImportDefaults(const std::string&) override { return ImportDefaultsOk; }
    void ShowChartOptions() override {}
};
// No reset: an idle stand-in, which keeps no values
NoImportWindows defaultWindows;
// Borrowed, never deleted here: the installer must keep the object alive until it installs another
// or nullptr.
ImportWindows* installedWindows = nullptr;
}  // namespace

ImportWindows& ImportWindowHost() { return installedWindows ? *installedWindows : defaultWindows; }
namespace {
const platform::HostWatch watchedImportWindows{"InstallImportWindows", installedWindows};
}  // namespace
void InstallImportWindows(ImportWindows* windows) { installedWindows = windows; }

}  // namespace mapmaking

namespace mapmaking {

void ReopenMapShownBeforeImport(const std::string& mapFile)
{
    if (core::IsBlank(mapFile))
        data::NewBlankMap(false);
    else
        data::OpenMap(mapFile);
}

bool CloseMapForFolderImport()
{
    data::MakeProgramFolderCurrent();
    if (!core::IsBlank(core::TheMapSession().MapFileName)) {
        // Only Abort stops here; any other answer goes on to the question about unsaved changes.
        // The loaded map is replaced only after both, so a refusal leaves it open.
        if (platform::MessageDlg(core::ResourceString("The Currently Opened Map must be Closed"),
                                 platform::MsgDlgType::Confirmation, platform::mbOK | platform::mbAbort) ==
            platform::ModalResult::Abort)
            return false;
        if (!data::ConfirmDiscardMapChanges()) return false;
    }
    data::NewBlankMap(true);
    ProcessPendingMessages();
    return true;
}

FolderImportBusy::FolderImportBusy() { data::StoreStatus().SetBusyCursor(true); }

// Being a destructor, this also runs when an exception ends the import.
FolderImportBusy::~FolderImportBusy()
{
    data::NewBlankMap(true);
    data::StoreStatus().SetBusyCursor(false);
}

bool RunMapSaveDialog(std::string& mapFile)
{
    platform::FileDialog& dialog = core::FileDialogs().SaveMapFile;
    dialog.FileName = core::UserFilesFolder({core::ExtractFileDir(mapFile)}) + "/" + core::ExtractFileName(mapFile);
    if (!dialog.Execute()) {
        data::MakeProgramFolderCurrent();
        return false;
    }
    // Set only once the dialog is accepted, as is the clearing below, so a cancel leaves both the
    // caller's name and the user's objects untouched.
    mapFile = dialog.FileName;
    dialog.SetInitialDir(core::ExtractFileDir(mapFile));
    data::MakeProgramFolderCurrent();
    ProcessPendingMessages();
    ClearObjectsForImportedMap();
    return true;
}

void ShowImportInfo(const std::string& text, const std::string& caption)
{
    // Only the caption is looked up as a resource; the text is shown as given.
    platform::Dialogs().MessageDlg(text, platform::MsgDlgType::Information, platform::mbOK,
                                   core::ResourceString(caption));
}

}  // namespace mapmaking
