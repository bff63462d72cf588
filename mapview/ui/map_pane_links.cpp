// The installed map pane links.
#include "mapview/ui/map_pane_links.h"
#include "platform/hook.h"

namespace mapview {

namespace {
// No reset: an idle stand-in, which keeps no values
IdleMapPaneLinks idleLinks;
MapPaneLinks* installed = nullptr;
}  // namespace

namespace {
const platform::HostWatch watchedMapPaneLinks{"InstallMapPaneLinks", installed};
}  // namespace
void InstallMapPaneLinks(MapPaneLinks* links) { installed = links; }

MapPaneLinks& MapPaneLinksOf() { return installed ? *installed : idleLinks; }

}  // namespace mapview
