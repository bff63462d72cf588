// One cell of a feature between the region data files and the stores: decoding a cell's
// block into a track or point set (in the working datum, with the editor's adjustment),
// encoding track 1 or point set 1 for a cell, and replacing a cell's block on disk with
// the user told of every failure.
#pragma once

#include "mapmaking/mapcreate_blocks.h"
#include "mapmaking/mapcreate_region.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mapmaking {

struct FeatureEditState;

// A region data file or companion file with its grid and coding.
struct CellSource {
    std::string file;
    RegionGrid grid;
    int kind = kLineKind;
    int resolution = 1;
};

// The position of a track point or point (working datum) in whole mercator units of the
// data (WGS 84), and back.
CellPoint ToCellPoint(const FeatureEditState& state, double lat, double lon, bool newSegment);
void FromMercator(const FeatureEditState& state, std::int64_t north, std::int64_t east, double& lat, double& lon);

// Before the editor writes into one of its scratch slots: true when the slot is empty or
// the editor's own, or the user answers Yes to overwriting it; the slot is then the editor's.
bool ClaimScratchTrack(FeatureEditState& state, int track);
bool ClaimScratchPointSet(FeatureEditState& state, int set);

// Track 1 and point set 1 as the encoders take them.
std::vector<CellPoint> TrackCellPoints(const FeatureEditState& state, int track);
std::vector<NameRecord> PointSetNameRecords(const FeatureEditState& state, int set);

// Appends the cell's block to the track (LINE, AREA) or point set (NAME) `target`;
// answers the points added. A missing file or empty cell adds nothing silently; a block
// larger than the work buffer, or one that does not lie in the file, is skipped with a
// message. Decoding with the adjustment active marks the feature changed. Once the main
// window has agreed to close, nothing is read.
int ReadCellBlock(FeatureEditState& state, int target, const CellSource& source, int row, int col);
// The same from a companion file (LINE and AREA; other kinds read nothing).
int ReadCellBlockFull(FeatureEditState& state, int target, const CellSource& source, int row, int col);

// The block of track 1 (LINE, AREA) or point set 1 (NAME) for the cell, and its companion
// block. A refusal is told to the user and leaves the block empty.
bool EncodeCellBlock(const FeatureEditState& state, const CellSource& source, int row, int col,
                     std::vector<std::uint8_t>& block);
bool EncodeCellBlockFull(const FeatureEditState& state, int kind, std::vector<std::uint8_t>& block);

// Puts a prepared block in place of the cell's; false after telling the user which file
// failed ("Cannot open file " + name when the data file cannot be read).
bool WriteCellBlock(const CellSource& source, int row, int col, const std::vector<std::uint8_t>& block);
// True when the companion is to be left alone: its name holds "R67", or it does not exist.
bool SkipCompanionFile(const std::string& file);

// Encode and write in one step, as the check and Process All commands save the current cell.
bool RewriteCell(const FeatureEditState& state, const CellSource& source, int row, int col);
bool RewriteCellFull(const FeatureEditState& state, const CellSource& source, int row, int col);

}  // namespace mapmaking
