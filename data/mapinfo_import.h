// MapInfo Interchange Format (".mif" with its ".mid" attributes) and MapGen (".dat") vector
// import: lines, rectangles, ellipses, arcs, polylines and regions become segments of the
// active track, MapInfo points become points of point set 1. Both replace what track 1
// (and for MapInfo point set 1) held, but only once the file has been read.
#pragma once

#include "data/position_check.h"

#include <string>
#include <string_view>
#include <vector>

namespace data {

// What a file gave, positions already on the working datum.
struct VectorImport {
    struct Vertex {
        double Lat, Lon;
        int NewSegment;
    };
    struct Point {
        double Lat, Lon;
        std::string Name, Comment;
    };
    std::vector<Vertex> Vertices;
    std::vector<Point> Points;
    OffEarthLines OffEarth;  // positions skipped
};

// Parses a MIF file and its attribute lines (mid null: no ".mid" file).
void ParseMapInfo(std::string_view mif, const std::string* mid, int targetDatum, VectorImport& out);
void ParseMapGen(std::string_view dat, int targetDatum, VectorImport& out);

// The menu commands: ask for the file, read it into track 1 (and point set 1).
void ImportMapInfoFile();
void ImportMapGenFile();

}  // namespace data
