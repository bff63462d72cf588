// PCX decoding.
#include "images/pcx.h"

#include "images/image_file.h"

namespace images {

// Decodes a run-length coded PCX picture held in memory into one palette index per pixel. The
// header gives the size and pixel layout, and the checks on it come first because the later
// indexing relies on them. Each row is expanded into a scratch line and then converted. Pcx2Dib
// reads a whole file and passes its bytes here; damaged or truncated input gives an empty bitmap,
// not a partial picture.
Bitmap DecodePcx(const std::vector<std::uint8_t>& bytes)
{
    if (bytes.size() < 128 || bytes[0] != 10 || bytes[2] != 1)
        return {};
    const int bits = bytes[3];
    const int planes = bytes[65];
    // The header holds inclusive corners, hence the 1: columns 0 to 639 make 640 pixels.
    const int width = ReadLe16(&bytes[8]) - ReadLe16(&bytes[4]) + 1;
    const int height = ReadLe16(&bytes[10]) - ReadLe16(&bytes[6]) + 1;
    const int lineBytes = ReadLe16(&bytes[66]);
    const bool planar = bits == 1 && planes >= 1 && planes <= 4;
    const bool chunky = (bits == 4 || bits == 8) && planes == 1;
    // The lineBytes test keeps the reads of the pixel loop inside the line: 640 pixels at 1 bit
    // need at least 80 bytes per plane.
    if ((!planar && !chunky) || width <= 0 || height <= 0 || lineBytes * 8 < width * (planar ? 1 : bits))
        return {};
    // A run of two bytes gives at most 63 bytes: a size the data cannot fill is damage.
    if (std::int64_t(lineBytes) * planes * height > std::int64_t(bytes.size() - 128) * 32)
        return {};
    Bitmap out;
    if (!out.Create(width, height, 8))
        return {};
    for (int i = 0; i < 16; ++i)
        out.palette[std::size_t(i)] = {bytes[16 + 3 * i], bytes[17 + 3 * i], bytes[18 + 3 * i]};
    // The 256-colour palette is the last 768 bytes, preceded by a marker byte of 12; without it
    // the 16 header colours stay.
    if (bits == 8 && bytes.size() >= 128 + 769 && bytes[bytes.size() - 769] == 12)
        for (int i = 0; i < 256; ++i) {
            const std::uint8_t* p = &bytes[bytes.size() - 768 + 3 * std::size_t(i)];
            out.palette[std::size_t(i)] = {p[0], p[1], p[2]};
        }
    std::vector<std::uint8_t> line(std::size_t(lineBytes) * std::size_t(planes));
    std::size_t at = 128;
    for (int y = 0; y < height; ++y) {
        // One pass fills all planes of the row, so a run may cross from one plane into the next,
        // but what exceeds the row is dropped.
        for (std::size_t n = 0; n < line.size();) {
            if (at >= bytes.size())
                return {};
            std::uint8_t b = bytes[at++];
            std::size_t count = 1;
            // Two set top bits mark a run: C5 07 gives five bytes of 7.
            if ((b & 0xC0) == 0xC0) {
                count = b & 0x3F;
                if (at >= bytes.size())
                    return {};
                b = bytes[at++];
            }
            for (; count > 0 && n < line.size(); --count)
                line[n++] = b;
        }
        std::uint8_t* row = out.Row(y);
        for (int x = 0; x < width; ++x) {
            if (bits == 8) {
                row[x] = line[std::size_t(x)];
            } else if (bits == 4) {
                row[x] = std::uint8_t((line[std::size_t(x / 2)] >> (x % 2 ? 0 : 4)) & 15);
            } else {
                int v = 0;
                for (int p = 0; p < planes; ++p)
                    v |= ((line[std::size_t(p * lineBytes + x / 8)] >> (7 - x % 8)) & 1) << p;
                row[x] = std::uint8_t(v);
            }
        }
    }
    return out;
}

Bitmap Pcx2Dib(const std::string& fileName)
{
    ImageFile file;
    if (!file.Open(fileName) || file.Size() > (std::int64_t(64) << 20))
        return {};
    std::vector<std::uint8_t> bytes(std::size_t(file.Size()));
    if (!file.ReadAt(0, bytes.data(), bytes.size()))
        return {};
    return DecodePcx(bytes);
}

}  // namespace images
