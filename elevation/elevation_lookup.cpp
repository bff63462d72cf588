// Elevation lookup: finders, readers, the row cache and the bicubic spline.
#include "platform/hook.h"
#include "elevation/elevation_lookup.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/globals.h"
#include "core/string_helpers.h"
#include "core/units.h"
#include "data/polygons.h"
#include "geodesy/datum_conversion.h"
#include "geodesy/datums.h"
#include "geodesy/grid_dispatch.h"
#include "geodesy/transverse_mercator.h"
#include "platform/ascii.h"
#include "platform/program_folder.h"

namespace elevation {
namespace {

// Turns a position into one ground height. GetElevation runs the scan if it is still due, lets
// FindEntry pick a covering entry and express the position in that file's coordinates, opens the
// file if needed, then reads the nearest post or a 4 by 4 window of posts. ReadCell is the common
// way to a post: grids go through the tile and line caches, while USGS and DTED posts are read
// straight from the file. Entries, caches and the current DTED cell live in DemState and change
// during lookups, so two lookups must not share one at the same time. A missing value travels up
// as kNone.
constexpr float kNone = data::kNoElevation;
constexpr double kFeetPerMetre = 3.2808398950131233596;
constexpr int kUsgsVoid = -32767;

platform::Hook<void()> scanRunner{"InstallDemScanRunner"};

// Round half to even, as the posts are indexed.
int RoundIndex(double v)
{
    // NaN, infinite and huge values become -1, which the callers' range checks turn into no
    // elevation; converting them to int would be undefined. Halves go to the even neighbour: 2.5
    // gives 2, 3.5 gives 4.
    if (!std::isfinite(v) || std::fabs(v) > 1e9) return -1;
    return int(std::nearbyint(v));
}

// pread may deliver fewer bytes than asked, so the loop carries on from where it stopped. End of
// file or an error before the last byte gives false, possibly with part of the buffer filled.
bool ReadAt(int fd, void* buffer, std::size_t bytes, std::int64_t offset)
{
    auto* out = static_cast<char*>(buffer);
    while (bytes > 0) {
        const ssize_t got = pread(fd, out, bytes, off_t(offset));
        if (got <= 0) return false;
        out += got;
        bytes -= std::size_t(got);
        offset += got;
    }
    return true;
}

// A raw sample that is void or below -30000 is no elevation.
float CheckedSample(double value, double noData)
{
    // noData may be NaN, which equals nothing; then the -30000 floor is the one test left.
    if (value == noData || value < -30000) return kNone;
    return float(value);
}

// ---- line caches (kinds 1, 4, 5, 6): whole binary files in the tile cache, else decoded
// lines, 100 per file

// One sample of a cached line: 16-bit words or 32-bit floats in the file's byte order (ASCII
// grid rows are cached little-endian); above 32767 wraps to negative.
double LineSample(const HdrRecord& e, const unsigned char* row, int sample)
{
    const bool big = e.ByteOrder == 'M' && e.Kind != kGridAscii;
    double v;
    if (e.SampleFormat == 1) {
        const unsigned char* b = row + 4 * std::size_t(sample);
        const std::uint32_t bits =
            big ? std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | b[3]
                : std::uint32_t(b[3]) << 24 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[1]) << 8 | b[0];
        // Copying the bits is the defined way to view them as a float; a pointer cast would break
        // the aliasing rules.
        float f;
        std::memcpy(&f, &bits, 4);
        v = f;
    } else {
        const unsigned char* b = row + 2 * std::size_t(sample);
        v = big ? (b[0] << 8 | b[1]) : (b[1] << 8 | b[0]);
    }
    // Words were put together unsigned: big-endian FF 9C is 65436 and becomes -100. Float samples
    // pass through the same wrap.
    return v > 32767 ? v - 65536 : v;
}

// An ASCII grid row: blank-separated numbers, rounded and stored as 16-bit values.
void ParseAsciiLine(const HdrRecord& e, const char* text, std::size_t length, std::vector<unsigned char>& row)
{
    // The row starts as zeros, so columns that a short line does not supply read as 0. Numbers
    // beyond SamplesPerLine are ignored.
    row.assign(std::size_t(e.SamplesPerLine) * 2, 0);
    std::size_t column = 0, i = 0;
    const std::size_t columns = std::size_t(e.SamplesPerLine);
    while (i < length && column < columns) {
        while (i < length && platform::IsAsciiSpace(text[i])) ++i;
        const std::size_t start = i;
        while (i < length && !platform::IsAsciiSpace(text[i])) ++i;
        if (i == start) break;
        const int value = core::TruncToInt(std::round(core::TextToFloat(std::string(text + start, i - start))));
        // Low byte first, whatever the entry's ByteOrder, because LineSample reads ASCII rows that
        // way. -9999 is stored as F1 D8, comes back as 55537 and wraps to -9999 again, so it can
        // still match NoData.
        row[2 * column] = static_cast<unsigned char>(value & 0xFF);
        row[2 * column + 1] = static_cast<unsigned char>((value >> 8) & 0xFF);
        ++column;
    }
}

// Fills row with one line in the form LineSample expects. ASCII lines vary in length and need the
// entry's offset and length tables; binary lines are all RecordSize long, so the line number alone
// gives the offset. The caller must have checked the line range.
bool ReadLine(HdrRecord& e, int line, std::vector<unsigned char>& row)
{
    if (e.Kind == kGridAscii) {
        const auto length = std::size_t(e.LineLengths[std::size_t(line)]);
        std::vector<char> text(length);
        if (!ReadAt(e.DataFile, text.data(), length, e.LineOffsets[std::size_t(line)])) return false;
        ParseAsciiLine(e, text.data(), length, row);
        return true;
    }
    row.resize(std::size_t(e.RecordSize));
    return ReadAt(e.DataFile, row.data(), row.size(), std::int64_t(line) * e.RecordSize);
}

// Gives the line from the entry's own slots, reading it on a miss; a tag below 0 marks a free
// slot. The pointer holds until the slot is reused, so take the sample before asking for another
// line.
const std::vector<unsigned char>* CachedLine(DemState& dem, HdrRecord& e, int line)
{
    for (int s = 0; s < kRowCacheSlots; ++s)
        if (e.RowTags[std::size_t(s)] == line) return &e.RowBuffers[std::size_t(s)];
    int slot = -1;
    for (int s = 0; s < kRowCacheSlots && slot < 0; ++s)
        if (e.RowTags[std::size_t(s)] < 0) slot = s;
    // A full cache gives up a random one of its first 99 lines.
    if (slot < 0) slot = int(dem.RowCacheRandom() % (kRowCacheSlots - 1));
    auto& row = e.RowBuffers[std::size_t(slot)];
    // The slot is untagged before the read overwrites it. Otherwise a failed read would leave
    // damaged bytes filed under the old line.
    e.RowTags[std::size_t(slot)] = -1;
    if (!ReadLine(e, line, row)) {
        // The grid and corner finders skip failed entries, so later lookups fall to another file.
        e.Failed = true;
        return nullptr;
    }
    e.RowTags[std::size_t(slot)] = line;
    return &row;
}

// The entry's whole sample file from the tile cache, read on first use; null when the file
// is read by lines instead.
const TileBytes* CachedTile(DemState& dem, HdrRecord& e)
{
    TileCache& cache = dem.Tiles;
    // Neighbouring lookups mostly hit the same file, so the front tile is tried before any size
    // check or search.
    if (!cache.Tiles.empty() && cache.Tiles.front().Entry == &e) return &cache.Tiles.front().Bytes;
    if (e.Kind == kGridAscii) return nullptr;
    const std::size_t size = std::size_t(e.LineCount) * std::size_t(e.RecordSize);
    // A file larger than the whole cache is refused here, which also guarantees that the eviction
    // loop below can make enough room.
    if (size == 0 || size > cache.MaxBytes) return nullptr;
    auto it = std::find_if(cache.Tiles.begin(), cache.Tiles.end(), [&](const auto& t) { return t.Entry == &e; });
    if (it == cache.Tiles.end()) {
        TileBytes bytes(size);
        // A failed read is kept as an empty tile. GridValue then falls back to single lines, and
        // the whole read is not repeated while that tile stays in the list.
        if (!bytes.empty() && !ReadAt(e.DataFile, bytes.data(), size, 0)) bytes = TileBytes();
        // The list runs from most to least recently used, so tiles leave from the back. Bytes must
        // stay the sum of the tile sizes.
        while (cache.Bytes + bytes.size() > cache.MaxBytes) {
            cache.Bytes -= cache.Tiles.back().Bytes.size();
            cache.Tiles.pop_back();
        }
        cache.Bytes += bytes.size();
        it = cache.Tiles.insert(cache.Tiles.begin(), {&e, std::move(bytes)});
    }
    // Moves the tile to the front without copying it; splice keeps the iterator valid for the
    // return.
    cache.Tiles.splice(cache.Tiles.begin(), cache.Tiles, it);
    return &it->Bytes;
}

// ---- nearest-post readers; (y, x) in the file's coordinates

float GridValue(DemState& dem, HdrRecord& e, int line, int sample)
{
    // The range is checked before anything is read, since the caches index by line and sample
    // without checks of their own.
    if (line < 0 || line >= e.LineCount || sample < 0 || sample >= e.SamplesPerLine) return kNone;
    const unsigned char* row = nullptr;
    if (const auto* tile = CachedTile(dem, e); tile && !tile->empty())
        row = tile->data() + std::size_t(line) * std::size_t(e.RecordSize);
    else if (const auto* cached = CachedLine(dem, e, line))
        row = cached->data();
    if (!row) return kNone;
    // MSI Planet tiles have no void value: a 0 there is sea level.
    const double noData = e.Kind == kMsiPlanet ? std::nan("") : e.NoData;
    return CheckedSample(LineSample(e, row, sample), noData);
}

// Finds the 1-based 1024-byte block of a USGS profile that holds a sample, and the byte position
// in it. The first block has 144 bytes of header and 146 six-character samples, later ones 170
// samples. Sample 145 is in block 1 at 1014, sample 146 in block 2 at 0, sample 316 in block 3 at
// 0.
int ProfileBlock(int sample, int& position)
{
    int k = 1;
    for (int limit = 145; limit < sample; limit += 170) ++k;
    position = k == 1 ? 144 + 6 * sample : 6 * (sample - 146 - 170 * (k - 2));
    return k;
}

// Reads one six-character integer and returns metres. A failed read marks the entry failed,
// whereas blank or void text only means no elevation at this post. With Units 1 the value is in
// feet: 1200 at a ZScale of 1 gives 365.76.
float UsgsValue(HdrRecord& e, std::int64_t offset)
{
    char text[7] = {};
    if (!ReadAt(e.DataFile, text, 6, offset)) {
        e.Failed = true;
        return kNone;
    }
    int stored = 0;
    if (!core::TryStrToInt(core::TrimBlanks(text), stored) || stored == kUsgsVoid) return kNone;
    double v = stored * e.ZScale;
    if (e.Units == 1) v *= 0.3048;
    if (v > 32767) v -= 65536;
    return v < -30000 ? kNone : float(v);
}

// Lines are profiles counted along x from the southwest corner, samples run along y. Every profile
// takes the same number of blocks, so the offset can be computed without an index.
float ReadDem250Cell(HdrRecord& e, double y, double x)
{
    const int line = RoundIndex((x - e.SWx) / e.SpacingX);
    const int sample = RoundIndex((y - e.SWy) / e.SpacingY);
    if (line < 0 || line >= e.LineCount || sample < 0 || sample >= e.SamplesPerLine) return kNone;
    // Blocks per profile: 1201 samples pass the limits 146, 316 and so on up to 1166, seven in
    // all, which gives 8 blocks. Profile 0 then starts at byte 1024, after the file header, and
    // profile 1 at 9216.
    const int blocks = [&] {
        int q = 1;
        for (int limit = 146; limit < e.SamplesPerLine; limit += 170) ++q;
        return q;
    }();
    int position = 0;
    const int k = ProfileBlock(sample, position);
    const std::int64_t start = (std::int64_t(line) * blocks + 1) * 1024;
    return UsgsValue(e, start + std::int64_t(k - 1) * 1024 + position);
}

// Profiles here differ in length and starting point, so each lookup first reads the 72-byte head
// of its profile, found through LineOffsets, and counts samples from the start given there.
float ReadDem24KCell(DemState& dem, HdrRecord& e, double y, double x)
{
    const int line = RoundIndex((x - std::min(e.SWx, e.NWx)) / e.SpacingX);
    if (line < 0 || line >= e.LineCount) return kNone;
    char head[73] = {};
    if (!ReadAt(e.DataFile, head, 72, e.LineOffsets[std::size_t(line)])) {
        e.Failed = true;
        return kNone;
    }
    const std::string record(head, 72);
    // A count of 0 rejects every sample below, because the highest index allowed is then -1.
    int count = 0;
    core::TryStrToInt(core::TrimBlanks(record.substr(12, 6)), count);
    std::string first = record.substr(48, 24);
    // The file writes Fortran exponents: 0.4D+07 has to become 0.4E+07 before it is parsed.
    std::replace(first.begin(), first.end(), 'D', 'E');
    double start = core::TextToFloat(first);
    // With RefSystem 0 the start is in arc seconds, while y is in degrees.
    if (e.RefSystem == 0) start /= 3600;
    start += e.DeltaY;
    const double d = y - start;
    const int sample = RoundIndex(d / e.SpacingY);
    // Up to half a spacing before the first post still belongs to that post; past either end of
    // this profile there is no elevation, even inside the quadrangle.
    if (d < -e.SpacingY / 2 || sample < 0 || sample > count - 1) return kNone;
    int position = 0;
    const int k = ProfileBlock(sample, position);
    const float v = UsgsValue(e, e.LineOffsets[std::size_t(line)] + std::int64_t(k - 1) * e.RecordSize + position);
    dem.LastDemElevation = v;
    return v;
}

// DTED posts are signed magnitude, high byte first.
float DtedValue(HdrRecord& e, int line, int sample)
{
    if (line < 0 || line >= e.LineCount || sample < 0 || sample >= e.SamplesPerLine) return kNone;
    unsigned char b[2];
    if (!ReadAt(e.DataFile, b, 2, 3436 + std::int64_t(e.RecordSize + 12) * line + 2 * sample)) return kNone;
    const int magnitude = (b[0] & 0x7F) << 8 | b[1];
    return CheckedSample((b[0] & 0x80) ? -magnitude : magnitude, e.NoData);
}

// The chosen entry, null when nothing covers the position, with the position in that entry's own
// coordinates and datum.
struct Found {
    HdrRecord* entry = nullptr;
    double x = 0, y = 0;
};

Found FindDtedCell(DemState& dem, const std::string& folder, int datum, double lat, double lon);

float ReadCell(DemState& dem, HdrRecord& e, double y, double x)
{
    switch (e.Kind) {
        case kGtopo30:
        case kGlobe:
            return GridValue(dem, e, RoundIndex((y - e.OriginY) / e.SpacingY),
                             RoundIndex((x - e.OriginX) / e.SpacingX));
        case kGridAscii:
            // Posts are cell centres, half a spacing inside the edges. OriginY is the edge of row
            // 0 next to row 1: with OriginY 990 and SpacingY -10, row 0 is centred on 995 and row
            // 1 on 985.
            return GridValue(dem, e, RoundIndex((y - (e.OriginY - e.SpacingY / 2)) / e.SpacingY),
                             RoundIndex((x - (e.OriginX + e.SpacingX / 2)) / e.SpacingX));
        case kMsiPlanet:
            return GridValue(dem, e, RoundIndex((y - e.NWy) / e.SpacingY), RoundIndex((x - e.NWx) / e.SpacingX));
        case kUsaDem250:
            return ReadDem250Cell(e, y, x);
        case kUsaDem24K:
            return ReadDem24KCell(dem, e, y, x);
        case kDted: {
            // These are lambdas, not stored numbers, because FindDtedCell may load the next cell
            // into the very record e refers to. The index must then be worked out again from the
            // new origin.
            auto line = [&] { return RoundIndex((x - e.OriginX) / e.SpacingX); };
            auto sample = [&] { return RoundIndex((y - e.OriginY) / e.SpacingY); };
            if (line() < 0 || line() >= e.LineCount || sample() < 0 || sample() >= e.SamplesPerLine) {
                // A node beyond the cell (the interpolation window at its edge) lies in the next cell.
                if (!FindDtedCell(dem, dem.DtedFolder, geodesy::Wgs84DatumIndex, y, x).entry) return kNone;
            }
            return DtedValue(e, line(), sample());
        }
    }
    return kNone;
}

// ---- finders

bool ProjectToEntry(const HdrRecord& e, int datum, double lat, double lon, double& x, double& y)
{
    // No datum shift is done for "ll" entries; FindGridEntry has already moved the entry's origin
    // where it applies.
    if (e.GridCode == "ll") {
        x = lon;
        y = lat;
        return true;
    }
    if (e.Datum > 0) geodesy::ConvertDatum(datum, e.Datum, lat, lon);
    std::string zone = "--";
    x = y = 0;
    if (!geodesy::LatLonToGridWithParams(e.GridCode, zone, x, lat, lon, y, e.Datum, e.LatOrigin, e.LonOrigin, e.Lat1,
                                         e.Lat2, e.K, e.FalseEasting, e.FalseNorthing))
        return false;
    const bool zoned = e.GridCode == "utm" || e.GridCode == "bng" || e.GridCode == "ig";
    // The entry's zone only has to occur within the zone text returned. Without this test, equal
    // coordinates in a neighbouring zone would match the wrong file.
    return !zoned || zone.find(e.Zone) != std::string::npos;
}

// Searches the whole list and keeps the covering entry with the smallest SpacingX; on a tie the
// earlier entry stays.
Found FindGridEntry(DemState& dem, int kind, int datum, double lat, double lon)
{
    Found best;
    double finest = 999999;
    for (auto& ptr : dem.DemFileList) {
        HdrRecord& e = *ptr;
        if (e.Kind != kind || e.Failed) continue;
        // The entry itself is shifted to the datum asked for and remembers it, so further lookups
        // in that datum cost no conversion.
        if (e.GridCode == "ll" && e.Datum != datum && (kind == kGtopo30 || e.Datum > 0)) {
            geodesy::ConvertDatum(e.Datum, datum, e.OriginY, e.OriginX);
            e.Datum = datum;
        }
        double x, y;
        if (!ProjectToEntry(e, datum, lat, lon, x, y)) continue;
        double top = e.OriginY;
        // Moves from the inner edge of row 0 to its outer edge, so that the first row counts as
        // covered.
        if (kind == kGridAscii) top -= e.SpacingY;
        const double x2 = e.OriginX + e.SamplesPerLine * e.SpacingX, y2 = top + e.LineCount * e.SpacingY;
        // The min and max allow for negative spacings, as in grids stored north first.
        const bool inside = x >= std::min(e.OriginX, x2) && x <= std::max(e.OriginX, x2) && y >= std::min(top, y2) &&
                            y <= std::max(top, y2);
        if (inside && e.SpacingX < finest) {
            finest = e.SpacingX;
            best = {&e, x, y};
        }
    }
    return best;
}

bool InsideCorners(const HdrRecord& e, double x, double y)
{
    // The corners go round the outline in order; exchanging two would make its edges cross. A
    // quadrangle need not be parallel to the axes, so a simple range test would not do.
    const double xs[4] = {e.NWx, e.NEx, e.SEx, e.SWx}, ys[4] = {e.NWy, e.NEy, e.SEy, e.SWy};
    return data::PointInPolygon(4, ys, xs, x, y);
}

Found FindCornerEntry(DemState& dem, int kind, int datum, double lat, double lon)
{
    Found best;
    double finest = 999999;
    for (auto& ptr : dem.DemFileList) {
        HdrRecord& e = *ptr;
        if (e.Kind != kind || e.Failed) continue;
        double x = lon, y = lat;
        if (kind == kUsaDem250) {
            if (e.Datum != datum) {
                // All four corners move together. ReadDem250Cell and WindowBases measure from SWx
                // and SWy, so reading follows the shift as well.
                for (auto [cy, cx] : {std::pair{&e.NWy, &e.NWx}, {&e.NEy, &e.NEx}, {&e.SEy, &e.SEx}, {&e.SWy, &e.SWx}})
                    geodesy::ConvertDatum(e.Datum, datum, *cy, *cx);
                e.Datum = datum;
            }
        } else {
            // For the other kinds the position is converted instead, on copies, since each entry
            // may have a different datum. RefSystem 1 entries also need it in UTM, in the matching
            // zone.
            double la = lat, lo = lon;
            geodesy::ConvertDatum(datum, e.Datum, la, lo);
            x = lo;
            y = la;
            if (e.RefSystem == 1) {
                std::string zone;
                geodesy::LatLonToUtm(zone, x, y, la, lo, e.Datum);
                if (zone.find(e.Zone) == std::string::npos) continue;
            }
        }
        if (InsideCorners(e, x, y) && e.SpacingX < finest) {
            finest = e.SpacingX;
            best = {&e, x, y};
        }
    }
    return best;
}

bool OpenDataFile(HdrRecord& e, const std::string& name)
{
    e.DataFile = open(name.c_str(), O_RDONLY | O_CLOEXEC);
    e.Opened = e.DataFile >= 0;
    // Keeps the grid and corner finders from choosing a file that cannot be opened again.
    if (!e.Opened) e.Failed = true;
    return e.Opened;
}

// Loads the one-degree cell around the position into the single DtedCellRecord, replacing the
// previous cell, and returns the position in WGS 84. Unlike the other finders it opens the file
// itself.
Found FindDtedCell(DemState& dem, const std::string& folder, int datum, double lat, double lon)
{
    geodesy::ConvertDatum(datum, geodesy::Wgs84DatumIndex, lat, lon);
    // Written as negated comparisons so that NaN is refused too.
    if (folder.empty() || !(std::fabs(lat) <= 90) || !(std::fabs(lon) <= 180)) return {};
    // Cells are named after their southwest corner, hence floor rather than truncation: latitude
    // -0.5 and longitude -70.2 lead to w071/s01.
    const int la = int(std::floor(lat)), lo = int(std::floor(lon));
    char lonFolder[16], cell[24];
    std::snprintf(lonFolder, sizeof lonFolder, "%c%03d", lo < 0 ? 'w' : 'e', std::abs(lo));
    const char last = folder.back();
    // The level comes from the last character of the folder name: a folder ending in 1 holds .dt1
    // files, one ending in 2 .dt2, anything else .dt0.
    std::snprintf(cell, sizeof cell, "%c%02d.dt%c", la < 0 ? 's' : 'n', std::abs(la),
                  last == '1'   ? '1'
                  : last == '2' ? '2'
                                : '0');
    // Cells come on discs written "E006/N49.DT0" as often as "e006/n49.dt0".
    const std::string path =
        platform::ResolveFileNoCase(platform::ResolveFileNoCase(core::TrimBlanks(folder), lonFolder), cell);
    if (!core::FileExists(path)) return {};
    HdrRecord& e = dem.DtedCellRecord;
    e.FileName = std::string(cell) + "   (" + lonFolder + ")";
    // Header and descriptor are reused while lookups stay in one cell. After a failure Opened is
    // false, so the file is tried again.
    if (path != dem.LastDtedFile || !e.Opened) {
        if (e.DataFile >= 0) close(e.DataFile);
        e.DataFile = -1;
        e.Opened = false;
        dem.LastDtedFile = path;
        e.DataFileName = path;
        char uhl[56] = {};
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || !ReadAt(fd, uhl, 55, 0) || std::memcmp(uhl, "UHL", 3) != 0) {
            if (fd >= 0) close(fd);
            return {};
        }
        const std::string h(uhl, 55);
        auto number = [&](std::size_t at, std::size_t n) { return core::TextToFloat(h.substr(at, n)); };
        // Degrees, minutes and seconds sit in fixed columns: 006, 30 and 00 give 6.5, negated for
        // W.
        e.OriginX = number(4, 3) + number(7, 2) / 60 + number(9, 2) / 3600;
        if (h[11] == 'W') e.OriginX = -e.OriginX;
        e.OriginY = number(12, 3) + number(15, 2) / 60 + number(17, 2) / 3600;
        if (h[19] == 'S') e.OriginY = -e.OriginY;
        // Spacings are in tenths of an arc second: 0030 is 3 seconds, or 30 / 36000 degree.
        e.SpacingX = number(20, 4) / 36000;
        e.SpacingY = number(24, 4) / 36000;
        // Clamping keeps the conversion to int in range; zero or negative counts are refused
        // below.
        e.LineCount = int(std::clamp(number(47, 4), -1.0, 9999.0));
        e.SamplesPerLine = int(std::clamp(number(51, 4), -1.0, 9999.0));
        e.RecordSize = 2 * e.SamplesPerLine;
        if (e.SpacingX <= 0 || e.SpacingY <= 0 || e.LineCount <= 0 || e.SamplesPerLine <= 0) {
            close(fd);
            return {};
        }
        // The record takes over the descriptor only once the header has passed; the failure paths
        // above close it themselves.
        e.DataFile = fd;
        e.Opened = true;
    }
    return {&e, lon, lat};
}

// The order of this list is the priority: the first active kind that covers the position wins,
// even if a later kind has a finer file.
Found FindEntry(DemState& dem, const DemDataSets& sets, int datum, double lat, double lon)
{
    for (int kind : {kUsaDem24K, kUsaDem250, kGridAscii, kDted, kGtopo30, kGlobe, kMsiPlanet}) {
        const DemDataSet& set = sets.ByKind[std::size_t(kind)];
        if (!set.Active) continue;
        Found f;
        if (kind == kDted) {
            // ReadCell needs this folder to step into a neighbouring cell.
            dem.DtedFolder = set.Folder;
            f = FindDtedCell(dem, set.Folder, datum, lat, lon);
        } else if (kind == kUsaDem24K || kind == kUsaDem250 || kind == kMsiPlanet)
            f = FindCornerEntry(dem, kind, datum, lat, lon);
        else
            f = FindGridEntry(dem, kind, datum, lat, lon);
        if (f.entry) return f;
    }
    return {};
}

// ---- interpolation

struct Bases {
    double y, x;
};

// The coordinates from which interpolation nodes are counted. They have to agree with the offsets
// in ReadCell, or nodes would fall between posts.
Bases WindowBases(const HdrRecord& e)
{
    switch (e.Kind) {
        case kGridAscii:
            return {e.OriginY - e.SpacingY / 2, e.OriginX + e.SpacingX / 2};
        case kUsaDem250:
            return {e.SWy, e.SWx};
        case kUsaDem24K:
            return {std::min(e.SWy, e.SEy), std::min(e.SWx, e.NWx)};
        case kMsiPlanet:
            return {e.NWy, e.NWx};
        default:
            return {e.OriginY, e.OriginX};
    }
}

// Fits a spline through four posts in each of four rows, then one through the four row results.
// With base 0, spacing 10 and x 37 the node is 30, the knots are -10, 0, 10 and 20, and the curve
// is read at 7.
float Interpolate(DemState& dem, HdrRecord& e, double y, double x)
{
    const Bases base = WindowBases(e);
    const double y0 = base.y + std::trunc((y - base.y) / e.SpacingY) * e.SpacingY;
    const double x0 = base.x + std::trunc((x - base.x) / e.SpacingX) * e.SpacingX;
    float xs[4], rowValues[4], ys[4];
    // Knots are kept relative to the node because they are single precision: near a northing of
    // 5,000,000 floats are half a metre apart.
    for (int c = 0; c < 4; ++c) xs[c] = float(x0 + (c - 1) * e.SpacingX - x0);
    for (int r = 0; r < 4; ++r) {
        const double ry = y0 + (r - 1) * e.SpacingY;
        float values[4];
        for (int c = 0; c < 4; ++c) {
            values[c] = ReadCell(dem, e, ry, x0 + (c - 1) * e.SpacingX);
            // One missing post among the sixteen gives up the spline for the nearest post, so
            // positions beside voids and file edges can still get a value.
            if (values[c] == kNone) return ReadCell(dem, e, y, x);
        }
        rowValues[r] = SplineValue(SplineSetup(xs, values), float(x - x0));
        ys[r] = float(ry - y0);
    }
    // Knots ascend: grids stored north first run the rows backwards.
    if (e.SpacingY < 0) {
        std::reverse(ys, ys + 4);
        std::reverse(rowValues, rowValues + 4);
    }
    return SplineValue(SplineSetup(ys, rowValues), float(y - y0));
}

}  // namespace

Spline4 SplineSetup(const float (&x)[4], const float (&v)[4])
{
    // Knots must ascend strictly; two equal ones would divide by zero.
    Spline4 s{};
    std::copy(x, x + 4, s.x);
    std::copy(v, v + 4, s.v);
    constexpr int n = 4;
    float u[n];
    s.y2[0] = 0.5f;
    u[0] = (3.0f / (x[1] - x[0])) * ((v[1] - v[0]) / (x[1] - x[0]) - 0.0f);
    // Forward elimination: y2 holds for now the factor linking a knot to the next, and u the
    // right-hand side. Each pass uses the results of the one before.
    for (int i = 1; i < n - 1; ++i) {
        const float sig = (x[i] - x[i - 1]) / (x[i + 1] - x[i - 1]);
        const float p = sig * s.y2[i - 1] + 2.0f;
        s.y2[i] = (sig - 1.0f) / p;
        u[i] = (6.0f * ((v[i + 1] - v[i]) / (x[i + 1] - x[i]) - (v[i] - v[i - 1]) / (x[i] - x[i - 1])) /
                    (x[i + 1] - x[i - 1]) -
                sig * u[i - 1]) /
               p;
    }
    const float qn = 0.5f;
    const float un = (3.0f / (x[n - 1] - x[n - 2])) * (0.0f - (v[n - 1] - v[n - 2]) / (x[n - 1] - x[n - 2]));
    s.y2[n - 1] = (un - qn * u[n - 2]) / (qn * s.y2[n - 2] + 1.0f);
    // Back substitution has to run downwards, as each knot needs the finished value of the one
    // above it.
    for (int k = n - 2; k >= 0; --k) s.y2[k] = s.y2[k] * s.y2[k + 1] + u[k];
    return s;
}

float SplineValue(const Spline4& s, float t)
{
    // Bisects to the interval holding t; beyond the ends the outer interval is extended. For knots
    // -10, 0, 10, 20 and t 7 it settles on 0 to 10, with weights a 0.3 and b 0.7. On a knot the
    // cubic terms vanish and the knot's own value comes back.
    int lo = 0, hi = 3;
    while (hi - lo > 1) {
        const int mid = (hi + lo) / 2;
        if (t < s.x[mid])
            hi = mid;
        else
            lo = mid;
    }
    const float h = s.x[hi] - s.x[lo];
    const float a = (s.x[hi] - t) / h, b = (t - s.x[lo]) / h;
    return a * s.v[lo] + b * s.v[hi] + ((a * a * a - a) * s.y2[lo] + (b * b * b - b) * s.y2[hi]) * h * h / 6.0f;
}

ElevationLookupOptions LookupOptionsFromSettings()
{
    return {core::TheSettings().ElevationSettings.UseElevation, core::TheSettings().ElevationSettings.Filter,
            core::TheSettings().ElevationSettings.Adjust};
}

void InstallDemScanRunner(std::function<void()> runner) { scanRunner = std::move(runner); }

float GetElevation(DemState& dem, const DemDataSets& sets, const ElevationLookupOptions& options, int& kind, int datum,
                   char units, double lat, double lon, std::string& fileName, std::string& resolutionText,
                   bool wantInfo)
{
    if (!options.UseElevation) return kNone;
    if (!dem.DemScanDone) {
        // Without the elevation window the scan runs here, without its progress.
        if (scanRunner)
            scanRunner();
        else
            ScanDemFolders(dem, sets);
        // Set whatever the runner did, so that a stopped scan is not started again by each lookup.
        dem.DemScanDone = true;
    }
    const Found found = FindEntry(dem, sets, datum, lat, lon);
    if (!found.entry) return kNone;
    HdrRecord& e = *found.entry;
    // Filled before the post is read, so the names can be set even when the result is no
    // elevation.
    if (wantInfo) {
        fileName = e.FileName;
        // A spacing of 1 or more is taken as metres, a smaller one as degrees: 0.008333 * 3600
        // shows as 30 secs.
        resolutionText = e.SpacingX >= 1 ? core::FormatFixed(e.SpacingX, 15, 0) + " " + core::ResourceString("m")
                                         : core::FormatFixed(e.SpacingX * 3600, 15, 0) + " " + core::ResourceString("secs");
    }
    if (!e.Opened) {
        dem.LastDemElevation = kNone;
        CloseDemFiles(dem);  // one DEM file open at a time
        std::string name = e.DataFileName;
        // For these two kinds the samples are in a file beside the one listed.
        if (e.Kind == kGtopo30) name = SiblingFile(name, ".dem");
        if (e.Kind == kGlobe) name = SiblingFile(name, e.DataExt);
        if (!OpenDataFile(e, name)) return kNone;
    }
    kind = e.Kind;
    float value = options.Filter ? Interpolate(dem, e, found.y, found.x) : ReadCell(dem, e, found.y, found.x);
    // Must come before the adjustment, which would change the marker so that callers no longer
    // recognise it.
    if (value == kNone) return kNone;
    // Adjust is in metres and so goes in before the feet: 100 with an adjustment of 5 gives 344.49
    // ft.
    value += float(options.Adjust);
    if (units == 'f') value = float(value * kFeetPerMetre);
    return value;
}

float GetElevation(int& kind, int datum, char units, double lat, double lon, std::string& fileName,
                   std::string& resolutionText, bool wantInfo)
{
    return GetElevation(Dem(), DemDataSetsFromSettings(), LookupOptionsFromSettings(), kind, datum, units, lat, lon,
                        fileName, resolutionText, wantInfo);
}

}  // namespace elevation
