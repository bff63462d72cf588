// The point list's work without its window: the rows of one point set, each with what it
// shows, so that drawing a row never reaches its point.
#pragma once

#include "data/held_point.h"
#include "windows/list_positions.h"

#include <string>
#include <vector>

namespace windows {

struct PointListRow {
    // Released once deleted here.
    data::HeldSetPoint Point;
    int Number = 0;
    bool OnMap = false;
    double Lat = 0.0, Lon = 0.0;  // in the list datum
    std::string Name, Aux1, Aux2, Aux3;
    int Rotation = 0;
};

std::vector<PointListRow> FillPointListRows(int set, const ListOptions& options);
// The row of one point of the set: map test, position in the list datum, texts.
PointListRow MakePointListRow(int set, data::PointRecord& point, const ListOptions& options);

}  // namespace windows
