// Shapefile track import: the PolyLine and Polygon records of an ESRI shapefile (with or
// without Z and M) as track segments, positions read through the vector-file options; with a
// dBase table, one track per distinct value of a chosen type field, named by a description
// field.
#pragma once

#include <string>

namespace data {

// The window's choices: the first track and the look of tracks without a type.
struct ShapeTrackChoice {
    int TrackNo = 1;
    int TrackWidth = 1;
    int TrackColor = 0xFF0000;
};

// Checks the index file beside it and the shape type, then imports; 1 when the options were
// cancelled or memory ran out, else 0 (also after a refusal, which is reported).
int ImportShapeFile(const std::string& path, const ShapeTrackChoice& choice);

}  // namespace data
