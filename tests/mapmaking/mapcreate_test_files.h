// Test-only writers of the map-making product's files, from the layout alone: a region
// data file (400-byte header, row-major index of big-endian offset and size, the blocks)
// and a library file's text.
#pragma once

#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace mapcreatetest {

using Bytes = std::vector<std::uint8_t>;
using CellBlocks = std::map<std::pair<int, int>, Bytes>;  // (row, col) -> block

inline void PutBE32(Bytes& out, std::size_t at, std::uint32_t v)
{
    out[at] = std::uint8_t(v >> 24);
    out[at + 1] = std::uint8_t(v >> 16);
    out[at + 2] = std::uint8_t(v >> 8);
    out[at + 3] = std::uint8_t(v);
}

inline std::uint32_t GetBE32(const Bytes& in, std::size_t at)
{
    return (std::uint32_t(in[at]) << 24) | (std::uint32_t(in[at + 1]) << 16) | (std::uint32_t(in[at + 2]) << 8) |
           in[at + 3];
}

// The blocks are stored last cell first, so that a rewrite's packing in index order shows.
inline Bytes RegionFileBytes(int rows, int cols, const CellBlocks& blocks)
{
    const std::size_t header = 400 + std::size_t(rows * cols) * 8;
    Bytes out(header, 0);
    for (std::size_t i = 0; i < 400; ++i) out[i] = std::uint8_t(i * 7 + 3);
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
        const std::size_t at = 400 + std::size_t(it->first.first * cols + it->first.second) * 8;
        PutBE32(out, at, std::uint32_t(out.size() - header));
        PutBE32(out, at + 4, std::uint32_t(it->second.size()));
        out.insert(out.end(), it->second.begin(), it->second.end());
    }
    return out;
}

// The block of a cell as a reader of the layout finds it.
inline Bytes BlockOf(const Bytes& file, int cols, int headerSize, int row, int col)
{
    const std::size_t at = 400 + std::size_t(row * cols + col) * 8;
    const std::uint32_t offset = GetBE32(file, at), size = GetBE32(file, at + 4);
    if (size == 0) return {};
    return Bytes(file.begin() + headerSize + offset, file.begin() + headerSize + offset + size);
}

inline void WriteBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline Bytes ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace mapcreatetest
