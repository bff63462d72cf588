// Feeds arbitrary bytes to TXBase: the input is split into a ".dbf" and its ".dbt" memo file
// at the offset its first two bytes give, and every field of every record is read.
#include "data/xbase.h"
#include "fuzz/scratch_file.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) return 0;
    const std::size_t split = std::min<std::size_t>(size - 2, std::size_t(data[0]) | std::size_t(data[1]) << 8);
    const std::string dbf = FuzzScratchFile(data + 2, split, ".dbf");
    const std::string dbt = FuzzScratchFile(data + 2 + split, size - 2 - split, ".dbt");
    if (dbf.empty() || dbt.empty()) return 0;
    data::TXBase table;
    try {
        table.SetFilename(dbf);
        table.SetActive(true);
        for (int r = 0; table.Active() && r < table.RecordCount() && r < 1000; ++r, table.Next())
            for (int f = 1; f <= table.FieldCount(); ++f) table.GetFieldByName(table.GetFieldName(f));
    } catch (const data::EXBaseException&) {
    }
    return 0;
}
