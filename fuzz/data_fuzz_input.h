// The track and point file readers want a map loaded, the store hooks filled, and open
// files by name: each fuzz input goes to a scratch file with the map globals set.
#pragma once

#include "core/globals.h"
#include "fuzz/idle_store_hooks.h"
#include "fuzz/scratch_file.h"
#include "geodesy/datums.h"

#include <string>

// Name of the scratch file holding the input, empty when it could not be written.
inline std::string FuzzDataFile(const std::uint8_t* data, std::size_t size, const char* extension)
{
    static const bool hooksFilled = (FillIdleStoreHooks(), true);
    (void)hooksFilled;
    core::TheMapSession().MapLoaded = core::TheMapSession().ImageLoaded = true;
    core::TheMapSession().SourceDatumIndex = geodesy::Wgs84DatumIndex;
    return FuzzScratchFile(data, size, extension);
}
