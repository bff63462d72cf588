// The BMP reader.
#include "images/bmp.h"

#include "images/image_error.h"
#include "images/image_file.h"
#include "images/pixel_unpack.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace images {

// Reads an uncompressed BMP file into a top-down bitmap of 8 or 24 bits. The fixed 54-byte header
// is checked first, then whether the pixel rows fit in the file, and only then is the bitmap
// created. The colour table and the rows follow, each row passing through a buffer as long as a
// padded file row. Every failure returns an empty bitmap; a failed creation also shows a message,
// while the others set the image error.
Bitmap BmpLoadFromFile(const std::string& fileName)
{
    ClearImageError();
    ImageFile file;
    std::uint8_t head[54];
    if (!file.Open(fileName) || !file.ReadAt(0, head, sizeof head) || head[0] != 'B' || head[1] != 'M') {
        SetImageError("The file is not a bitmap");
        return {};
    }
    const std::uint32_t dataAt = ReadLe32(head + 10);
    const std::uint32_t infoSize = ReadLe32(head + 14);
    // Sound bitmaps of kinds not decoded here: OS/2 headers, RLE or bit-field pixels, 16 bits.
    const int bits = ReadLe16(head + 28);
    const std::uint32_t compression = ReadLe32(head + 30);
    const bool paletted = bits == 1 || bits == 4 || bits == 8;
    if (infoSize < 40 || compression != 0 || (!paletted && bits != 24 && bits != 32)) {
        SetImageError("The bitmap kind is not supported");
        return {};
    }
    const int width = std::int32_t(ReadLe32(head + 18));
    const std::int64_t rawHeight = std::int32_t(ReadLe32(head + 22));
    std::uint32_t colours = ReadLe32(head + 46);
    const bool bottomUp = rawHeight > 0;
    // A positive height means the bottom row is stored first, a negative one the top row. The
    // height is held in 64 bits so that negating the lowest 32-bit value does not overflow; the
    // result is then refused as larger than INT32_MAX.
    const std::int64_t height = bottomUp ? rawHeight : -rawHeight;
    Bitmap out;
    // The pixel rows must lie in the file before anything is made for them.
    if (width <= 0 || height <= 0 || height > INT32_MAX || dataAt > file.Size() ||
        SizeProduct(StrideFor(width, bits), height) > file.Size() - dataAt) {
        SetImageError("The bitmap is damaged");
        return {};
    }
    if (!out.Create(width, int(height), paletted ? 8 : 24)) {
        ShowBitmapFailed(true);
        return {};
    }
    if (paletted) {
        // A count of 0 stands for the full table, 16 colours at 4 bits. Larger counts are cut to
        // that, which also keeps the loop below within the 256 palette entries.
        if (colours == 0 || colours > (1u << bits))
            colours = 1u << bits;
        std::vector<std::uint8_t> table(colours * 4);
        // The colour table follows the info header, which starts at byte 14 and may be longer than
        // 40 bytes. Entries are blue, green, red and an unused byte.
        if (!file.ReadAt(14 + std::int64_t(infoSize), table.data(), table.size())) {
            SetImageError("The bitmap is damaged");
            return {};
        }
        for (std::uint32_t i = 0; i < colours; ++i)
            out.palette[i] = {table[4 * i + 2], table[4 * i + 1], table[4 * i]};
    }
    const std::int64_t rowBytes = StrideFor(width, bits);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(rowBytes));
    for (int y = 0; y < height; ++y) {
        if (!file.ReadAt(dataAt + std::int64_t(y) * rowBytes, row.data(), row.size())) {
            SetImageError("The bitmap is damaged");
            return {};
        }
        // In a bottom-up file of 100 rows, file row 0 goes to row 99. Pixels of 24 and 32 bits are
        // already in blue, green, red order, so they are copied without swapping; the fourth byte
        // of a 32-bit pixel is dropped.
        std::uint8_t* dst = out.Row(int(bottomUp ? height - 1 - y : y));
        if (paletted)
            UnpackPixels(row.data(), dst, width, bits);
        else if (bits == 24)
            std::memcpy(dst, row.data(), std::size_t(width) * 3);
        else
            for (int x = 0; x < width; ++x)
                std::memcpy(dst + 3 * x, row.data() + 4 * x, 3);
    }
    return out;
}

}  // namespace images
