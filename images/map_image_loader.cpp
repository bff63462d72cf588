// LoadMapImage and the import plug-ins.
#include "images/map_image_loader.h"
#include "platform/hook.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "images/external_bitmap.h"
#include "images/image_error.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/folder_walk.h"
#include "platform/library_loader.h"
#include "platform/state_reset.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace images {

// Loads the picture the map window paints from and keeps it in one shared state object.
// LoadMapImage clears the flags, then tries the import plug-ins, then a reader chosen by
// extension; an empty name or "newblank" gives a blank picture instead. The size comes from the
// bitmap or from the reader, and the windows are told through the installed host in a fixed order.
// LoadImagePlugins has to fill the plug-in table beforehand, or the lookup finds no match.
LoadedImage& LoadedImageState()
{
    static LoadedImage state;
    return state;
}

namespace {

IdleMapImageHost noHost;
MapImageHost* host = &noHost;

constexpr const char* kErrorLoadingImage = "Error Loading Image";

TFileStamp StampOf(const std::string& fileName)
{
    struct stat st {};
    if (::stat(fileName.c_str(), &st) != 0)
        return {};
    return {std::int64_t(st.st_size), std::int64_t(st.st_mtime)};
}

// The failure of a kind: the system's message, with the reason when a reader gave one.
bool LoadFailed()
{
    std::string text = core::ResourceString(kErrorLoadingImage);
    // LoadMapImage clears the image error at its start, so a reason found here belongs to the
    // current load.
    if (!LastImageError().empty())
        text += "\n\n" + LastImageError();
    platform::MessageDlg(text, platform::MsgDlgType::Error, platform::mbOK);
    LoadedImageState().loaded = false;
    host->SetStatusText("");
    return false;
}

// Opens the image with the reader of its extension; the open reader is closed first.
// False on a failure; `reader` stays null when no built-in kind takes the extension.
bool OpenWithReader(const std::string& fileName, int newMapFlag, std::unique_ptr<ImageReader>& reader)
{
    LoadedImage& image = LoadedImageState();
    reader = CreateImageReader(ImageExtension(fileName));
    // Closed before the Open below, so that two readers are not open at once. It happens even when
    // the extension has no reader, because the caller then puts a blank picture in place.
    CloseAllReaders();
    if (!reader)
        return true;
    ImageOpenRequest request;
    request.fileName = fileName;
    request.mapFileName = core::TheMapSession().MapFileName;
    // The divisor is cut to a whole number and kept at 1 or more: 25 % zoom gives 4.0 and factor
    // 4, 40 % gives 2.5 and factor 2, 200 % gives 0.5 and factor 1.
    request.reductionFactor = std::max(1, int(image.zoomDivisor));
    request.colourMode = host->CurrentColourMode();
    request.tiffWhole = core::TheSettings().TiffFullLoad;
    request.chartWhole = core::TheSettings().BsbFullLoad;
    request.mrsidWhole = core::TheSettings().SidFullLoad;
    request.ecwWhole = core::TheSettings().EcwFullLoad;
    request.mrsidScrollBars = core::TheSettings().SidScrollBar;
    request.jpeg64 = core::TheSettings().Jpeg64;
    request.newMapFlag = newMapFlag;
    request.mapCode = host->MapCode();
    const bool opened = reader->Open(request, image.bitmap);
    if (reader->StampsFile())
        image.fileStamp = StampOf(reader->FileName());
    return opened;
}

}  // namespace

namespace {
const platform::HostWatch watchedMapImageHost{"InstallMapImageHost", host, &noHost};
}  // namespace
void InstallMapImageHost(MapImageHost* newHost) { host = newHost ? newHost : &noHost; }
MapImageHost& Host() { return *host; }

void CloseAllReaders()
{
    std::unique_ptr<ImageReader>& reader = LoadedImageState().reader;
    // The reader is told to close before it is destroyed. With none open nothing happens, so the
    // call can be repeated.
    if (reader)
        reader->Close();
    reader.reset();
}

void ResetState()
{
    // The assignment below would destroy an open reader without its Close. It also empties the
    // plug-in table, so LoadImagePlugins must run again before plug-ins are found.
    CloseAllReaders();
    LoadedImageState() = LoadedImage{};
}
const platform::StateReset mapImageLoaderReset{"images/map_image_loader", ResetState};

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
    std::array<TImportPlugin, 10>& plugins = LoadedImageState().importPlugins;
    plugins = {};
    std::vector<platform::FolderEntry> entries;
    platform::ListFolder(folder, entries);
    std::vector<std::filesystem::path> files;
    for (const platform::FolderEntry& entry : entries)
        if (entry.regular && core::UpperCaseText(std::filesystem::path(entry.name).extension().string()) == ".IMP")
            files.push_back(platform::PathInFolder(folder, entry.name));
    std::size_t slot = 0;
    for (const auto& path : files) {
        if (slot >= plugins.size())
            break;
        std::ifstream in(path);
        std::string line;
        TImportPlugin plugin;
        while (core::ReadTextLine(in, line)) {
            const std::string trimmed = core::TrimBlanks(line);
            if (trimmed.empty() || trimmed[0] == ';')
                continue;
            const std::size_t comma = trimmed.find(',');
            const std::string key = core::UpperCaseText(core::TrimBlanks(trimmed.substr(0, comma)));
            const std::string value =
                comma == std::string::npos ? std::string() : core::TrimBlanks(trimmed.substr(comma + 1));
            // The key has to contain the word, not equal it. The line "Ext, bmp, x" gives the key
            // EXT and the value "bmp, x", and BMP is stored.
            if (key.find("EXT") != std::string::npos)  // the extension is the second field alone
                plugin.extension = core::UpperCaseText(core::TrimBlanks(value.substr(0, value.find(','))));
            else if (key.find("DLL") != std::string::npos)
                plugin.library = value;
        }
        // A file that names no extension still uses up its slot, which stays empty and is passed
        // over in the lookup.
        if (!plugin.extension.empty())
            plugins[slot] = plugin;
        ++slot;
    }
}

bool RunImportPlugin(int slot, const std::string& fileName, Bitmap& bitmap, bool keepBitmap)
{
    LoadedImage& image = LoadedImageState();
    const TImportPlugin& plugin = image.importPlugins[std::size_t(slot)];
    // A library that cannot be loaded gives false with no message, an empty picture gives false
    // with one. Either way LoadMapImage goes on to the built-in readers.
    auto library = platform::LoadSharedLibrary(plugin.library);
    if (!library)
        return false;
    using LoadFn = TrovimPlainBitmap* (*)(const char*);
    using FreeFn = void (*)(TrovimPlainBitmap*);
    auto load = reinterpret_cast<LoadFn>(library->Symbol("LoadImage"));
    auto release = reinterpret_cast<FreeFn>(library->Symbol("FreeImage"));
    image.present = true;
    TrovimPlainBitmap* picture = load ? load(fileName.c_str()) : nullptr;
    // The pixels are copied before the picture goes back to the plug-in, which frees it with its
    // own function.
    Bitmap loaded = CopyPlainBitmap(picture);
    if (picture && release)
        release(picture);
    if (loaded.Empty()) {
        platform::MessageDlg(core::ResourceString("Error Loading Image  %1", {platform::PathInMessage(plugin.library)}),
                             platform::MsgDlgType::Error, platform::mbOK);
        image.loaded = false;
        return false;
    }
    // With keepBitmap the picture is loaded and dropped: the caller's bitmap stays as it was and
    // the result is still true.
    if (!keepBitmap)
        bitmap = std::move(loaded);
    return true;
}

bool LoadImageViaImportDll(const std::string& fileName, Bitmap& bitmap, bool keepBitmap)
{
    const std::array<TImportPlugin, 10>& plugins = LoadedImageState().importPlugins;
    const std::string extension = ImageExtension(fileName);
    // The first slot with the extension decides; if its plug-in fails, later slots for the same
    // extension are not tried. The stored extension has no point, so BMP is compared as ".BMP".
    for (std::size_t slot = 0; slot < plugins.size(); ++slot)
        if (!plugins[slot].extension.empty() && "." + plugins[slot].extension == extension)
            return RunImportPlugin(int(slot), fileName, bitmap, keepBitmap);
    return false;
}

bool LoadMapImage(const std::string& imageFileName, bool loadOverview, int newMapFlag)
{
    LoadedImage& image = LoadedImageState();
    try {
        std::string fileName = imageFileName;
        bool blankMap = false;
        if (fileName == "newblank") {
            fileName.clear();
            blankMap = true;
        }
        image.present = true;
        host->ProcessMessages();
        image.tiledKvfLevels = image.tiledKvf2Levels = false;
        image.pluginLoaded = false;
        image.drawnByView = false;
        bool noScroll = false;
        host->ResetViewCache();
        host->MakeLastFixStale();
        host->EnableImageMenus(false);
        image.fileStamp = {};
        // Both flags drop before decoding starts and rise together at the end, as the image menus
        // do, so a failure in between leaves no image marked as loaded.
        image.loaded = core::TheMapSession().ImageLoaded = false;
        core::TheMapSession().MapImageKind = "normal";
        ClearImageError();

        int width = 0, height = 0;
        bool sizeFromBitmap = true;
        if (fileName.empty()) {
            CloseAllReaders();
            if (blankMap) {
                image.bitmap = CreateBlankMapBitmap();
                noScroll = true;
            } else {
                image.bitmap = CreateBlankMapImage();
            }
        } else {
            host->SetStatusText(
                core::ResourceString("Loading Image %1", {platform::PathInMessage(core::ExtractFileName(fileName))}));
            // A separate bitmap takes the plug-in's picture, so the current one is replaced on
            // success alone. Plug-ins come first and can therefore take over an extension that has
            // a built-in reader.
            Bitmap plugin;
            if (LoadImageViaImportDll(fileName, plugin, false)) {
                image.bitmap = std::move(plugin);
                image.pluginLoaded = true;
                CloseAllReaders();
            } else {
                std::unique_ptr<ImageReader> reader;
                if (!OpenWithReader(fileName, newMapFlag, reader))
                    return LoadFailed();
                if (reader) {
                    // The reader may report another file than the one named; the overview call
                    // below gets the reader's name.
                    fileName = reader->FileName();
                    width = reader->Width();
                    height = reader->Height();
                    // The reader's own size counts here, because the bitmap can hold just a part
                    // of the image, as with the screen-sized MrSID view.
                    sizeFromBitmap = false;
                    noScroll = reader->NoScroll();
                    const bool levels = !reader->Levels().empty();
                    image.tiledKvfLevels = levels && reader->Kind() == ImageKind::Kvf;
                    image.tiledKvf2Levels = levels && reader->Kind() == ImageKind::Kvf2;
                    image.drawnByView =
                        reader->Kind() == ImageKind::MrSid && reader->ReadMode() != ImageReadMode::Whole;
                    core::TheMapSession().MapImageKind = reader->MapKind();
                    // Handed over last, since the local pointer is null after the move and the
                    // queries above need it.
                    image.reader = std::move(reader);
                } else {
                    // An extension without a reader is not a failure: the white picture takes its
                    // place and the load ends with true.
                    image.bitmap = CreateBlankMapImage();
                    platform::MessageDlg(core::ResourceString("The image type %1 is not supported in this Version",
                                                              {ImageExtension(fileName)}),
                                         platform::MsgDlgType::Information, platform::mbOK);
                }
                host->ProcessMessages();
            }
        }
        if (sizeFromBitmap) {
            width = image.bitmap.width;
            height = image.bitmap.height;
        }
        host->SetStatusText("");
        core::TheMapSession().MapImageWidth = width;
        core::TheMapSession().MapImageHeight = height;
        host->RefreshZoomWindow();
        host->RefreshElevationDisplay();
        host->FillZoomCombo(image.tiledKvfLevels, image.tiledKvf2Levels);
        if (loadOverview)
            host->LoadOverviewImage(core::TheMapSession().MapFileName, fileName);
        // The zoomed size in whole pixels, fractions dropped: a width of 2501 at 50 % gives 1250.
        host->SetScrollRanges(int(std::trunc(width * core::TheMapSession().ZoomPercent / 100.0)),
                              int(std::trunc(height * core::TheMapSession().ZoomPercent / 100.0)));
        host->EnableImageMenus(true);
        image.loaded = core::TheMapSession().ImageLoaded = true;
        host->ReapplyColourMode();
        image.noScroll = noScroll;
        host->SetNoScroll(noScroll);
        host->RepaintImage();
        host->InstallLoadSubmenu();
        return true;
    } catch (...) {
        // An exception ends the load without the message of LoadFailed; thrown while decoding, it
        // leaves the loaded flags false and the menus disabled.
        return false;
    }
}

}  // namespace images
