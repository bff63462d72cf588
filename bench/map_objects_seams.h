// The map objects layer's seams that painting reaches, for the benchmarks that paint the
// map with Qt (library bench_map_objects; the joins are bench_support.h's).
#pragma once

namespace mapview {
class MapObjectsLayer;
struct MapDisplayOptions;
}

namespace bench {

// As the map pane, Track Control, the area window and the receiver link fill them when the
// program starts; the pointer and route-building seams stay empty (no benchmark clicks).
void JoinMapObjectsPainting(mapview::MapObjectsLayer& layer);

// The main window's View menu with every layer ticked, so the benchmarks measure the
// fullest paint; the selection seams stay empty (no benchmark drags a box).
void JoinDisplayOptions(mapview::MapDisplayOptions& options);

}  // namespace bench
