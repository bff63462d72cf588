// Fuzz target: "datums.dat" as users edit it, through the reader and the lookups that
// then find its datums. Each input starts from the built-in table; a loaded row must
// hold a usable ellipsoid and a terminated name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/scratch_file.h"
#include "geodesy/datums.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = FuzzScratchFile(data, size, ".dat");
    if (path.empty()) return 0;
    geodesy::DatumCount = geodesy::BuiltInDatumCount;
    const int count = geodesy::LoadDatumFileFrom(path);
    if (count < geodesy::BuiltInDatumCount || count > geodesy::MaxDatumIndex) std::abort();
    for (int i = geodesy::BuiltInDatumCount + 1; i <= count; ++i) {
        const geodesy::TDatumRec& row = geodesy::DatumTable[i];
        if (row.EllipsoidIndex < 0 || row.EllipsoidIndex >= geodesy::EllipsoidCount) std::abort();
        if (std::memchr(row.Name, '\0', sizeof row.Name) == nullptr) std::abort();
        if (geodesy::FindDatumIndex(row.Name) > i) std::abort();  // the first row of that name wins
        double a = 0, e2 = 0;
        geodesy::GetDatumEllipsoidAE(i, a, e2);
    }
    geodesy::FindDatumByNumberCode("300");
    return 0;
}
