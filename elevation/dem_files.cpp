// The DEM list and the lookup's memory: creation, closing and freeing.
#include "elevation/dem_files.h"

#include <sys/mman.h>
#include <unistd.h>

#include <filesystem>
#include <utility>

#include "geodesy/datums.h"
#include "platform/program_folder.h"
#include "platform/state_reset.h"

namespace elevation {
namespace {
// Holds the one DEM state that Dem() hands out, and releases the descriptors and mapped memory
// behind it. HdrRecord keeps a bare file descriptor, so entries must be closed here before they
// are dropped, whereas tiles unmap themselves.
DemState state;

// Failed is left as it is, so a file that could not be read stays skipped.
void CloseEntry(HdrRecord& entry)
{
    if (entry.DataFile >= 0) close(entry.DataFile);
    entry.DataFile = -1;
    entry.Opened = false;
}
}  // namespace

TileBytes::TileBytes(std::size_t size)
{
    void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (size == 0 || p == MAP_FAILED) return;
    madvise(p, size, MADV_HUGEPAGE);  // a hint only: small pages work as well
    data_ = static_cast<unsigned char*>(p);
    size_ = size;
}

TileBytes::TileBytes(TileBytes&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0))
{}

TileBytes& TileBytes::operator=(TileBytes&& other) noexcept
{
    std::swap(data_, other.data_);
    // The old mapping passes to the other object, whose destructor unmaps it.
    std::swap(size_, other.size_);
    return *this;
}

TileBytes::~TileBytes()
{
    if (data_) munmap(data_, size_);
}

HdrRecord DemState::MakeDtedRecord()
{
    HdrRecord r;
    r.Kind = kDted;
    r.ByteOrder = 'M';
    r.NoData = -32767;
    r.Datum = geodesy::Wgs84DatumIndex;
    return r;
}

DemState& Dem() { return state; }

void ResetDemState()
{
    // Must come first: assigning a fresh state would lose the open descriptors without closing
    // them.
    FreeDemList(state);
    state = DemState{};
}
const platform::StateReset demFilesReset{"elevation/dem_files", ResetDemState};

void CloseDemFiles(DemState& dem)
{
    for (auto& entry : dem.DemFileList) CloseEntry(*entry);
    CloseEntry(dem.DtedCellRecord);
}

void FreeDemList(DemState& dem)
{
    CloseDemFiles(dem);
    // Tiles point at list entries, so they go before the list does.
    dem.Tiles.Tiles.clear();
    dem.Tiles.Bytes = 0;
    dem.DemFileList.clear();
    dem.DtedCellRecord = DemState::MakeDtedRecord();
    dem.LastDtedFile = "???";
}

std::string SiblingFile(const std::string& file, const std::string& extension)
{
    const std::filesystem::path path(file);
    const std::string folder = path.has_parent_path() ? path.parent_path().string() : ".";
    // For "d/w020n90.hdr" and ".DEM" this looks for "w020n90.DEM" in "d".
    return platform::ResolveFileNoCase(folder, path.stem().string() + extension);
}

}  // namespace elevation
