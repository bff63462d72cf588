// The TIFF reader: tags and palettes, rows expanded from strips or tiles, the display,
// region, whole-image and rectangle reads, RGB images, and the GeoTIFF key listing.
#include "images/tiff.h"

#include "core/globals.h"
#include "images/image_error.h"
#include "images/pixel_unpack.h"
#include "images/region_copy.h"
#include "images/screen.h"
#include "platform/dialogs.h"

#include <geotiff.h>
#include <xtiffio.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace images {

namespace {

constexpr int kMaxDimension = 1 << 24;
constexpr std::int64_t kMaxBlockBytes = std::int64_t(256) << 20;
constexpr const char* kTooManyColours = "This TIFF file has more than 256 colors and cannot be processed";
constexpr const char* kTooFewColours = "This TIFF file has less than 16 colors and cannot be processed";

void SilenceLibtiff()
{
    static const bool done = [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
        return true;
    }();
    (void)done;
}

// Every strip or tile the file lists must lie inside the file: a cut-off file then fails
// at the open instead of showing blank bands later. storedBytes receives their sum.
bool StripsInsideFile(TIFF* tif, const std::string& fileName, std::uint64_t& storedBytes)
{
    storedBytes = 0;
    std::error_code error;
    const auto fileSize = std::uint64_t(std::filesystem::file_size(fileName, error));
    if (error)
        return false;
    const std::uint32_t count = TIFFIsTiled(tif) ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
    for (std::uint32_t i = 0; i < count; ++i) {
        int failed = 0;
        const std::uint64_t offset = TIFFGetStrileOffsetWithErr(tif, i, &failed);
        const std::uint64_t bytes = TIFFGetStrileByteCountWithErr(tif, i, &failed);
        if (failed || offset > fileSize || bytes > fileSize - offset)
            return false;
        storedBytes += bytes;
    }
    return count > 0;
}

// Whether the stored bytes can expand to the declared picture under the file's
// compression, checked before any bitmap is made for it. The bounds are the most each
// scheme can make of a byte; the other schemes are given a bound that none of them
// reaches on a real picture (zstd's longest runs make about 35,000 bytes of one).
bool SizeFitsStoredBytes(std::uint16_t compression, std::uint64_t storedBytes, std::int64_t rowBytes,
                         std::uint32_t height, std::uint16_t samples)
{
    std::int64_t ratio = 0;
    switch (compression) {
    case COMPRESSION_NONE: ratio = 1; break;
    case COMPRESSION_PACKBITS: ratio = 64; break;       // two bytes give at most 128
    case COMPRESSION_LZW: ratio = 2048; break;          // one code table makes under 1400 a byte
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE: ratio = 1032; break;      // deflate's limit
    case COMPRESSION_JPEG: ratio = 4096 * std::int64_t(samples); break;  // a block of 32 x 32 pixels in two bits
    case COMPRESSION_CCITTRLE:
    case COMPRESSION_CCITTFAX3:
    case COMPRESSION_CCITTFAX4: ratio = SizeProduct(8, rowBytes); break;  // a row repeated in one bit
    default: ratio = std::int64_t(1) << 16; break;
    }
    // A picture whose size does not even fit a number is refused whatever the ratio.
    const std::int64_t picture = SizeProduct(rowBytes, height);
    const auto stored = std::int64_t(std::min<std::uint64_t>(storedBytes, INT64_MAX));
    return picture != INT64_MAX && picture - 256 <= SizeProduct(stored, ratio);
}

bool IsRgb(int photometric) { return photometric == PHOTOMETRIC_RGB || photometric == PHOTOMETRIC_YCBCR; }

TiffHandle OpenTiff(const std::string& fileName)
{
    SilenceLibtiff();
    ClearImageError();
    auto image = std::make_unique<TTiffImage>();
    image->tif = TIFFOpen(fileName.c_str(), "r");
    if (!image->tif) {
        SetImageError("The file cannot be opened as a TIFF image");
        return nullptr;
    }
    TIFF* tif = image->tif;
    std::uint32_t w = 0, h = 0, rps = 0, tw = 0, th = 0;
    std::uint16_t bps = 1, spp = 1, photometric = PHOTOMETRIC_MINISBLACK;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bps);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &spp);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rps);
    if (w == 0 || h == 0 || w > kMaxDimension || h > kMaxDimension) {
        SetImageError("The image size in the file is not valid");
        return nullptr;
    }
    // A scheme no codec here decodes fails every strip: refused before anything is sized.
    std::uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    if (!TIFFIsCODECConfigured(compression)) {
        SetImageError("The compression of the TIFF image is not supported");
        return nullptr;
    }
    std::uint64_t storedBytes = 0;
    if (!StripsInsideFile(tif, fileName, storedBytes)) {
        SetImageError("The TIFF file is truncated or its strip table is damaged");
        return nullptr;
    }
    if (!SizeFitsStoredBytes(compression, storedBytes, PackedBytes(SizeProduct(w, bps), spp), h, spp)) {
        SetImageError("The TIFF image is larger than its file can hold");
        return nullptr;
    }
    image->width = int(w);
    image->height = int(h);
    image->bitsPerSample = bps;
    image->samplesPerPixel = spp;
    image->photometric = photometric;
    image->rowsPerStrip = int(std::clamp<std::uint32_t>(rps, 1, h));
    image->tiled = TIFFIsTiled(tif);
    if (image->tiled) {
        TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tw);
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &th);
        if (tw == 0 || th == 0 || tw > kMaxDimension || th > kMaxDimension) {
            SetImageError("The tile size in the file is not valid");
            return nullptr;
        }
        image->tileWidth = int(tw);
        image->tileHeight = int(th);
    }
    const int bits = bps;
    if (photometric == PHOTOMETRIC_PALETTE) {
        std::uint16_t *r = nullptr, *g = nullptr, *b = nullptr;
        const int entries = bits <= 8 ? 1 << bits : 0;
        if (entries && TIFFGetField(tif, TIFFTAG_COLORMAP, &r, &g, &b)) {
            for (int i = 0; i < entries; ++i) {
                image->colourMap[i] = {std::uint8_t(r[i] >> 8), std::uint8_t(g[i] >> 8), std::uint8_t(b[i] >> 8)};
                image->colourMapBlack[i] = r[i] < 256 && g[i] < 256 && b[i] < 256;
            }
            for (int i = entries; i < 256; ++i)
                image->colourMapBlack[i] = true;
        }
        image->palette = image->colourMap;
    } else if (bits >= 1 && bits <= 8) {
        // Grey levels spread over the full range, so that 2- and 4-bit images are not
        // shown nearly black; white-is-zero images count down.
        const int top = (1 << bits) - 1;
        for (int i = 0; i <= top; ++i) {
            int v = i * 255 / top;
            if (photometric == PHOTOMETRIC_MINISWHITE)
                v = 255 - v;
            image->palette[i] = {std::uint8_t(v), std::uint8_t(v), std::uint8_t(v)};
        }
    }
    return image;
}

// Checks that the image is one the 8-bit operations read; shows the system's message
// for more than 8 bits or several samples.
bool CheckEightBit(const TTiffImage& image, bool showMessages)
{
    if (image.bitsPerSample == 0) {
        if (showMessages)
            platform::MessageDlg(core::ResourceString(kTooFewColours), platform::MsgDlgType::Error, platform::mbOK);
        SetImageError(kTooFewColours);
        return false;
    }
    if (image.bitsPerSample > 8 || image.samplesPerPixel != 1) {
        if (showMessages)
            platform::MessageDlg(core::ResourceString(kTooManyColours), platform::MsgDlgType::Error, platform::mbOK);
        SetImageError(kTooManyColours);
        return false;
    }
    const int b = image.bitsPerSample;
    if (b != 1 && b != 2 && b != 4 && b != 8) {
        SetImageError("The pixel depth of the TIFF image is not supported");
        return false;
    }
    return true;
}

// The raw bytes of image row y (packed pixels, or samples for RGB), read through the
// strip or band of tiles that holds it; null when it cannot be read.
const std::uint8_t* RawRow(TTiffImage& image, int y)
{
    TIFF* tif = image.tif;
    const int perRow = image.tiled ? image.tileHeight : image.rowsPerStrip;
    const std::int64_t number = y / perRow;
    if (number != image.blockNumber) {
        image.blockNumber = -1;
        ++image.stripsRead;
        if (image.tiled) {
            const tmsize_t tileBytes = TIFFTileSize(tif);
            const tmsize_t tileRowBytes = TIFFTileRowSize(tif);
            const std::int64_t across = (image.width + image.tileWidth - 1) / image.tileWidth;
            if (tileBytes <= 0 || tileRowBytes <= 0 || SizeProduct(tileRowBytes, image.tileHeight) > tileBytes ||
                SizeProduct(tileBytes, across) > kMaxBlockBytes)
                return nullptr;
            image.blockRowBytes = tileRowBytes * across;
            image.block.assign(std::size_t(tileBytes * across), 0);
            std::vector<std::uint8_t> tile(static_cast<std::size_t>(tileBytes));
            for (std::int64_t tc = 0; tc < across; ++tc) {
                const ttile_t t = TIFFComputeTile(tif, std::uint32_t(tc * image.tileWidth),
                                                  std::uint32_t(number * image.tileHeight), 0, 0);
                if (TIFFReadEncodedTile(tif, t, tile.data(), tileBytes) < 0)
                    return nullptr;
                for (int r = 0; r < image.tileHeight; ++r)
                    std::memcpy(image.block.data() + r * image.blockRowBytes + tc * tileRowBytes,
                                tile.data() + r * tileRowBytes, std::size_t(tileRowBytes));
            }
        } else {
            const tmsize_t stripBytes = TIFFStripSize(tif);
            const tmsize_t rowBytes = TIFFScanlineSize(tif);
            if (stripBytes <= 0 || rowBytes <= 0 || stripBytes > kMaxBlockBytes ||
                number >= std::int64_t(TIFFNumberOfStrips(tif)))
                return nullptr;
            image.blockRowBytes = rowBytes;
            image.block.assign(std::size_t(stripBytes), 0);
            const tmsize_t got = TIFFReadEncodedStrip(tif, std::uint32_t(number), image.block.data(), stripBytes);
            if (got < 0)
                return nullptr;
        }
        image.blockNumber = number;
    }
    const std::int64_t at = std::int64_t(y % perRow) * image.blockRowBytes;
    const std::int64_t need = PackedBytes(SizeProduct(image.width, image.bitsPerSample), image.samplesPerPixel);
    if (at + need > std::int64_t(image.block.size()))
        return nullptr;
    return image.block.data() + at;
}

// Image row y as one palette index a byte.
const std::uint8_t* ExpandedRow(TTiffImage& image, int y)
{
    const std::uint8_t* raw = RawRow(image, y);
    if (!raw)
        return nullptr;
    image.row.resize(std::size_t(image.width));
    UnpackPixels(raw, image.row.data(), image.width, image.bitsPerSample);
    return image.row.data();
}

void WholeImagePalette(const TTiffImage& image, Palette& palette)
{
    palette = image.palette;
    if (image.photometric != PHOTOMETRIC_PALETTE)
        return;
    for (int i = 0; i < 40; ++i)
        if (image.colourMapBlack[216 + i])
            palette[std::size_t(216 + i)] = ImageOverlayColours[std::size_t(i)];
}

bool ContiguousRgb8(const TTiffImage& image)
{
    std::uint16_t planar = PLANARCONFIG_CONTIG;
    TIFFGetFieldDefaulted(image.tif, TIFFTAG_PLANARCONFIG, &planar);
    return image.photometric == PHOTOMETRIC_RGB && image.bitsPerSample == 8 &&
           image.samplesPerPixel >= 3 && planar == PLANARCONFIG_CONTIG;
}

// Three 8-bit samples a pixel, interleaved, rows top down: the rows are copied as they
// are decoded instead of through libtiff's RGBA image of the whole picture.
bool PlainRgbRows(const TTiffImage& image)
{
    std::uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(image.tif, TIFFTAG_ORIENTATION, &orientation);
    return ContiguousRgb8(image) && image.samplesPerPixel == 3 && orientation == ORIENTATION_TOPLEFT;
}

Bitmap LoadPlainRgb(TTiffImage& image)
{
    Bitmap bitmap;
    if (!bitmap.CreateForRows(image.width, image.height, 24)) {
        ShowBitmapFailed(true);
        return {};
    }
    for (int y = 0; y < bitmap.height; ++y) {
        const std::uint8_t* in = RawRow(image, y);
        if (!in) {
            SetImageError("The TIFF image cannot be decoded");
            return {};
        }
        std::uint8_t* out = bitmap.Row(y);
        for (int x = 0; x < bitmap.width; ++x, in += 3, out += 3) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
    }
    return bitmap;
}

}  // namespace

TTiffImage::~TTiffImage()
{
    if (tif)
        TIFFClose(tif);
}

bool TiffReadRegion(TTiffImage* handle, Bitmap& destination, int reductionFactor, int firstRow,
                    int rowCount, int firstColumn, int columnCount)
{
    if (!handle)
        return false;
    TTiffImage& image = *handle;
    CopyReducedRegion(destination, image.width, image.height, reductionFactor, firstRow, rowCount,
                      firstColumn, columnCount, false,
                      [&image](int y) { return ExpandedRow(image, y); });
    return true;
}

Bitmap TiffOpenForDisplay(const std::string& fileName, int reductionFactor, TiffHandle& handle,
                          int& width, int& height, bool& rgbImage)
{
    rgbImage = false;
    handle = OpenTiff(fileName);
    if (!handle)
        return {};
    if (IsRgb(handle->photometric)) {
        handle.reset();
        rgbImage = true;
        return {};
    }
    if (!CheckEightBit(*handle, true)) {
        handle.reset();
        return {};
    }
    const int f = std::max(1, reductionFactor);
    width = handle->width / f;
    height = handle->height / f;
    Bitmap bitmap;
    if (!bitmap.Create(width, ScreenHeightPixels * f, 8)) {
        ShowBitmapFailed(false);
        handle.reset();
        return {};
    }
    bitmap.palette = handle->palette;
    TiffReadRegion(handle.get(), bitmap, f, 0, ScreenHeightPixels, 0, 0);
    return bitmap;
}

void TiffClose(TiffHandle& handle) { handle.reset(); }

Bitmap TiffLoadWhole(const std::string& fileName, int reductionFactor, bool& rgbImage)
{
    rgbImage = false;
    TiffHandle image = OpenTiff(fileName);
    if (!image)
        return {};
    if (IsRgb(image->photometric)) {
        rgbImage = true;
        return {};
    }
    if (!CheckEightBit(*image, true))
        return {};
    const int f = std::max(1, reductionFactor);
    Bitmap bitmap;
    if (!bitmap.CreateForRows(image->width / f, image->height / f, 8)) {
        ShowBitmapFailed(true);
        return {};
    }
    WholeImagePalette(*image, bitmap.palette);
    const bool wholeBytes = image->bitsPerSample == 8 && f == 1;
    for (int y = 0; y < bitmap.height; ++y) {
        // Bytes of 8-bit rows go straight in; other depths and reductions through the
        // expanded row.
        const std::uint8_t* row = wholeBytes ? RawRow(*image, y) : ExpandedRow(*image, y * f);
        if (!row) {
            SetImageError("A strip of the TIFF image is damaged");
            return {};
        }
        std::uint8_t* out = bitmap.Row(y);
        if (wholeBytes) {
            std::memcpy(out, row, std::size_t(bitmap.width));
            continue;
        }
        for (int x = 0; x < bitmap.width; ++x)
            out[x] = row[std::size_t(x) * std::size_t(f)];
    }
    return bitmap;
}

Bitmap TiffLoadWholeRgb(const std::string& fileName)
{
    TiffHandle image = OpenTiff(fileName);
    if (!image)
        return {};
    if (PlainRgbRows(*image))
        return LoadPlainRgb(*image);
    Bitmap bitmap;
    if (std::int64_t(image->width) * image->height * 4 > kMaxBitmapBytes ||
        !bitmap.Create(image->width, image->height, 24)) {
        ShowBitmapFailed(true);
        return {};
    }
    std::vector<std::uint32_t> rgba;
    try {
        rgba.resize(std::size_t(image->width) * std::size_t(image->height));
    } catch (const std::bad_alloc&) {
        ShowBitmapFailed(true);
        return {};
    }
    if (!TIFFReadRGBAImageOriented(image->tif, std::uint32_t(image->width), std::uint32_t(image->height),
                                   rgba.data(), ORIENTATION_TOPLEFT, 1)) {
        SetImageError("The TIFF image cannot be decoded");
        return {};
    }
    for (int y = 0; y < bitmap.height; ++y) {
        std::uint8_t* out = bitmap.Row(y);
        const std::uint32_t* in = rgba.data() + std::size_t(y) * std::size_t(bitmap.width);
        for (int x = 0; x < bitmap.width; ++x) {
            out[3 * x] = std::uint8_t(TIFFGetB(in[x]));
            out[3 * x + 1] = std::uint8_t(TIFFGetG(in[x]));
            out[3 * x + 2] = std::uint8_t(TIFFGetR(in[x]));
        }
    }
    return bitmap;
}

Bitmap TiffReadRect(const std::string& fileName, int x, int y, int width, int height)
{
    TiffHandle image = OpenTiff(fileName);
    if (!image)
        return {};
    width = std::min(width, image->width);
    height = std::min(height, image->height);
    const bool rgb = IsRgb(image->photometric);
    if (rgb && !ContiguousRgb8(*image)) {
        // Other RGB forms (16 bits, YCbCr, separate planes) go through libtiff's RGBA reader.
        image.reset();
        const Bitmap whole = TiffLoadWholeRgb(fileName);
        Bitmap bitmap;
        if (whole.Empty() || !bitmap.Create(width, height, 24))
            return {};
        for (int r = std::max(y, 0); r < y + height && r < whole.height; ++r)
            for (int c = std::max(x, 0); c < x + width && c < whole.width; ++c)
                std::memcpy(bitmap.Row(r - y) + 3 * (c - x), whole.Row(r) + 3 * c, 3);
        return bitmap;
    }
    if (!rgb && !CheckEightBit(*image, true))
        return {};
    Bitmap bitmap;
    if (!bitmap.Create(width, height, rgb ? 24 : 8)) {
        if (width > 0 && height > 0)
            ShowBitmapFailed(true);
        return {};
    }
    WholeImagePalette(*image, bitmap.palette);
    for (std::int64_t r = std::max(y, 0); r < std::int64_t(y) + height && r < image->height; ++r) {
        std::uint8_t* out = bitmap.Row(int(r - y));
        const std::int64_t c0 = std::max(x, 0);
        const std::int64_t c1 = std::min<std::int64_t>(std::int64_t(x) + width, image->width);
        if (rgb) {
            const std::uint8_t* raw = RawRow(*image, int(r));
            const int spp = image->samplesPerPixel;
            for (std::int64_t c = c0; raw && c < c1; ++c) {
                const std::uint8_t* p = raw + c * spp;
                std::uint8_t* q = out + 3 * (c - x);
                q[0] = p[2];
                q[1] = p[1];
                q[2] = p[0];
            }
        } else if (const std::uint8_t* row = ExpandedRow(*image, int(r))) {
            for (std::int64_t c = c0; c < c1; ++c)
                out[c - x] = row[c];
        }
    }
    return bitmap;
}

bool TiffGetSize(const std::string& fileName, int& width, int& height)
{
    TiffHandle image = OpenTiff(fileName);
    if (!image)
        return false;
    width = image->width;
    height = image->height;
    return true;
}

bool WriteGeoTiffListing(const std::string& fileName, const std::string& listingFile)
{
    SilenceLibtiff();
    // XTIFFOpen registers the GeoTIFF tags with libtiff, which GTIFNew needs.
    TIFF* tif = XTIFFOpen(fileName.c_str(), "r");
    if (!tif)
        return false;
    GTIF* gtif = GTIFNew(tif);
    // A scratch file that the importer reads and deletes, never kept: written in place, but a
    // listing cut short (a full disk) is reported, not read as a whole one.
    std::FILE* out = gtif ? std::fopen(listingFile.c_str(), "wb") : nullptr;
    bool written = false;
    if (out) {
        GTIFPrint(gtif, nullptr, out);  // the default method writes to the FILE* given
        written = !std::ferror(out);
        written = std::fclose(out) == 0 && written;
    }
    if (gtif)
        GTIFFree(gtif);
    XTIFFClose(tif);
    return written;
}

}  // namespace images
