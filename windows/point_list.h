// The point list's work without its window: the rows of one point set, each with what it
// shows, so that drawing a row never reaches its point.
#pragma once

#include "windows/list_positions.h"

#include <string>
#include <vector>

namespace data {
struct PointRecord;
}

namespace windows {

struct PointListRow {
    // Null once deleted here; the point only while the set keeps the generation of its
    // points that the rows were filled from.
    data::PointRecord* Point = nullptr;
    int Number = 0;
    bool OnMap = false;
    double Lat = 0.0, Lon = 0.0;  // in the list datum
    std::string Name, Aux1, Aux2, Aux3;
    int Rotation = 0;
};

std::vector<PointListRow> FillPointListRows(int set, const ListOptions& options);
// The row of one point: map test, position in the list datum, texts.
PointListRow MakePointListRow(data::PointRecord& point, const ListOptions& options);

}  // namespace windows
