// The receiver transfers of one route that the route editor's Send and Get run: the
// configured make's own route routines, each reporting its progress and failures.
#pragma once

#include "gps/received_refresh.h"

#include <functional>
#include <string>

namespace windows {

struct RouteTransfers {
    // Each answers true on success.
    std::function<bool(int route)> Send;
    // Replaces the route only with one that came whole, and says how the download ended.
    std::function<gps::RouteGet(int route)> Get;
    // The window asks before Get; otherwise the download of one route goes ahead at once.
    bool AskBeforeGet = false;
};

// Empty members for a make without route transfers ("not available").
RouteTransfers RouteTransfersForMake(const std::string& make);

}  // namespace windows
