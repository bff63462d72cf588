// The main window's sides for navigation tests: a map pane and a moving map host that do
// nothing (no window, no link that opens). Tests override what they look at.
#pragma once

#include "navigation/map_pane_host.h"
#include "navigation/moving_map_host.h"

#include <string>

namespace testsupport {

using MapPaneStub = navigation::IdleMapPaneHost;

using MovingMapHostStub = navigation::IdleMovingMapHost;

}  // namespace testsupport
