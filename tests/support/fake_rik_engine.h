// A RIK map engine for tests, installed through the library opener as the engine library:
// a RIK file is an ini file whose [RIK] section gives Resolution, Scale, Xmin, Ymin, Xmax and
// Ymax; every area asked for is recorded, and GetMap writes a 1000 x 1000 8-bit Windows
// bitmap of one colour (a new palette entry per request) to the output file.
#pragma once

#include "images/bitmap.h"

#include <array>
#include <string>
#include <vector>

namespace testsupport {

struct FakeRikEngine {
    struct Area {
        double x1, y1, x2, y2;  // north, east of two corners
    };
    std::string access, rikFile, outputFile;
    std::vector<Area> areas;
    int renders = 0;
    bool refuseArea = false, refuseRender = false;
    // The colour of render n (from 0): index n mod 4 of this list.
    std::array<images::Rgb, 4> colours{{{200, 0, 0}, {0, 150, 0}, {0, 0, 220}, {90, 90, 90}}};

    // Installs the engine library (replacing the library opener) for the fixture's lifetime.
    FakeRikEngine();
    ~FakeRikEngine();
    FakeRikEngine(const FakeRikEngine&) = delete;
    FakeRikEngine& operator=(const FakeRikEngine&) = delete;
};

// No engine library can be found while it lives (a started engine is forgotten).
struct NoRikEngine {
    NoRikEngine();
    ~NoRikEngine();
};

// Writes a RIK file for the fake engine.
void WriteFakeRikFile(const std::string& path, double resolution, double scale, double xMin, double yMin, double xMax,
                      double yMax);

}  // namespace testsupport
