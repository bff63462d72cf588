// Read-only access to an image file by offset, with every read checked against the
// file's size, and the exact-size zlib inflate of the tiled image formats.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace images {

class ImageFile {
public:
    ImageFile() = default;
    ImageFile(const ImageFile&) = delete;
    ImageFile& operator=(const ImageFile&) = delete;
    ~ImageFile();

    bool Open(const std::string& fileName);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    std::int64_t Size() const { return size_; }
    // Reads exactly n bytes at offset; false when any of them lies outside the file.
    bool ReadAt(std::int64_t offset, void* buffer, std::size_t n) const;

private:
    int fd_ = -1;
    std::int64_t size_ = 0;
};

// Inflates one zlib stream into exactly dstLen bytes; false when the stream is damaged,
// ends early or holds more.
bool InflateExact(const std::uint8_t* src, std::size_t srcLen, std::uint8_t* dst,
                  std::size_t dstLen);

// The same with one inflate state kept for many streams (a reader's tiles), so that
// each tile costs a reset instead of a set-up.
class Inflater {
public:
    Inflater();
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
    ~Inflater();
    bool InflateExact(const std::uint8_t* src, std::size_t srcLen, std::uint8_t* dst, std::size_t dstLen);

private:
    void* stream_;  // z_stream
    bool ready_ = false;
};

inline std::uint32_t ReadLe32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
inline std::uint16_t ReadLe16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }
inline std::uint32_t ReadBe32(const std::uint8_t* p)
{
    return std::uint32_t(p[3]) | std::uint32_t(p[2]) << 8 | std::uint32_t(p[1]) << 16 |
           std::uint32_t(p[0]) << 24;
}

}  // namespace images
