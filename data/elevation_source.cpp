// The slot of the installed elevation source.
#include "data/elevation_source.h"

namespace data {
namespace {
// No reset: the elevation source start-up installs, which keeps no values
ElevationSource* installed = nullptr;
}

ElevationSource* InstalledElevationSource() { return installed; }

void InstallElevationSource(ElevationSource* source) { installed = source; }

}  // namespace data
