// Reading of ESRI shapefiles' bytes: the integers of the headers (big-endian words) and of
// the records (little-endian), the index ".shx" checked against the main file's size, and
// the content of PolyLine and Polygon records (with or without Z and M) checked against
// its own length. The point and track imports read through it.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace data {

inline constexpr std::size_t ShapeHeaderSize = 100;

// The big-endian 32-bit integer at `at` (the caller has checked that four bytes are there).
std::int32_t ShapeBigEndianAt(std::string_view bytes, std::size_t at);
template <class T>
T ShapeLittleAt(std::string_view bytes, std::size_t at)
{
    T v;
    std::memcpy(&v, bytes.data() + at, sizeof v);
    return v;
}
// The shape type of the main file's header; -1 when the file is shorter than the header.
int ShapeFileType(std::string_view shp);
inline bool IsPolyLineShapeType(int type) { return type == 3 || type == 13 || type == 23; }
inline bool IsPolygonShapeType(int type) { return type == 5 || type == 15 || type == 25; }

// One entry of the index: where the record's content lies in the main file, in bytes.
struct ShapeIndexEntry {
    std::size_t Offset = 0;  // of the 8-byte record header
    std::size_t Length = 0;  // of the content after it; 0 for an entry without content
    bool Fits = false;       // header and content lie whole inside the main file
};
// Every whole entry after the index's header.
std::vector<ShapeIndexEntry> ReadShapeIndex(std::string_view shx, std::size_t shpSize);
// The content of an entry that fits.
inline std::string_view ShapeContent(std::string_view shp, const ShapeIndexEntry& e)
{
    return shp.substr(e.Offset + 8, e.Length);
}

// A PolyLine or Polygon record: part p runs over points [PartStart(p), PartStart(p + 1)).
class ShapePolyRecord {
public:
    // False when the content is not a PolyLine or Polygon shape whose part count, part starts
    // and point count fit its length (starts rising from 0, none beyond the points); a null shape (type
    // 0) reads as a record without parts.
    bool Read(std::string_view content);
    int Parts() const { return parts_; }
    int Points() const { return points_; }
    int PartStart(int p) const
    {
        return p >= parts_ ? points_ : ShapeLittleAt<std::int32_t>(content_, 44 + 4 * std::size_t(p));
    }
    double X(int i) const { return ShapeLittleAt<double>(content_, xy_ + 16 * std::size_t(i)); }
    double Y(int i) const { return ShapeLittleAt<double>(content_, xy_ + 16 * std::size_t(i) + 8); }

private:
    std::string_view content_;
    int parts_ = 0;
    int points_ = 0;
    std::size_t xy_ = 0;
};

}  // namespace data
