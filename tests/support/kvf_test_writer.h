// Test-only writer of ".kvf" files, made from the file layout (header, information
// header, level directory, level headers, tile and row tables), so that the readers are
// checked against files built from the definition rather than by our own reader.
// Header-only so that the benchmarks can use it too.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kvftest {

using PixelFn = std::function<std::uint8_t(int x, int y)>;

// Red, green and blue in memory; ColourTable writes the channels blue first with a zero fourth
// byte.
struct Colour {
    std::uint8_t r, g, b;
};

// Palette entry i = (i, 255 - i, i / 2): every index has a distinct colour.
inline std::vector<Colour> TestPalette()
{
    std::vector<Colour> p(256);
    for (int i = 0; i < 256; ++i)
        p[i] = {std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i / 2)};
    return p;
}

// Fills the 4096 stored bytes (bottom row first) of tile (column, row) directly.
using TileFn = std::function<void(int column, int row, std::uint8_t* stored)>;

struct Level {
    // Without a tile function, pixel must be set: it is called once for each position inside width
    // by height, with (0, 0) at the top left.
    int width = 0, height = 0;
    float scale = 100.0f;
    PixelFn pixel;
    std::vector<Colour> colours = TestPalette();
    TileFn tile = nullptr;  // when set, used instead of pixel (large benchmark images)
};

// A growing little-endian byte buffer. Values are split by shifts, so the bytes do not depend on
// the host's byte order: u16(0x7778) appends 78 then 77. Its size is also the file position of the
// next byte, which is how the writers obtain their offsets.
struct Bytes {
    std::vector<std::uint8_t> data;
    void u8(unsigned v) { data.push_back(std::uint8_t(v)); }
    void u16(unsigned v) { u8(v & 0xFF); u8((v >> 8) & 0xFF); }
    void u32(std::uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); }
    void f32(float f) { std::uint32_t v; std::memcpy(&v, &f, 4); u32(v); }
    void put(const std::vector<std::uint8_t>& b) { data.insert(data.end(), b.begin(), b.end()); }
    // Overwrites four bytes already written, so the slot must have been reserved first; the buffer
    // does not grow.
    void set32(std::size_t at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i) data[at + i] = std::uint8_t(v >> (8 * i));
    }
    std::size_t size() const { return data.size(); }
};

inline std::vector<std::uint8_t> Deflate(const std::vector<std::uint8_t>& raw)
{
    // len goes in as the room available, the largest size zlib may need, and comes back as the
    // size used, hence the second resize.
    uLongf len = compressBound(uLong(raw.size()));
    std::vector<std::uint8_t> out(len);
    compress2(out.data(), &len, raw.data(), uLong(raw.size()), 6);
    out.resize(len);
    return out;
}

inline void Header(Bytes& b, int magic, int width, int height, int bits, bool compress)
{
    // These fields take 14 bytes and the information header 40, so what follows starts at byte 54.
    b.u16(magic); b.u32(0); b.u16(64); b.u16(compress ? 1 : 0); b.u32(0);
    // BITMAPINFOHEADER
    b.u32(40); b.u32(std::uint32_t(width)); b.u32(std::uint32_t(height)); b.u16(1); b.u16(bits);
    for (int i = 0; i < 6; ++i) b.u32(0);
}

inline void ColourTable(Bytes& b, const std::vector<Colour>& colours)
{
    // The table has 256 entries at any bit depth, 1024 bytes in all; missing colours become black
    // and those past 256 are dropped.
    for (int i = 0; i < 256; ++i) {
        const Colour c = i < int(colours.size()) ? colours[i] : Colour{0, 0, 0};
        b.u8(c.b); b.u8(c.g); b.u8(c.r); b.u8(0);
    }
}

// Writes a tiled file: levels[0] is the full image; `overview` is the overview level.
inline std::vector<std::uint8_t> TiledKvf(const std::vector<Level>& levels, const Level& overview,
                                          bool compress = true, int magic = 0x7778)
{
    Bytes b;
    Header(b, magic, levels[0].width, levels[0].height, 8, compress);
    b.u32(0);
    b.u16(unsigned(levels.size()));
    for (const Level& l : levels) b.f32(l.scale);
    b.f32(0.0f);
    // Compressed one-value tiles by their value, shared by all levels, so a large plain image is
    // deflated once per value; the bytes are still written out for each tile.
    std::map<int, std::vector<std::uint8_t>> constantTiles;
    auto writeLevel = [&](const Level& l) {
        const std::uint32_t at = std::uint32_t(b.size());
        // Rounded up, so a part tile counts: a width of 65 gives 2 tiles across.
        const int across = (l.width + 63) / 64, down = (l.height + 63) / 64;
        b.u32(std::uint32_t(l.width)); b.u32(std::uint32_t(l.height)); b.u16(across); b.u16(down);
        ColourTable(b, l.colours);
        const std::size_t table = b.size();
        // One slot more than there are tiles, filled in as the tiles are written. The extra one
        // receives the end of the last tile, so a tile's length is the next offset minus its own.
        for (int i = 0; i <= across * down; ++i) b.u32(0);
        // The buffer is reused from tile to tile, so a tile function has to fill all 4096 bytes or
        // the previous tile shows through.
        std::vector<std::uint8_t> tile(4096);
        for (int k = 0; k < across * down; ++k) {
            const int tx = (k % across) * 64, ty = (k / across) * 64;
            if (l.tile)
                l.tile(k % across, k / across, tile.data());
            for (int r = 0; r < 64 && !l.tile; ++r)  // stored bottom row first
                for (int c = 0; c < 64; ++c) {
                    const int x = tx + c, y = ty + r;
                    // The top row of the tile, r = 0, lands at byte 4032 and the bottom row at 0.
                    // Positions beyond the image edge get index 0.
                    tile[std::size_t((63 - r) * 64 + c)] =
                        (x < l.width && y < l.height) ? l.pixel(x, y) : 0;
                }
            b.set32(table + 4 * std::size_t(k), std::uint32_t(b.size()));
            if (!compress) { b.put(tile); continue; }
            bool constant = true;
            for (std::uint8_t v : tile) constant = constant && v == tile[0];
            if (constant) {
                auto& z = constantTiles[tile[0]];
                if (z.empty()) z = Deflate(tile);
                b.put(z);
            } else {
                b.put(Deflate(tile));
            }
        }
        b.set32(table + 4 * std::size_t(across * down), std::uint32_t(b.size()));
        return at;
    };
    std::vector<std::uint32_t> levelAt;
    for (const Level& l : levels) levelAt.push_back(writeLevel(l));
    const std::uint32_t overviewAt = writeLevel(overview);
    const std::uint32_t directory = std::uint32_t(b.size());
    // The directory has 20 level slots whatever the number of levels, zero where unused, then the
    // overview's offset. The file's last four bytes give the directory's own position, so it is
    // found from the end.
    for (int i = 0; i < 20; ++i) b.u32(i < int(levelAt.size()) ? levelAt[i] : 0);
    b.u32(overviewAt);
    b.u32(directory);
    return b.data;
}

// Writes a row-layout file of 1, 2, 4 or 8 bits per pixel.
inline std::vector<std::uint8_t> RowKvf(int width, int height, int bits, const PixelFn& pixel,
                                        bool compress = true,
                                        const std::vector<Colour>& colours = TestPalette())
{
    Bytes b;
    Header(b, 0x7777, width, height, bits, compress);
    ColourTable(b, colours);
    std::vector<std::uint32_t> offsets;
    // Rounded up to whole bytes with no further padding: 10 pixels of 1 bit take 2 bytes.
    const int rowBytes = (width * bits + 7) / 8;
    for (int y = 0; y < height; ++y) {
        std::vector<std::uint8_t> row(std::size_t(rowBytes), 0);
        for (int x = 0; x < width; ++x) {
            const int perByte = 8 / bits;
            // The leftmost pixel takes the highest bits: at 4 bits, x = 0 is shifted by 4 and x =
            // 1 by 0. A pixel value must fit in the bit count, or it spills into its neighbour's
            // bits.
            row[std::size_t(x / perByte)] |=
                std::uint8_t(pixel(x, y) << (8 - bits * (x % perByte + 1)));
        }
        offsets.push_back(std::uint32_t(b.size()));
        if (compress)
            b.put(Deflate(row));
        else
            b.put(row);
    }
    // The end of the last row, so that height + 1 offsets bound every row. Rows are stored top
    // first, unlike those inside a tile.
    offsets.push_back(std::uint32_t(b.size()));
    const std::uint32_t table = std::uint32_t(b.size());
    for (std::uint32_t o : offsets) b.u32(o);
    b.u32(table);
    return b.data;
}

inline void WriteFile(const std::string& path, const std::vector<std::uint8_t>& data)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
}

}  // namespace kvftest
