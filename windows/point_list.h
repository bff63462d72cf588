// The point list's work without its window: the rows of one point set and which rows still
// reach a point of the set.
#pragma once

#include "windows/list_positions.h"

#include <unordered_set>
#include <vector>

namespace data {
struct PointRecord;
}

namespace windows {

struct PointListRow {
    data::PointRecord* Point = nullptr;  // null once deleted here
    int Number = 0;
    bool OnMap = false;
    double Lat = 0.0, Lon = 0.0;  // in the list datum
};

std::vector<PointListRow> FillPointListRows(int set, const ListOptions& options);
// The points the set holds now; a row whose point is not among them is skipped.
std::unordered_set<const data::PointRecord*> LivePoints(int set);

}  // namespace windows
