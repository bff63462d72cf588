/*
 * Connects menu commands to windows through form names. RegisterWindowsAndCommands gives the form
 * registry a class or a factory for each name, then hands over the table that leads from command
 * names to form names. The two sides meet only through these strings, so a form name must be
 * changed in both places together. Some windows, such as fmMapAdv, are registered without a row in
 * the table.
 */
#include "mapmaking/ui/registration.h"

#include "core/ui/form_registry.h"
#include "mapmaking/map_set_import.h"
#include "mapmaking/ui/calibration_windows.h"
#include "mapmaking/ui/chart_import_windows.h"
#include "mapmaking/ui/image_import_window.h"
#include "mapmaking/ui/import_defaults_window.h"
#include "mapmaking/ui/import_window_host.h"
#include "mapmaking/ui/map_advanced_window.h"
#include "mapmaking/ui/map_folder_import_window.h"
#include "mapmaking/ui/map_image_window.h"
#include "mapmaking/ui/map_set_import_window.h"
#include "mapmaking/ui/mapcreate_settings_windows.h"
#include "mapmaking/ui/move_calibration_window.h"
#include "mapmaking/ui/qmb_find_window.h"
#include "mapmaking/ui/waypoint_shift_window.h"

namespace mapmaking {

namespace {

// Each row starts with the command's name, followed by the name of the form it opens. The array
// has static storage, so its rows and strings stay valid after registration returns.
constexpr core::WindowCommand kWindowCommands[] = {
    {"ChangeImageFile1Click", "fmMapImage", true},
    {"AllDRGMapsfromCD1Click", "fmImportDRG", true},
    {"AllBSBChartsfromCD1Click", "fmBSBImport", true},
    {"MaptechRMLorPCXCharts1Click", "fmMaptechImport", true},
    {"QuoVadisNavigatorMaps1Click", "fmQVimport", true},
    {"SwedenRIKMaps1Click", "fmRIKimport", true},
    {"ECWMaps1Click", "fmECWimport", true},
    {"TrovimapperNZTMapFiles1Click", "fmMFTimport", true},
    {"TrovimappermapFilesfromCD1Click", "fmImportKivMaps", true},
    {"MoveMapCalibration1Click", "fmMoveCal", false},
    {"DatumShift1Click", "fmDshift", false},
    {"MapCreate2Click", "fmMapCreate", false},
    {"MapCreateConfiguration1Click", "fmMapCrConfig", true},
    {"QMBFindMap1Click", "fmQMBfind", false},
    {"DUZFindMap1Click", "fmCFSfind", false},
};

}  // namespace

void RegisterWindowsAndCommands()
{
    // The importers open their defaults and options through the host.
    core::RegisterFormClass<TfmBSBImport>("fmBSBImport", core::FormLife::FreedAtClose);
    core::RegisterFormClass<TfmImportKivMaps>("fmImportKivMaps", core::FormLife::FreedAtClose);
    // One window class serves all these form names, and the member tells it which importer to be.
    // The factory keeps a reference to the member and runs later, so the members must outlive this
    // call.
    for (const MapSetImportMember& member : MapSetImportMembers())
        core::RegisterFormClass(
            member.formName, [&member] { return static_cast<QWidget*>(new TfmMapSetImport(member)); },
            core::FormLife::FreedAtClose);
    // No lifetime is given here or for fmMapAdv, so these two take the registry's default. The
    // other forms registered in this function are freed when closed.
    core::RegisterFormClass<TfmBSBoptions>("fmBSBoptions");
    core::RegisterFormClass<TfmImportDRG>("fmImportDRG", core::FormLife::FreedAtClose);
    core::RegisterFormClass<TfmDRGdefaults>("fmDRGdefaults", core::FormLife::FreedAtClose);
    core::RegisterFormClass<TfmMapImage>("fmMapImage", core::FormLife::FreedAtClose);
    InstallImportWindowHost();
    core::RegisterFormClass<TfmMapAdv>("fmMapAdv");
    core::RegisterFormClass<TfmMoveCal>("fmMoveCal", core::FormLife::FreedAtClose);
    core::RegisterFormClass<TfmDshift>("fmDshift", core::FormLife::FreedAtClose);
    core::RegisterFormClass<TfmMapCrConfig>("fmMapCrConfig", core::FormLife::FreedAtClose);
    // Freed at close, so each opening builds a new finder, which takes its map and place from the
    // settings.
    core::RegisterFormClass<TfmQMBfind>("fmQMBfind", core::FormLife::FreedAtClose);
    core::RegisterFormClass<TfmCFSfind>("fmCFSfind", core::FormLife::FreedAtClose);

    core::RegisterOpenFormCommands(kWindowCommands);
    RegisterMapImportCommands();
    RegisterCalibrationCommands();
}

}  // namespace mapmaking
