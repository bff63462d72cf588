// The DEM list and the lookup's memory: creation, closing and freeing.
#include "elevation/dem_files.h"

#include <unistd.h>

#include "geodesy/datums.h"

namespace elevation {
namespace {
DemState state;

void CloseEntry(HdrRecord& entry)
{
    if (entry.DataFile >= 0) close(entry.DataFile);
    entry.DataFile = -1;
    entry.Opened = false;
}
}  // namespace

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
    FreeDemList(state);
    state = DemState{};
}

void CloseDemFiles(DemState& dem)
{
    for (auto& entry : dem.DemFileList) CloseEntry(*entry);
    CloseEntry(dem.DtedCellRecord);
}

void FreeDemList(DemState& dem)
{
    CloseDemFiles(dem);
    dem.DemFileList.clear();
    dem.DtedCellRecord = DemState::MakeDtedRecord();
    dem.LastDtedFile = "???";
}

}  // namespace elevation
