// The shared file dialogs: their settings as the commands rely on them, and the data-file
// start folder reaching exactly the data-file dialogs.
#include "core/file_dialog_module.h"

#include <gtest/gtest.h>

using namespace platform;
using core::FileDialogSet;

namespace {

// Compares a table of expected dialog settings with a newly built FileDialogSet, then follows the
// data folder through the shared set. The first test uses a local set, so it does not depend on
// the shared one. The second goes through the life of the shared set in order: absent, created by
// FileDialogs(), given a folder, freed.
struct Expected {
    const char* name;
    // A pointer to member, so one loop can pick a different dialog out of the set for each row.
    FileDialog FileDialogSet::*member;
    FileDialog::Kind kind;
    const char* title;
    const char* filter;
    const char* ext;
    // Flags joined with OR and compared as a whole, so an extra flag fails the test just as a
    // missing one does.
    std::uint32_t options;
};

const FileDialog::Kind kOpen = FileDialog::Kind::Open;
const FileDialog::Kind kSave = FileDialog::Kind::Save;

// Rows are filled by position and must keep the field order of Expected. An empty title or
// extension is itself an expected value, not a skipped check.
const Expected kDialogs[] = {
    {"LoadMapFile", &FileDialogSet::LoadMapFile, kOpen, "Load Map File", "Map Files (*.map)|*.map", "",
     ofFileMustExist | ofEnableSizing},
    {"SaveBitmap", &FileDialogSet::SaveBitmap, kSave, "Save Map to Bitmap File", "Image Files (*.bmp,*.png)|*.bmp;*.png",
     "bmp", ofOverwritePrompt},
    {"LoadPlotFile", &FileDialogSet::LoadPlotFile, kOpen, "Load Track File (Multi Select)", "Track Files (*.plt)|*.plt", "plt",
     ofHideReadOnly | ofAllowMultiSelect | ofEnableSizing},
    {"LoadPointFile", &FileDialogSet::LoadPointFile, kOpen, "Load Point File (Multi Select)", "Point Files (*.pnt)|*.pnt",
     "pnt", ofAllowMultiSelect | ofEnableSizing},
    {"SavePointFile", &FileDialogSet::SavePointFile, kSave, "", "Point Files (*.pnt)|*.pnt", "pnt", ofOverwritePrompt},
    {"SaveWS1File", &FileDialogSet::SaveWS1File, kSave, "Export Waypoint File", "Lowrance Files (*.lwr,*.low)|*.lwr;*.low",
     "lwr", ofOverwritePrompt | ofFileMustExist},
    {"SaveIGCtrack", &FileDialogSet::SaveIGCtrack, kSave, "Export to IGC Track File",
     "IGC Track Files (*.igc)|*.igc|All Files (*.*)|*.*", "igc", ofOverwritePrompt | ofHideReadOnly | ofPathMustExist},
    {"ImportBSB", &FileDialogSet::ImportBSB, kOpen, "", "BSB Files (*.kap)|*.kap;*.nos", "", ofFileMustExist | ofEnableSizing},
    {"SaveGarminTextFile", &FileDialogSet::SaveGarminTextFile, kSave, "Export Text File",
     "Text Files (*.txt)|*.txt|All Files (*.*)|*.*", "", ofOverwritePrompt},
    {"OpenBitmap", &FileDialogSet::OpenBitmap, kOpen, "",
     "Image Files (BMP,TIF,JPG,PNG,KAP,KVF,ECW,SID)|*.BMP;*.TIF;*.JPG;*.PNG;*.KAP;*.NOS;*.GIF;*.KVF;*.RML;*.HDR;"
     "*.KVF2;*.ECW;*.SID;*.ECWP|All Files (*.*)|*.*",
     "", ofFileMustExist | ofEnableSizing},
};

}  // namespace

TEST(FileDialogModule, DialogsCarryTheirSettings)
{
    const FileDialogSet dm;
    for (const Expected& e : kDialogs) {
        SCOPED_TRACE(e.name);
        const FileDialog& d = dm.*e.member;
        EXPECT_EQ(d.kind, e.kind);
        EXPECT_EQ(d.Title, e.title);
        EXPECT_EQ(d.Filter, e.filter);
        EXPECT_EQ(d.DefaultExt, e.ext);
        EXPECT_EQ(d.Options, e.options);
        // Has no column in the table because the same value, 1, is expected for each row.
        EXPECT_EQ(d.FilterIndex, 1);
    }
}

TEST(FileDialogModule, DataFileFolderReachesOnlyTheDataDialogs)
{
    // Must come before FileDialogs() below, which creates the set; it also relies on no earlier
    // test having left one behind.
    core::SetDataDialogsFolder("/nowhere");  // no module yet: nothing happens
    FileDialogSet& dm = core::FileDialogs();
    core::SetDataDialogsFolder("/home/user/data/");
    // The folder was given with a trailing slash and is read back without it.
    EXPECT_EQ(dm.LoadWpFile.InitialDir(), "/home/user/data");
    EXPECT_EQ(dm.SavePointFile.InitialDir(), "/home/user/data");
    EXPECT_EQ(dm.GarminTrackReadDialog.InitialDir(), "/home/user/data");
    // Map and image dialogs keep an empty start folder even though the data folder is set.
    EXPECT_EQ(dm.LoadMapFile.InitialDir(), "");
    EXPECT_EQ(dm.OpenBitmap.InitialDir(), "");
    // The reference dm refers to the freed set from here on and must not be used again.
    core::FreeFileDialogs();
    EXPECT_EQ(core::ExistingFileDialogs(), nullptr);
}
