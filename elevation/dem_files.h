// The DEM list: one HdrRecord per elevation data file the scan found, the DTED cell the
// lookup opened last, and the lookup's small memory. The scan (dem_scan.h) fills the list,
// the lookup (elevation_lookup.h) reads the files through it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "data/elevation_source.h"

namespace elevation {

// Data-set kinds; the numbers are also returned to callers of GetElevation.
enum DemKind : int {
    kGtopo30 = 1,
    kUsaDem250 = 2,
    kUsaDem24K = 3,
    kGridAscii = 4,
    kGlobe = 5,
    kMsiPlanet = 6,
    kDted = 7,
};

inline constexpr int kRowCacheSlots = 100;

struct HdrRecord {
    std::string FileName;  // shown to the user, without its folder
    int Kind = 0;
    int RefSystem = 0;  // 0 geographic, 1 UTM
    std::string GridCode = "ll";
    char ByteOrder = 'M';    // 'M' big-endian samples, anything else little-endian
    int SampleFormat = 0;    // 0 16-bit integers, 1 32-bit floats
    std::string DataExt;     // sample file extension of a Globe entry
    int LineCount = 0;       // rows, profiles or longitude lines
    int SamplesPerLine = 0;  // columns, elevations per profile or latitude points
    double NoData = -9999;
    double ZScale = 1.0;
    double OriginX = 0, OriginY = 0;
    double NWx = 0, NWy = 0, NEx = 0, NEy = 0, SEx = 0, SEy = 0, SWx = 0, SWy = 0;
    double SpacingX = 0, SpacingY = 0;  // SpacingY negative for grids stored north first
    std::string Zone = "0";
    double LatOrigin = 0, LonOrigin = 0, Lat1 = 0, Lat2 = 0, K = 0, FalseEasting = 0, FalseNorthing = 0;
    double DeltaX = 0, DeltaY = 0;
    int Units = 0;  // 0 metres, 1 feet
    int Datum = 118;
    int RecordSize = 0;                     // bytes of one record of the data file
    std::string DataFileName;               // full name found by the scan
    std::vector<std::int64_t> LineOffsets;  // profile (UsaDem24K) or row (GridAscii) byte offsets
    std::vector<std::int32_t> LineLengths;  // GridAscii row lengths, line end included

    // Open data file (-1 closed); a file that failed to open or read is skipped from then on.
    int DataFile = -1;
    bool Opened = false;
    bool Failed = false;

    // Row cache: up to 100 lines as stored (ASCII grid rows parsed into little-endian 16-bit
    // values), RowTags the line each slot holds (-1 none).
    std::array<std::vector<unsigned char>, kRowCacheSlots> RowBuffers;
    std::array<int, kRowCacheSlots> RowTags;
    HdrRecord() { RowTags.fill(-1); }
};

// Anonymous memory for one whole sample file, on huge pages where the system grants them:
// lookups jump across the tile, and small pages would cost a TLB miss on nearly every post.
class TileBytes {
public:
    TileBytes() = default;
    explicit TileBytes(std::size_t size);  // empty when the memory cannot be had
    TileBytes(TileBytes&& other) noexcept;
    TileBytes& operator=(TileBytes&& other) noexcept;
    ~TileBytes();
    unsigned char* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

private:
    unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
};

// Whole sample files of the binary grid kinds, read once and kept while their bytes stay
// within MaxBytes, the least recently used dropped first. A file larger than that, or one
// that cannot be read whole (an empty tile here), is read line by line through its row cache.
struct TileCache {
    struct Tile {
        const HdrRecord* Entry;
        TileBytes Bytes;
    };
    std::size_t MaxBytes = std::size_t(64) << 20;
    std::size_t Bytes = 0;
    std::list<Tile> Tiles;  // most recently used first
};

struct DemState {
    std::vector<std::unique_ptr<HdrRecord>> DemFileList;  // scan order, never reordered
    TileCache Tiles;
    bool DemScanDone = false;
    HdrRecord DtedCellRecord = MakeDtedRecord();
    std::string LastDtedFile = "???";
    std::string DtedFolder;  // the DTED data set's folder at the last lookup
    float LastDemElevation = data::kNoElevation;
    std::minstd_rand RowCacheRandom{1};

    static HdrRecord MakeDtedRecord();
};

DemState& Dem();
// Closes every file and forgets the list; the next lookup scans again.
void ResetDemState();

// Closes every entry's data file and the DTED cell file.
void CloseDemFiles(DemState& dem);
// Closes and frees every entry and the DTED cell file; the list is empty afterwards.
void FreeDemList(DemState& dem);

// The data sets come from systems whose file names have no case ("W020N90.DEM" beside
// "w020n90.hdr"): the file beside `file` named by its stem and `extension`, matched
// without regard to case; that name as spelt here when there is none.
std::string SiblingFile(const std::string& file, const std::string& extension);

}  // namespace elevation
