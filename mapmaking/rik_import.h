// Import of Swedish RIK maps: one map data file per RIK map, or per piece of a map too
// large for one image (pieces of 500000 pixels overlapping by 4000), with its four corners
// in the Swedish grid (RT 90) as the RIK map engine reports the map's extent.
#pragma once

#include <string>
#include <vector>

namespace mapmaking {

inline constexpr int kRikPieceStep = 500000;
inline constexpr int kRikPieceSize = 504000;  // the step and the overlap of 4000

struct RikPiece {
    int row = 0, column = 0;              // counted from 1
    int columnOffset = 0, rowOffset = 0;  // pixels
    int width = 0, height = 0;
};
// The pieces of a map of the size, row by row; a thin last column or row (4000 pixels or
// less, lying wholly in the overlap) is left out.
std::vector<RikPiece> RikPieces(int width, int height);

// The name of a piece, for its map file (+ ".map") and its title: "<name> (<scale>)", and
// " r,c" after it when the map has more than one piece, so that pieces keep apart.
std::string RikPieceName(const std::string& name, int scale, const RikPiece& piece, bool several);

// Writes the map data files of one RIK map into the map folder (the program folder when
// blank): MapSetFileImported (0) when the map file of every piece was written,
// MapSetFileNotImported (1) otherwise: no engine (after its message), a map the engine
// cannot open or whose extent gives no image, or a piece's read-only map file kept.
int ImportRikFile(const std::string& rikFileName, const std::string& mapFolder);

}  // namespace mapmaking
