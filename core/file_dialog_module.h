// The file dialog module: the open and save dialogs that the program's commands share,
// each with its title, filter, default extension and options, created once at start-up.
#pragma once

#include "platform/dialogs.h"

#include <initializer_list>
#include <string>

namespace core {

// One member per dialog, in the order the module holds them.
class FileDialogSet {
public:
    FileDialogSet();

    platform::FileDialog OpenBitmap;
    platform::FileDialog SaveBitmap;
    platform::FileDialog GarminTrackSaveDialog;
    platform::FileDialog SaveGarminTextFile;
    platform::FileDialog SavePlotFile;
    platform::FileDialog SaveEvFile;
    platform::FileDialog GarminTrackReadDialog;
    platform::FileDialog ImportDRG;
    platform::FileDialog LoadMapFile;
    platform::FileDialog SaveWpFile;
    platform::FileDialog OpenGarminTextFile;
    platform::FileDialog LoadWpFile;
    platform::FileDialog LoadEvFile;
    platform::FileDialog SaveMapFile;
    platform::FileDialog LoadPlotFile;
    platform::FileDialog SaveRouteFile;
    platform::FileDialog LoadRouteFile;
    platform::FileDialog LoadWs1File;
    platform::FileDialog SaveWS1File;
    platform::FileDialog LoadRegMapFile;
    platform::FileDialog LoadPCX5File;
    platform::FileDialog SavePCX5file;
    platform::FileDialog ImportBSB;
    platform::FileDialog SaveShpFile;
    platform::FileDialog LoadPointFile;
    platform::FileDialog SavePointFile;
    platform::FileDialog SaveIGCtrack;
    platform::FileDialog LoadIGCtrack;
    platform::FileDialog LoadCompeGpsTrack;
    platform::FileDialog LoadUsrFile;
    platform::FileDialog SaveUsrFile;
};

// The program's shared file dialogs, made when first asked for (start-up asks first).
FileDialogSet& FileDialogs();
// The dialogs when they were made, else nullptr.
FileDialogSet* ExistingFileDialogs();
void FreeFileDialogs();

// The folder a file dialog for the user's own files starts in: the first of `preferred`
// that exists and can be written, else the data folder, else the home folder. Never the
// user's configuration folder (it holds the settings, not the user's files) nor a folder
// that cannot be written, such as a read-only program folder.
std::string UserFilesFolder(std::initializer_list<std::string> preferred);

// The folder a folder box shows for its stored or default folder: that folder as it
// stands (blank, or not there yet, it is still what the user set or may create), unless it
// is the settings folder; then UserFilesFolder(preferred).
std::string FolderBoxFolder(const std::string& folder, std::initializer_list<std::string> preferred = {});

// The start-folder setters that the settings code calls: the data-file dialogs of the
// module get the folder (no-op while the module does not exist).
void SetDataDialogsFolder(const std::string& folder);

}  // namespace core
