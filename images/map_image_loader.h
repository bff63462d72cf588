// Opening the map image by its file's extension (LoadMapImage): import plug-ins first,
// then the reader the registry gives for the extension, blank images; the loaded image
// the map window paints from with its one open reader, and the window-side notifications.
#pragma once

#include "images/bitmap.h"
#include "images/colour_mode.h"
#include "images/image_reader.h"
#include "images/view_tiles.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {
class SharedLibrary;
}

namespace images {

struct TFileStamp {
    std::int64_t size = 0;
    std::int64_t modified = 0;  // seconds since the epoch
    friend bool operator==(const TFileStamp&, const TFileStamp&) = default;
};

// ---- import plug-ins ("*.imp" in the program folder)
struct TImportPlugin {
    std::string extension;  // upper case, without the point
    std::string library;
};

// ---- the loaded map image: what the map window paints from and the one open reader
struct LoadedImage {
    Bitmap bitmap;
    double zoomDivisor = 1.0;  // 100 / ZoomPercent
    bool loaded = false, present = false, pluginLoaded = false;
    TFileStamp fileStamp;
    bool tiledKvfLevels = false, tiledKvf2Levels = false;  // the two kind flags of the zoom list
    bool noScroll = false;                                 // the window redraws its view from the reader
    bool drawnByView = false;                              // MrSID: the view-drawn flag of the map window
    std::unique_ptr<ImageReader> reader;                   // null for pictures from plug-ins and blank images
    std::array<TImportPlugin, 10> importPlugins;
};
LoadedImage& LoadedImageState();
// Closes the reader and gives every field (and the RIK map state) its initial value.
void ResetState();

// Closes the open reader.
void CloseAllReaders();

// ---- what the loader asks of the windows (the program installs its own)
class MapImageHost {
public:
    virtual ~MapImageHost() = default;
    virtual void SetStatusText(const std::string& text) = 0;
    virtual void ProcessMessages() = 0;
    // Check Calibration of Map, both Print Map Image items, Save Map to Image File.
    virtual void EnableImageMenus(bool enabled) = 0;
    // The moving map draws its next fix even at the pixel and course of the last one.
    virtual void MakeLastFixStale() = 0;
    virtual void ResetViewCache() = 0;
    // The cursor zoom window, when shown, pictures the new image under the cursor.
    virtual void RefreshZoomWindow() = 0;
    virtual void RefreshElevationDisplay() = 0;
    virtual void FillZoomCombo(bool tiledKvf, bool tiledKvf2) = 0;
    virtual void LoadOverviewImage(const std::string& mapFile, const std::string& imageFile) = 0;
    virtual void SetScrollRanges(int width, int height) = 0;
    virtual void SetNoScroll(bool noScroll) = 0;
    virtual void RepaintImage() = 0;
    virtual void InstallLoadSubmenu() = 0;
    // Forget the map palette and re-apply night vision and dimming to the new image.
    virtual void ReapplyColourMode() = 0;
    // The display colour mode in force (night vision and dimming).
    virtual ColourMode CurrentColourMode() = 0;
    // The map's code ("Map Code" of its map file): the series text of a tile sheet, the
    // piece of a RIK map.
    virtual std::string MapCode() = 0;
    // A pixel of the loaded map in the Swedish grid on the map's datum (RIK maps); false
    // when the map has no calibration.
    virtual bool PixelToSwedishGrid(int x, int y, double& northing, double& easting) = 0;
    // Makes sure the map has its overview image (".mvh"), offering to draw it (RIK maps
    // and tile sheets, whose readers cannot read the whole image at once).
    virtual void EnsureMapViewImage(const MapViewImageJob& job) = 0;
    // The screen's hourglass while a region reader decodes (true), the normal cursor after.
    virtual void SetBusyCursor(bool busy) = 0;
};

// The loader on its own (no window): nothing to show, plain colours, no map code.
class IdleMapImageHost : public MapImageHost {
public:
    void SetStatusText(const std::string&) override {}
    void ProcessMessages() override {}
    void EnableImageMenus(bool) override {}
    void MakeLastFixStale() override {}
    void ResetViewCache() override {}
    void RefreshZoomWindow() override {}
    void RefreshElevationDisplay() override {}
    void FillZoomCombo(bool, bool) override {}
    void LoadOverviewImage(const std::string&, const std::string&) override {}
    void SetScrollRanges(int, int) override {}
    void SetNoScroll(bool) override {}
    void RepaintImage() override {}
    void InstallLoadSubmenu() override {}
    void ReapplyColourMode() override {}
    ColourMode CurrentColourMode() override { return {}; }
    std::string MapCode() override { return {}; }
    bool PixelToSwedishGrid(int, int, double&, double&) override { return false; }
    void EnsureMapViewImage(const MapViewImageJob&) override {}
    void SetBusyCursor(bool) override {}
};
void InstallMapImageHost(MapImageHost* host);  // nullptr: idle (no window)
MapImageHost& Host();

// ---- import plug-ins
// Clears the table and reads every "*.imp" file of the folder into the next slot.
void LoadImagePlugins(const std::string& folder);
// The plug-in of the file's extension loads it into the bitmap; false when none
// matches or it fails ("Error Loading Image  " + library name on failure).
bool LoadImageViaImportDll(const std::string& fileName, Bitmap& bitmap, bool keepBitmap);
bool RunImportPlugin(int slot, const std::string& fileName, Bitmap& bitmap, bool keepBitmap);

// ---- the blank images
Bitmap CreateBlankMapImage();  // 2500 x 1395, white
Bitmap CreateBlankMapBitmap();  // the blank map: 2500 x 1250, index 0 but a white last row and column
// "WxH.xxx" images are capped at this size on each side.
constexpr int kMaxNamedImageSide = 32767;

// Opens the image (see the header comment); "newblank" gives the blank map, an empty
// name the white image. False when the image kind failed to load.
bool LoadMapImage(const std::string& imageFileName, bool loadOverview, int newMapFlag);

}  // namespace images
