// Writing of ESRI shapefiles: the main file ".shp" and its index ".shx" byte by byte (big-
// endian words through SwapLongIntBytes), the attribute table ".dbf" through shapelib. All
// three are written through AtomicFileWriter and renamed over the targets only by Commit,
// so a failed export leaves the old files.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace data {

inline constexpr int ShpPoint = 1;
inline constexpr int ShpPolyLine = 3;

struct ShapeFieldDef {
    const char* name;
    int width;  // character fields only
};
// The tables of point exports (waypoints, point sets, POI sets) and of track exports.
extern const std::span<const ShapeFieldDef> PointTableFields;
extern const std::span<const ShapeFieldDef> TrackTableFields;

// LAT and LON texts: 7 decimals, a point, 12 characters, a "+" before values of 0 or more.
std::string CoordinateField(double value);

class ShapefileWriter {
public:
    // Creates the temporary files; boxStart is where the bounding box starts (Xmin = Ymin =
    // boxStart, Xmax = Ymax = -boxStart), which an empty file keeps. Throws FileWriteError.
    ShapefileWriter(const std::string& shpPath, int shapeType, std::span<const ShapeFieldDef> fields,
                    double boxStart = 99999999.0);
    ~ShapefileWriter();
    ShapefileWriter(const ShapefileWriter&) = delete;
    ShapefileWriter& operator=(const ShapefileWriter&) = delete;

    // One table record with the given texts, in field order.
    void AddRecord(std::initializer_list<std::string> texts);
    // One Point shape.
    void AddPoint(double x, double y);
    // PolyLine shapes of one part: a section is opened, takes its vertices and is closed by
    // the next BeginSection or by Commit.
    void BeginSection();
    void AddVertex(double x, double y);
    int Shapes() const;
    // Completes the headers, syncs the three files and renames them over the targets: the
    // old ".shp" is removed first and the new one renamed last, so a set cut short between
    // the renames has no ".shp". Throws FileWriteError naming the target and the reason.
    void Commit();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace data
