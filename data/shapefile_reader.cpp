// Shapefile bytes: index entries and multi-part records, every count checked before use.
#include "data/shapefile_reader.h"

#include "data/xbase.h"

namespace data {

// Decodes a shapefile's header type, its index and its multi-part records. This function checks no
// bounds itself, so callers test the size first. ReadShapeIndex marks the entries that lie inside
// the main file; the content of such an entry goes to ShapePolyRecord::Read, which must succeed
// before part starts and coordinates are used.
std::int32_t ShapeBigEndianAt(std::string_view bytes, std::size_t at)
{
    return SwapLongIntBytes(ShapeLittleAt<std::int32_t>(bytes, at));
}

int ShapeFileType(std::string_view shp)
{
    return shp.size() < ShapeHeaderSize ? -1 : ShapeLittleAt<std::int32_t>(shp, 32);
}

std::vector<ShapeIndexEntry> ReadShapeIndex(std::string_view shx, std::size_t shpSize)
{
    std::vector<ShapeIndexEntry> entries;
    if (shx.size() < ShapeHeaderSize) return entries;
    entries.reserve((shx.size() - ShapeHeaderSize) / 8);
    for (std::size_t at = ShapeHeaderSize; shx.size() - at >= 8; at += 8) {
        // Offsets and lengths count 16-bit words; negative ones are damage.
        const long long offset = 2LL * ShapeBigEndianAt(shx, at);
        const long long length = 2LL * ShapeBigEndianAt(shx, at + 4);
        ShapeIndexEntry e;
        e.Length = length > 0 ? std::size_t(length) : 0;
        if (offset >= 0) {
            e.Offset = std::size_t(offset);
            // Each test protects the next from an unsigned wrap. In a 200-byte file a record at
            // offset 100 may hold at most 92 bytes of content.
            e.Fits = e.Offset >= ShapeHeaderSize && e.Offset <= shpSize && shpSize - e.Offset >= 8 &&
                     shpSize - e.Offset - 8 >= e.Length;
        }
        // Entries that do not fit are kept, so later ones keep their place.
        entries.push_back(e);
    }
    return entries;
}

bool ShapePolyRecord::Read(std::string_view content)
{
    content_ = content;
    parts_ = points_ = 0;
    if (content.size() < 4) return false;
    const std::int32_t type = ShapeLittleAt<std::int32_t>(content, 0);
    if (type == 0) return true;  // null shape
    if (!IsPolyLineShapeType(type) && !IsPolygonShapeType(type)) return false;
    if (content.size() < 44) return false;
    const std::int32_t parts = ShapeLittleAt<std::int32_t>(content, 36);
    const std::int32_t points = ShapeLittleAt<std::int32_t>(content, 40);
    if (parts < 0 || points < 0) return false;
    // Summed in 64 bits so large counts cannot wrap; 2 parts and 10 points need 44 + 8 + 160 = 212
    // bytes.
    const unsigned long long need = 44ULL + 4ULL * std::uint32_t(parts) + 16ULL * std::uint32_t(points);
    if (need > content.size()) return false;
    std::int32_t previous = 0;
    for (std::int32_t p = 0; p < parts; ++p) {
        const std::int32_t start = ShapeLittleAt<std::int32_t>(content, 44 + 4 * std::size_t(p));
        // Equal starts are allowed and mean an empty part: 0, 5, 5 with 9 points gives parts of 5,
        // 0 and 4.
        if ((p == 0 && start != 0) || start < previous || start > points) return false;
        previous = start;
    }
    if (parts == 0 && points > 0) return false;
    // Stored only after every check, so a refused record has no parts.
    parts_ = parts, points_ = points;
    xy_ = 44 + 4 * std::size_t(parts);
    return true;
}

}  // namespace data
