// The overview window: the whole map as a thumbnail with the object symbols over it and a red
// guide box over the part the main map window shows; dragging the box scrolls the main map.
// Thumbnail, symbols and guide box are layers of the window's paint.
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
    Q_OBJECT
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
    QRect GuideRect() const { return GuideRectAt(centre_); }
    // Redraws the object symbols (not the thumbnail) at the next paint (RefreshGpsBox).
    void RefreshGpsBox();
    // Adds event n's symbol to the symbols drawn (PlotEvent); nothing for an empty slot.
    void PlotEvent(int n);
    bool Dragging() const { return dragging_; }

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
    void resizeEvent(QResizeEvent*) override;
    void closeEvent(QCloseEvent*) override;
    // Very Small .. Large, Show Corner Markers, Close.
    void contextMenuEvent(QContextMenuEvent* event) override;
    // The main map's keys work the map from here (FormKeyDown).
    void keyPressEvent(QKeyEvent* event) override;

private:
    void PaintView(QPainter& painter);
    void PaintGuideBox(QPainter& painter, QPoint centre, bool focus) const;
    QRect GuideRectAt(QPoint centre) const;
    // The object symbols on a transparent layer of the client's size, drawn again only after
    // RefreshGpsBox or a new size: a paint lays the kept thumbnail, the layer and the guide
    // box together, so that dragging the box draws no symbol and new symbols no thumbnail.
    void DrawSymbolLayer();
    QPoint ToThumbnail(QPoint client) const;
    double Divisor() const;

    MapRenderer* renderer_ = nullptr;  // draws the object symbols
    QImage thumbnail_;
    ThumbnailSize size_;
    QImage symbols_;
    bool symbolsStale_ = true;
    QPoint centre_;                           // thumbnail pixels
    QPoint dragCentre_;                       // the box following the mouse while dragging
    int windowWidth_ = 0, windowHeight_ = 0;  // the main map window's client size
    double zoomPercent_ = 100;
    bool dragging_ = false;
    bool showCornerMarkers_ = false;
};

}  // namespace mapview
