// The readers' bitmap type: creation with a size limit, the grey and colour bitmaps and
// the overlay colour table.
#include "images/bitmap.h"

#include "core/globals.h"
#include "platform/dialogs.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <string>
#include <sys/mman.h>

namespace images {

// Creates the pixel buffers that the image readers fill, along with the grey palette and the
// message for a failed creation. Create goes through CreateForRows, which checks the size with
// StrideFor and SizeProduct before it allocates. Size arithmetic saturates at INT64_MAX instead of
// wrapping, so a single comparison with the limit catches negative and overflowing sizes. Large
// buffers come from MapPixelBlock through the vector's allocator already zeroed, and Create relies
// on this when it skips its own clearing.
std::int64_t SizeProduct(std::int64_t a, std::int64_t b)
{
    std::int64_t product = 0;
    if (a < 0 || b < 0 || __builtin_mul_overflow(a, b, &product))
        return INT64_MAX;
    return product;
}

std::int64_t StrideFor(std::int64_t width, int bitsPerPixel)
{
    const std::int64_t bits = SizeProduct(width, bitsPerPixel);
    // Rounds up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, 3 words and a remainder,
    // so 16 bytes. Dividing first, rather than adding 31, keeps a saturated bit count from
    // overflowing.
    return (bits / 32 + (bits % 32 != 0)) * 4;
}

void* MapPixelBlock(std::size_t bytes)
{
    // The madvise calls below are only hints: if the kernel refuses them, the block still works
    // and its pages arrive at first touch.
    void* block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) throw std::bad_alloc();
    // Large pages cut the cost of providing the block, which whole-image decodes pay in
    // full; then all pages are provided in one call rather than fault by fault.
    ::madvise(block, bytes, MADV_HUGEPAGE);
    ::madvise(block, bytes, MADV_POPULATE_WRITE);
    return block;
}

// The byte count must be the one that was mapped; the allocator derives it from the same element
// count in both directions.
void UnmapPixelBlock(void* block, std::size_t bytes) { ::munmap(block, bytes); }

bool Bitmap::Create(int w, int h, int bpp)
{
    if (!CreateForRows(w, h, bpp))
        return false;
    // A mapped block is new and zeroed already.
    if (pixels.size() < kMappedPixelBytes)
        std::fill(pixels.begin(), pixels.end(), std::uint8_t(0));
    return true;
}

bool Bitmap::CreateForRows(int w, int h, int bpp)
{
    // Clearing first means that every failure below leaves an empty bitmap, not the previous
    // picture.
    Clear();
    if (w <= 0 || h <= 0 || (bpp != 8 && bpp != 24))
        return false;
    const std::int64_t rowBytes = StrideFor(w, bpp);
    if (SizeProduct(rowBytes, h) > kMaxBitmapBytes) {
        // ShowBitmapFailed reads errno, so a size over the limit is reported like memory that ran
        // out.
        errno = ENOMEM;
        return false;
    }
    try {
        pixels.resize(std::size_t(rowBytes * h));
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        return false;
    }
    // The fields are set only once the memory is there, and before the padding is cleared, because
    // Row needs the stride.
    width = w;
    height = h;
    bitsPerPixel = bpp;
    stride = int(rowBytes);
    // Bytes of a row that hold pixels: 5 pixels of 24 bits use 15 of the 16 bytes, leaving one to
    // clear.
    const std::size_t used = (std::size_t(w) * std::size_t(bpp) + 7) / 8;
    if (used < std::size_t(stride))
        for (int y = 0; y < h; ++y)
            std::fill(Row(y) + used, Row(y) + stride, std::uint8_t(0));
    return true;
}

Bitmap CreateGreyDib(int width, int height)
{
    Bitmap bitmap;
    if (bitmap.Create(width, height, 8))
        for (int i = 0; i < 256; ++i)
            bitmap.palette[i] = {std::uint8_t(i), std::uint8_t(i), std::uint8_t(i)};
    return bitmap;
}

Bitmap CreateRgbDib(int width, int height)
{
    Bitmap bitmap;
    bitmap.Create(width, height, 24);
    return bitmap;
}

const std::array<Rgb, 41> ImageOverlayColours = {{
    {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
    {128, 0, 128},   {0, 128, 128},   {128, 128, 128}, {192, 192, 192}, {255, 0, 0},
    {0, 255, 0},     {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},
    {192, 192, 192}, {128, 128, 128}, {255, 255, 255}, {255, 128, 64},  {255, 128, 128},
    {231, 193, 44},  {43, 133, 200},  {191, 218, 247}, {88, 158, 235},  {27, 114, 209},
    {17, 72, 134},   {251, 176, 191}, {248, 109, 137}, {244, 43, 83},   {187, 9, 45},
    {32, 32, 32},    {64, 62, 64},    {96, 96, 96},    {128, 128, 128}, {144, 144, 144},
    {160, 160, 160}, {176, 176, 176}, {192, 192, 192}, {208, 208, 208}, {224, 224, 224},
    {240, 240, 240},
}};

void ShowBitmapFailed(bool withErrorNumber)
{
    // Read before any other call, since the text lookup may change errno.
    const int error = errno ? errno : ENOMEM;
    std::string text = core::ResourceString(kBitmapFailedText);
    if (withErrorNumber) text = core::ResourceString("Win32 Error # %1 - %2", {std::to_string(error), text});
    platform::MessageDlg(text, platform::MsgDlgType::Error, platform::mbOK);
}

}  // namespace images
