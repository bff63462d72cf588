// Nearest-pixel stretch of a bitmap rectangle into 32-bit pixels.
#include "mapview/image_blit.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

namespace mapview {
namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

// Source coordinate of destination coordinate i (from 0..count) along one axis.
long long SourceAt(int start, int length, int count, int i)
{
    return start + (length == count ? i : (long long)i * length / count);
}

// One destination row from the in-bitmap columns [first, last) of the part: white around
// them, colours between. `columns` holds the source column of every part column, or is
// empty when they follow one another from `column0` (an unscaled copy).
void PaletteRow(const std::uint32_t* colours, const std::uint8_t* row, const std::vector<int>& columns, int column0,
                int first, int last, std::uint32_t* out)
{
    if (columns.empty()) {
        const std::uint8_t* in = row + column0 + first;
        for (int i = first; i < last; ++i) out[i] = colours[*in++];
    } else {
        for (int i = first; i < last; ++i) out[i] = colours[row[columns[std::size_t(i)]]];
    }
}

// 24-bit pixels are blue, green, red: read as a little-endian word and given full alpha.
// A four-byte read is safe for every pixel but the bitmap's last column.
inline std::uint32_t Bgr(const std::uint8_t* p)
{
    return 0xFF000000u | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
}

inline std::uint32_t BgrWide(const std::uint8_t* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    if constexpr (std::endian::native == std::endian::little)
        return v | 0xFF000000u;
    else
        return Bgr(p);
}

void BgrRow(const std::uint8_t* row, int width, const std::vector<int>& columns, int column0, int first, int last,
            std::uint32_t* out)
{
    if (first >= last) return;
    // The bitmap's last column is read by bytes; all others by words.
    const auto columnOf = [&](int i) { return columns.empty() ? column0 + i : columns[std::size_t(i)]; };
    int end = last;
    while (end > first && columnOf(end - 1) == width - 1) {
        --end;
        out[end] = Bgr(row + 3 * std::size_t(width - 1));
    }
    if (columns.empty()) {
        const std::uint8_t* in = row + 3 * std::size_t(column0 + first);
        for (int i = first; i < end; ++i, in += 3) out[i] = BgrWide(in);
    } else {
        for (int i = first; i < end; ++i) out[i] = BgrWide(row + 3 * std::size_t(columns[std::size_t(i)]));
    }
}

}  // namespace

void StretchToArgb32(const images::Bitmap& source, const BlitRect& from, std::uint32_t* destination,
                     int dstStride, int dw, int dh)
{
    StretchPartToArgb32(source, from, dw, dh, {0, 0, dw, dh}, destination, dstStride);
}

void StretchPartToArgb32(const images::Bitmap& source, const BlitRect& from, int dw, int dh, const BlitRect& part,
                         std::uint32_t* destination, int dstStride)
{
    if (dw <= 0 || dh <= 0 || part.width <= 0 || part.height <= 0) return;
    const int pw = part.width;
    std::array<std::uint32_t, 256> colours{};
    for (int i = 0; i < 256; ++i) {
        const images::Rgb& c = source.palette[std::size_t(i)];
        colours[std::size_t(i)] = 0xFF000000u | std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b;
    }
    // The source columns rise with the destination columns, so those inside the bitmap
    // are one run [first, last) with white on either side; an unscaled copy needs no map.
    const bool unscaled = from.width == dw;
    std::vector<int> columns;
    if (!unscaled) columns.resize(std::size_t(pw));
    int first = pw, last = 0;
    for (int i = 0; i < pw; ++i) {
        const long long x = SourceAt(from.x, from.width, dw, part.x + i);
        if (x < 0 || x >= source.width) continue;
        first = std::min(first, i);
        last = i + 1;
        if (!unscaled) columns[std::size_t(i)] = int(x);
    }
    const int column0 = from.x + part.x;  // source column of part column 0 when unscaled
    const bool rgb = source.bitsPerPixel == 24;
    long long previousY = -1;
    for (int j = 0; j < part.height; ++j) {
        std::uint32_t* out = destination + std::size_t(j) * std::size_t(dstStride);
        const long long y = SourceAt(from.y, from.height, dh, part.y + j);
        if (y < 0 || y >= source.height || source.Empty() || first >= last) {
            std::fill(out, out + pw, kWhite);
            previousY = -1;
            continue;
        }
        // Enlarged views repeat each source row: copy the row just made.
        if (y == previousY) {
            std::memcpy(out, out - dstStride, std::size_t(pw) * sizeof(std::uint32_t));
            continue;
        }
        previousY = y;
        std::fill(out, out + first, kWhite);
        std::fill(out + last, out + pw, kWhite);
        const std::uint8_t* row = source.Row(int(y));
        if (rgb)
            BgrRow(row, source.width, columns, column0, first, last, out);
        else
            PaletteRow(colours.data(), row, columns, column0, first, last, out);
    }
}

}  // namespace mapview
