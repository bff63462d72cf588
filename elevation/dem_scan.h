// The DEM scan: walks the folder of each active data set (with its subfolders), reads the
// header of every file it recognises and appends an entry to the DEM list. UsaDem24K and
// GridAscii files get a ".kvline2" index beside them so later scans skip the line walk.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "elevation/dem_files.h"

namespace elevation {

struct DemDataSet {
    std::string Folder;
    bool Active = false;
};

// By kind (index 1..7; 0 unused).
struct DemDataSets {
    bool UseElevation = false;
    std::array<DemDataSet, 8> ByKind{};
};

// The data sets of the settings: "Elevation Configuration" paths and switches, MSI Planet
// from the marker file under the program folder.
DemDataSets DemDataSetsFromSettings();

// Progress of the reading of the files the walk of the folders found (the walk reports to
// platform::WalkProgressHost()).
struct DemScanProgress {
    std::function<void(int count)> SetMaximum;  // called when more than 3 files are to be read
    // Before each file; false stops the scan.
    std::function<bool(const std::string& file, int position)> Step;
};

struct DemScanOutcome {
    // The full names of files of a recognised kind whose header could not be read.
    std::vector<std::string> rejected;
    // The walk or the reading was stopped (Cancel, the session's end): none of this scan's
    // entries is listed, and none rejected.
    bool stopped = false;
};

// Appends the entries of every active data set to the list and marks the scan done.
DemScanOutcome ScanDemFolders(DemState& dem, const DemDataSets& sets, const DemScanProgress& progress = {});

// The folder's "default.kvproj": grid, datum and shifts of the files in it.
struct DemProjection {
    int Datum = 118;
    std::string GridCode = "ll";
    std::string Zone = "0";
    double LatOrigin = 0, LonOrigin = 0, Lat1 = 0, Lat2 = 0, K = 0, FalseEasting = 0, FalseNorthing = 0;
    double DeltaX = 0, DeltaY = 0;
    bool DatumGiven = false;
};
DemProjection ReadProjectionFile(const std::string& folder);

// Modification time stamp plus size of the file, wrapping at 32 bits (0 when absent).
std::uint32_t DemFileSignature(const std::string& path);

// The ".kvline2" index beside a DEM file: false when absent, stale or malformed.
bool ReadLineIndex(const std::string& demFile, int lineCount, bool withLengths, std::vector<std::int64_t>& offsets,
                   std::vector<std::int32_t>& lengths);
void WriteLineIndex(const std::string& demFile, const std::vector<std::int64_t>& offsets,
                    const std::vector<std::int32_t>& lengths);

// Header readers; each fills the entry's geometry from the file and answers false when the
// file is not of the kind.
bool ReadEhdrHeader(const std::string& text, HdrRecord& entry);
bool ReadGridAsciiFile(const std::string& path, const DemProjection& projection, HdrRecord& entry);
bool ReadUsaDemHeader(const std::string& header, bool oneDegree, HdrRecord& entry);

}  // namespace elevation
