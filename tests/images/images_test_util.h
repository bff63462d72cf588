// Small helpers of the image reader tests: a scratch folder per test and pixel access.
#pragma once

#include "images/bitmap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace imagestest {

// A fresh folder under the system temporary folder, removed at the end of the test; one
// per process, so that two runs of the same test side by side do not share it.
class ScratchDir {
public:
    ScratchDir()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                ("trovim_images_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" +
                 info->name());
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() { std::filesystem::remove_all(path_); }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    std::string Path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

inline int Index(const images::Bitmap& b, int x, int y) { return b.Row(y)[x]; }

// The colour of a pixel of an 8-bit (through the palette) or 24-bit bitmap.
inline images::Rgb Colour(const images::Bitmap& b, int x, int y)
{
    if (b.bitsPerPixel == 8)
        return b.palette[b.Row(y)[x]];
    const auto* p = b.Row(y) + 3 * x;
    return {p[2], p[1], p[0]};
}

}  // namespace imagestest
