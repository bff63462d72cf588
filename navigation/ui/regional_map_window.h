// The regional map window "fmRegMap": a second calibrated map beside the main map, at full
// resolution. While "Track Main Map" is checked it keeps the position under the centre of
// the main map, or the GPS position, in the middle of its picture and marks the last fix
// with a blue cross-hair; it can swap its map with the main window's.
#pragma once

#include <QWidget>

#include <string>

#include "mapview/ui/map_objects_layer.h"
#include "mapview/ui/map_renderer.h"
#include "mapview/view_reads.h"
#include "navigation/regional_map.h"

class QAbstractScrollArea;
class QAction;
class QMenu;

namespace core {
class TWinRoller;
}

namespace navigation {

class TfmRegMap final : public QWidget {
    Q_OBJECT
public:
    explicit TfmRegMap(QWidget* parent = nullptr);  // FormCreate

    // Loads a map data file and its image; an empty name asks for the file first.
    void LoadRegionalMap(const std::string& fileName);
    // With a map loaded and "Track Main Map" checked: the position (on the given datum)
    // moves to the middle of the window.
    void CentreOnPosition(int datum, double lat, double lon);
    // The same, with the marker moved to the position first.
    void ShowGpsPosition(int datum, double lat, double lon);
    // "Swap Maps": the main map opens the regional map's file and the window loads the
    // former main map. A main map whose unsaved changes could not be saved stays.
    void SwapWithMainMap();

    void LoadNewMap1Click() { LoadRegionalMap({}); }
    void TrackMainMap1Click();
    // Size 1 (small) .. Size 7 (large): n = 1..7.
    void SizeClick(int n);

    // The window sizes of the seven size commands.
    struct WindowSize {
        int width, height;
    };
    static constexpr WindowSize kSizes[7] = {{124, 100}, {186, 150}, {279, 225}, {372, 300},
                                             {510, 411}, {600, 484}, {750, 605}};

    const RegionalMapState& State() const { return map_; }
    QPoint Image1Position() const { return image1_; }
    QPoint Marker() const { return {map_.MarkerX, map_.MarkerY}; }
    bool TrackingMainMap() const;

    QAbstractScrollArea* ScrollBox1 = nullptr;
    QWidget* PaintBox1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    core::TWinRoller* WinRoller1 = nullptr;
    QAction* LoadNewMap1 = nullptr;
    QAction* SwapMaps1 = nullptr;
    QAction* TrackMainMap1 = nullptr;

    void PaintBox1Paint(QPainter& painter);

protected:
    void showEvent(QShowEvent* event) override;    // FormShow
    void closeEvent(QCloseEvent* event) override;  // FormClose

private:
    // A position on the regional map's own datum to the middle of the window.
    void CentreOnRegionalPosition(double lat, double lon);
    void ApplyTracking();
    void PlaceImage(QPoint at);
    void SetScrollRanges();
    void SyncScrollBars();
    QSize BoxClientSize() const;

    RegionalMapState map_;
    QPoint image1_{0, 0};   // Image1.Left, Image1.Top in the box's client area
    QPoint paintOrigin_;    // where the picture's visible part starts in this paint
    bool loading_ = false;  // a load shows the window: that show asks for no map
    images::Bitmap band_;   // the renderer's band (unused: the picture is held whole)
    mapview::BandView bandView_{band_};
    mapview::MapObjectsLayer objects_;  // none: the regional map shows no objects
    mapview::MapRenderer renderer_{bandView_, objects_};
};

}  // namespace navigation
