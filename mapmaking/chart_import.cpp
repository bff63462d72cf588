// Chart import: from the chart header to the map data file.
#include "mapmaking/chart_import.h"
#include "core/unknown_values.h"

#include <algorithm>
#include <filesystem>
#include <vector>
#include <string_view>

#include "core/file_dialog_module.h"
#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/map_pixel.h"
#include "data/atomic_file.h"
#include "data/data_file_fields.h"
#include "data/map_file.h"
#include "data/map_opening.h"
#include "geodesy/datum_conversion.h"
#include "geodesy/datums.h"
#include "images/bsb.h"
#include "data/calibration_engine.h"
#include "data/map_calibration.h"
#include "mapmaking/chart_header.h"
#include "mapmaking/import_support.h"
#include "data/save_prompts.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/folder_walk.h"
#include "platform/state_reset.h"

namespace mapmaking {

namespace {

// Turns the header of a raster chart into a map data file, for one chart picked in a dialog or for
// the charts of a folder. Both routes end in the same import routine, which reads the header into
// a local record, copies it into the shared calibration, projection, session and map file objects,
// and then writes those out. The order matters: projection parameters are reset before they are
// set, the datum is named before the shift step may rename it, and the outline's pixels wait for
// the finished calibration.
TChartImportState chartState;

constexpr const char* Caption = "BSB File Import";
// Limits the joined base name and chart name; the folder and ".map" are added after the cut and do
// not count.
constexpr std::size_t MapTitleLength = 64;

// Charts whose Lambert projection is declared with the wrong standard parallels.
bool IsFixedParallelChart(const std::string& chartFileName)
{
    // The number may stand anywhere in the name, so "14983_1.KAP" matches through 14983.
    for (int number = 14982; number <= 14995; ++number)
        if (Contains(chartFileName, std::to_string(number))) return true;
    return false;
}

void SetStandardParallels(const TChartHeader& h)
{
    // P5 and P6 take precedence; where one is ParamUnset, P2 or P3 stands in for it, separately
    // for each parallel.
    geodesy::MapProjection().ProjStdParallel1 = h.P5 == core::ParamUnset ? h.P2 : h.P5;
    geodesy::MapProjection().ProjStdParallel2 = h.P6 == core::ParamUnset ? h.P3 : h.P6;
    // Conic formulas for two parallels can become zero divided by zero when both are equal, so the
    // second is moved slightly: 45 and 45 become 45 and 45.00001.
    if (geodesy::MapProjection().ProjStdParallel1 == geodesy::MapProjection().ProjStdParallel2)
        geodesy::MapProjection().ProjStdParallel2 += 0.00001;
}

// The projection from the header's text and code; a later match replaces the name of an
// earlier one, parameters set by an earlier match stay.
void SetChartProjection(const TChartHeader& h, const std::string& chartFileName)
{
    const std::string text = core::UpperCaseText(h.ProjectionText);
    const std::string& code = h.ProjectionCode;
    data::Calibration().MapProjectionName = "Mercator";
    if (Contains(text, "TRANSVERSE")) {
        // The UTM branch sets no parameters; what the caller's reset left there stays.
        if (Contains(text, "UNIVERSAL")) {
            data::Calibration().MapProjectionName = "(UTM) Universal Transverse Mercator";
        } else {
            data::Calibration().MapProjectionName = "Transverse Mercator";
            // The meaning of the P values depends on the projection: here P1 is a latitude and P2
            // a scale factor, while the Lambert conic below takes P1 as its central meridian and
            // P2 as a parallel.
            geodesy::MapProjection().ProjOriginLat = h.P1;
            geodesy::MapProjection().ProjCentralMeridian = h.PP;
            geodesy::MapProjection().ProjScaleFactor = h.P2;
            geodesy::MapProjection().ProjFalseEasting = h.P4;
            geodesy::MapProjection().ProjFalseNorthing = h.P3;
        }
    }
    // The text has to begin with the word, so "TRANSVERSE MERCATOR" keeps the name chosen above. A
    // code of "MC" replaces it whatever the text says.
    if (text.rfind("MERCATOR", 0) == 0 || code == "MC") data::Calibration().MapProjectionName = "Mercator";
    if (Contains(text, "POLYCONIC") || code == "PH") {
        data::Calibration().MapProjectionName = "Polyconic (American)";
        geodesy::MapProjection().ProjCentralMeridian = h.PP;
    }
    if (Contains(text, "ALBERS") || code == "AC") {
        data::Calibration().MapProjectionName = "Albers Equal Area";
        geodesy::MapProjection().ProjCentralMeridian = h.PP;
        SetStandardParallels(h);
    }
    if (Contains(text, "WAGNER")) {
        data::Calibration().MapProjectionName = "(WIV) Wagner IV";
        geodesy::MapProjection().ProjCentralMeridian = h.PP;
    }
    if (Contains(text, "SUI") || Contains(text, "SWIS")) data::Calibration().MapProjectionName = "(SUI) Swiss Grid";
    // Code "AK" makes both flags true by itself, which is why the conic branch below need not
    // exclude it. Otherwise the azimuthal form needs "AZIM" in the text together with "LAMBERT" or
    // code "LE".
    const bool lambert = Contains(text, "LAMBERT") || code == "LE" || code == "AK";
    const bool azimuthal = Contains(text, "AZIM") || code == "AK";
    if (lambert && azimuthal) {
        data::Calibration().MapProjectionName = "(A)Lambert Azimuthual Equal Area";
        geodesy::MapProjection().ProjCentralMeridian = h.PP;
        geodesy::MapProjection().ProjOriginLat = h.P1;
    } else if (Contains(text, "LAMBERT") || code == "LE") {
        data::Calibration().MapProjectionName = "Lambert Conformal Conic";
        geodesy::MapProjection().ProjCentralMeridian = h.P1;
        SetStandardParallels(h);
        // Has to follow SetStandardParallels, which would otherwise put the header's declared
        // parallels back.
        if (IsFixedParallelChart(chartFileName)) {
            geodesy::MapProjection().ProjStdParallel1 = 47.03333333333;
            geodesy::MapProjection().ProjStdParallel2 = 48.05;
        }
    }
}

// The map datum from the keywords of the chart's datum text; "Auto Shift ....." with
// the text as the datum line's second name when none matches.
void SetChartDatum(const TChartHeader& h)
{
    // Cleared first, so that a datum name left by an earlier chart does not survive when a keyword
    // matches this time.
    core::TheMapSession().ShiftDatumName.clear();
    core::TheMapSession().AutoShiftLatSeconds = h.DtmLatShift;
    core::TheMapSession().AutoShiftLonSeconds = h.DtmLonShift;
    // Marks "no keyword matched yet"; it is tested after the loop and replaced there.
    data::Calibration().MapDatumName = "xxx";
    const std::pair<const char*, const char*> keywords[] = {
        {"WGS84", "WGS 84"},          {"NAD83", "NAD83"},
        {"NAD27", "NAD27 CONUS"},     {"NAD27", nullptr},  // NAD27 Canada on NDI charts
        {"HAWAIIAN", "Old Hawaiian"}, {"JOHNSTON", "Johnston Island"},
        {"POTSDAM", "Potsdam Rauenberg DHDN"}, {"1903", "CH-1903"},
        {"1950", "European 1950"},    {"CORREGO", "Corrego Alegre"},
        {"BRIT", "Ord Srvy Grt Britn"},
    };
    // The loop runs through the whole table without stopping, so the last match wins. "NAD27"
    // relies on this: its first row gives NAD27 CONUS, and its second changes that to NAD27 Canada
    // when the header is marked NDI.
    for (auto [key, datum] : keywords) {
        if (!Contains(h.DatumText, key)) continue;
        if (datum)
            data::Calibration().MapDatumName = datum;
        else if (h.IsNdi)
            data::Calibration().MapDatumName = "NAD27 Canada";
    }
    // For example, a datum text of "TOKYO" matches no keyword: the map gets "Auto Shift ....." and
    // "TOKYO" is kept as the shift datum's name.
    if (data::Calibration().MapDatumName == "xxx") {
        data::Calibration().MapDatumName = "Auto Shift .....";
        core::TheMapSession().ShiftDatumName = core::Truncated(h.DatumText, 30);
    }
}

// Moves the chart's positions from WGS 84 into the chosen datum.
void ShiftChartPositions(TChartHeader& h, int datum)
{
    const int wgs84 = geodesy::FindDatumIndex("WGS 84");
    for (int i = 1; i <= h.OutlineCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // Places within the count can be empty, and the marker value must not be converted as if
        // it were a latitude.
        if (h.OutlineLat[k] == core::NoPosition) continue;
        geodesy::ConvertDatum(wgs84, datum, h.OutlineLat[k], h.OutlineLon[k]);
    }
    for (int i = 1; i <= data::MaxCalPoints; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // A blank latitude marks a calibration point the header did not fill. For the others the
        // header's numbers are converted and then written back into the point's text fields, so
        // both stay in step.
        if (core::IsBlank(data::Calibration().CalPoints[k].latdeg)) continue;
        geodesy::ConvertDatum(wgs84, datum, h.RefLat[k], h.RefLon[k]);
        SetCalPointLatLon(data::Calibration().CalPoints[k], h.RefLat[k], h.RefLon[k]);
    }
}

// Settles which datum the map finally names and whether the chart's polynomials may be used. It
// reads the name set by SetChartDatum, so it must run after it, and it may change the positions
// held in the header record.
void ApplyDatumShift(TChartHeader& h, bool interactive, int shiftDatumIndex)
{
    // An NDI chart already on NAD83 or WGS 84 is not offered a shift, and an index passed in by
    // the caller is not applied to it either.
    const bool useShift =
        h.HasDtm &&
        !(h.IsNdi && (data::Calibration().MapDatumName == "NAD83" || data::Calibration().MapDatumName == "WGS 84"));
    const bool zeroShift = h.DtmLatShift == 0 && h.DtmLonShift == 0;
    if (interactive && useShift && zeroShift) {
        // Starts from "No Shift .....", so an earlier chart's choice is not reused if the window
        // stores nothing. The choice is read right after the call and replaces the caller's index.
        chartState.BsbShiftDatumIndex = 0;
        ImportWindowHost().ShowChartOptions();
        shiftDatumIndex = chartState.BsbShiftDatumIndex;
    }
    core::TheMapSession().UseChartPolynomial = true;
    // A non-zero shift has already been stored in seconds by SetChartDatum, so the datum name,
    // positions and polynomials stay as they are.
    if (!zeroShift) return;
    // Index 0 means no shift, and the upper bound keeps the table access below within the datum
    // table.
    if (shiftDatumIndex > 0 && shiftDatumIndex <= geodesy::DatumCount && useShift) {
        // The polynomials still describe the unshifted positions, so they are switched off once
        // the points move to another datum.
        core::TheMapSession().UseChartPolynomial = false;
        data::Calibration().MapDatumName = geodesy::DatumTable[shiftDatumIndex].Name;
        ShiftChartPositions(h, shiftDatumIndex);
    } else if (h.HasDtm) {
        // With a declared shift of 0,0 the name is reduced to one of two: NAD27 and NAD83 names
        // become "NAD83", and others, such as "European 1950" or "Auto Shift .....", become "WGS
        // 84".
        data::Calibration().MapDatumName =
            Contains(data::Calibration().MapDatumName, "NAD27") || Contains(data::Calibration().MapDatumName, "NAD83")
                ? "NAD83"
                : "WGS 84";
    }
}

// Uses the four image corners as the border, clockwise from the top left: a 1000 by 800 chart
// gives (0,0), (1000,0), (1000,800), (0,800). SetOutlineCorners may replace them later.
void SetMovingMapCorners(const TChartHeader& h)
{
    data::MapFile().MapBorderPointCount = 4;
    const int xs[] = {0, h.Width, h.Width, 0}, ys[] = {0, 0, h.Height, h.Height};
    for (std::size_t i = 0; i < 4; ++i) {
        data::MapFile().MapBorderX[i + 1] = xs[i];
        data::MapFile().MapBorderY[i + 1] = ys[i];
    }
    // Copies all 100 places, not just the filled ones, so that positions of a previous map do not
    // remain behind this chart's outline.
    for (std::size_t i = 1; i <= static_cast<std::size_t>(MaxChartOutlinePoints); ++i) {
        data::MapFile().MapBorderLat[i] = h.OutlineLat[i];
        data::MapFile().MapBorderLon[i] = h.OutlineLon[i];
    }
}

// The outline's pixels through the new calibration (the chart's polynomials for "bsb").
void SetOutlineCorners(const TChartHeader& h)
{
    // Fewer than three points enclose no area; the image corners set earlier then stay as the
    // border.
    if (h.OutlineCount <= 2) return;
    data::MapFile().MapBorderPointCount = h.OutlineCount;
    for (int i = 1; i <= h.OutlineCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        data::LatLonToMapPixel(data::MapFile().MapBorderX[k], data::MapFile().MapBorderY[k], h.OutlineLat[k],
                              h.OutlineLon[k]);
    }
}

// The map file name from the chart's base name and title; the user's choice when
// interactive. False when the user cancelled.
bool ChooseMapFileName(const std::string& chartFileName, const std::string& mapFolder, const TChartHeader& h,
                       bool interactive, std::string& mapFile)
{
    const std::string folder = MapFileFolderOrProgram(mapFolder);
    // A fallback name from the chart file alone, used if the title built below is blank.
    mapFile = folder + "/" + core::ChangeFileExt(core::ExtractFileName(chartFileName), ".map");
    if (interactive) {
        ShowImportInfo(
            core::ResourceString("Step 2 : Specify the Name and Path of the Trovimapper Map file you want to create"),
            Caption);
        ProcessPendingMessages();
    }
    // The chart's file name as the system spells it, and its title from the header's text.
    const std::string title = platform::CutPathName(
        MakeSafeFileName(ImportBaseName(chartFileName) + " - " + platform::TextAsPath(h.Name)), MapTitleLength);
    if (!core::IsBlank(title)) mapFile = folder + "/" + title + ".map";
    // A folder import stops at the first test and takes the proposed name without a dialog.
    return !interactive || RunMapSaveDialog(mapFile);
}

// Reads the header of a ".KAP" or ".NOS" chart; a ChartImportResult.
int ReadChartHeader(TChartHeader& h)
{
    // Upper-cased for the tests only, so "chart.kap" is accepted while the files are opened under
    // their own spelling.
    const std::string upper = core::UpperCaseText(h.ChartFileName);
    if (!core::FileExists(h.ChartFileName)) return ChartUnreadable;
    if (Contains(upper, ".KAP")) return ReadKapHeader(h) ? ChartImported : ChartUnreadable;
    if (!Contains(upper, ".NOS")) return ChartUnreadable;
    // The ".geo" file must have the chart's base name and folder: "a/12345.nos" looks for
    // "a/12345.geo". Its absence has a result of its own, so that the user can be told which file
    // is missing.
    h.GeoFileName = core::ChangeFileExt(h.ChartFileName, ".geo");
    if (!core::FileExists(h.GeoFileName)) return ChartGeoMissing;
    return ReadGeoHeader(h) ? ChartImported : ChartGeoUnreadable;
}

std::string AbsolutePath(const std::string& path)
{
    // The error code form does not throw for a failed lookup; the path is then used as given.
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.string();
}

}  // namespace

TChartImportState& ChartImportState() { return chartState; }
void ResetChartImportState() { chartState = TChartImportState{}; }
const platform::StateReset chartImportReset{"mapmaking/chart_import", ResetChartImportState};

int ImportChartToMap(const std::string& chartFileName, const std::string& mapFolderIn, bool interactive,
                     int shiftDatumIndex)
{
    const std::string mapFolder = NormaliseFolder(mapFolderIn);
    // The header reader adds reference points without clearing old ones, so this must come before
    // it. The previous map's points are therefore gone even when the chart turns out to be
    // unreadable.
    data::ClearCalibrationPoints(data::MaxCalPoints);
    TChartHeader h;
    h.ChartFileName = AbsolutePath(chartFileName);
    if (const int result = ReadChartHeader(h); result != ChartImported) return result;
    // Every calibration needs point 1; a chart without it cannot be placed.
    int x1 = 0, y1 = 0;
    // The parsed numbers are not used further; what counts is that both coordinates of point 1 are
    // whole numbers.
    if (!core::TryStrToInt(data::Calibration().CalPoints[1].x, x1) ||
        !core::TryStrToInt(data::Calibration().CalPoints[1].y, y1))
        return ChartUnreadable;

    std::string mapFile;
    // Cancelling counts as success, so no error is shown. The session and projection are still
    // untouched here, but the calibration points are already the chart's.
    if (!ChooseMapFileName(chartFileName, mapFolder, h, interactive, mapFile)) return ChartImported;

    core::TheMapSession().MapImageFileName = chartFileName;
    core::TheMapSession().MapName = core::Truncated(h.Name, 50);
    data::MapFile().MapCode.clear();
    core::TheMapSession().ZoomPercent = 100;
    // SetChartProjection sets just the parameters its matches need, so leftovers of the previous
    // map must go first.
    data::ResetProjectionParams();
    images::BsbSetPolynomials(h.Wpx, h.Wpy, h.Pwx, h.Pwy, h.Cph);
    data::MapFile().AttachedFileList.clear();
    core::TheSettings().MapMovingMapFlag = "Yes";
    SetChartProjection(h, chartFileName);
    SetChartDatum(h);
    ApplyDatumShift(h, interactive, shiftDatumIndex);
    // Looked up only now because ApplyDatumShift may have changed the name.
    core::TheMapSession().SourceDatumIndex = geodesy::FindDatumIndex(data::Calibration().MapDatumName);
    data::MapFile().MapOpenX = data::MapFile().MapOpenY = 0;
    data::Calibration().MapMagVariationText = {"", "", "E"};
    data::MapAutoCalOnly = true;
    data::MapPolyCal = false;
    SetMovingMapCorners(h);

    data::CalculateMapCalibration();
    // Set after the calibration and before the outline: the outline's conversion to pixels depends
    // on this kind to use the chart's polynomials.
    core::TheMapSession().MapImageKind = "bsb";
    SetOutlineCorners(h);
    data::ComputeMapScale(h.Width, h.Height);
    core::ClearMapObjectLists();
    core::TheMapSession().MapImageWidth = h.Width;
    core::TheMapSession().MapImageHeight = h.Height;

    // False means the user kept a read-only file; a failed write leaves as an exception for the
    // caller to handle.
    if (!data::WriteMapFile(mapFile)) return ChartMapFileKept;
    if (interactive) {
        ShowImportInfo(
            core::ResourceString("The BSB Chart has been Imported successfully and an Trovimapper Map created.") +
                "\r\n\r\n" +
                core::ResourceString(
                    "The BSB file has not been moved and must always be available when the Map file is opened") +
                "\r\n\r\n" + core::ResourceString("Step 3 : The New Map will now be opened"),
            Caption);
        data::OpenMap(mapFile);
    }
    return ChartImported;
}

void ImportSingleBsbChart()
{
    if (!data::ConfirmDiscardMapChanges()) return;
    ShowImportInfo(
        core::ResourceString("Step 1 : Find the KAP or NOS file of the BSB or NOS/GEO Chart you want to import"),
        Caption);
    ProcessPendingMessages();
    platform::FileDialog& dialog = core::FileDialogs().ImportBSB;
    const bool chosen = dialog.Execute();
    // A file dialog can change the current folder, so it is put back before the cancel test and
    // thus in both cases.
    data::MakeProgramFolderCurrent();
    if (!chosen) return;
    ProcessPendingMessages();
    // Only result 1 is refused here. A missing file gives 2 and goes on, so that a ".NOS" chart
    // without its ".geo" file gets the more exact "Cannot Find the GEO file".
    if (TestNavigationChart(dialog.FileName) == 1) {
        platform::ShowMessage(core::ResourceString("This is not a Navigation Chart and cannot be imported"));
        return;
    }
    // Remembered before the import overwrites the shared map state, so that the earlier map can be
    // reopened if no file is written.
    const std::string shownBefore = core::TheMapSession().MapFileName;
    const char* error = nullptr;
    bool written = true;
    try {
        switch (ImportChartToMap(dialog.FileName, core::TheProgramFiles().MapFileFolder, true, 0)) {
        case ChartUnreadable: error = "Cannot Read the BSB file"; break;
        case ChartGeoMissing: error = "Cannot Find the GEO file"; break;
        case ChartGeoUnreadable: error = "Cannot Read the NOS or GEO file"; break;
        // The user chose to keep the file, so no error is shown, but the earlier map still has to
        // come back.
        case ChartMapFileKept: written = false; break;
        default: break;
        }
    } catch (const data::FileWriteError& e) {
        platform::MessageDlg(e.what(), platform::MsgDlgType::Error, platform::mbOK);
        written = false;
    }
    if (error) platform::MessageDlg(core::ResourceString(error), platform::MsgDlgType::Error, platform::mbOK);
    if (!written) ReopenMapShownBeforeImport(shownBefore);
    data::MakeProgramFolderCurrent();
}

FolderImportCounts ImportChartFolder(const std::string& chartFolderIn, const std::string& mapFolderIn,
                                     int shiftDatumIndex)
{
    FolderImportCounts counts;
    // If the open map is not closed, the zero counts are returned and no summary appears.
    if (!CloseMapForFolderImport()) return counts;
    FolderImportBusy busy;
    const std::string chartFolder = NormaliseFolder(chartFolderIn);
    const std::string mapFolder = NormaliseFolder(mapFolderIn);
    std::error_code error;
    if (!mapFolder.empty()) std::filesystem::create_directories(mapFolder, error);
    // The charts of the folder itself, in name order: first every ".KAP", then every ".NOS".
    std::vector<std::string> charts[2];
    platform::FolderWalkOptions options;
    options.subFolders = false;
    options.skipHidden = false;
    platform::FolderVisitor visitor;
    // Collects names before the first import starts. Returning true, also for folders, keeps the
    // walk going.
    visitor.entry = [&charts](const platform::WalkedFolder&, const platform::FolderEntry& entry) {
        if (entry.folder) return true;
        // Compares the whole extension, so "chart.kap.bak" is left out.
        const std::string extension = core::UpperCaseText(std::filesystem::path(entry.name).extension().string());
        if (extension == ".KAP") charts[0].push_back(entry.name);
        if (extension == ".NOS") charts[1].push_back(entry.name);
        return true;
    };
    const platform::FolderWalkReport report =
        platform::WalkFolders(chartFolder.empty() ? "/" : chartFolder, options, visitor);
    // A cancelled listing imports nothing.
    if (!report.stopped) {
        for (const auto& list : charts) {
            for (const std::string& name : list) {
                const std::string full = chartFolder + "/" + name;
                // Files without a reference line are passed over and enter neither count; missing
                // files go on and count as not imported.
                if (TestNavigationChart(full) == 1) continue;
                // Stays in force when the import throws, so such a chart is counted as not
                // imported.
                int result = ChartUnreadable;
                try {
                    result = ImportChartToMap(full, mapFolder, false, shiftDatumIndex);
                } catch (const data::FileWriteError&) {
                    throw;  // the map folder cannot take files: the run ends
                } catch (const std::exception&) {
                    // A chart that fails inside the import is not imported; the run goes on.
                }
                ++(result == ChartImported ? counts.imported : counts.notImported);
            }
        }
    }
    std::string text =
        std::to_string(counts.imported) + " " + core::ResourceString("Charts were Imported successfully");
    // Failures are mentioned only if nothing was imported: 5 imported and 2 failed shows just the
    // 5, while the returned counts hold both.
    if (counts.imported == 0 && counts.notImported > 0)
        text += "\r\n" + std::to_string(counts.notImported) + " " +
                core::ResourceString("Charts were NOT Imported successfully");
    platform::MessageDlg(WithWalkReport(text, report), platform::MsgDlgType::Information, platform::mbOK);
    return counts;
}

}  // namespace mapmaking
