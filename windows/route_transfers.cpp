// The route editor's transfers by receiver make.
#include "windows/route_transfers.h"

#include "gps/receiver_drivers.h"

namespace windows {

RouteTransfers RouteTransfersForMake(const std::string& make)
{
    const gps::ReceiverDriver* driver = gps::FindReceiverDriver(make);
    if (!driver || !driver->sendRoute) return {};
    return {driver->sendRoute, driver->getRoute, driver->routeGetAskedFirst};
}

}  // namespace windows
