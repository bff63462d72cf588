// The installed map pane links.
#include "mapview/ui/map_pane_links.h"

namespace mapview {

namespace {
IdleMapPaneLinks idleLinks;
MapPaneLinks* installed = nullptr;
}  // namespace

void InstallMapPaneLinks(MapPaneLinks* links) { installed = links; }

MapPaneLinks& MapPaneLinksOf() { return installed ? *installed : idleLinks; }

}  // namespace mapview
