// Standard transverse Mercator grid presets.
#include "geodesy/tm_grid_presets.h"

namespace geodesy {

namespace {

// Keeps a fixed table of transverse Mercator grids, in list order, and hands it out as a read-only
// view.
constexpr TmGridPreset kPresets[] = {
    {"Belgian Grid (approx)", 0, 4.3641666666, 1, 149596, -5464543, false},
    {"Dutch Grid (approx)", 0, 5.387633333, 0.9999079, 155000, -5316592, true},
    {"Finnish Grid", 0, 27, 1, 3500000, 0, false},
    {"German Grid Zone 2", 0, 6, 1, 2500000, 0, true},
    {"German Grid Zone 3", 0, 9, 1, 3500000, 0, true},
    {"German Grid Zone 4", 0, 12, 1, 4500000, 0, true},
    {"German Grid Zone 5", 0, 15, 1, 5500000, 0, true},
    {"Israeli Grid", 31.73409, 35.21206, 1, 170251, 1126868, true},
    {"Israeli Grid (New)", 31.73409, 35.21206, 1, 220251, 626868, true},
};

}  // namespace

// The view refers to static storage, so it stays valid for the whole run and the caller frees
// nothing.
std::span<const TmGridPreset> TmGridPresets() { return kPresets; }

}  // namespace geodesy
