// The overview window: the whole map as a thumbnail with a red guide box over the part the
// main map window shows; dragging the box scrolls the main map. Thumbnail and guide box are
// drawn items of the window's paint, not inverted screen pixels.
#pragma once

#include "platform/hook.h"
#include "mapview/overview_thumbnail.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <string>

class QPainter;

namespace mapview {

class MapRenderer;
struct MapViewState;

class TfmMapView : public QWidget {
public:
    explicit TfmMapView(QWidget* parent = nullptr);

    // Builds the thumbnail of the newly loaded map image.
    void LoadOverviewImage(const std::string& mapFile, const std::string& imageFile, MapRenderer& renderer);
    void SetOverviewSize(const std::string& sizeName);
    // Recentres the guide box on what the main window shows.
    void UpdateGuideBox(const MapViewState& state);

    const QImage& Thumbnail() const { return thumbnail_; }
    const ThumbnailSize& Size() const { return size_; }
    // The guide box in client pixels.
    QRect GuideRect() const;

    // Scrolls the main map to pane position (h, v); installed by the main window.
    platform::Hook<void(int h, int v)> ScrollMainMap{"TfmMapView.ScrollMainMap"};
    // Checks or unchecks the main window's "Map View" item.
    platform::Hook<void(bool)> OnShown{"TfmMapView.OnShown"};
    // Draws further symbols (vehicles) over the object symbols: painter in thumbnail
    // pixels, scaleX and scaleY image pixels per thumbnail pixel; installed by navigation.
    static inline platform::Hook<void(QPainter& painter, double scaleX, double scaleY)> PaintMoreSymbols{
        "TfmMapView.PaintMoreSymbols"};
    bool CornerMarkersShown() const { return showCornerMarkers_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;
    void closeEvent(QCloseEvent*) override;
    // Very Small .. Large, Show Corner Markers, Close.
    void contextMenuEvent(QContextMenuEvent* event) override;
    // The main map's keys work the map from here (FormKeyDown).
    void keyPressEvent(QKeyEvent* event) override;

private:
    void PaintView(QPainter& painter);
    void PaintCornerMarkers(QPainter& painter) const;
    QPoint ToThumbnail(QPoint client) const;
    double Divisor() const;

    MapRenderer* renderer_ = nullptr;  // draws the object symbols
    QImage thumbnail_;
    ThumbnailSize size_;
    QPoint centre_;                           // thumbnail pixels
    int windowWidth_ = 0, windowHeight_ = 0;  // the main map window's client size
    double zoomPercent_ = 100;
    bool dragging_ = false;
    bool showCornerMarkers_ = false;
};

}  // namespace mapview
