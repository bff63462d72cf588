// The route editor's transfers by receiver make.
#include "windows/route_transfers.h"

#include "core/globals.h"
#include "gps/garmin_commands.h"
#include "gps/lowrance_commands.h"
#include "gps/magellan_commands.h"
#include "gps/mlr_commands.h"
#include "gps/silva_commands.h"
#include "platform/dialogs.h"

namespace windows {

namespace {

// The makes whose routines report their failures themselves and answer nothing.
RouteTransfers Reporting(void (*send)(int), void (*get)(int))
{
    return {[send](int route) {
                send(route);
                return true;
            },
            [get](int route) {
                get(route);
                return true;
            }};
}

}  // namespace

RouteTransfers RouteTransfersForMake(const std::string& make)
{
    if (make == "garmin") {
        return {[](int route) {
                    gps::GarminSendRoute(route);
                    return true;
                },
                [](int route) {
                    if (gps::GarminGetSelectedRoute(route)) return true;
                    platform::MessageDlg(core::ResourceString("The selected Route does not exist in the GPS"),
                                         platform::MsgDlgType::Information, platform::mbOK);
                    return false;
                }};
    }
    if (make == "lowrance") return {gps::LowranceSendSelectedRoute, gps::LowranceGetSelectedRoute};
    if (make == "magellan") return Reporting(gps::MagellanSendRoutes, gps::MagellanGetRoutes);
    if (make == "mlr") return Reporting(gps::MlrSendRoutes, gps::MlrGetRoutes);
    if (make == "silva") return Reporting(gps::SilvaSendRoutes, gps::SilvaGetRoutes);
    return {};
}

}  // namespace windows
