// The files a map image is saved into: 24-bit BMP (rows written in place, bottom row
// first), PNG through libpng, the 3D viewer's texture ("$$$": rows deflated one by one), and
// the two-colour BMP and PNG. Rows arrive top to bottom, strip by strip; nothing holds the
// whole image. Every output goes through data::AtomicFileWriter: renamed over the target only
// when complete, so a failed or killed save leaves no partial file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace data {
class AtomicFileWriter;
}

namespace mapview {

enum class ImageOutputKind { None, Bmp, Png, Texture };

// By the upper-cased name: ".BMP", ".PNG", then "$$$" (the last match wins).
ImageOutputKind ImageOutputKindOf(const std::string& name);

// BMP sizes are 32-bit fields: the largest width x height a 24-bit BMP can hold.
bool BmpSizeFits(std::int64_t width, std::int64_t height, int bitsPerPixel);

class ImageFileOutput {
public:
    // Creates the temporary file and writes the headers. twoColours: 1 bit per pixel (BMP
    // and PNG). Throws data::FileWriteError with the message to show.
    ImageFileOutput(const std::string& path, ImageOutputKind kind, int width, int height, bool twoColours);
    ~ImageFileOutput();
    ImageFileOutput(const ImageFileOutput&) = delete;
    ImageFileOutput& operator=(const ImageFileOutput&) = delete;

    // The next row from the top: width pixels of blue, green, red (colour) or of 0 / 1
    // (black / white, two colours). Throws data::FileWriteError on a failed write.
    void WriteRow(const std::uint8_t* row);
    // Ends the file and renames it over the target; throws data::FileWriteError.
    void Commit();

private:
    struct Png;
    void WriteAt(std::int64_t offset, const void* data, std::size_t size);
    void Append(const void* data, std::size_t size);

    std::unique_ptr<data::AtomicFileWriter> file_;
    ImageOutputKind kind_;
    int width_, height_;
    bool twoColours_;
    int nextRow_ = 0;
    std::int64_t rowBytes_ = 0;  // BMP: padded row size
    std::vector<std::uint8_t> scratch_;
    std::unique_ptr<Png> png_;
};

// Floyd-Steinberg reduction to black and white, row by row: the error of each row is carried
// into the next call, so strips dithered one after another equal the whole image dithered
// at once. Grey level (77 R + 150 G + 29 B) / 256, threshold 128; left to right, the error
// (a whole number) times 7/16 to the right, 3/16, 5/16 and 1/16 to the row below, each
// share truncated toward zero.
class FloydSteinbergRows {
public:
    explicit FloydSteinbergRows(int width) : width_(width), below_(std::size_t(width) + 2, 0) {}
    // bgr: width pixels; out: width bytes of 0 (black) or 1 (white).
    void Row(const std::uint8_t* bgr, std::uint8_t* out);

private:
    int width_;
    std::vector<int> below_;
};

}  // namespace mapview
