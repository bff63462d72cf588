// The magnetic field models built into the program: each is the text of a World
// Magnetic Model coefficient file (".COF" layout), oldest first.
#pragma once

#include <span>

namespace geodesy {

struct EmbeddedMagneticModel {
    const char* fileName;  // name of the source file under resources/magnetic/
    const char* text;
};

std::span<const EmbeddedMagneticModel> EmbeddedMagneticModels();

}  // namespace geodesy
