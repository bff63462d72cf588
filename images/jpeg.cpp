// The JPEG reader. libjpeg's fatal errors leave the decoder by longjmp to the one
// setjmp of each decode, where the decompressor is destroyed and the load fails.
#include "images/jpeg.h"

#include "images/image_error.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>
#include <sys/stat.h>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
#include <jerror.h>

namespace images {

namespace {

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

void ErrorExit(j_common_ptr cinfo)
{
    auto* manager = reinterpret_cast<ErrorManager*>(cinfo->err);
    std::longjmp(manager->jump, 1);
}

// Warnings stay quiet, but a file that ends early or breaks off inside its data is a
// failed load: libjpeg would invent the rest of the picture, however large the header
// says it is.
void EarlyEndIsFatal(j_common_ptr cinfo, int level)
{
    const int code = cinfo->err->msg_code;
    if (level < 0 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER)) {
        SetImageError("The JPEG file is truncated or its data is damaged");
        std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
    }
}

struct Decoder {
    jpeg_decompress_struct cinfo{};
    ErrorManager error{};
    std::FILE* file = nullptr;
    bool created = false;

    ~Decoder()
    {
        if (created)
            jpeg_destroy_decompress(&cinfo);
        if (file)
            std::fclose(file);
    }
};

enum class Mode { SizeOnly, Quantised, TrueColour };

// CMYK and YCCK pictures: libjpeg gives CMYK (from YCCK too) and neither converts nor
// quantises it, so the conversion to RGB and a fixed colour cube for the quantised path
// are done here. Adobe's files store the inks inverted.
struct CmykConversion {
    bool inverted = false;
    int levels[3] = {6, 7, 5};  // red, green, blue steps of the cube (210 colours)

    explicit CmykConversion(bool adobe, int colours) : inverted(adobe)
    {
        if (colours < 210)
            levels[0] = levels[1] = levels[2] = 4;  // 64 colours
    }
    int CubeSize() const { return levels[0] * levels[1] * levels[2]; }
    Rgb CubeColour(int index) const
    {
        const int b = index % levels[2], g = index / levels[2] % levels[1], r = index / levels[2] / levels[1];
        auto value = [](int step, int count) { return std::uint8_t((step * 255 + (count - 1) / 2) / (count - 1)); };
        return {value(r, levels[0]), value(g, levels[1]), value(b, levels[2])};
    }
    Rgb ToRgb(const std::uint8_t* p) const
    {
        auto ink = [&](int i) { return inverted ? int(p[i]) : 255 - p[i]; };  // 255 = no ink
        const int k = ink(3);
        return {std::uint8_t((ink(0) * k + 127) / 255), std::uint8_t((ink(1) * k + 127) / 255),
                std::uint8_t((ink(2) * k + 127) / 255)};
    }
    int CubeIndex(Rgb c) const
    {
        auto step = [](int v, int count) { return (v * (count - 1) + 127) / 255; };
        return (step(c.r, levels[0]) * levels[1] + step(c.g, levels[1])) * levels[2] + step(c.b, levels[2]);
    }
};

// Reads the CMYK rows into the bitmap as BGR (24 bits) or cube indices (8 bits).
void ReadCmykRows(jpeg_decompress_struct& cinfo, const CmykConversion& conversion, std::uint8_t* scratch,
                  Bitmap& out)
{
    while (cinfo.output_scanline < cinfo.output_height) {
        std::uint8_t* dst = out.Row(int(cinfo.output_scanline));
        JSAMPROW row = scratch;
        jpeg_read_scanlines(&cinfo, &row, 1);
        for (int x = 0; x < out.width; ++x) {
            const Rgb c = conversion.ToRgb(scratch + 4 * x);
            if (out.bitsPerPixel == 8) {
                dst[x] = std::uint8_t(conversion.CubeIndex(c));
            } else {
                dst[3 * x] = c.b;
                dst[3 * x + 1] = c.g;
                dst[3 * x + 2] = c.r;
            }
        }
    }
}

// Runs one decode; every libjpeg call sits below the setjmp, and this frame holds no
// object with a destructor, so the longjmp skips nothing (the CMYK scratch row is the
// caller's).
bool Decode(Decoder& d, Mode mode, int colours, Bitmap& out, int& width, int& height,
            std::vector<std::uint8_t>& cmykRow)
{
    d.cinfo.err = jpeg_std_error(&d.error.pub);
    d.error.pub.error_exit = ErrorExit;
    d.error.pub.emit_message = EarlyEndIsFatal;
    if (setjmp(d.error.jump)) {
        if (LastImageError().empty())
            SetImageError("The JPEG data is damaged");
        return false;
    }
    jpeg_create_decompress(&d.cinfo);
    d.created = true;
    jpeg_stdio_src(&d.cinfo, d.file);
    jpeg_read_header(&d.cinfo, TRUE);
    width = int(d.cinfo.image_width);
    height = int(d.cinfo.image_height);
    if (mode == Mode::SizeOnly)
        return true;
    if (std::int64_t(width) * height * 3 > kMaxBitmapBytes) {
        SetImageError("The JPEG image is too large");
        return false;
    }
    // A Huffman-coded block costs at least two bits (its DC and its end) and covers at
    // most 32 x 32 pixels, so a file holds at most 4096 pixels a byte. Progressive files
    // are read whole before the bitmap is made, where a short file fails by itself.
    struct stat st {};
    if (!d.cinfo.arith_code && !d.cinfo.progressive_mode && ::fstat(::fileno(d.file), &st) == 0 &&
        std::int64_t(width) * height > std::int64_t(st.st_size) * 4096) {
        SetImageError("The JPEG image is larger than its file can hold");
        return false;
    }
    d.cinfo.scale_num = 1;
    d.cinfo.scale_denom = 1;
    d.cinfo.dct_method = JDCT_IFAST;
    const bool cmyk = d.cinfo.jpeg_color_space == JCS_CMYK || d.cinfo.jpeg_color_space == JCS_YCCK;
    const CmykConversion conversion(d.cinfo.saw_Adobe_marker, colours);
    if (cmyk) {
        d.cinfo.out_color_space = JCS_CMYK;
        cmykRow.resize(std::size_t(width) * 4);
    } else if (mode == Mode::Quantised) {
        d.cinfo.quantize_colors = TRUE;
        d.cinfo.two_pass_quantize = TRUE;
        d.cinfo.dither_mode = JDITHER_NONE;
        d.cinfo.desired_number_of_colors = colours;
    } else {
        d.cinfo.out_color_space = JCS_EXT_BGR;  // the bitmap's byte order at once
    }
    jpeg_start_decompress(&d.cinfo);
    if (!out.CreateForRows(int(d.cinfo.output_width), int(d.cinfo.output_height),
                           mode == Mode::Quantised ? 8 : 24)) {
        ShowBitmapFailed(true);
        jpeg_abort_decompress(&d.cinfo);
        return false;
    }
    if (mode == Mode::Quantised) {
        if (cmyk) {
            for (int i = 0; i < conversion.CubeSize(); ++i)
                out.palette[std::size_t(i)] = conversion.CubeColour(i);
        } else {
            const bool grey = d.cinfo.out_color_components == 1;
            for (int i = 0; i < d.cinfo.actual_number_of_colors && i < 256; ++i) {
                const std::uint8_t r = d.cinfo.colormap[0][i];
                out.palette[std::size_t(i)] =
                    grey ? Rgb{r, r, r} : Rgb{r, d.cinfo.colormap[1][i], d.cinfo.colormap[2][i]};
            }
        }
        for (std::size_t i = 0; i < ImageOverlayColours.size() && colours + i < 256; ++i)
            out.palette[colours + i] = ImageOverlayColours[i];
    }
    if (cmyk) {
        ReadCmykRows(d.cinfo, conversion, cmykRow.data(), out);
    } else {
        // Rows straight into the bitmap, as many at a time as the decoder makes at once
        // (the upsampler then needs no row of its own to copy from).
        JSAMPROW rows[16];
        while (d.cinfo.output_scanline < d.cinfo.output_height) {
            const int first = int(d.cinfo.output_scanline);
            const int count =
                std::min({int(d.cinfo.output_height) - first, 16, std::max(d.cinfo.rec_outbuf_height, 1)});
            for (int i = 0; i < count; ++i)
                rows[i] = out.Row(first + i);
            jpeg_read_scanlines(&d.cinfo, rows, JDIMENSION(count));
        }
    }
    jpeg_finish_decompress(&d.cinfo);
    return true;
}

bool Run(const std::string& fileName, Mode mode, int colours, Bitmap& out, int& width, int& height)
{
    ClearImageError();
    Decoder d;
    d.file = std::fopen(fileName.c_str(), "rb");
    if (!d.file) {
        SetImageError("The file cannot be opened");
        return false;
    }
    std::vector<std::uint8_t> cmykRow;
    const bool ok = Decode(d, mode, colours, out, width, height, cmykRow);
    if (!ok)
        out.Clear();
    return ok;
}

}  // namespace

Bitmap JpegLoadWhole(const std::string& fileName, int, bool sixtyFourColours)
{
    Bitmap bitmap;
    int w = 0, h = 0;
    Run(fileName, Mode::Quantised, sixtyFourColours ? 64 : 215, bitmap, w, h);
    return bitmap;
}

bool JpegLoadIntoBitmap(Bitmap& bitmap, const std::string& fileName, bool sixtyFourColours,
                        bool trueColour)
{
    Bitmap decoded;
    int w = 0, h = 0;
    if (!Run(fileName, trueColour ? Mode::TrueColour : Mode::Quantised,
             sixtyFourColours ? 64 : 215, decoded, w, h))
        return false;
    bitmap = std::move(decoded);
    return true;
}

bool JpegGetSize(const std::string& fileName, int& width, int& height)
{
    Bitmap unused;
    return Run(fileName, Mode::SizeOnly, 0, unused, width, height);
}

void SwapRedBlue(std::uint8_t* pixels, int count)
{
    for (int i = 0; i < count; ++i)
        std::swap(pixels[3 * i], pixels[3 * i + 2]);
}

}  // namespace images
