// The GIF reader: records walked one by one so that every size is checked before
// anything is allocated for it; interlaced images are put back in row order.
#include "images/gif.h"

#include "images/image_error.h"

#include <gif_lib.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace images {

namespace {

// Walks the file's records up to the first image, decodes that image into a bitmap of its own and
// hands it to the caller only when every line has been read. GifFile closes the giflib handle on
// each way out. ReadImage must directly follow an image record type, as giflib reads the stream
// strictly forward. Failures go through Fail, which records the reason for LastImageError().
struct GifFile {
    GifFileType* gif = nullptr;
    ~GifFile()
    {
        int error = 0;
        if (gif)
            DGifCloseFile(gif, &error);
    }
};

bool Fail(const char* reason)
{
    SetImageError(reason);
    return false;
}

bool ReadImage(GifFileType* gif, std::int64_t fileSize, Bitmap& out)
{
    if (DGifGetImageDesc(gif) == GIF_ERROR)
        return Fail("The GIF image is damaged");
    const GifImageDesc& desc = gif->Image;
    // No LZW code gives more than 4096 pixels and none is shorter than 2 bits, so a file
    // cannot hold more than 16384 pixels a byte: a larger size is a damaged header.
    const std::int64_t pixels = std::int64_t(desc.Width) * desc.Height;
    // The bitmap covers the logical screen, but no more of it than the image reaches.
    const int screenW = gif->SWidth > 0 ? std::min(gif->SWidth, desc.Left + desc.Width) : desc.Left + desc.Width;
    // With a screen 40 high, an image 50 high at top 10 reaches 60 and is cut to 40; a screen
    // height of 0 gives 60.
    const int screenH = gif->SHeight > 0 ? std::min(gif->SHeight, desc.Top + desc.Height) : desc.Top + desc.Height;
    // The bitmap needs its own test besides the image's, because the offsets count too: a 1 x 1
    // image at 5000, 5000 can ask for 5001 x 5001 pixels.
    if (desc.Width <= 0 || desc.Height <= 0 || pixels > fileSize * 16384 ||
        std::int64_t(screenW) * screenH > fileSize * 16384 || !out.Create(screenW, screenH, 8))
        return Fail("The GIF image size is not valid");
    // The image's own colour table goes before the one shared by the file.
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    if (map)
        for (int i = 0; i < map->ColorCount && i < 256; ++i)
            out.palette[std::size_t(i)] = {map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue};
    const std::uint8_t background = std::uint8_t(gif->SBackGroundColor);
    // The image may cover only part of the bitmap, so the rest must already hold the background
    // index.
    for (int y = 0; y < out.height; ++y)
        std::fill_n(out.Row(y), out.width, background);
    std::vector<GifPixelType> line(static_cast<std::size_t>(desc.Width));
    // Decodes the next line of the stream and puts it at image row y. The line is read even when
    // its row falls outside the bitmap, since skipping the read would shift all later lines.
    auto place = [&](int y) {
        if (DGifGetLine(gif, line.data(), desc.Width) == GIF_ERROR)
            return false;
        const int row = desc.Top + y;
        if (row < 0 || row >= out.height)
            return true;
        for (int x = 0; x < desc.Width; ++x) {
            const int column = desc.Left + x;
            if (column >= 0 && column < out.width)
                out.Row(row)[column] = line[std::size_t(x)];
        }
        return true;
    };
    if (desc.Interlace) {
        // Four passes fill the rows: for a height of 10 they give 0, 8, then 4, then 2, 6, then 1,
        // 3, 5, 7, 9.
        static const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int y = start[pass]; y < desc.Height; y += step[pass])
                if (!place(y))
                    return Fail("The GIF image is damaged");
    } else {
        for (int y = 0; y < desc.Height; ++y)
            if (!place(y))
                return Fail("The GIF image is damaged");
    }
    return true;
}

}  // namespace

bool GifLoadIntoBitmap(const std::string& fileName, Bitmap& bitmap)
{
    ClearImageError();
    int error = 0;
    GifFile file;
    file.gif = DGifOpenFileName(fileName.c_str(), &error);
    if (!file.gif)
        return Fail("The file cannot be opened as a GIF image");
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    do {
        if (DGifGetRecordType(file.gif, &type) == GIF_ERROR)
            return Fail("The GIF image is damaged");
        if (type == IMAGE_DESC_RECORD_TYPE) {
            Bitmap decoded;
            std::error_code error;
            const auto fileSize = std::int64_t(std::filesystem::file_size(fileName, error));
            // An unknown file size counts as 0, which makes the pixel limit 0 and refuses the
            // image.
            if (!ReadImage(file.gif, error ? 0 : fileSize, decoded))
                return false;
            bitmap = std::move(decoded);
            return true;
        }
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(file.gif, &code, &block) == GIF_ERROR)
                return Fail("The GIF image is damaged");
            // The extension's data blocks must be read to the end, where giflib gives a null
            // block, before the next record type can be read.
            while (block)
                if (DGifGetExtensionNext(file.gif, &block) == GIF_ERROR)
                    return Fail("The GIF image is damaged");
        }
    } while (type != TERMINATE_RECORD_TYPE);
    return Fail("The GIF file holds no image");
}

}  // namespace images
