// ARC/INFO export (".e00", uncompressed) import: the arcs of the ARC section become a track,
// the label points of the LAB section points of a point set, positions read through the
// vector-file options. Each file of a batch goes into the next slot.
#pragma once

#include "data/vector_file_options.h"

#include <string>
#include <string_view>
#include <vector>

namespace data {

struct E00Content {
    struct Vertex {
        double X, Y;
        bool NewArc;
    };
    struct Label {
        std::string Name;
        double X, Y;
    };
    std::vector<Vertex> Vertices;
    std::vector<Label> Labels;
};
// The arcs and labels of a file, as the file holds them.
void ParseE00(std::string_view text, E00Content& out);

// The window's choices for one batch.
struct E00Batch {
    int FirstSlot = 1;
    int TrackWidth = 1;
    int TrackColor = 0xFF0000;
    bool ReadTracks = true;
    bool ReadPoints = false;
    bool OptionsAccepted = false;
    VectorFileOptions Options;
};

// Reads one file into track and/or point set `slot`: 0 when done (or no map), 1 when the
// options were cancelled.
int ImportE00File(const std::string& path, int slot, E00Batch& batch);
// Every file into the next slot from FirstSlot; stops at a cancel or when a slot would pass 75.
void ImportE00Files(const std::vector<std::string>& paths, E00Batch& batch);

}  // namespace data
