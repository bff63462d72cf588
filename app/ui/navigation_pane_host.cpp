// The main window's map pane for the navigation engines and windows.
#include "app/ui/navigation_pane_host.h"

#include "app/ui/main_form.h"
#include "core/globals.h"
#include "app/ui/install_map_window.h"
#include "mapview/ui/pane_store_views.h"
#include "mapview/ui/map_pane.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

namespace app {

// Gives the navigation code one face for two things: the main window's form, for status text,
// closing and repaint, and the map pane, for scrolling and painting. The pane is looked up again
// on each call that needs it, so without one scrolling and painting simply do nothing.
bool TNavigationPaneHost::Closing() { return form_.Closing(); }

void TNavigationPaneHost::ProcessMessages() { QCoreApplication::processEvents(); }

void TNavigationPaneHost::SetStatusText(int panel, const std::string& text) { form_.SetStatusText(panel, text); }

navigation::MapViewGeometry TNavigationPaneHost::Geometry()
{
    // Image size and zoom come from the map session and scroll state from the pane. Without a
    // screen or a pane the matching fields keep what MapViewGeometry starts them with.
    navigation::MapViewGeometry g;
    g.imageWidth = core::TheMapSession().MapImageWidth;
    g.imageHeight = core::TheMapSession().MapImageHeight;
    g.zoomPercent = core::TheMapSession().ZoomPercent;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        g.screenWidth = screen->size().width();
        g.screenHeight = screen->size().height();
    }
    if (mapview::MapPane* pane = mapview::ActiveMapPane()) {
        const mapview::PaneView view = pane->View();
        g.hPos = view.h;
        g.vPos = view.v;
        g.clientWidth = view.clientWidth;
        g.clientHeight = view.clientHeight;
        g.hRange = view.hRange;
        g.vRange = view.vRange;
    }
    return g;
}

void TNavigationPaneHost::ScrollTo(int h, int v)
{
    if (mapview::MapPane* pane = mapview::ActiveMapPane()) pane->ScrollMapTo(h, v);
}

bool TNavigationPaneHost::RefillsScreenBitmap()
{
    mapview::MapPane* pane = mapview::ActiveMapPane();
    // False both without a pane and while the pane's band has no reader.
    return pane && pane->Band().Reader() != nullptr;
}

void TNavigationPaneHost::PaintMapImageRect(int width, int height)
{
    mapview::MapPane* pane = mapview::ActiveMapPane();
    if (!pane) return;
    const mapview::PaneView view = pane->View();
    // The pane takes the vertical start and height before the horizontal start and width; width
    // and height here count from the current scroll position.
    pane->PaintMapImageRect(view.v, height, view.h, width);
}

void TNavigationPaneHost::ScrollMapBy(int dx, int dy)
{
    if (mapview::MapPane* pane = mapview::ActiveMapPane()) pane->ScrollMapBy(dx, dy);
}

void TNavigationPaneHost::InvalidateMap()
{
    if (form_.Map3) form_.Map3->update();
}

void TNavigationPaneHost::UpdateGuideBox() { mapview::UpdateOverviewGuideBox(); }

}  // namespace app
