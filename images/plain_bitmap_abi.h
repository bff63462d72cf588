/* The C form in which run-time image libraries (import plug-ins, the MrSID and Maptech
   decoder libraries) hand a picture to the program: top-down rows, 8-bit paletted or
   24-bit blue-green-red. The library allocates it and frees it through its own export. */
#ifndef TROVIM_PLAIN_BITMAP_ABI_H
#define TROVIM_PLAIN_BITMAP_ABI_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct TrovimPlainBitmap {
    int32_t width;
    int32_t height;
    int32_t bitsPerPixel;  /* 8 or 24 */
    int32_t stride;        /* bytes per row, at least width * bitsPerPixel / 8 */
    uint8_t palette[256][3]; /* red, green, blue (8-bit pictures) */
    uint8_t* pixels;       /* height rows of stride bytes, top row first */
} TrovimPlainBitmap;

/* Import plug-in exports:
     TrovimPlainBitmap* LoadImage(const char* fileName);   null on failure
     void FreeImage(TrovimPlainBitmap* bitmap); */

#ifdef __cplusplus
}
#endif

#endif
