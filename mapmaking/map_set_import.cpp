// The map-set import frame and its member table.
#include "mapmaking/map_set_import.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/atomic_file.h"
#include "data/calibration_engine.h"
#include "data/map_calibration.h"
#include "data/map_file.h"
#include "images/ecw.h"
#include "mapmaking/ecw_import.h"
#include "mapmaking/import_support.h"
#include "mapmaking/maptech_import.h"
#include "mapmaking/nzt_import.h"
#include "mapmaking/quovadis_import.h"
#include "mapmaking/rik_import.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/folder_walk.h"
#include "platform/rik_engine.h"

namespace mapmaking {

namespace {

namespace fs = std::filesystem;

// The memo lines every walking member ends with.
#define MAP_FOLDER_MEMO_LINES                                                  \
    "", "Use the Map File Path to specify where the imported maps are to be ", \
        "placed - note : new folders can be created.", "",                     \
        "After selecting the Paths press the Import button to proceed."

// clang-format off
const std::vector<MapSetImportMember> Members = {
    {"fmQVimport", "QuoVadis Navigator Map Import", "QV Map Import", "QV Map File Path", "Cal File Path", "QVpath",
     {"Use the Cal File Path Combo box above to select the Drive and ",
      "Folder where the calibration files of the maps reside - this may be ",
      "a CD or Hard Disk. These files have a .CAL extension.", MAP_FOLDER_MEMO_LINES},
     "h", "qvimport.html", NotImportedMessage::AnyNotImported,
     [](const std::string& name) { return Contains(name, ".CAL"); }, ImportCalFile},
    {"fmECWimport", "ECW Map Import", "ECW Map Import", "ECW Map File Path", "ECW File Path", "QVpath",
     {"Use the ECW File Path Combo box above to select the Drive and ",
      "Folder where the ECW image files of the maps reside - this may be ",
      "a CD or Hard Disk. These files have a .ECW extension.", MAP_FOLDER_MEMO_LINES, "",
      "NOTE : Only map projections based on UTM or Lat/Lon (Geodetic)", "can be imported."},
     "h", "ecw_import.html", NotImportedMessage::AnyNotImported,
     [](const std::string& name) { return Contains(name, ".ECW"); }, ImportEcwFile, nullptr,
     EcwImportAvailable, images::kEcwMissingText},
    {"fmMaptechImport", "Maptech Map Import", "Maptech Map Import", "Maptech Map File Path", "Image File Path",
     "cMaptechPath",
     {"Use the Image File Path Combo box above to select the Path (Drive ",
      "and Folder) where the image files of the maps reside - this may be a ",
      "CD or Hard Disk. The Map Images have a .HDR or .RML extension.", MAP_FOLDER_MEMO_LINES},
     "h", "Maptech_Import.html", NotImportedMessage::NothingImported,
     [](const std::string& name) { return Contains(name, ".RML") || Contains(name, ".HDR"); }, ImportMaptechFile, nullptr,
     MaptechImportAvailable, MaptechMissingText},
    {"fmRIKimport", "Sweden RIK Map Import", "RIK Map Import", "RIK Map File Path", "RIK File Path", "QVpath",
     {"Use the RIK File Path Combo box above to select the Drive and ",
      "Folder where the RIK image files of the maps reside - this may be ",
      "a CD or Hard Disk. These files have a .RIK extension.", MAP_FOLDER_MEMO_LINES},
     "hrik", "rik_map_import.html", NotImportedMessage::NothingImported,
     [](const std::string& name) { return Contains(name, ".RIK"); }, ImportRikFile, nullptr,
     platform::RikEngineAvailable, platform::kRikEngineMissingText},
    {"fmMFTimport", "ECW Map Import", "MFT Map Import", "MFT Map File Path", "ECW File Path", "QVpath",
     {}, "h", "mftimport.html", NotImportedMessage::Never, nullptr, nullptr, ImportNztTileMaps},
};
// clang-format on

#undef MAP_FOLDER_MEMO_LINES

// State of one import run, handed by reference from RunMapSetImport through ScanFolders to
// ImportFile. The counts grow file by file and the report is filled when the walk ends;
// ReportCounts then reads both. The member is held as a reference, so the row passed in has to
// outlive the run.
struct Walk {
    const MapSetImportMember& member;
    std::string source, mapFolder;
    MapSetImportCounts counts;
    platform::FolderWalkReport report;
};

// Compares by what the paths resolve to, so two spellings of one folder match. The error_code
// overload returns false instead of throwing, so a path that cannot be examined counts as
// different.
bool SamePath(const fs::path& a, const fs::path& b)
{
    std::error_code error;
    return !b.empty() && fs::equivalent(a, b, error);
}

// Imports one file and adds it to exactly one of the two counts, unless a write error leaves the
// function first; that file is then in neither count.
void ImportFile(Walk& walk, const platform::WalkedFolder& folder, const std::string& name)
{
    // Starts as a failure so that an exception swallowed below is counted as not imported.
    int result = MapSetFileNotImported;
    try {
        // The file goes to the same relative folder under the map folder, which the enter callback
        // of ScanFolders has tried to create beforehand.
        result = walk.member.importFile(platform::PathInFolder(folder.path, name), walk.mapFolder + "/" + folder.sub);
    } catch (const data::FileWriteError&) {
        // Handlers are tried in order, so this one has to stand before the general one. The
        // exception passes through the walk to the handler in RunMapSetImport.
        throw;  // the map folder cannot take files: the run ends
    } catch (const std::exception&) {
        // A file that cannot be read or converted is not imported; the walk goes on.
    }
    // Both branches name an int variable, so the increment acts on the chosen counter itself. A
    // code other than 0, whatever its value, counts as not imported.
    ++(result == MapSetFileImported ? walk.counts.imported : walk.counts.notImported);
}

// In name order, so that a run is repeatable; names beginning with "." are skipped.
void ScanFolders(Walk& walk)
{
    platform::FolderVisitor visitor;
    visitor.enter = [&walk](const platform::WalkedFolder& folder) {
        // An empty sub is the source folder itself. It is accepted before the comparison below, so
        // a run whose source and map folder are the same is still walked.
        if (folder.sub.empty()) return true;
        // The map folder inside the source tree is never walked.
        if (SamePath(folder.path, walk.mapFolder)) return false;
        // The error is not examined, so a folder that cannot be made does not end the walk here.
        // Folders are mirrored on entry, even when they hold no file the member takes.
        std::error_code error;
        fs::create_directories(walk.mapFolder + "/" + folder.sub, error);
        return true;
    };
    visitor.entry = [&walk](const platform::WalkedFolder& folder, const platform::FolderEntry& entry) {
        // The test sees the upper-cased name, so "sheet.ecw" matches ".ECW", while the import gets
        // the name as it is on disk, which matters on case-sensitive file systems.
        if (walk.member.takesFile(core::UpperCaseText(entry.name))) ImportFile(walk, folder, entry.name);
        return true;
    };
    // An empty source means the root folder. The callbacks hold walk by reference and are used
    // during this call only.
    walk.report = platform::WalkFolders(walk.source.empty() ? "/" : walk.source, {}, visitor);
}

// The default report is an empty one, for messages that have nothing to say about the walk.
void ShowCount(int count, const char* text, const platform::FolderWalkReport& report = {})
{
    platform::MessageDlg(WithWalkReport(std::to_string(count) + " " + core::ResourceString(text), report),
                         platform::MsgDlgType::Information, platform::mbOK);
}

// Shows one or two messages. The walk report goes with the first alone, so it is not repeated in
// the second.
void ReportCounts(const Walk& walk)
{
    const MapSetImportCounts& counts = walk.counts;
    ShowCount(counts.imported, "Maps were Imported successfully", walk.report);
    bool second = false;
    // With 5 imported and 2 not, AnyNotImported gives the second message and NothingImported does
    // not; with 0 and 2 both give it. With 0 and 0 no member does.
    switch (walk.member.notImportedMessage) {
        case NotImportedMessage::AnyNotImported:
            second = counts.notImported > 0;
            break;
        case NotImportedMessage::NothingImported:
            second = counts.imported == 0 && counts.notImported > 0;
            break;
        case NotImportedMessage::Never:
            break;
    }
    if (second) ShowCount(counts.notImported, "Maps were NOT Imported successfully");
}

}  // namespace

// The table is built during static initialisation and is not changed afterwards, so references to
// its rows stay valid while the program runs.
const std::vector<MapSetImportMember>& MapSetImportMembers() { return Members; }

// The checks run from the cheapest refusal to the first change on disk: library, open map, map
// folder, then the import. Each early return before the import gives zero counts with ran false.
MapSetImportCounts RunMapSetImport(const MapSetImportMember& member, const std::string& sourceFolder,
                                   const std::string& mapFolder)
{
    if (member.backendAvailable && !member.backendAvailable()) {
        platform::MessageDlg(core::ResourceString(member.missingText), platform::MsgDlgType::Error, platform::mbOK);
        return {};
    }
    // A false answer ends the run without a message from here and before a folder is created.
    if (!CloseMapForFolderImport()) return {};
    // Lives until the function returns, so it covers the import and its messages and is destroyed
    // on each way out below.
    FolderImportBusy busy;
    Walk walk{member, NormaliseFolder(sourceFolder), NormaliseFolder(mapFolder), {}, {}};
    std::error_code error;
    if (!core::IsBlank(walk.mapFolder)) fs::create_directories(walk.mapFolder, error);
    // The folder test decides, not the error from create_directories, so a map folder that already
    // exists is accepted. The blank test comes first to keep an empty path away from the file
    // system.
    if (core::IsBlank(walk.mapFolder) || !fs::is_directory(walk.mapFolder, error)) {
        platform::MessageDlg(
            core::ResourceString("Unable to create directory") + " " + platform::PathInMessage(walk.mapFolder),
            platform::MsgDlgType::Error, platform::mbOK);
        return {};
    }
    try {
        // A member with importWhole has no file test or per-file routine to call, so this choice
        // has to come before ScanFolders. Its notImported count stays 0.
        if (member.importWhole)
            walk.counts.imported = member.importWhole(walk.source, walk.mapFolder);
        else
            ScanFolders(walk);
    } catch (const std::exception& e) {
        // Reached when the map folder cannot take a file or a whole import throws. The counts so
        // far are returned with ran still false, and no count message is shown.
        platform::MessageDlg(core::FailureText(e), platform::MsgDlgType::Error, platform::mbOK);
        return walk.counts;
    }
    walk.counts.ran = true;
    ReportCounts(walk);
    return walk.counts;
}

// All of this is global state, so whatever is not reset here carries over from the previous map
// into the next one. Call it before filling in a new map, since it also wipes the calibration
// points and map code.
void ResetMapStateForImport()
{
    data::ResetProjectionParams();
    data::MapFile().MapCode.clear();
    data::MapFile().MapOpenX = data::MapFile().MapOpenY = 0;
    core::TheMapSession().ZoomPercent = 100;
    data::MapAutoCalOnly = false;
    core::TheMapSession().UseChartPolynomial = false;
    data::MapPolyCal = false;
    core::TheMapSession().AutoShiftLatSeconds = core::TheMapSession().AutoShiftLonSeconds = 0;
    core::TheMapSession().ShiftDatumName.clear();
    core::TheSettings().MapMovingMapFlag = "Yes";
    data::Calibration().MapMagVariationText = {"", "", "E"};
    data::ClearCalibrationPoints(data::MaxCalPoints);
    data::MapFile().AttachedFileList.clear();
}

// Fills the border and the calibration points in one pass, so that both describe the same four
// corners. SourceDatumIndex has to be set beforehand, as the conversion uses it. Calibration
// points after the fourth are left as they are.
void SetGridCorners(int width, int height, double west, double north, double east, double south, GridToLatLon toLatLon)
{
    // With the default rounding mode halves go to the even neighbour: 500000.5 becomes 500000 and
    // 500001.5 becomes 500002.
    west = std::nearbyint(west), north = std::nearbyint(north);
    east = std::nearbyint(east), south = std::nearbyint(south);
    // The pixel and grid arrays share one order, clockwise from the top left. For a 4000 by 3000
    // image, index 2 pairs pixel (4000, 3000) with (east, south); changing one array alone would
    // mismatch the corners.
    const int xs[] = {0, width, width, 0}, ys[] = {0, 0, height, height};
    const double es[] = {west, east, east, west}, ns[] = {north, north, south, south};
    data::MapFile().MapBorderPointCount = 4;
    for (std::size_t i = 0; i < 4; ++i) {
        // Border and calibration arrays are filled from index 1, the local arrays from 0.
        const std::size_t k = i + 1;
        data::MapFile().MapBorderX[k] = xs[i];
        data::MapFile().MapBorderY[k] = ys[i];
        toLatLon(es[i], ns[i], core::TheMapSession().SourceDatumIndex, data::MapFile().MapBorderLat[k],
                 data::MapFile().MapBorderLon[k]);
        data::TCalPoint& p = data::Calibration().CalPoints[k];
        p.x = std::to_string(xs[i]);
        p.y = std::to_string(ys[i]);
        // Cleared so that no zone or hemisphere text from an earlier calibration stays beside the
        // new easting and northing.
        p.zone.clear();
        p.utmns.clear();
        p.easting = GridNumberText(es[i]);
        p.northing = GridNumberText(ns[i]);
    }
}

}  // namespace mapmaking
