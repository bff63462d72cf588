// Saving the map as an image and writing its world file.
#include "app/ui/map_image_commands.h"

#include "app/ui/install_map_window.h"
#include "app/ui/main_form.h"
#include "core/command_registry.h"
#include "core/file_dialog_module.h"
#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/atomic_file.h"
#include "data/data_file_fields.h"
#include "elevation/ui/map_3d_window.h"
#include "mapview/ui/map_image_save.h"
#include "mapview/ui/map_pane.h"
#include "mapview/ui/zoom_window.h"
#include "mapview/world_file.h"
#include "platform/dialogs.h"

#include <QCoreApplication>

#include <cstdint>
#include <optional>

namespace app {

namespace {

constexpr std::int64_t kMaxSavedPixels = 166666667;

void SaveMapToImageFile(bool twoColours)
{
    if (const std::string message =
            MapImageTooLargeMessage(core::TheMapSession().MapImageWidth, core::TheMapSession().MapImageHeight,
                                    core::TheProgramFiles().DeveloperMode);
        !message.empty()) {
        platform::ShowMessage(message);
        return;
    }
    if (!core::ExistingFileDialogs() || !fmMainForm) return;
    platform::FileDialog& dialog = core::ExistingFileDialogs()->SaveBitmap;
    if (!dialog.Execute()) return;
    QCoreApplication::processEvents();
    mapview::MapPane& pane = app::InstallMapWindow(*fmMainForm);
    // The two-colour image is drawn whole before it is dithered: the cursor zoom window
    // is off meanwhile.
    std::optional<mapview::CursorZoomOff> zoomOff;
    if (twoColours) zoomOff.emplace(pane.CursorZoomWindow());
    mapview::WriteMapImageFile(pane.Renderer(), dialog.FileName, 250, 0, 0, 0, 0, twoColours);
    data::MakeProgramFolderCurrent();
}

void WriteTfwFile()
{
    try {
        mapview::WriteWorldFile();
    } catch (const data::FileWriteError& e) {
        platform::MessageDlg(e.what(), platform::MsgDlgType::Error, platform::mbOK);
    }
}

}  // namespace

std::string MapImageTooLargeMessage(int width, int height, bool developerMode)
{
    const std::int64_t pixels = std::int64_t(width) * height;
    if (pixels <= kMaxSavedPixels || developerMode) return {};
    return core::ResourceString("This Map image is too large to save.") + "\r\n\r\n" + std::to_string(width) + " x " +
           std::to_string(height) + " = " + core::FormatFixed(double(pixels) * 3 / 1024 / 1024, 30, 0) +
           " MBytes (uncompressed)";
}

void RegisterMapImageCommands()
{
    core::RegisterCommand("ColorImage1Click", [] { SaveMapToImageFile(false); });
    core::RegisterCommand("BlackWhiteImage1Click", [] { SaveMapToImageFile(true); });
    core::RegisterCommand("WriteTFWFile1Click", [] { WriteTfwFile(); });
    // The 3D export appends the section of the map as the image writer draws it.
    elevation::TfmElevMapCreate::WriteSectionImage = [](int left, int top, int width, int height,
                                                            const std::string& file) {
        // The write's own answer: a file of the same name left by an earlier export is no
        // section of this one.
        return fmMainForm && mapview::WriteMapImageFile(app::InstallMapWindow(*fmMainForm).Renderer(), file, 250,
                                                        left, height, width, top) > 0;
    };
}

}  // namespace app
