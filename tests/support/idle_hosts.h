// Do-nothing implementations of the window interfaces, for test fakes that answer only
// the few calls their test is about (override those, inherit the rest).
#pragma once

#include "data/map_open_hooks.h"
#include "data/object_stores.h"
#include "images/map_image_loader.h"
#include "mapview/night_vision.h"
#include "windows/list_hooks.h"

#include <string>

namespace testing_support {

using IdleImageHost = images::IdleMapImageHost;

using IdleMapView = data::IdleMapOpenView;

using IdleStoreStatus = data::IdleStoreStatusHooks;

using IdleNightVisionHost = mapview::IdleNightVisionHost;

using IdleListHooks = windows::IdleListHooks;

}  // namespace testing_support
