// The receiver transfers of one route that the route editor's Send and Get run: the
// configured make's own route routines, each reporting its progress and failures.
#pragma once

#include <functional>
#include <string>

namespace windows {

struct RouteTransfers {
    // Each answers true on success.
    std::function<bool(int route)> Send;
    // Downloads into the (already emptied) route.
    std::function<bool(int route)> Get;
    // The window asks before Get empties the route; otherwise the download of one route goes
    // ahead at once.
    bool AskBeforeGet = false;
};

// Empty members for a make without route transfers ("not available").
RouteTransfers RouteTransfersForMake(const std::string& make);

}  // namespace windows
