// Puts the elevation subsystem behind the seams the lower layers call: the elevation source
// of data/ and the scan runner of the lookup (with its progress window).
#pragma once

namespace elevation {

void InstallElevation();

}  // namespace elevation
