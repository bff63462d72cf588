// The bitmap every image reader fills: 8-bit paletted or 24-bit, top-down rows padded to
// 4 bytes. The windows wrap the pixel buffer in a QImage without copying:
//   8 bits:  QImage(pixels, width, height, stride, QImage::Format_Indexed8) + colour table
//   24 bits: QImage(pixels, width, height, stride, QImage::Format_BGR888)
// 24-bit pixels are stored blue, green, red (the byte order of the map's colour lines).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace images {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

using Palette = std::array<Rgb, 256>;

// Pixel blocks of this size or more are mapped from the system directly with all their
// pages provided in one call, where touching them one by one would fault once a page; they
// come zeroed.
inline constexpr std::size_t kMappedPixelBytes = std::size_t(32) << 20;
// Throws std::bad_alloc when the memory cannot be had.
void* MapPixelBlock(std::size_t bytes);
void UnmapPixelBlock(void* block, std::size_t bytes);

// An allocator whose resize leaves new bytes as they come: a decoder that writes every
// row need not pay for zeroing a large bitmap first.
template <class T>
struct UninitialisedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <class U>
    UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}
    T* allocate(std::size_t n)
    {
        if (n >= kMappedPixelBytes / sizeof(T)) return static_cast<T*>(MapPixelBlock(n * sizeof(T)));
        return std::allocator<T>::allocate(n);
    }
    void deallocate(T* p, std::size_t n)
    {
        if (n >= kMappedPixelBytes / sizeof(T))
            UnmapPixelBlock(p, n * sizeof(T));
        else
            std::allocator<T>::deallocate(p, n);
    }
    template <class U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// Largest bitmap a reader creates: far beyond any screen or print strip, small enough
// that a size read from a damaged file cannot ask for unbounded memory.
constexpr std::int64_t kMaxBitmapBytes = std::int64_t(1) << 31;

struct Bitmap {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 8;  // 8 or 24
    int stride = 0;        // bytes per row, a multiple of 4
    Palette palette{};     // 8-bit bitmaps only
    // Height rows of stride bytes, top row first.
    std::vector<std::uint8_t, UninitialisedAllocator<std::uint8_t>> pixels;

    bool Empty() const { return width <= 0 || height <= 0 || pixels.empty(); }
    std::uint8_t* Row(int y) { return pixels.data() + std::size_t(y) * std::size_t(stride); }
    const std::uint8_t* Row(int y) const
    {
        return pixels.data() + std::size_t(y) * std::size_t(stride);
    }
    // Sizes the bitmap and clears it to zero; false (bitmap left empty) when the size is
    // not positive, too large or the memory cannot be had.
    bool Create(int w, int h, int bpp);
    // The same for a reader that writes every pixel of every row itself: only the padding
    // at the rows' ends is cleared.
    bool CreateForRows(int w, int h, int bpp);
    void Clear() { *this = Bitmap{}; }
};

// The product of sizes read from a file, or INT64_MAX when a factor is negative or the
// product does not fit: either is damage, which then fails every limit it is checked against.
std::int64_t SizeProduct(std::int64_t a, std::int64_t b);
inline std::int64_t SizeProduct(std::int64_t a, std::int64_t b, std::int64_t c)
{
    return SizeProduct(SizeProduct(a, b), c);
}

// Row length in bytes of a bitmap of that width and depth, padded to 4; never overflows.
std::int64_t StrideFor(std::int64_t width, int bitsPerPixel);

// An 8-bit bitmap whose palette entry i is grey (i, i, i); empty on failure.
Bitmap CreateGreyDib(int width, int height);
// A 24-bit bitmap; empty on failure.
Bitmap CreateRgbDib(int width, int height);

// The 41 colours the whole-image readers of 8-bit images put after the image's own
// colours, so that overlays drawn into the image find their colours in the palette.
extern const std::array<Rgb, 41> ImageOverlayColours;

// The message shown when a bitmap cannot be made.
constexpr const char* kBitmapFailedText =
    "Bitmap Handle could not be Assigned - Possibly insufficient virtual memory";
// "Win32 Error # <errno> - Bitmap Handle ..." as the whole-image readers report it.
void ShowBitmapFailed(bool withErrorNumber);

}  // namespace images
