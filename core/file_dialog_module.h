// The file dialog module: the open and save dialogs that the program's commands share,
// each with its title, filter, default extension and options, created once at start-up.
#pragma once

#include "platform/dialogs.h"

#include <initializer_list>
#include <string>

namespace app {

// Stand-in for a component whose real class a later subsystem supplies (the print
// dialogs, the dBase data set); it only carries its name until then.
struct PlaceholderComponent {
    std::string Name;
};

// The dBase file component the shape-file and place-name code use through the module.
// Its file name is given as ".dbf", which the component stores with an empty base name.
struct XBaseSettings {
    std::string Filename;  // "" after ".dbf" is cut at its first full stop
    bool Active = false;
    bool Deleted = false;
};

// TDm1: one member per dialog, in the order the module holds them.
class TDm1 {
public:
    TDm1();

    platform::FileDialog OpenBitmap;
    platform::FileDialog SaveBitmap;
    platform::FileDialog GarminTrackSaveDialog;
    platform::FileDialog SaveGarminTextFile;
    PlaceholderComponent PrintDialog1{"PrintDialog1"};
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
    PlaceholderComponent PrinterSetupDialog1{"PrinterSetupDialog1"};
    platform::FileDialog LoadWs1File;
    platform::FileDialog SaveWS1File;
    platform::FileDialog LoadRegMapFile;
    platform::FileDialog LoadPCX5File;
    platform::FileDialog SavePCX5file;
    platform::FileDialog ImportBSB;
    PlaceholderComponent DBF1{"DBF1"};
    platform::FileDialog SaveShpFile;
    XBaseSettings XBase1;
    platform::FileDialog LoadPointFile;
    platform::FileDialog SavePointFile;
    platform::FileDialog SaveIGCtrack;
    platform::FileDialog LoadIGCtrack;
    platform::FileDialog LoadCompeGpsTrack;
    platform::FileDialog LoadUsrFile;
    platform::FileDialog SaveUsrFile;
};

// The module's global; null until start-up creates it (CreateDm1), as with any window.
extern TDm1* Dm1;
// Creates the module when it does not exist yet and returns it.
TDm1& CreateDm1();
void FreeDm1();

// The folder a file dialog for the user's own files starts in: the first of `preferred`
// that exists and can be written, else the data folder, else the home folder. Never the
// user's configuration folder (it holds the settings, not the user's files) nor a folder
// that cannot be written, such as a read-only program folder.
std::string UserFilesFolder(std::initializer_list<std::string> preferred);

// The start-folder setters that the settings code calls: the data-file dialogs of the
// module get the folder (no-op while the module does not exist).
void SetDataDialogsFolder(const std::string& folder);

}  // namespace app
