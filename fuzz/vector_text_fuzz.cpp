// Feeds arbitrary bytes to the text readers of the GIS formats: MIF with its MID (split at the
// first NUL), MapGen, E00 and the place-name ".types" file.
#include "data/e00_import.h"
#include "data/mapinfo_import.h"
#include "data/place_names.h"
#include "fuzz/scratch_file.h"
#include "geodesy/datums.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = text.find('\0');
    const std::string mif = text.substr(0, nul);
    const std::string mid = nul == std::string::npos ? std::string() : text.substr(nul + 1);
    data::VectorImport out;
    data::ParseMapInfo(mif, nul == std::string::npos ? nullptr : &mid, geodesy::Wgs84DatumIndex, out);
    data::ParseMapGen(text, geodesy::Wgs84DatumIndex, out);
    data::E00Content e00;
    data::ParseE00(text, e00);
    const std::string types = FuzzScratchFile(data, size, ".types");
    if (!types.empty()) data::ReadPlaceNameTypes(types);
    return 0;
}
