// A decoders' host for tests: the moving map stopped, the valid-data flag ignored, no
// variation, positions kept on the receiver's datum, nothing shown. Tests override what
// they look at.
#pragma once

#include "gps/nmea_host.h"

#include <string>

namespace testsupport {

using NmeaHostStub = gps::IdleNmeaHost;

}  // namespace testsupport
