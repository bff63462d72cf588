// Feeds arbitrary bytes to the user pointer file reader and turns the shape it gives
// into the rotated pointer outline.
#include "fuzz/scratch_file.h"
#include "navigation/pointer_shapes.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string folder = FuzzScratchFolder() + "/pointer";
    std::filesystem::create_directories(folder);
    std::FILE* f = std::fopen((folder + "/userPointer1.dat").c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    std::array<navigation::TUserPointer, 4> pointers{};
    pointers[1] = navigation::ReadUserPointerFile(folder, 1);
    if (pointers[1].count > navigation::PointerPolygonSize) __builtin_trap();
    const auto shape = navigation::PointerShape(9, pointers);
    navigation::RotatedPointerPolygon(shape, 9, 1.5, navigation::PointerBitmapSide(9, 1.5), 33.3);
    return 0;
}
