// The shared file dialogs: their settings as the commands rely on them, and the data-file
// start folder reaching exactly the data-file dialogs.
#include "core/file_dialog_module.h"

#include <gtest/gtest.h>

using namespace platform;
using app::TDm1;

namespace {

struct Expected {
    const char* name;
    FileDialog TDm1::*member;
    FileDialog::Kind kind;
    const char* title;
    const char* filter;
    const char* ext;
    std::uint32_t options;
};

const FileDialog::Kind kOpen = FileDialog::Kind::Open;
const FileDialog::Kind kSave = FileDialog::Kind::Save;

const Expected kDialogs[] = {
    {"LoadMapFile", &TDm1::LoadMapFile, kOpen, "Load Map File", "Map Files (*.map)|*.map", "",
     ofFileMustExist | ofEnableSizing},
    {"SaveBitmap", &TDm1::SaveBitmap, kSave, "Save Map to Bitmap File", "Image Files (*.bmp,*.png)|*.bmp;*.png",
     "bmp", ofOverwritePrompt},
    {"LoadPlotFile", &TDm1::LoadPlotFile, kOpen, "Load Track File (Multi Select)", "Track Files (*.plt)|*.plt", "plt",
     ofHideReadOnly | ofAllowMultiSelect | ofEnableSizing},
    {"LoadPointFile", &TDm1::LoadPointFile, kOpen, "Load Point File (Multi Select)", "Point Files (*.pnt)|*.pnt",
     "pnt", ofAllowMultiSelect | ofEnableSizing},
    {"SavePointFile", &TDm1::SavePointFile, kSave, "", "Point Files (*.pnt)|*.pnt", "pnt", ofOverwritePrompt},
    {"SaveWS1File", &TDm1::SaveWS1File, kSave, "Export Waypoint File", "Lowrance Files (*.lwr,*.low)|*.lwr;*.low",
     "lwr", ofOverwritePrompt | ofFileMustExist},
    {"SaveIGCtrack", &TDm1::SaveIGCtrack, kSave, "Export to IGC Track File",
     "IGC Track Files (*.igc)|*.igc|All Files (*.*)|*.*", "igc", ofOverwritePrompt | ofHideReadOnly | ofPathMustExist},
    {"ImportBSB", &TDm1::ImportBSB, kOpen, "", "BSB Files (*.kap)|*.kap;*.nos", "", ofFileMustExist | ofEnableSizing},
    {"SaveGarminTextFile", &TDm1::SaveGarminTextFile, kSave, "Export Text File",
     "Text Files (*.txt)|*.txt|All Files (*.*)|*.*", "", ofOverwritePrompt},
    {"OpenBitmap", &TDm1::OpenBitmap, kOpen, "",
     "Image Files (BMP,TIF,JPG,PNG,KAP,KVF,ECW,SID)|*.BMP;*.TIF;*.JPG;*.PNG;*.KAP;*.NOS;*.GIF;*.KVF;*.RML;*.HDR;"
     "*.KVF2;*.ECW;*.SID;*.ECWP|All Files (*.*)|*.*",
     "", ofFileMustExist | ofEnableSizing},
};

}  // namespace

TEST(FileDialogModule, DialogsCarryTheirSettings)
{
    const TDm1 dm;
    for (const Expected& e : kDialogs) {
        SCOPED_TRACE(e.name);
        const FileDialog& d = dm.*e.member;
        EXPECT_EQ(d.kind, e.kind);
        EXPECT_EQ(d.Title, e.title);
        EXPECT_EQ(d.Filter, e.filter);
        EXPECT_EQ(d.DefaultExt, e.ext);
        EXPECT_EQ(d.Options, e.options);
        EXPECT_EQ(d.FilterIndex, 1);
    }
    EXPECT_EQ(dm.XBase1.Filename, "");  // ".dbf" keeps no base name
    EXPECT_FALSE(dm.XBase1.Active);
}

TEST(FileDialogModule, DataFileFolderReachesOnlyTheDataDialogs)
{
    app::SetDataDialogsFolder("/nowhere");  // no module yet: nothing happens
    TDm1& dm = app::CreateDm1();
    app::SetDataDialogsFolder("/home/user/data/");
    EXPECT_EQ(dm.LoadWpFile.InitialDir(), "/home/user/data");
    EXPECT_EQ(dm.SavePointFile.InitialDir(), "/home/user/data");
    EXPECT_EQ(dm.GarminTrackReadDialog.InitialDir(), "/home/user/data");
    EXPECT_EQ(dm.LoadMapFile.InitialDir(), "");
    EXPECT_EQ(dm.OpenBitmap.InitialDir(), "");
    app::FreeDm1();
    EXPECT_EQ(app::Dm1, nullptr);
}
