// LoadMapImage and the import plug-ins.
#include "images/map_image_loader.h"

#include "app/core/globals.h"
#include "app/core/string_helpers.h"
#include "images/bmp.h"
#include "images/external_bitmap.h"
#include "images/gif.h"
#include "images/image_error.h"
#include "images/jpeg.h"
#include "images/mrsid.h"
#include "images/png.h"
#include "images/rml.h"
#include "platform/dialogs.h"
#include "platform/library_loader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace images {

Bitmap MapImageBitmap;
double ImageZoomDivisor = 1.0;
bool MapImageLoaded = false, MapImagePresent = false, PluginImageLoaded = false;
TFileStamp MapImageFileStamp;
bool TiledKvfLevels = false, TiledKvf2Levels = false;
bool MapImageNoScroll = false;
bool MapImageDrawnByView = false;

KvfHandle KvfReader;
Kvf2Handle Kvf2Reader;
TiffHandle TiffReader;
BsbHandle BsbReader;
EcwHandle EcwReader, EcwLargeReader;

std::array<TImportPlugin, 10> ImportPluginTable;

namespace {

MapImageHost noHost;
MapImageHost* host = &noHost;

constexpr const char* kErrorLoadingImage = "Error Loading Image";

TFileStamp StampOf(const std::string& fileName)
{
    struct stat st {};
    if (::stat(fileName.c_str(), &st) != 0)
        return {};
    return {std::int64_t(st.st_size), std::int64_t(st.st_mtime)};
}

std::string ExtensionOf(const std::string& fileName)
{
    const std::string name = app::ExtractFileName(fileName);
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : app::UpperCaseText(name.substr(dot));
}

// "640x480.xxx": the width before the first lower-case 'x', the height up to the first
// '.'; each capped so that a name cannot ask for unbounded memory.
bool NamedImageSize(const std::string& fileName, int& width, int& height)
{
    const std::string name = app::ExtractFileName(fileName);
    const std::size_t x = name.find('x');
    const std::size_t dot = name.find('.');
    if (x == std::string::npos || dot == std::string::npos || dot < x)
        return false;
    width = app::StrToIntDef(name.substr(0, x), 0);
    height = app::StrToIntDef(name.substr(x + 1, dot - x - 1), 0);
    if (width <= 0 || height <= 0)
        return false;
    width = std::min(width, kMaxNamedImageSide);
    height = std::min(height, kMaxNamedImageSide);
    return true;
}

// The failure of a kind: the system's message, with the reason when a reader gave one.
bool LoadFailed()
{
    std::string text = kErrorLoadingImage;
    if (!LastImageError().empty())
        text += "\n\n" + LastImageError();
    platform::MessageDlg(text, platform::MsgDlgType::Error, platform::mbOK);
    MapImageLoaded = false;
    host->SetStatusText("");
    return false;
}

// Opens the image with the built-in kind of its extension. Returns false on a failure,
// sets `handled` when some kind took the extension.
bool LoadBuiltInKind(std::string& fileName, std::string& extension, bool& handled, bool& noScroll, int& width,
                     int& height, bool& sizeFromBitmap, int newMapFlag)
{
    handled = true;
    sizeFromBitmap = true;
    const int factor = std::max(1, int(ImageZoomDivisor));
    const ColourMode mode = host->CurrentColourMode();
    auto openReader = [&] {
        CloseAllReaders();
        MapImageFileStamp = StampOf(fileName);
    };
    // The long forms Linux tools write open as their short ones.
    if (extension == ".TIFF")
        extension = ".TIF";
    else if (extension == ".JPEG")
        extension = ".JPG";
    if (extension == ".ECWP") {
        std::ifstream in(fileName);
        std::string line;
        std::getline(in, line);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        fileName = app::TrimBlanks(line);
        extension = ".ECW";
    }
    if (extension == ".XXX") {
        int w = 0, h = 0;
        if (!NamedImageSize(fileName, w, h)) {
            SetImageError("The image name does not give its size");
            return false;
        }
        MapImageBitmap = CreateGreyDib(w, h);
        std::fill(MapImageBitmap.pixels.begin(), MapImageBitmap.pixels.end(), 255);
        CloseAllReaders();
        return !MapImageBitmap.Empty();
    }
    if (extension == ".BMP") {
        MapImageBitmap = BmpLoadFromFile(fileName);
        if (MapImageBitmap.Empty())
            return false;
        CloseAllReaders();
        return true;
    }
    if (extension == ".KVF") {
        openReader();
        MapImageBitmap = KvfOpenForDisplay(fileName, factor, KvfReader, width, height);
        sizeFromBitmap = false;
        TiledKvfLevels = KvfReader && KvfReader->levelScales[0] != -1.0f;
        return bool(KvfReader);
    }
    if (extension == ".KVF2") {
        openReader();
        MapImageBitmap = Kvf2OpenForDisplay(fileName, factor, Kvf2Reader, width, height);
        sizeFromBitmap = false;
        noScroll = true;
        TiledKvf2Levels = Kvf2Reader && Kvf2Reader->image->levelScales[0] != -1.0f;
        return bool(Kvf2Reader);
    }
    if (extension == ".TIF") {
        openReader();
        bool rgb = false;
        if (app::TiffFullLoad) {
            MapImageBitmap = TiffLoadWhole(fileName, 1, rgb);
        } else {
            MapImageBitmap = TiffOpenForDisplay(fileName, factor, TiffReader, width, height, rgb);
            sizeFromBitmap = false;
        }
        if (rgb) {
            MapImageBitmap = TiffLoadWholeRgb(fileName);
            sizeFromBitmap = true;
        }
        return !MapImageBitmap.Empty();
    }
    if (extension == ".JPG") {
        MapImageBitmap = JpegLoadWhole(fileName, 1, app::Jpeg64);
        if (MapImageBitmap.Empty())
            return false;
        CloseAllReaders();
        return true;
    }
    if (extension == ".PNG" || extension == ".GIF") {
        Bitmap loaded;
        const bool ok = extension == ".PNG" ? PngLoadIntoBitmap(fileName, loaded) : GifLoadIntoBitmap(fileName, loaded);
        if (!ok)
            return false;
        MapImageBitmap = std::move(loaded);
        CloseAllReaders();
        return true;
    }
    if (extension == ".KAP" || extension.find(".NO") != std::string::npos) {
        openReader();
        if (app::BsbFullLoad) {
            MapImageBitmap = BsbLoadWhole(fileName, 1, true);
        } else {
            MapImageBitmap = BsbOpenForDisplay(fileName, factor, BsbReader, width, height);
            sizeFromBitmap = false;
        }
        if (MapImageBitmap.Empty())
            return false;
        app::MapImageKind = extension == ".KAP" ? "bsb" : "nosgeo";
        return true;
    }
    if (extension == ".SID") {
        openReader();
        if (app::SidFullLoad) {
            MapImageBitmap = MrSidLoadWhole(fileName, 0);
            return !MapImageBitmap.Empty();
        }
        bool viewMode = false;
        if (!MrSidOpenForDisplay(MapImageBitmap, fileName, factor, width, height, viewMode, mode))
            return false;
        sizeFromBitmap = false;
        noScroll = viewMode;
        MapImageDrawnByView = true;
        return true;
    }
    if (extension == ".RML" || extension == ".HDR") {
        Bitmap loaded;
        if (!RmlOpenForDisplay(app::MapFileName, fileName, loaded))
            return false;
        MapImageBitmap = std::move(loaded);
        CloseAllReaders();
        return true;
    }
    if (extension == ".RIK" && host->RikMapsEnabled()) {
        if (!host->OpenRikMap(newMapFlag, fileName, MapImageBitmap, width, height))
            return false;
        sizeFromBitmap = false;
        noScroll = true;
        return true;
    }
    if (extension == ".NZT") {
        if (!host->OpenNzTopoTileMap(fileName, MapImageBitmap, width, height))
            return false;
        sizeFromBitmap = false;
        noScroll = true;
        CloseAllReaders();
        return true;
    }
    if (extension == ".ECW") {
        openReader();
        if (app::EcwFullLoad) {
            MapImageBitmap = EcwLoadWhole(fileName, 1);
            return !MapImageBitmap.Empty();
        }
        bool large = false;
        MapImageBitmap = EcwOpenForDisplay(fileName, factor, EcwReader, large, height, width, mode);
        if (!EcwReader)
            return false;
        sizeFromBitmap = false;
        if (large) {
            EcwLargeReader = std::move(EcwReader);
            noScroll = true;
        }
        return true;
    }
    handled = false;
    return true;
}

}  // namespace

void InstallMapImageHost(MapImageHost* newHost) { host = newHost ? newHost : &noHost; }
MapImageHost& Host() { return *host; }

void CloseAllReaders()
{
    TiffClose(TiffReader);
    BsbClose(BsbReader);
    KvfClose(KvfReader);
    Kvf2Close(Kvf2Reader);
    if (EcwReader || EcwLargeReader)
        EcwClose(EcwReader, EcwLargeReader);
    if (MrSidImage.open)
        MrSidClose();
}

Bitmap CreateBlankMapImage()
{
    Bitmap b = CreateGreyDib(2500, 1395);
    std::fill(b.pixels.begin(), b.pixels.end(), 255);
    return b;
}

Bitmap CreateBlankMapBitmap()
{
    Bitmap b = CreateGreyDib(2500, 1250);
    for (int y = 0; y < b.height; ++y)
        b.Row(y)[b.width - 1] = 255;
    std::fill_n(b.Row(b.height - 1), b.width, 255);
    return b;
}

void LoadImagePlugins(const std::string& folder)
{
    ImportPluginTable = {};
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file(error) && app::UpperCaseText(entry.path().extension().string()) == ".IMP")
            files.push_back(entry.path());
    std::size_t slot = 0;
    for (const auto& path : files) {
        if (slot >= ImportPluginTable.size())
            break;
        std::ifstream in(path);
        std::string line;
        TImportPlugin plugin;
        while (app::ReadTextLine(in, line)) {
            const std::string trimmed = app::TrimBlanks(line);
            if (trimmed.empty() || trimmed[0] == ';')
                continue;
            const std::size_t comma = trimmed.find(',');
            const std::string key = app::UpperCaseText(app::TrimBlanks(trimmed.substr(0, comma)));
            const std::string value = comma == std::string::npos ? std::string() : app::TrimBlanks(trimmed.substr(comma + 1));
            if (key.find("EXT") != std::string::npos)
                plugin.extension = app::UpperCaseText(value);
            else if (key.find("DLL") != std::string::npos)
                plugin.library = value;
        }
        if (!plugin.extension.empty())
            ImportPluginTable[slot] = plugin;
        ++slot;
    }
}

bool RunImportPlugin(int slot, const std::string& fileName, Bitmap& bitmap, bool keepBitmap)
{
    const TImportPlugin& plugin = ImportPluginTable[std::size_t(slot)];
    auto library = platform::LoadSharedLibrary(plugin.library);
    if (!library)
        return false;
    using LoadFn = TrovimPlainBitmap* (*)(const char*);
    using FreeFn = void (*)(TrovimPlainBitmap*);
    auto load = reinterpret_cast<LoadFn>(library->Symbol("LoadImage"));
    auto release = reinterpret_cast<FreeFn>(library->Symbol("FreeImage"));
    MapImagePresent = true;
    TrovimPlainBitmap* picture = load ? load(fileName.c_str()) : nullptr;
    Bitmap loaded = CopyPlainBitmap(picture);
    if (picture && release)
        release(picture);
    if (loaded.Empty()) {
        platform::MessageDlg(std::string(kErrorLoadingImage) + "  " + plugin.library, platform::MsgDlgType::Error,
                             platform::mbOK);
        MapImageLoaded = false;
        return false;
    }
    if (!keepBitmap)
        bitmap = std::move(loaded);
    return true;
}

bool LoadImageViaImportDll(const std::string& fileName, Bitmap& bitmap, bool keepBitmap)
{
    const std::string extension = ExtensionOf(fileName);
    for (std::size_t slot = 0; slot < ImportPluginTable.size(); ++slot)
        if (!ImportPluginTable[slot].extension.empty() && "." + ImportPluginTable[slot].extension == extension)
            return RunImportPlugin(int(slot), fileName, bitmap, keepBitmap);
    return false;
}

bool LoadMapImage(const std::string& imageFileName, bool loadOverview, int newMapFlag)
{
    try {
        std::string fileName = imageFileName;
        bool blankMap = false;
        if (fileName == "newblank") {
            fileName.clear();
            blankMap = true;
        }
        MapImagePresent = true;
        host->ProcessMessages();
        TiledKvfLevels = TiledKvf2Levels = false;
        PluginImageLoaded = false;
        MapImageDrawnByView = false;
        bool noScroll = false;
        host->ResetViewCache();
        host->MakeLastFixStale();
        host->EnableImageMenus(false);
        MapImageFileStamp = {};
        MapImageLoaded = false;
        app::MapImageKind = "normal";
        ClearImageError();

        int width = 0, height = 0;
        bool sizeFromBitmap = true;
        if (fileName.empty()) {
            CloseAllReaders();
            if (blankMap) {
                MapImageBitmap = CreateBlankMapBitmap();
                noScroll = true;
            } else {
                MapImageBitmap = CreateBlankMapImage();
            }
        } else {
            host->SetStatusText("Loading Image " + app::ExtractFileName(fileName));
            std::string extension = ExtensionOf(fileName);
            Bitmap plugin;
            if (LoadImageViaImportDll(fileName, plugin, false)) {
                MapImageBitmap = std::move(plugin);
                PluginImageLoaded = true;
                CloseAllReaders();
            } else {
                bool handled = false;
                if (!LoadBuiltInKind(fileName, extension, handled, noScroll, width, height, sizeFromBitmap,
                                     newMapFlag))
                    return LoadFailed();
                if (!handled) {
                    CloseAllReaders();
                    MapImageBitmap = CreateBlankMapImage();
                    platform::MessageDlg("The image type " + extension + " is not supported in this Version",
                                         platform::MsgDlgType::Information, platform::mbOK);
                }
                host->ProcessMessages();
            }
        }
        if (sizeFromBitmap) {
            width = MapImageBitmap.width;
            height = MapImageBitmap.height;
        }
        host->SetStatusText("");
        app::MapImageWidth = width;
        app::MapImageHeight = height;
        host->RefreshZoomWindow();
        host->RefreshElevationDisplay();
        host->FillZoomCombo(TiledKvfLevels, TiledKvf2Levels);
        if (loadOverview)
            host->LoadOverviewImage(app::MapFileName, fileName);
        host->SetScrollRanges(int(std::trunc(width * app::ZoomPercent / 100.0)),
                              int(std::trunc(height * app::ZoomPercent / 100.0)));
        host->EnableImageMenus(true);
        MapImageLoaded = true;
        host->ReapplyColourMode();
        MapImageNoScroll = noScroll;
        host->SetNoScroll(noScroll);
        host->RepaintImage();
        host->InstallLoadSubmenu();
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace images
