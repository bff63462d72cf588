// The band readers of the open map image: adapters from the screen band's reads to the
// image readers' region operations (TIFF, BSB/NOS chart, KVF, ECW and MrSID opened for
// region reads).
#pragma once

#include "mapview/view_reads.h"

#include <memory>

namespace mapview {

// The band reader of the image the loader opened; null when the image is not read band
// by band (whole images, view readers, the blank map).
std::unique_ptr<BandReader> OpenBandReaderForLoadedImage();

}  // namespace mapview
