// A map image read whole at full resolution, for windows that hold a map's picture of
// their own in memory (the index map, the regional map): import plug-ins first, then
// the reader the registry gives for the file's extension.
#pragma once

#include <string>

#include "images/bitmap.h"

namespace images {

enum class WholeImageResult {
    Loaded,
    Failed,    // the reader refused the file (LastImageError() may say why)
    NoReader,  // no plug-in and no reader takes the extension; the bitmap is untouched
};

WholeImageResult LoadWholeImage(const std::string& fileName, bool jpeg64, Bitmap& bitmap);

}  // namespace images
