// The PNG reader and writer; libpng's errors return through its setjmp to the one
// place per call where the records are destroyed.
#include "images/png.h"

#include "images/image_error.h"

#include <png.h>

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

namespace images {

namespace {

// Loads and saves PNG files through libpng. Load opens the file and creates the records, then
// ReadPng decodes; without a bitmap it stops after the header, which is how the size query works.
// Save mirrors this with WritePng, writing to a temporary file first. A libpng error jumps back
// into ReadPng or WritePng, which return false, so whatever needs a destructor is owned by Load or
// Save and passed in.
constexpr const char* kReadError = "Error Reading File!";
constexpr const char* kWriteError = "Error Writing File!";
// Each entry is four letters and a zero, five bytes; the array's 51 bytes, with the literal's own
// final zero, divide by 5 to the ten names.
const png_byte kSkippedChunks[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0eXIf\0pCAL\0sCAL\0hIST\0tIME\0";

// Replaces libpng's default handler, which prints warnings to stderr.
void Quiet(png_structp, png_const_charp) {}
// libpng requires that an error handler does not return; the jump lands at the setjmp of the
// running ReadPng or WritePng.
[[noreturn]] void Abort(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Owns the file and the libpng records on every way out of Load. The records go before the file,
// and a null info is allowed for, since its creation can fail after png was made.
struct Reader {
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~Reader()
    {
        if (png)
            png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        if (file)
            std::fclose(file);
    }
};

// Reads the header, and with `out` the image; the frame holds only trivial locals, so
// libpng's longjmp skips no destructor.
bool ReadPng(Reader& r, Bitmap* out, std::vector<std::uint8_t>& scratch, std::vector<png_bytep>& rows,
             int& width, int& height, std::int64_t fileSize)
{
    // The jump is valid only while this frame is active, so setjmp comes before the other libpng
    // calls here and covers them all.
    if (setjmp(png_jmpbuf(r.png))) {
        SetImageError(kReadError);
        return false;
    }
    png_init_io(r.png, r.file);
    // Limits each side to 16,777,216 pixels; a larger header raises a libpng error.
    png_set_user_limits(r.png, 1 << 24, 1 << 24);
    // Text, profiles and other extra chunks are skipped unread, and no chunk the reader
    // keeps may ask for more memory than the file holds, so a length field of a damaged
    // chunk makes no large buffer.
    png_set_keep_unknown_chunks(r.png, PNG_HANDLE_CHUNK_NEVER, kSkippedChunks, int(sizeof kSkippedChunks / 5));
    png_set_chunk_malloc_max(r.png, png_alloc_size_t(std::clamp<std::int64_t>(fileSize, 4096, 1 << 26)));
    png_read_info(r.png, r.info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, colourType = 0;
    png_get_IHDR(r.png, r.info, &w, &h, &depth, &colourType, nullptr, nullptr, nullptr);
    width = int(w);
    height = int(h);
    // A size query ends here, before any pixel data is read.
    if (!out)
        return true;
    // Deflate never inflates a byte to more than 1032, so the filtered rows the header
    // promises must fit in that many times the file; a larger size is a damaged header,
    // refused before its bitmap is made.
    const int samples = colourType == PNG_COLOR_TYPE_RGB ? 3 : colourType == PNG_COLOR_TYPE_RGB_ALPHA ? 4
                        : colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2 : 1;
    // Bits are rounded up to whole bytes, plus the filter byte that starts each PNG row: 100 RGB
    // pixels at 8 bits take 301 bytes.
    const std::int64_t filteredRow = (std::int64_t(w) * samples * depth + 7) / 8 + 1;
    // The 4096 is slack for tiny files: a file of 1000 bytes may promise up to 1,036,096 bytes.
    if (SizeProduct(filteredRow, h) > fileSize * 1032 + 4096) {
        SetImageError("The PNG image is larger than its file can hold");
        return false;
    }
    if (depth == 16)
        png_set_strip_16(r.png);
    // Spreads packed indices to one per byte without scaling them, since they must still select
    // palette entries.
    if (colourType == PNG_COLOR_TYPE_PALETTE && depth < 8)
        png_set_packing(r.png);
    // Grey values, unlike indices, are scaled to the full range: 2-bit grey 2 becomes 170.
    if ((colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) && depth < 8)
        png_set_expand_gray_1_2_4_to_8(r.png);
    const bool alpha = colourType & PNG_COLOR_MASK_ALPHA;
    // libpng's palette type also carries the colour bit, so it has to be excluded by name.
    const bool colour = colourType & PNG_COLOR_MASK_COLOR && colourType != PNG_COLOR_TYPE_PALETTE;
    if (colour)
        png_set_bgr(r.png);
    png_set_interlace_handling(r.png);
    // Applies the transformations requested above; they must be set before this call, and only
    // after it does png_get_rowbytes report the converted row length.
    png_read_update_info(r.png, r.info);
    const int outBits = colour ? 24 : 8;
    const std::size_t rowBytes = png_get_rowbytes(r.png, r.info);
    const std::size_t channels = (colour ? 3 : 1) + (alpha ? 1 : 0);
    // libpng writes whole rows through bare pointers, so the row length must match the expected
    // layout exactly before any row is decoded.
    if (rowBytes != std::size_t(width) * channels ||
        SizeProduct(std::int64_t(rowBytes), height) > kMaxBitmapBytes || !out->CreateForRows(width, height, outBits)) {
        SetImageError(kReadError);
        return false;
    }
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        png_colorp plte = nullptr;
        int count = 0;
        if (png_get_PLTE(r.png, r.info, &plte, &count) == PNG_INFO_PLTE)
            for (int i = 0; i < count && i < 256; ++i)
                out->palette[std::size_t(i)] = {plte[i].red, plte[i].green, plte[i].blue};
    } else if (!colour) {
        // A ramp makes each index its own brightness, so grey samples serve directly as palette
        // indices.
        for (int i = 0; i < 256; ++i)
            out->palette[std::size_t(i)] = {std::uint8_t(i), std::uint8_t(i), std::uint8_t(i)};
    }
    rows.resize(std::size_t(height));
    if (alpha)
        scratch.resize(rowBytes * std::size_t(height));
    // Without alpha the rows decode straight into the bitmap; with alpha they carry one more
    // channel than the bitmap has room for and go through scratch.
    for (int y = 0; y < height; ++y)
        rows[std::size_t(y)] = alpha ? scratch.data() + rowBytes * std::size_t(y) : out->Row(y);
    png_read_image(r.png, rows.data());
    // Reads on to the end of the file, so an error after the pixels also fails the load.
    png_read_end(r.png, nullptr);
    if (alpha) {
        // Composite over white: c a + 255 (1 - a).
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* in = rows[std::size_t(y)];
            std::uint8_t* o = out->Row(y);
            for (int x = 0; x < width; ++x, in += channels) {
                const int a = in[channels - 1];
                // Alpha is the last channel and is not copied. The 127 rounds to nearest: value
                // 100 at alpha 128 gives (12800 + 32385 + 127) / 255 = 177.
                for (std::size_t c = 0; c + 1 < channels; ++c)
                    o[std::size_t(x) * (channels - 1) + c] = std::uint8_t((in[c] * a + 255 * (255 - a) + 127) / 255);
            }
        }
    }
    return true;
}

bool Load(const std::string& fileName, Bitmap* out, int& width, int& height)
{
    ClearImageError();
    Reader r;
    r.file = std::fopen(fileName.c_str(), "rb");
    if (!r.file) {
        SetImageError("Error Opening File : %1", {fileName});
        return false;
    }
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Abort, Quiet);
    r.info = r.png ? png_create_info_struct(r.png) : nullptr;
    if (!r.info) {
        SetImageError(kReadError);
        return false;
    }
    std::vector<std::uint8_t> scratch;
    std::vector<png_bytep> rows;
    std::error_code error;
    const auto fileSize = std::int64_t(std::filesystem::file_size(fileName, error));
    // An unknown file size counts as 0, which leaves only the 4096 bytes of slack, so larger
    // images are then refused.
    return ReadPng(r, out, scratch, rows, width, height, error ? 0 : fileSize);
}

// The counterpart of Reader for saving. Its destructor also closes the file, so its scope decides
// when the temporary file can be renamed.
struct Writer {
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~Writer()
    {
        if (png)
            png_destroy_write_struct(&png, info ? &info : nullptr);
        if (file)
            std::fclose(file);
    }
};

// Writes the whole image and returns false after a libpng error, leaving the message to Save. With
// mono the rows are first packed to one bit per pixel in the caller's buffer; otherwise libpng
// reads the bitmap's own rows.
bool WritePng(Writer& w, const Bitmap& bitmap, bool mono, std::vector<std::uint8_t>& packed,
              std::vector<png_bytep>& rows)
{
    if (setjmp(png_jmpbuf(w.png)))
        return false;
    png_init_io(w.png, w.file);
    const bool rgb = bitmap.bitsPerPixel == 24;
    png_set_IHDR(w.png, w.info, png_uint_32(bitmap.width), png_uint_32(bitmap.height), mono ? 1 : 8,
                 rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color plte[256];
    if (!rgb) {
        for (int i = 0; i < 256; ++i)
            plte[i] = {bitmap.palette[std::size_t(i)].r, bitmap.palette[std::size_t(i)].g,
                       bitmap.palette[std::size_t(i)].b};
        png_set_PLTE(w.png, w.info, plte, mono ? 2 : 256);
    }
    png_write_info(w.png, w.info);
    // Bitmap rows store blue first while PNG stores red first; libpng swaps them as it writes.
    if (rgb)
        png_set_bgr(w.png);
    rows.resize(std::size_t(bitmap.height));
    const std::size_t packedRow = (std::size_t(bitmap.width) + 7) / 8;
    if (mono)
        packed.assign(packedRow * std::size_t(bitmap.height), 0);
    for (int y = 0; y < bitmap.height; ++y) {
        if (!mono) {
            // The cast only satisfies libpng's signature; writing does not change the rows.
            rows[std::size_t(y)] = const_cast<png_bytep>(bitmap.Row(y));
            continue;
        }
        std::uint8_t* p = packed.data() + packedRow * std::size_t(y);
        // Only the lowest bit of an index counts, and the leftmost pixel takes the highest bit:
        // pixel 10 sets 0x20 in byte 1.
        for (int x = 0; x < bitmap.width; ++x)
            if (bitmap.Row(y)[x] & 1)
                p[x / 8] |= std::uint8_t(0x80 >> (x % 8));
        rows[std::size_t(y)] = p;
    }
    png_write_image(w.png, rows.data());
    png_write_end(w.png, nullptr);
    return true;
}

bool Save(const std::string& fileName, const Bitmap& bitmap, bool mono)
{
    ClearImageError();
    // Mono needs 8-bit indices, so a 24-bit bitmap is accepted only for the ordinary save.
    if (bitmap.Empty() || (bitmap.bitsPerPixel != 8 && !(bitmap.bitsPerPixel == 24 && !mono))) {
        SetImageError(kWriteError);
        return false;
    }
    const std::string temporary = fileName + ".tmp~";
    bool ok = false;
    {
        // The inner block closes the file before the rename below, which Windows would refuse for
        // a file still open this way.
        Writer w;
        w.file = std::fopen(temporary.c_str(), "wb");
        if (!w.file) {
            SetImageError("Error Creating File : %1", {fileName});
            return false;
        }
        w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Abort, Quiet);
        w.info = w.png ? png_create_info_struct(w.png) : nullptr;
        std::vector<std::uint8_t> packed;
        std::vector<png_bytep> rows;
        // Flushing here brings out late write errors such as a full disk; the close in the
        // destructor does not report them.
        ok = w.info && WritePng(w, bitmap, mono, packed, rows) && std::fflush(w.file) == 0;
    }
    std::error_code error;
    if (ok)
        std::filesystem::rename(temporary, fileName, error);
    // Either failure removes the temporary file, and an existing target keeps its old content.
    if (!ok || error) {
        std::filesystem::remove(temporary, error);
        SetImageError(kWriteError);
        return false;
    }
    return true;
}

}  // namespace

bool PngLoadIntoBitmap(const std::string& fileName, Bitmap& bitmap)
{
    // Decoding can fail after the bitmap has been created and partly filled, so the caller's
    // bitmap is replaced only after success.
    Bitmap decoded;
    int w = 0, h = 0;
    if (!Load(fileName, &decoded, w, h))
        return false;
    bitmap = std::move(decoded);
    return true;
}

bool PngSaveBitmap(const std::string& fileName, const Bitmap& bitmap) { return Save(fileName, bitmap, false); }

bool PngSaveBitmapMono(const std::string& fileName, const Bitmap& bitmap) { return Save(fileName, bitmap, true); }

bool PngGetSize(const std::string& fileName, int& width, int& height)
{
    return Load(fileName, nullptr, width, height);
}

}  // namespace images
