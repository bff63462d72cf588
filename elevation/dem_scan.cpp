// The DEM scan: data-set folders, projection files, header readers and line indexes.
#include "elevation/dem_scan.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/atomic_file.h"
#include "geodesy/datums.h"
#include "platform/folder_walk.h"
#include "platform/program_folder.h"

namespace elevation {
namespace {

namespace fs = std::filesystem;

// The longest ASCII grid row the lookup reads in one piece.
constexpr std::int64_t kMaxLineBytes = 1 << 24;

// Data sets in the order the scan walks them; DTED cells are found by name, not scanned.
constexpr int kScanOrder[] = {kGtopo30, kGlobe, kUsaDem24K, kUsaDem250, kGridAscii, kMsiPlanet};

// GRID numbers of the projection file.
struct GridNumber {
    int number;
    const char* code;
};
// Numbers need not be contiguous: 16 to 20 are not listed. ReadProjectionFile searches the table,
// so a number outside it, or the -1 of a file without a GRID line, leaves the projection's default
// grid code in place.
constexpr GridNumber kGridNumbers[] = {
    {0, "ll"},      {1, "utm"},     {2, "user"},    {3, "bng"},      {4, "ig"},    {5, "nzg"},
    {6, "sg"},      {7, "sw"},      {8, "f1"},      {9, "f2"},       {10, "f3"},   {11, "f4"},
    {12, "italy1"}, {13, "italy2"}, {14, "vicmap"}, {15, "vicgrid"}, {21, "laee"}, {22, "lamcc"},
};

// Gives at most the asked number of bytes. A shorter file yields a shorter string and one that
// cannot be opened an empty string, so callers judge the result by its size or by the fields they
// find in it.
std::string ReadFilePrefix(const std::string& path, std::size_t bytes)
{
    std::ifstream in(path, std::ios::binary);
    std::string text(bytes, '\0');
    in.read(text.data(), std::streamsize(bytes));
    text.resize(std::size_t(in.gcount()));
    return text;
}

// Both ends are inclusive: Field(record, 157, 162) takes six characters from index 156. A field
// that starts past the end comes back empty, and one that is cut off by the end gives the part
// that is there.
std::string Field(const std::string& record, int first, int last)  // 1-based characters
{
    if (std::size_t(first) > record.size()) return {};
    return core::TrimBlanks(record.substr(std::size_t(first - 1), std::size_t(last - first + 1)));
}

// USGS numbers may carry D as the exponent letter.
double DemTextToFloat(std::string text)
{
    std::replace(text.begin(), text.end(), 'D', 'E');
    std::replace(text.begin(), text.end(), 'd', 'E');
    return core::TextToFloat(text);
}

// A header number as a count or code: truncated towards zero; -1 when it is no number or
// beyond any size a file can have.
int WholeNumber(double value) { return std::isfinite(value) && std::fabs(value) < 1e9 ? int(value) : -1; }

// Rounds before WholeNumber truncates, so a count written as 2.9999 becomes 3. Text that gives no
// finite number ends as -1, which callers must expect.
int FieldInt(const std::string& record, int first, int last)
{
    return WholeNumber(std::round(DemTextToFloat(Field(record, first, last))));
}

std::string UpperExtension(const fs::path& path) { return core::UpperCaseText(path.extension().string()); }

// The elevations of a USGS profile occupy one block for the first 146 and one more for
// each further 170.
int BlocksForElevations(int count)
{
    // 146 elevations give 1 block, 147 to 316 give 2, and 317 gives 3. A count of zero or -1 still
    // gives 1, so the profile walk in ReadUsaDem moves forward whatever the count field holds.
    int blocks = 1;
    for (int limit = 146; limit < count; limit += 170) ++blocks;
    return blocks;
}

// Leaves out DeltaX and DeltaY. They go through ApplyShift, which has to wait until the header has
// supplied the origin, while this copy can be made before the header is read.
void ApplyProjection(const DemProjection& projection, HdrRecord& entry)
{
    entry.Datum = projection.Datum;
    entry.GridCode = projection.GridCode;
    entry.Zone = projection.Zone;
    entry.LatOrigin = projection.LatOrigin;
    entry.LonOrigin = projection.LonOrigin;
    entry.Lat1 = projection.Lat1;
    entry.Lat2 = projection.Lat2;
    entry.K = projection.K;
    entry.FalseEasting = projection.FalseEasting;
    entry.FalseNorthing = projection.FalseNorthing;
}

// Shifts in arc seconds for geographic files, in the file's units for projected ones.
void ApplyShift(const DemProjection& projection, HdrRecord& entry)
{
    // The unit follows from GridCode, so ApplyProjection must have run first. With "ll" a DeltaX
    // of 36 moves the origin by 0.01 degrees; with any other code it moves it by 36 units.
    const double unit = entry.GridCode == "ll" ? 3600.0 : 1.0;
    entry.OriginX += projection.DeltaX / unit;
    entry.OriginY += projection.DeltaY / unit;
}

// A binary grid whose sample file is shorter than its header says is not taken.
bool HoldsEveryLine(const std::string& dataFile, const HdrRecord& entry)
{
    // The product is formed in the widest unsigned type because lines times record size can exceed
    // an int. A file that is missing or cannot be measured sets the error code and counts as too
    // short.
    std::error_code ec;
    const auto size = fs::file_size(dataFile, ec);
    return !ec && entry.RecordSize > 0 && std::uintmax_t(entry.LineCount) * std::uintmax_t(entry.RecordSize) <= size;
}

// Whether the scan reads the file of the data set.
bool TakesFile(int kind, const std::string& folder, const std::string& name)
{
    // The extension is searched, not compared, so longer ones that contain the text also match.
    // For kUsaDem250 no name is refused, which leaves the decision to the text tests in
    // ReadUsaDemHeader. An MSI planet folder is known by an INDEX file with a projection file next
    // to it.
    const std::string ext = UpperExtension(name);
    switch (kind) {
        case kGtopo30:
        case kGlobe:
            return ext.find(".HDR") != std::string::npos;
        case kUsaDem24K:
            return ext.find(".DEM") != std::string::npos;
        case kUsaDem250:
            return true;
        case kGridAscii:
            return ext.find(".GRD") != std::string::npos || ext.find(".TXT") != std::string::npos ||
                   ext.find(".ASC") != std::string::npos;
        case kMsiPlanet:
            return core::UpperCaseText(name) == "INDEX" && platform::FileExistsNoCase(folder, "projection");
    }
    return false;
}

// A file the scan reads, with the projection file of its folder.
struct DemCandidate {
    int kind;
    fs::path path;
    // An index and not a pointer: the vector keeps growing during the walk, and a reallocation
    // would leave pointers into it dangling.
    std::size_t projection;  // in FolderScan's projections
};

// Works in two passes: Collect walks the folders of one data set and notes the files, then Read
// opens them. Knowing the full number of files before the first header is read lets the caller set
// the progress maximum. Both passes must use the same object, because the candidates hold indexes
// into its projections_. The other members are references, so what they refer to must outlive the
// scan.
class FolderScan {
public:
    FolderScan(DemState& dem, const DemDataSets& sets, const DemScanProgress& progress,
               std::vector<std::string>& rejected)
        : dem_(dem), sets_(sets), progress_(progress), rejected_(rejected)
    {}

    // Appends the data set's files, each once however the folder's links lead; false when
    // the walk was stopped.
    bool Collect(int kind, std::vector<DemCandidate>& found)
    {
        const std::string& root = sets_.ByKind[std::size_t(kind)].Folder;
        std::error_code ec;
        // A data set without a folder, or with one that does not exist, adds no files and is not a
        // stop, so the scan goes on with the next data set.
        if (root.empty() || !fs::is_directory(root, ec)) return true;
        // Used as a stack: enter pushes, leave pops, so the back is the folder whose entries are
        // being visited, also after the walk returns from a subfolder.
        std::vector<std::size_t> open;  // the projection of each folder being walked
        platform::FolderVisitor visitor;
        visitor.enter = [&](const platform::WalkedFolder& folder) {
            // The size is taken before the push_back on the next line, so it is the index the new
            // projection is about to get. Each folder gets a projection of its own; a subfolder
            // without a projection file has the defaults, not its parent's values.
            open.push_back(projections_.size());
            projections_.push_back(ReadProjectionFile(folder.path));
            return true;
        };
        // Only regular files: a device or a pipe named like a DEM file would never end a read.
        visitor.entry = [&](const platform::WalkedFolder& folder, const platform::FolderEntry& entry) {
            if (entry.regular && TakesFile(kind, folder.path, entry.name))
                found.push_back({kind, fs::path(folder.path) / entry.name, open.back()});
            return true;
        };
        visitor.leave = [&](const platform::WalkedFolder&) { open.pop_back(); };
        return !platform::WalkFolders(root, {}, visitor).stopped;
    }

    // Reads the files' headers into the list; false when the progress stopped it.
    bool Read(const std::vector<DemCandidate>& candidates)
    {
        // Counted before the callback, so the first file is reported as 1 and the last as the
        // number of candidates.
        int processed = 0;
        for (const DemCandidate& candidate : candidates) {
            ++processed;
            // No window: no progress shown.
            if (progress_.Step && !progress_.Step(candidate.path.filename().string(), processed)) return false;
            Candidate(candidate.kind, candidate.path, projections_[candidate.projection]);
        }
        return true;
    }

private:
    void Candidate(int kind, const fs::path& path, const DemProjection& projection)
    {
        const std::string name = path.string();
        // An index file describes many tiles, so it appends its own records instead of filling the
        // single entry made below.
        if (kind == kMsiPlanet) {
            ReadMsiPlanetIndex(path);
            return;
        }
        auto entry = std::make_unique<HdrRecord>();
        entry->Kind = kind;
        entry->FileName = path.filename().string();
        entry->DataFileName = name;
        // Readers fill the entry as they go and may fail halfway. It enters the list only when the
        // reader returned true; otherwise the partly filled record is dropped with the unique_ptr.
        bool taken = false;
        switch (kind) {
            case kGtopo30:
                taken = ReadGtopo30(name, projection, *entry);
                break;
            case kGlobe:
                taken = ReadGlobe(name, projection, *entry);
                break;
            case kGridAscii:
                taken = ReadGridAsciiFile(name, projection, *entry);
                break;
            case kUsaDem24K:
            case kUsaDem250:
                taken = ReadUsaDem(kind, name, projection, *entry);
                break;
        }
        if (taken) dem_.DemFileList.push_back(std::move(entry));
    }

    // Only the shifts of the projection file count here. The grid is taken as geographic on WGS 84
    // whatever the folder's file says, hence the fixed division by 3600.
    static bool ReadGtopo30(const std::string& name, const DemProjection& projection, HdrRecord& entry)
    {
        if (!ReadEhdrHeader(ReadFilePrefix(name, 1 << 16), entry)) return false;
        entry.GridCode = "ll";
        entry.Zone = "0";
        entry.RefSystem = 0;
        entry.Datum = geodesy::Wgs84DatumIndex;
        entry.OriginX += projection.DeltaX / 3600;
        entry.OriginY += projection.DeltaY / 3600;
        entry.RecordSize = entry.SamplesPerLine * 2;
        // The header gives a positive YDIM with the origin at the upper left. With the sign
        // turned, the y of line n is OriginY + n * SpacingY and falls towards the south.
        entry.SpacingY = -entry.SpacingY;
        return HoldsEveryLine(SiblingFile(name, ".dem"), entry);
    }

    static bool ReadGlobe(const std::string& name, const DemProjection& projection, HdrRecord& entry)
    {
        entry.DataExt = ".bil";
        // The -1 in spacing and origin marks values the header did not give, since ReadEhdrHeader
        // leaves fields alone when their key is absent. It also passes that function's test for a
        // spacing other than zero, so a header without position data gets as far as the world
        // file.
        entry.SpacingX = -1;
        entry.OriginX = -1;
        entry.NoData = -9999;
        ApplyProjection(projection, entry);
        if (!ReadEhdrHeader(ReadFilePrefix(name, 1 << 16), entry)) return false;
        if (entry.OriginX != -1 || entry.SpacingX != -1) {
            entry.SpacingY = -entry.SpacingY;
        } else if (std::ifstream world(SiblingFile(name, ".blw")); world) {
            // World file order: the x size is in the first line, the y size in the fourth, and the
            // position of the upper-left cell in the last two. The y size normally carries its
            // minus sign already, so unlike the header's YDIM it is not turned.
            std::string lines[6];
            for (auto& line : lines) core::ReadTextLine(world, line);
            entry.SpacingX = core::TextToFloat(lines[0]);
            entry.SpacingY = core::TextToFloat(lines[3]);
            entry.OriginX = core::TextToFloat(lines[4]);
            entry.OriginY = core::TextToFloat(lines[5]);
        }
        ApplyShift(projection, entry);
        // Of .flt, .hgt and .bil beside the header, the last found is the sample file.
        for (const char* ext : {".flt", ".hgt", ".bil"}) {
            // Format and extension are set together on each hit, so a .bil found after a .flt also
            // takes the format back to 0. If none of the three exists, .bil stays and
            // HoldsEveryLine refuses the entry.
            if (core::FileExists(SiblingFile(name, ext))) {
                entry.DataExt = ext;
                entry.SampleFormat = std::string(ext) == ".flt" ? 1 : 0;
            }
        }
        entry.RecordSize = entry.SamplesPerLine * (entry.SampleFormat == 1 ? 4 : 2);
        // A SpacingX still at -1 means that neither header nor world file gave a cell size, and
        // the grid is refused.
        return entry.SpacingX > 0 && entry.SamplesPerLine > 0 && entry.LineCount > 0 &&
               HoldsEveryLine(SiblingFile(name, entry.DataExt), entry);
    }

    bool ReadUsaDem(int kind, const std::string& name, const DemProjection& projection, HdrRecord& entry)
    {
        const std::string header = ReadFilePrefix(name, 1024);
        // Fields are found by character position, so a line end within the first 1024 bytes would
        // shift all that follow it. Such a 24K file, or a shorter one, is reported in the rejected
        // list.
        if (kind == kUsaDem24K && (header.size() < 1024 || header.find_first_of("\r\n") != std::string::npos)) {
            rejected_.push_back(name);
            return false;
        }
        if (!ReadUsaDemHeader(header, kind == kUsaDem250, entry)) {
            // Only 24K failures are reported. The kUsaDem250 folder offers every file it holds, so
            // a refusal there may just mean that the file is something else.
            if (kind == kUsaDem24K) rejected_.push_back(name);
            return false;
        }
        // For 24K files the header's datum stands unless the projection file names one. The
        // one-degree branch of ReadUsaDemHeader sets no datum, so there the projection's value is
        // used in any case.
        if (projection.DatumGiven || kind == kUsaDem250) entry.Datum = projection.Datum;
        const double unit = entry.RefSystem == 0 ? 3600.0 : 1.0;
        entry.DeltaX = projection.DeltaX / unit;
        entry.DeltaY = projection.DeltaY / unit;
        // The shift moves all four corners alike, so the size of the quadrangle stays as the
        // header gave it.
        for (double* x : {&entry.SWx, &entry.NWx, &entry.NEx, &entry.SEx}) *x += entry.DeltaX;
        for (double* y : {&entry.SWy, &entry.NWy, &entry.NEy, &entry.SEy}) *y += entry.DeltaY;
        if (kind == kUsaDem250) {
            entry.RecordSize = 1024;
            return true;
        }
        // Blocks may end with a line end or two.
        const std::string after = ReadFilePrefix(name, 1026).substr(std::min<std::size_t>(1024, header.size()));
        auto lineEnd = [](char c) { return c == '\r' || c == '\n'; };
        entry.RecordSize = 1024;
        // With CR LF after the first block the stride is 1026, with a single line end 1025, and
        // with neither 1024. The profile walk multiplies this stride, so an error of one byte
        // would grow with each block.
        if (!after.empty() && lineEnd(after[0])) entry.RecordSize = after.size() > 1 && lineEnd(after[1]) ? 1026 : 1025;
        std::vector<std::int32_t> unusedLengths;
        if (!ReadLineIndex(name, entry.LineCount, false, entry.LineOffsets, unusedLengths)) {
            entry.LineOffsets.clear();
            std::ifstream in(name, std::ios::binary);
            // The first record is the file header, so profiles start one record in. The number of
            // elevations, in characters 13 to 18 of a profile, tells how many blocks to skip: at a
            // stride of 1024, 300 elevations take 2 blocks and the next profile starts 2048 bytes
            // on.
            std::int64_t offset = entry.RecordSize;
            for (int p = 0; p < entry.LineCount; ++p) {
                char head[20];
                in.seekg(offset);
                // A file that ends early ends the walk. The profiles found so far are kept, and
                // LineCount is set to their number below.
                if (!in.read(head, 20)) break;
                entry.LineOffsets.push_back(offset);
                const int m = FieldInt(std::string(head, 20), 13, 18);
                offset += std::int64_t(entry.RecordSize) * BlocksForElevations(m);
            }
            WriteLineIndex(name, entry.LineOffsets, {});
        }
        // Has to come after ReadLineIndex, which checks the size of the index file against the
        // line count of the header.
        entry.LineCount = int(entry.LineOffsets.size());
        return entry.LineCount > 0;
    }

    void ReadMsiPlanetIndex(const fs::path& index)
    {
        const fs::path folder = index.parent_path();
        std::ifstream proj(platform::ResolveFileNoCase(folder.string(), "projection"));
        std::string first, second;
        core::ReadTextLine(proj, first);
        core::ReadTextLine(proj, second);
        first = core::UpperCaseText(first);
        // The first line of the projection file must hold both INTERNATIONAL and 24, in any case,
        // to select European 1950. Everything else is taken as WGS 84. The second line becomes the
        // zone.
        const bool ed50 = first.find("INTERNATIONAL") != std::string::npos && first.find("24") != std::string::npos;
        std::ifstream in(index.string());
        std::string line;
        while (core::ReadTextLine(in, line)) {
            const fs::path tile =
                platform::ResolveFileNoCase(folder.string(), core::GetWordField(line, 1, "xxx.xxxx"));
            // Word 1 of an index line is the tile's file name, looked up in the folder of the
            // index. Lines whose tile is not there are passed over and the rest are still read.
            if (!core::FileExists(tile.string())) continue;
            auto word = [&](int n) { return core::StrToIntDef(core::GetWordField(line, n, "0"), 0); };
            // Words 2 to 6 are west, east, south, north and cell size as whole numbers. A missing
            // or unreadable word becomes 0, and the next test then drops lines without a positive
            // cell or extent.
            const double west = word(2), east = word(3), south = word(4), north = word(5), cell = word(6);
            if (cell <= 0 || east <= west || north <= south) continue;
            auto entry = std::make_unique<HdrRecord>();
            entry->Kind = kMsiPlanet;
            entry->FileName = tile.filename().string();
            entry->DataFileName = tile.string();
            entry->NWx = entry->SWx = west;
            entry->NEx = entry->SEx = east;
            entry->NWy = entry->NEy = north;
            entry->SWy = entry->SEy = south;
            entry->SpacingX = cell;
            entry->SpacingY = -cell;
            entry->RefSystem = 1;
            entry->NoData = 0;
            entry->ByteOrder = 'M';
            entry->Datum = geodesy::FindDatumIndex(ed50 ? "European 1950" : "WGS 84");
            entry->Zone = core::TrimBlanks(second);
            // The extents run from edge to edge, so no extra line is added: 5000 units from south
            // to north at a cell of 100 give 50 lines.
            entry->LineCount = int(std::lround((north - south) / cell));
            entry->SamplesPerLine = int(std::lround((east - west) / cell));
            entry->RecordSize = entry->SamplesPerLine * 2;
            if (HoldsEveryLine(tile.string(), *entry)) dem_.DemFileList.push_back(std::move(entry));
        }
    }

    DemState& dem_;
    const DemDataSets& sets_;
    const DemScanProgress& progress_;
    std::vector<std::string>& rejected_;
    // One entry for each folder entered, over all data sets. Nothing may be removed before Read is
    // done, or the indexes in the candidates would point at the wrong folder.
    std::vector<DemProjection> projections_;
};

}  // namespace

DemDataSets DemDataSetsFromSettings()
{
    DemDataSets sets;
    sets.UseElevation = core::TheSettings().ElevationSettings.UseElevation;
    // The settings keep the data sets in the order Gtopo30, DTED, Globe, UsaDem250, UsaDem24K, GridAscii.
    constexpr int kSettingsKinds[6] = {kGtopo30, kDted, kGlobe, kUsaDem250, kUsaDem24K, kGridAscii};
    // Paths and Active run in the settings' order, not in that of the kind constants; the table
    // above translates the position. A change to either order must be made in both places.
    for (std::size_t i = 0; i < 6; ++i) {
        auto& set = sets.ByKind[std::size_t(kSettingsKinds[i])];
        set.Folder = core::TheSettings().ElevationSettings.Paths[i];
        set.Active = core::TheSettings().ElevationSettings.Active[i];
    }
    sets.ByKind[kMsiPlanet] = {core::TheProgramFiles().ProgramFolder + "/Elevation Data/MSI_Planet",
                               core::TheSettings().UseMsiPlanet};
    return sets;
}

// Without the file the defaults are returned and DatumGiven keeps its default. Lines are a key and
// a value in any letter case; keys not known here are ignored, and a key given twice keeps its
// last value.
DemProjection ReadProjectionFile(const std::string& folder)
{
    DemProjection p;
    std::ifstream in(platform::ResolveFileNoCase(folder, "default.kvproj"));
    if (!in) return p;
    // "-1" stands for not given. It keeps an absent DATUM apart from an explicit 0, which selects
    // datum 0 directly instead of going through the lookup by number code.
    std::string datum = "-1", zone = "-1";
    int grid = -1;
    std::string line;
    while (core::ReadTextLine(in, line)) {
        // Upper case is applied to the whole line, so values such as the zone and the datum code
        // are stored in upper case too.
        line = core::TrimBlanks(core::UpperCaseText(line));
        if (line.empty() || line[0] == ';') continue;
        const std::string key = core::GetWordField(line, 1, "");
        const std::string value = core::GetWordField(line, 2, "0");
        const double number = core::TextToFloat(value);
        if (key == "DATUM")
            datum = value;
        else if (key == "GRID")
            grid = WholeNumber(std::round(number));
        else if (key == "ZONE")
            zone = value;
        else if (key == "LAT_ORIGIN")
            p.LatOrigin = number;
        else if (key == "LON_ORIGIN")
            p.LonOrigin = number;
        else if (key == "LAT1")
            p.Lat1 = number;
        else if (key == "LAT2")
            p.Lat2 = number;
        else if (key == "K")
            p.K = number;
        else if (key == "FALSE_EASTING")
            p.FalseEasting = number;
        else if (key == "FALSE_NORTHING")
            p.FalseNorthing = number;
        else if (key == "DELTA_X")
            p.DeltaX = number;
        else if (key == "DELTA_Y")
            p.DeltaY = number;
    }
    for (const auto& g : kGridNumbers)
        if (g.number == grid) p.GridCode = g.code;
    if (zone != "-1") p.Zone = zone;
    p.DatumGiven = datum != "-1";
    if (datum == "0")
        p.Datum = 0;
    else if (datum != "-1")
        p.Datum = geodesy::FindDatumByNumberCode(datum);
    // Matches f1 to f4, the only two-character codes in the table that start with f. It runs after
    // the DATUM value was used and therefore overrides it.
    if (p.GridCode.size() == 2 && p.GridCode[0] == 'f') {
        p.Datum = 0;  // the French grids carry their own datum
        p.DatumGiven = true;
    }
    return p;
}

// The sum of modification time and size, cut to 32 bits, ties a line index to the DEM file it was
// made from. A file that cannot be examined gives 0.
std::uint32_t DemFileSignature(const std::string& path)
{
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return 0;
    return std::uint32_t(std::uint64_t(st.st_mtime) + std::uint64_t(st.st_size));
}

// The index is a row of 32-bit words: signature, one offset for each line and, with lengths, one
// length for each line and the longest of them. Three lines take 4 words without lengths and 8
// with them. False tells the caller to walk the DEM file and write a new index; it must clear the
// lists itself, as not every failing path does.
bool ReadLineIndex(const std::string& demFile, int lineCount, bool withLengths, std::vector<std::int64_t>& offsets,
                   std::vector<std::int32_t>& lengths)
{
    const std::string indexFile = core::ChangeFileExt(demFile, ".kvline2");
    std::ifstream in(indexFile, std::ios::binary);
    if (!in) return false;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Closed before the possible removal below, because Windows refuses to delete a file that is
    // open.
    in.close();
    // Puts the bytes together lowest first, as WriteLineIndex stores them, so the index reads the
    // same whatever the byte order of the machine.
    auto word = [&](std::size_t i) {
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.data()) + 4 * i;
        return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
    };
    const std::size_t n = lineCount > 0 ? std::size_t(lineCount) : 0;
    const std::size_t words = 1 + n + (withLengths ? n + 1 : 0);
    // The size test must stay in front: it covers an empty or cut-off index before word(0) touches
    // its bytes. It also fails when the header's line count or the use of lengths differs from
    // what was written.
    if (bytes.size() != 4 * words || word(0) != DemFileSignature(demFile)) {
        std::error_code ec;
        std::filesystem::remove(indexFile, ec);  // a stale index is rebuilt
        return false;
    }
    // Every line must lie inside the DEM file: a damaged index is rebuilt, not believed.
    std::error_code ec;
    const auto fileSize = std::int64_t(std::filesystem::file_size(demFile, ec));
    if (ec) return false;
    offsets.resize(n);
    lengths.resize(withLengths ? n : 0);
    for (std::size_t i = 0; i < n; ++i) {
        offsets[i] = word(1 + i);
        // Without stored lengths 1 is assumed, so the check below just asks that the line's first
        // byte lies inside the file.
        const std::int64_t length = withLengths ? std::int64_t(word(1 + n + i)) : 1;
        // Clamped before the cast, since a damaged word can exceed a signed 32-bit value. Such a
        // length is refused by the next test anyway.
        if (withLengths) lengths[i] = std::int32_t(std::min<std::int64_t>(length, INT32_MAX));
        if (length <= 0 || length > kMaxLineBytes || offsets[i] + length > fileSize) {
            offsets.clear();
            lengths.clear();
            return false;
        }
    }
    return true;
}

// Must keep to the layout ReadLineIndex expects. An empty lengths list leaves out both the lengths
// and the maximum, which matches a read with withLengths false.
void WriteLineIndex(const std::string& demFile, const std::vector<std::int64_t>& offsets,
                    const std::vector<std::int32_t>& lengths)
{
    std::string bytes;
    auto put = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(char((v >> (8 * i)) & 0xFF));
    };
    put(DemFileSignature(demFile));
    for (auto offset : offsets) put(std::uint32_t(offset));
    if (!lengths.empty()) {
        for (auto length : lengths) put(std::uint32_t(length));
        // The longest length closes the file. ReadLineIndex counts this word in the expected size
        // but does not use its value.
        put(std::uint32_t(*std::max_element(lengths.begin(), lengths.end())));
    }
    try {
        data::WriteFileAtomically(core::ChangeFileExt(demFile, ".kvline2"), bytes);
    } catch (const data::FileWriteError&) {
        // A read-only data folder: the next scan walks the lines again.
    }
}

// Fills only the fields whose keys occur, so the caller's presets survive for the rest; ReadGlobe
// relies on this. Both NROWS and NCOLS must be present. SpacingY keeps the header's sign, and
// turning it is left to the caller.
bool ReadEhdrHeader(const std::string& text, HdrRecord& entry)
{
    std::istringstream in(text);
    std::string line;
    bool rows = false, cols = false;
    while (core::ReadTextLine(in, line)) {
        line = core::UpperCaseText(core::TrimBlanks(line));
        const std::string value = core::GetWordField(line, 2, "1");
        const double number = core::TextToFloat(value);
        // Compares at position 0 only, so a key matches as a prefix: NODATA also accepts
        // NODATA_VALUE.
        auto starts = [&](const char* key) { return line.rfind(key, 0) == 0; };
        if (starts("BYTEORDER"))
            entry.ByteOrder = value.empty() ? 'M' : value[0];
        else if (starts("NROWS"))
            entry.LineCount = WholeNumber(number), rows = true;
        else if (starts("NCOLS"))
            entry.SamplesPerLine = WholeNumber(number), cols = true;
        else if (starts("NODATA"))
            entry.NoData = number;
        else if (starts("ULXMAP"))
            entry.OriginX = number;
        else if (starts("ULYMAP"))
            entry.OriginY = number;
        else if (starts("XDIM"))
            entry.SpacingX = number;
        else if (starts("YDIM"))
            entry.SpacingY = number;
    }
    // A count that was no number arrives as -1 and fails here. The upper limit of 2^24 keeps later
    // products such as samples times 4 bytes within an int.
    return rows && cols && entry.LineCount > 0 && entry.SamplesPerLine > 0 && entry.SpacingX != 0 &&
           entry.LineCount < (1 << 24) && entry.SamplesPerLine < (1 << 24);
}

bool ReadGridAsciiFile(const std::string& path, const DemProjection& projection, HdrRecord& entry)
{
    ApplyProjection(projection, entry);
    // Zero marks a missing cell size: unless CELLSIZE or XDIM supplies one, the test after the
    // header refuses the file.
    entry.SpacingX = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const bool crlf = ReadFilePrefix(path, 2000).find("\r\n") != std::string::npos;
    // Lengths must be the bytes a line takes in the file, because offsets are built by adding them
    // up. In a file with CR LF line ends that is the text plus two. Zero passes through unchanged,
    // as it ends both loops.
    auto readLine = [&](std::string& line) {
        const int consumed = core::ReadTextLineCounted(in, line);
        return crlf && consumed > 0 ? int(line.size()) + 2 : consumed;
    };
    std::int64_t offset = 0;
    bool corner = false;
    double xll = 0, yll = 0;
    std::string line;
    int length = 0;
    while ((length = readLine(line)) > 0) {
        const std::string text = core::UpperCaseText(core::TrimBlanks(line));
        // Header keys start with C, N, X or Y. The first other line ends the header before its
        // length is added, so offset is then the start of that line, and line and length still
        // describe it.
        if (text.empty() || std::string("CNXY").find(text[0]) == std::string::npos) break;
        offset += length;
        auto starts = [&](const char* key) { return text.rfind(key, 0) == 0; };
        const double value = core::TextToFloat(core::GetWordField(text, 2, "0"));
        if (starts("NROWS"))
            entry.LineCount = WholeNumber(value);
        else if (starts("NCOLS"))
            entry.SamplesPerLine = WholeNumber(value);
        else if (starts("NODATA"))
            entry.NoData = std::round(value);
        else if (starts("XLL"))
            xll = value, corner = starts("XLLCORNER");
        else if (starts("YLL"))
            yll = value;
        else if (starts("CELLSIZE"))
            entry.SpacingX = entry.SpacingY = value;
        else if (starts("XDIM"))
            entry.SpacingX = value;
        else if (starts("YDIM"))
            entry.SpacingY = value;
    }
    if (entry.SpacingX <= 0 || entry.SpacingY <= 0 || entry.LineCount <= 0 || entry.SamplesPerLine <= 0 ||
        entry.LineCount >= (1 << 24) || entry.SamplesPerLine >= (1 << 24))
        return false;
    // A centre-registered grid gives the first cell's centre: its corner lies half a cell
    // south-west.
    if (!corner) {
        // With a first centre at 100 and a cell of 10 the corner is at 95. The key used for x
        // decides for both axes, since only XLLCORNER sets the flag.
        xll -= entry.SpacingX / 2;
        yll -= entry.SpacingY / 2;
    }
    entry.OriginX = xll;
    // Rows are stored from north to south, while the header gives the south edge. With yll 0, five
    // rows and a cell of 10, the first row starts at y 40 and the last at 0. This needs SpacingY
    // still positive; its sign is turned at the end.
    entry.OriginY = yll + (entry.LineCount - 1) * entry.SpacingY;
    ApplyShift(projection, entry);
    if (!ReadLineIndex(path, entry.LineCount, true, entry.LineOffsets, entry.LineLengths)) {
        entry.LineOffsets.clear();
        entry.LineLengths.clear();
        if (length > 0) {  // the line that ended the header is the first data row
            entry.LineOffsets.push_back(offset);
            entry.LineLengths.push_back(length);
            offset += length;
        }
        // The count is tested first, so no row beyond LineCount is read. The end of the file or a
        // row above the length limit also ends the walk, and the rows before it are kept.
        while (int(entry.LineOffsets.size()) < entry.LineCount && (length = readLine(line)) > 0 &&
               length <= kMaxLineBytes) {
            entry.LineOffsets.push_back(offset);
            entry.LineLengths.push_back(length);
            offset += length;
        }
        if (entry.LineOffsets.empty()) return false;
        WriteLineIndex(path, entry.LineOffsets, entry.LineLengths);
    }
    entry.LineCount = int(entry.LineOffsets.size());
    // The list cannot be empty here: a loaded index holds LineCount rows, which is above zero, and
    // the walk returned false if it found none.
    entry.RecordSize = *std::max_element(entry.LineLengths.begin(), entry.LineLengths.end()) + 12;
    entry.SpacingY = -entry.SpacingY;
    // Every value takes at least one character of a row.
    return entry.SamplesPerLine <= entry.RecordSize;
}

bool ReadUsaDemHeader(const std::string& header, bool oneDegree, HdrRecord& entry)
{
    // 864 is the end of the last field that must be there, the profile count. The datum code at
    // 891 lies beyond it, and Field gives an empty text when the header stops short.
    if (header.size() < 864) return false;
    if (oneDegree) {
        // Any file can reach this point for the one-degree set, so the text at fixed places has to
        // look like the expected numbers before anything is read from it.
        const std::string a = header.substr(170, 5);
        if (a != " 0.0 " && a != "  .00" && header.substr(168, 25).find(".0") == std::string::npos) return false;
        entry.RefSystem = 0;
    } else {
        int ref = 0;
        if (!core::TryStrToInt(Field(header, 157, 162), ref)) return false;
        entry.RefSystem = ref;
        entry.Zone = Field(header, 163, 168);
        int code = 0;
        const std::string datumCode = Field(header, 891, 892);
        // Without a datum code the zone decides: 1 to 20 selects NAD27, and any other or
        // unreadable zone WGS 84. A code that is present but not a number refuses the header.
        if (datumCode.empty()) {
            int zone = 0;
            code = core::TryStrToInt(entry.Zone, zone) && zone >= 1 && zone <= 20 ? 1 : 0;
        } else if (!core::TryStrToInt(datumCode, code)) {
            return false;
        }
        entry.Datum = geodesy::FindDatumIndex(code == 1 ? "NAD27 CONUS" : "WGS 84");
    }
    // Reference system 0 stores arc seconds, which become degrees here: a spacing of 3 turns into
    // 0.000833. Other systems keep their units.
    const double unit = entry.RefSystem == 0 ? 3600.0 : 1.0;
    entry.Units = FieldInt(header, 535, 540) == 1 ? 1 : 0;
    entry.SpacingX = DemTextToFloat(Field(header, 817, 828)) / unit;
    entry.SpacingY = DemTextToFloat(Field(header, 829, 840)) / unit;
    entry.ZScale = DemTextToFloat(Field(header, 841, 852));
    // Start positions of the corner values, each 24 characters wide, as x and y for south-west,
    // north-west, north-east and south-east. The pointers below must stay in the same order.
    const int corners[8] = {547, 571, 595, 619, 643, 667, 691, 715};
    double* fields[8] = {&entry.SWx, &entry.SWy, &entry.NWx, &entry.NWy,
                         &entry.NEx, &entry.NEy, &entry.SEx, &entry.SEy};
    for (int i = 0; i < 8; ++i) *fields[i] = DemTextToFloat(Field(header, corners[i], corners[i] + 23)) / unit;
    // Written as a negated comparison so that a spacing that is not a number is refused too; it
    // would slip past a test for <= 0.
    if (!(entry.SpacingX > 0) || !(entry.SpacingY > 0) || entry.ZScale == 0) return false;
    if (oneDegree) {
        const int samples = WholeNumber(std::fabs((entry.NEy - entry.SEy) / entry.SpacingY));
        const int lines = WholeNumber(std::fabs((entry.NWx - entry.NEx) / entry.SpacingX));
        if (samples < 0 || lines < 0 || samples > (1 << 20)) return false;
        // Posts stand on both edges, which needs one more than the number of steps, and the
        // division can land just under a whole number and lose one. One degree at 3 arc seconds
        // gives 1199 or 1200, so adding two never falls below the 1201 posts.
        entry.SamplesPerLine = samples + 2;
        entry.LineCount = lines + 2;
    } else {
        entry.LineCount = FieldInt(header, 859, 864);
    }
    return entry.LineCount > 0 && entry.LineCount < (1 << 20);
}

// Collects the files of all active data sets first and reads headers afterwards. New records go
// behind those already in the list. With elevation switched off it returns early, with the
// remembered last answer reset but the list and DemScanDone untouched.
DemScanOutcome ScanDemFolders(DemState& dem, const DemDataSets& sets, const DemScanProgress& progress)
{
    DemScanOutcome outcome;
    dem.LastDemElevation = data::kNoElevation;
    dem.LastDtedFile = "???";
    if (!sets.UseElevation) return outcome;
    // The length before the scan marks where the new records begin, so a stop removes those and
    // keeps what was listed earlier.
    const std::size_t listed = dem.DemFileList.size();
    FolderScan scan(dem, sets, progress, outcome.rejected);
    std::vector<DemCandidate> candidates;
    for (int kind : kScanOrder)
        if (!outcome.stopped && sets.ByKind[std::size_t(kind)].Active) outcome.stopped = !scan.Collect(kind, candidates);
    if (!outcome.stopped) {
        if (candidates.size() > 3 && progress.SetMaximum) progress.SetMaximum(int(candidates.size()));
        outcome.stopped = !scan.Read(candidates);
    }
    // A list of some of the files would answer as if the others held no elevations.
    if (outcome.stopped) {
        dem.DemFileList.erase(dem.DemFileList.begin() + std::ptrdiff_t(listed), dem.DemFileList.end());
        outcome.rejected.clear();
    }
    // Set after a stopped scan as well, so the flag tells that a scan has run, not that it was
    // completed; for that, look at outcome.stopped.
    dem.DemScanDone = true;
    return outcome;
}

}  // namespace elevation
