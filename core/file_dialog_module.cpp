// The file dialog module: the shared open and save dialogs with their settings.
#include "core/file_dialog_module.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "platform/program_folder.h"

#include <cstdlib>

namespace core {

namespace {

using platform::FileDialog;
using namespace platform;  // the OpenOption flags

// Open dialogs start with the resizable defaults of the open dialog class; save
// dialogs with no options (hide read-only) until set. The set is made after the language is
// loaded, so the titles are the language's.
FileDialog Open(const char* title, const char* filter, const char* ext, std::uint32_t options)
{
    // Builds one dialog from its fixed data. Only the title goes through ResourceString; the
    // filter and the default extension are stored as written, so they stay the same in each
    // language.
    FileDialog d;
    d.kind = FileDialog::Kind::Open;
    d.Title = ResourceString(title);
    d.Filter = filter;
    d.DefaultExt = ext;
    d.Options = options;
    return d;
}

// Fills the fields through Open and then changes the kind, so a field added to Open reaches the
// save dialogs as well.
FileDialog Save(const char* title, const char* filter, const char* ext, std::uint32_t options)
{
    FileDialog d = Open(title, filter, ext, options);
    d.kind = FileDialog::Kind::Save;
    return d;
}

// A filter is a row of pairs split by "|", a label and then its pattern; several patterns in one
// pair are split by ";". This one offers two choices, "*.txt" first and then "*.*". An odd number
// of parts would shift the labels against the patterns.
const char* const kTextFilter = "Text Files (*.txt)|*.txt|All Files (*.*)|*.*";
// The common choice for dialogs that load one file. The track and point loaders pass their own
// flags instead, because they also allow several files to be picked.
const std::uint32_t kOpenOptions = ofFileMustExist | ofEnableSizing;

}  // namespace

// Tries the candidates in falling order of preference and returns at the first that passes, so the
// order of `preferred` matters. For example, with {"", "/a", "/b"} where "/a" does not exist and
// "/b" is a writable folder other than the settings folder, the result is "/b".
std::string UserFilesFolder(std::initializer_list<std::string> preferred)
{
    // All four conditions must hold, and they are tested from left to right: a blank name is
    // turned down before the disk is asked about it, and the write test runs just for a folder
    // that exists.
    auto usable = [](const std::string& folder) {
        return !IsBlank(folder) && DirectoryExists(folder) && platform::IsFolderWritable(folder) &&
               !platform::IsSettingsFolder(folder);
    };
    for (const std::string& folder : preferred)
        if (usable(folder)) return folder;
    // The data folder has to pass the same test as the preferred ones: InitGlobals starts it at
    // the executable's folder, which may be read-only.
    if (usable(TheProgramFiles().DataFilePath)) return TheProgramFiles().DataFilePath;
    // getenv returns null for a variable that is not set, so the pointer is tested before its
    // first character is read. An unset and an empty HOME both end at ".", the current directory,
    // so the result is never blank.
    const char* home = std::getenv("HOME");
    return home && *home ? home : ".";
}

// Only the settings folder is replaced. With the default empty list, the replacement search begins
// at the data folder.
std::string FolderBoxFolder(const std::string& folder, std::initializer_list<std::string> preferred)
{
    return platform::IsSettingsFolder(folder) ? UserFilesFolder(preferred) : folder;
}

namespace {
// No reset: the file dialogs made once; core::FreeFileDialogs frees them at shut-down
FileDialogSet* created = nullptr;
}

// Members are initialised in the order the class declares them, so this list follows the header; a
// new dialog needs an entry in both places. Each title is looked up once, here, and stays in the
// language that was active then. To get titles in another language the set has to be freed and
// made again.
FileDialogSet::FileDialogSet()
    : OpenBitmap(Open("",
                      "Image Files (BMP,TIF,JPG,PNG,KAP,KVF,ECW,SID)|*.BMP;*.TIF;*.JPG;*.PNG;*.KAP;*.NOS;"
                      "*.GIF;*.KVF;*.RML;*.HDR;*.KVF2;*.ECW;*.SID;*.ECWP|All Files (*.*)|*.*",
                      "", kOpenOptions)),
      SaveBitmap(Save("Save Map to Bitmap File", "Image Files (*.bmp,*.png)|*.bmp;*.png", "bmp",
                      ofOverwritePrompt)),
      GarminTrackSaveDialog(Save("Export Track Points as Text File", kTextFilter, "txt", ofOverwritePrompt)),
      SaveGarminTextFile(Save("Export Text File", kTextFilter, "", ofOverwritePrompt)),
      SavePlotFile(Save("Save Track File", "Track Files (*.plt)|*.plt", "plt", ofOverwritePrompt)),
      SaveEvFile(Save("Save Event File", "Event Files (*.evt)|*.evt", "evt", ofOverwritePrompt)),
      GarminTrackReadDialog(Open("Import Text File", kTextFilter, "txt", kOpenOptions)),
      ImportDRG(Open("",
                     "Image Files (tif,bmp,jpg,png,sid,ecw,kvf,kvf2)|*.BMP;*.TIF;*.JPG;*.PNG;*.SID;*.KVF;"
                     "*.KVF2;*.ECW",
                     "", kOpenOptions)),
      LoadMapFile(Open("Load Map File", "Map Files (*.map)|*.map", "", kOpenOptions)),
      SaveWpFile(Save("Save Waypoint File", "WayPoint Files (*.wpt)|*.wpt", "wpt", ofOverwritePrompt)),
      OpenGarminTextFile(Open("Import Text File", kTextFilter, "", kOpenOptions)),
      LoadWpFile(Open("Load Waypoint File", "WayPoint Files (*.wpt)|*.wpt", "wpt", kOpenOptions)),
      LoadEvFile(Open("Load Event File", "Event Files (*.evt)|*.evt", "evt", kOpenOptions)),
      SaveMapFile(Save("Save Map File", "Map Files (*.map)|*.map", "map", ofOverwritePrompt)),
      LoadPlotFile(Open("Load Track File (Multi Select)", "Track Files (*.plt)|*.plt", "plt",
                        ofHideReadOnly | ofAllowMultiSelect | ofEnableSizing)),
      SaveRouteFile(Save("Save Route File", "Route Files (*.rte)|*.rte", "rte", ofOverwritePrompt)),
      LoadRouteFile(Open("Load Route File", "Route Files (*.rte)|*.rte", "rte", kOpenOptions)),
      LoadWs1File(Open("Import Waypoint File", "Lowrance Files (*.lwr,*.low)|*.lwr;*.low", "lwr", kOpenOptions)),
      SaveWS1File(Save("Export Waypoint File", "Lowrance Files (*.lwr,*.low)|*.lwr;*.low", "lwr",
                       ofOverwritePrompt | ofFileMustExist)),
      LoadRegMapFile(Open("Load Map File", "Map Files (*.map)|*.map", "", kOpenOptions)),
      LoadPCX5File(Open("Import PCX5 File",
                        "PCX5 Files (*.grm,*.wpt,*.trk)|*.grm;*.wpt;*.trk|All Files (*.*)|*.*", "",
                        kOpenOptions)),
      SavePCX5file(Save("Export PCX5 File", "PCX5 Files (*.grm)|*.grm", "grm", ofOverwritePrompt)),
      ImportBSB(Open("", "BSB Files (*.kap)|*.kap;*.nos", "", kOpenOptions)),
      SaveShpFile(Save("Export Shape File", "Shape Files (*.shp)|*.shp", "shp", ofOverwritePrompt)),
      LoadPointFile(Open("Load Point File (Multi Select)", "Point Files (*.pnt)|*.pnt", "pnt",
                         ofAllowMultiSelect | ofEnableSizing)),
      SavePointFile(Save("", "Point Files (*.pnt)|*.pnt", "pnt", ofOverwritePrompt)),
      SaveIGCtrack(Save("Export to IGC Track File", "IGC Track Files (*.igc)|*.igc|All Files (*.*)|*.*", "igc",
                        ofOverwritePrompt | ofHideReadOnly | ofPathMustExist)),
      LoadIGCtrack(Open("Load IGC Track File", "IGC Track Files (*.igc)|*.igc|All Files (*.*)|*.*", "igc",
                        kOpenOptions)),
      LoadCompeGpsTrack(Open("Load Compe-Gps Track File",
                             "Compe-Gps Track Files (*.trk)|*.trk|All Files (*.*)|*.*", "trk", kOpenOptions)),
      LoadUsrFile(Open("Load Lowrance USR File", "Lowrance Files (*.usr)|*.usr", "usr", kOpenOptions)),
      SaveUsrFile(Save("Save Lowrance USR File", "Lowrance Files (*.usr)|*.usr", "usr",
                       ofOverwritePrompt | ofFileMustExist))
{}

// Lets a caller look at the set without making it; the result can be null and has to be tested.
FileDialogSet* ExistingFileDialogs() { return created; }

FileDialogSet& FileDialogs()
{
    // The first call makes the set and later calls return the same one, so a folder set on a
    // dialog is still there at its next use. The reference holds until FreeFileDialogs runs.
    if (!created) created = new FileDialogSet;
    return *created;
}

void FreeFileDialogs()
{
    delete created;
    // Without this the pointer would still name the deleted set, and the next FileDialogs call
    // would hand it out. With it, a second call deletes null, which does nothing, and a later
    // FileDialogs makes a fresh set.
    created = nullptr;
}

void SetDataDialogsFolder(const std::string& folder)
{
    // Asking FileDialogs() here would make the set as a side effect, perhaps before the language
    // is loaded, and fix its titles too early. The folder is not kept for later: a set made after
    // this call does not receive it.
    if (!ExistingFileDialogs()) return;
    // The list holds pointers, so the shared dialogs themselves are changed and not copies. It
    // covers loading and saving of waypoint, event, track, route and point files and the four text
    // file dialogs. Map, image, PCX5, IGC and Lowrance dialogs keep their own folder.
    for (FileDialog* d : {&ExistingFileDialogs()->LoadWpFile, &ExistingFileDialogs()->LoadEvFile, &ExistingFileDialogs()->LoadPlotFile, &ExistingFileDialogs()->LoadRouteFile,
                          &ExistingFileDialogs()->LoadPointFile, &ExistingFileDialogs()->SaveWpFile, &ExistingFileDialogs()->SaveEvFile, &ExistingFileDialogs()->SavePlotFile,
                          &ExistingFileDialogs()->SaveRouteFile, &ExistingFileDialogs()->SavePointFile, &ExistingFileDialogs()->GarminTrackSaveDialog,
                          &ExistingFileDialogs()->GarminTrackReadDialog, &ExistingFileDialogs()->OpenGarminTextFile, &ExistingFileDialogs()->SaveGarminTextFile})
        d->SetInitialDir(folder);
}

}  // namespace core
