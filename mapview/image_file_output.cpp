// Map image files written strip by strip through the atomic writer.
#include "mapview/image_file_output.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/atomic_file.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>


namespace mapview {

namespace {

// Writes a map image as a BMP, PNG or texture file, one row at a time, through an atomic file
// writer. The constructor opens the writer and puts out the header, WriteRow must then be called
// exactly once per image row, and Commit ends the file. BMP rows go to computed offsets, while PNG
// and texture data are appended in order of arrival. Writer and libpng failures end in Fail, which
// throws a FileWriteError with a translated message. FloydSteinbergRows stands apart and makes the
// 0 or 1 pixels that two-colour output expects.
[[noreturn]] void Fail(const char* message) { throw data::FileWriteError(core::ResourceString(message)); }

constexpr const char* kCreateError = "Error #110 Creating Image File";
constexpr const char* kSpaceError = "Error #111 Creating Image File - insufficient disk space";
constexpr const char* kWriteError = "Error #112 Saving Image file";

// Puts the low byte first whatever the machine's own byte order: 62 in four bytes becomes 3E 00 00
// 00.
void PutLe(std::uint8_t* at, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) at[i] = std::uint8_t(value >> (8 * i));
}

// Rounds the row up to whole 32-bit words. Ten pixels at 24 bits are 240 bits, giving 8 words or
// 32 bytes; at 1 bit they give 4 bytes.
std::int64_t BmpRowBytes(std::int64_t width, int bits) { return ((width * bits + 31) / 32) * 4; }

// libpng's output into the atomic writer; a failure goes back through libpng's error jump,
// taken once the exception is left behind.
void WritePngBytes(png_structp png, png_bytep bytes, png_size_t size)
{
    bool failed = false;
    try {
        static_cast<data::AtomicFileWriter*>(png_get_io_ptr(png))->Write({reinterpret_cast<const char*>(bytes), size});
    } catch (const data::FileWriteError&) {
        // Only a flag is set here, because png_error jumps away and must not leave from inside the
        // handler.
        failed = true;
    }
    if (failed) png_error(png, "write failed");
}

void FlushPngBytes(png_structp) {}  // the writer syncs at Commit

// Jumps to the latest setjmp made on this png structure, so each method that calls libpng sets its
// own before doing so.
void QuietPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

}  // namespace

struct ImageFileOutput::Png {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~Png() { png_destroy_write_struct(&png, &info); }
};

ImageOutputKind ImageOutputKindOf(const std::string& name)
{
    const std::string upper = core::UpperCaseText(name);
    ImageOutputKind kind = ImageOutputKind::None;
    if (upper.find(".BMP") != std::string::npos) kind = ImageOutputKind::Bmp;
    if (upper.find(".PNG") != std::string::npos) kind = ImageOutputKind::Png;
    if (upper.find("$$$") != std::string::npos) kind = ImageOutputKind::Texture;
    return kind;
}

bool BmpSizeFits(std::int64_t width, std::int64_t height, int bitsPerPixel)
{
    // The 8 palette bytes are counted for 24-bit files too, which have none, so the limit is 8
    // bytes stricter for them. The 64-bit sum cannot wrap at the 32-bit limit it is tested
    // against.
    return 54 + 8 + BmpRowBytes(width, bitsPerPixel) * height <= std::int64_t(UINT32_MAX);
}

ImageFileOutput::ImageFileOutput(const std::string& path, ImageOutputKind kind, int width, int height, bool twoColours)
    : kind_(kind),
      width_(width),
      height_(height),
      twoColours_(twoColours && kind != ImageOutputKind::Texture)
{
    // Bad arguments are refused before the writer exists, so no file is begun for them.
    if (kind == ImageOutputKind::None || width <= 0 || height <= 0) Fail(kCreateError);
    const int bits = twoColours_ ? 1 : 24;
    if (kind == ImageOutputKind::Bmp && !BmpSizeFits(width, height, bits))
        Fail("This Map image is too large to save as a BMP file.");
    try {
        file_ = std::make_unique<data::AtomicFileWriter>(path);
    } catch (const data::FileWriteError&) {
        Fail(kCreateError);
    }
    switch (kind) {
        case ImageOutputKind::Bmp: {
            rowBytes_ = BmpRowBytes(width, bits);
            const std::uint32_t paletteBytes = twoColours_ ? 8 : 0;
            const std::uint32_t offset = 54 + paletteBytes;
            const std::uint32_t imageSize = std::uint32_t(rowBytes_ * height);
            // Room for the 54 header bytes and two palette entries of 4 bytes. Starting from zero,
            // the fields not set below stay 0, as does the black entry at 54.
            std::uint8_t h[62] = {'B', 'M'};
            PutLe(h + 2, offset + imageSize, 4);
            PutLe(h + 10, offset, 4);
            PutLe(h + 14, 40, 4);
            PutLe(h + 18, std::uint32_t(width), 4);
            PutLe(h + 22, std::uint32_t(height), 4);
            PutLe(h + 26, 1, 2);
            PutLe(h + 28, std::uint32_t(bits), 2);
            PutLe(h + 34, imageSize, 4);
            if (twoColours_) {  // black, white
                PutLe(h + 46, 2, 4);
                std::memset(h + 58, 0xFF, 3);
            }
            WriteAt(0, h, offset);
            // The whole file's room first: a full disk shows before any strip is rendered.
            try {
                // Writing the last byte stretches the file to its full size. That byte belongs to
                // the top image row, which WriteRow later overwrites.
                file_->WriteAt(offset + imageSize - 1, std::string_view("\0", 1));
            } catch (const data::FileWriteError&) {
                Fail(kSpaceError);
            }
            scratch_.assign(std::size_t(rowBytes_), 0);
            break;
        }
        case ImageOutputKind::Texture: {
            std::uint8_t h[8];
            PutLe(h, std::uint32_t(width * 5), 4);
            PutLe(h + 4, std::uint32_t(height * 5), 4);
            Append(h, 8);
            break;
        }
        case ImageOutputKind::Png: {
            png_ = std::make_unique<Png>();
            png_->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietPngError, nullptr);
            if (!png_->png) Fail(kCreateError);
            png_->info = png_create_info_struct(png_->png);
            // Covers the libpng calls in the rest of this case. When Fail throws, the png_ member
            // is already set, so its destructor frees the structures.
            if (!png_->info || setjmp(png_jmpbuf(png_->png))) Fail(kCreateError);
            png_set_write_fn(png_->png, file_.get(), WritePngBytes, FlushPngBytes);
            png_set_compression_level(png_->png, 7);
            png_set_IHDR(png_->png, png_->info, png_uint_32(width), png_uint_32(height), twoColours_ ? 1 : 8,
                         twoColours_ ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                         PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
            png_write_info(png_->png, png_->info);
            // Rows arrive as one byte per pixel or as blue, green, red. Packing squeezes the
            // former into single bits, and the other setting swaps the latter into PNG's red,
            // green, blue order.
            if (twoColours_)
                png_set_packing(png_->png);
            else
                png_set_bgr(png_->png);
            break;
        }
        case ImageOutputKind::None:
            break;
    }
}

ImageFileOutput::~ImageFileOutput() = default;

void ImageFileOutput::WriteAt(std::int64_t offset, const void* data, std::size_t size)
{
    try {
        file_->WriteAt(std::uint64_t(offset), {static_cast<const char*>(data), size});
    } catch (const data::FileWriteError&) {
        Fail(kWriteError);
    }
}

void ImageFileOutput::Append(const void* data, std::size_t size)
{
    try {
        file_->Write({static_cast<const char*>(data), size});
    } catch (const data::FileWriteError&) {
        Fail(kWriteError);
    }
}

void ImageFileOutput::WriteRow(const std::uint8_t* row)
{
    if (nextRow_ >= height_) Fail(kWriteError);
    const int y = nextRow_++;
    switch (kind_) {
        case ImageOutputKind::Bmp: {
            if (twoColours_) {
                // Bits are only ever switched on below, so those of the previous row must be
                // cleared first. Pixel 10 sets bit 0x20 of byte 1.
                std::fill(scratch_.begin(), scratch_.end(), 0);
                for (int x = 0; x < width_; ++x)
                    if (row[x]) scratch_[std::size_t(x / 8)] |= std::uint8_t(0x80 >> (x % 8));
            } else {
                std::memcpy(scratch_.data(), row, std::size_t(width_) * 3);
            }
            // BMP stores the bottom row first. With 100 rows, row 0 lands 99 row sizes after the
            // header and row 99 directly behind it.
            const std::int64_t offset = (twoColours_ ? 62 : 54) + rowBytes_ * (height_ - 1 - y);
            WriteAt(offset, scratch_.data(), scratch_.size());
            break;
        }
        case ImageOutputKind::Texture: {
            // The buffer is sized for the worst case plus 4 bytes in front. Those are filled last,
            // as compress2 only then has put the real size into length.
            uLongf length = compressBound(uLong(width_) * 3);
            scratch_.resize(length + 4);
            if (compress2(scratch_.data() + 4, &length, row, uLong(width_) * 3, 9) != Z_OK) Fail(kWriteError);
            // The number stored is three times the deflated size: 100 deflated bytes are preceded
            // by 300.
            PutLe(scratch_.data(), std::uint32_t(length * 3), 4);
            Append(scratch_.data(), length + 4);
            break;
        }
        case ImageOutputKind::Png:
            // Set again for every row, since a jump may only return into a function that is still
            // running.
            if (setjmp(png_jmpbuf(png_->png))) Fail(kWriteError);
            png_write_row(png_->png, const_cast<png_bytep>(row));
            break;
        case ImageOutputKind::None:
            break;
    }
}

void ImageFileOutput::Commit()
{
    // A file with missing rows is never renamed over the target.
    if (nextRow_ != height_) Fail(kWriteError);
    if (png_) {
        if (setjmp(png_jmpbuf(png_->png))) Fail(kWriteError);
        png_write_end(png_->png, png_->info);
        // The libpng structures hold a bare pointer to the writer, so they go before it is
        // committed.
        png_.reset();
    }
    try {
        file_->Commit();
    } catch (const data::FileWriteError&) {
        Fail(kWriteError);
    }
}

void FloydSteinbergRows::Row(const std::uint8_t* bgr, std::uint8_t* out)
{
    // below_[x + 1] holds the error already pushed onto pixel x of this row. Whole numbers
    // keep the sums exact, so the order in which errors arrive does not matter.
    std::vector<int> next(below_.size(), 0);
    int carry = 0;
    for (int x = 0; x < width_; ++x) {
        const std::uint8_t* p = bgr + 3 * x;
        // The weights add up to 256, so the plain grey level stays within 0 to 255; the errors
        // added to it can take the sum outside.
        const int grey = (77 * p[2] + 150 * p[1] + 29 * p[0]) / 256 + below_[std::size_t(x) + 1] + carry;
        const bool white = grey >= 128;
        out[x] = white ? 1 : 0;
        // A grey of 100 turns black with error 100: 43 goes right, then 18, 31 and 6 go below
        // left, below and below right.
        const int error = grey - (white ? 255 : 0);
        carry = error * 7 / 16;
        // Indexes are one ahead of the pixels, so x here is the pixel below left. The spare slot
        // at each end takes the shares that fall off the row's edges.
        next[std::size_t(x)] += error * 3 / 16;
        next[std::size_t(x) + 1] += error * 5 / 16;
        next[std::size_t(x) + 2] += error / 16;
    }
    below_.swap(next);
}

}  // namespace mapview
