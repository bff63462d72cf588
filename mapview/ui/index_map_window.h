// The index map window: a small-scale map of its own with the outlines of every map
// under a search folder drawn on it. The pointer names the maps under it; a click centres
// the main map there or lists the maps that hold the place. Its zoom, search folder,
// drawing options and recent lists are kept in the settings file.
#pragma once

#include "platform/hook.h"
#include "core/recent_files.h"
#include "mapview/index_map.h"
#include "mapview/index_map_outlines.h"
#include "mapview/ui/map_objects_layer.h"
#include "mapview/ui/map_renderer.h"
#include "mapview/view_reads.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class QAction;
class QCheckBox;
class QMenu;
class QToolButton;

namespace Ui {
class fmIndexMap;
}

namespace core {
class TBoxLabel;
class TDirectoryEditLabel;
}  // namespace core
namespace mapview {
class TScrollBox1;
}  // namespace mapview

namespace mapview {

class TfmIndexMap : public QWidget {
    Q_OBJECT
public:
    explicit TfmIndexMap(QWidget* parent = nullptr);  // FormCreate
    ~TfmIndexMap() override;                          // FormDestroy

    // What the window asks of the program; installed by its creator.
    // The Find Map window for the position ("ix" mode) over the folder; installed with it.
    static inline platform::Hook<void(double lat, double lon, const std::string& searchPath, bool subFolders)>
        ShowGetMapForm{"TfmIndexMap.ShowGetMapForm"};
    // The main window's "Index" button and "Index Map" item follow the window.
    platform::Hook<void(bool shown)> OnShown{"TfmIndexMap.OnShown"};

    // Loads an index map (empty or "xxx": asks); collects no outlines.
    void LoadIndexMap(const std::string& fileName);
    // A map was opened in the main window: its outline is highlighted anew.
    void ResetHighlight();
    void CollectMapOutlines();
    // Collects the outlines when a map is loaded and the window is not being created.
    void RefreshIndexMapOutlines();
    void UpdateMapsAtPointer(int x, int y);
    void FitWindowToMap();
    void ApplyIndexZoom();

    // Handlers, by the names of the window's events.
    void bZoomInClick();
    void bZoomOut1Click();
    void cLockClick();
    void bMapFilepathClick();
    void cMapFilePath2Change();
    void bLoadMapClick();
    void LoadNewMap1Click();
    void RefreshMaps1Click();
    void cSubFolderClick();
    void cAutoSizeClick();
    void PaintBox1Click();
    void MRUManager1Click(const std::string& folder);
    void MRUManager2Click(const std::string& file);

    // Controls, by their form names.
    mapview::TScrollBox1* ScrollBox1 = nullptr;
    QWidget* PaintBox1 = nullptr;
    QWidget* Panel1 = nullptr;
    core::TBoxLabel* cZoom = nullptr;
    QCheckBox* cLock = nullptr;
    QCheckBox* cSubFolder = nullptr;
    QCheckBox* cAutoSize = nullptr;
    QToolButton *bZoomIn = nullptr, *bZoomOut1 = nullptr, *bMenu = nullptr, *bMapFilepath = nullptr,
                *bLoadMap = nullptr, *bRelease = nullptr, *bHelp = nullptr, *bClose = nullptr;
    core::TDirectoryEditLabel* cMapFilePath2 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QMenu* RecentIndexMaps1 = nullptr;
    QMenu* RecentPaths1 = nullptr;
    QAction *RefreshMaps1 = nullptr, *LoadNewMap1 = nullptr, *Highlight1 = nullptr, *FastDraw1 = nullptr,
            *AutoHide1 = nullptr, *ShowMapListatPointer1 = nullptr;
    core::TMRUManager MRUManager1;  // search folders
    core::TMRUManager MRUManager2;  // index maps

    // Window state.
    bool Busy = false;
    bool Creating = false;
    QImage ViewBitmap;
    int ViewScrollX = -1, ViewScrollY = -1;
    int ViewWidth = kCacheInvalid, ViewHeight = -1;
    IndexMapState Index;  // the index map's own map: file, calibration, image, zoom
    int MouseX = 0, MouseY = 0;
    IndexPointerState Pointer;
    std::string SearchPath;
    int ListLimit = IndexNameListLimit;
    IndexOutlineList Outlines;

    static constexpr int kCacheInvalid = -99999;

protected:
    void showEvent(QShowEvent* event) override;     // FormShow
    void closeEvent(QCloseEvent* event) override;   // FormClose
    void keyPressEvent(QKeyEvent* event) override;  // FormKeyDown

private:
    class PaintBox;
    void PaintBox1Paint(QPainter& painter);
    void PaintBox1MouseMove(QPoint at);
    void RebuildView();
    void DrawMapOutlines(int scrollX, int scrollY, QPainter& canvas);
    void FillRecentMenus();
    void ZoomStep(double (*step)(double));
    bool SearchLocked() const;
    std::string LoadedMapFolder() const;
    std::string SearchFolder() const;
    // The folder box as the lock has it, and the outlines of that folder.
    void ShowFolderLock();
    // The position of a paint-box pixel at the current zoom.
    void PositionOf(int x, int y, double& lat, double& lon) const;
    IndexPixel PixelOf(double lat, double lon) const;
    int TextHeight() const;

    std::unique_ptr<Ui::fmIndexMap> ui_;
    // The picture goes through a renderer of its own: the index image with the outlines
    // as its overlay, no band and no objects of the loaded map.
    images::Bitmap band_;
    BandView bandView_{band_};
    MapObjectsLayer objects_;
    MapRenderer renderer_{bandView_, objects_};
    bool settingFolderText_ = false;  // the window sets the folder box itself
};

}  // namespace mapview
