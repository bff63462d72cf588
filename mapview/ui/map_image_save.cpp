// The strips of a saved map image: each rendered into a QImage, turned into rows and handed
// to the file output.
#include "mapview/ui/map_image_save.h"

#include "core/globals.h"
#include "data/atomic_file.h"
#include "images/map_image_loader.h"
#include "mapview/image_file_output.h"
#include "mapview/ui/cursors.h"
#include "mapview/ui/map_frame.h"
#include "mapview/ui/map_renderer.h"
#include "platform/dialogs.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <optional>
#include <vector>

namespace mapview {

namespace {

// Runs the pending events after setting the text so the panel can repaint while the save loop
// holds the thread; other handlers may therefore run between two strips. Without a frame only the
// events are run.
void Status(const std::string& text)
{
    if (MapFrame* frame = CurrentMapFrame()) frame->SetStatusText(0, text);
    QCoreApplication::processEvents();
}

void ShowError(const std::string& text) { platform::MessageDlg(text, platform::MsgDlgType::Error, platform::mbOK); }

}  // namespace

// Returns the number of strips written, or 0 when the request is refused or a write fails. A width
// or height of 0 or less means the full image size.
int WriteMapImageFile(MapRenderer& renderer, const std::string& fileName, int stripHeight, int left, int height,
                      int width, int top, bool twoColours)
{
    // With no reader the size comes from the bitmap held in memory, otherwise from the session's
    // image size.
    const bool copies = !images::LoadedImageState().reader;
    int W = copies ? images::LoadedImageState().bitmap.width : core::TheMapSession().MapImageWidth;
    int H = copies ? images::LoadedImageState().bitmap.height : core::TheMapSession().MapImageHeight;
    // Cuts the area at the image edge: with W 1000, left 800 and width 300, width becomes 200.
    if (width > 0 && left + width > W) width = W - left;
    if (height > 0 && top + height > H) height = H - top;
    if (width > 0) W = width;
    if (height > 0) H = height;
    ImageOutputKind kind = ImageOutputKindOf(fileName);
    // The two-colour image is a PNG when its name says so and a BMP under any other name.
    if (twoColours && kind != ImageOutputKind::Png) kind = ImageOutputKind::Bmp;
    // A name of no output kind is refused before anything is rendered.
    if (kind == ImageOutputKind::None || W <= 0 || H <= 0 || stripHeight <= 0) {
        ShowError(core::ResourceString("Error #110 Creating Image File"));
        return 0;
    }
    Status(core::ResourceString("Creating Image File"));
    // Rounds up so a partial strip counts: H 1000 and stripHeight 300 give 4 strips, the last of
    // 100 rows.
    const int strips = (H + stripHeight - 1) / stripHeight;
    int done = 0;
    bool failed = false;
    // Optional so that it can be ended before the closing status text.
    std::optional<Hourglass> hourglass(std::in_place);
    try {
        ImageFileOutput output(fileName, kind, W, H, twoColours);
        // One ditherer serves all strips, so what it carries from row to row crosses the strip
        // borders.
        std::optional<FloydSteinbergRows> dither;
        if (twoColours) dither.emplace(W);
        std::vector<std::uint8_t> row(std::size_t(W) * 3);
        std::vector<std::uint8_t> bits(static_cast<std::size_t>(W));
        QImage strip;
        for (int t = 0; t < H; t += stripHeight) {
            const int rows = std::min(stripHeight, H - t);
            // A bitmap file is under way once its first strip is written.
            if (kind != ImageOutputKind::Bmp || done > 0)
                Status(core::ResourceString("Saving Strip") + " - " + std::to_string(done + 1) + " " +
                       core::ResourceString("of") + " " + std::to_string(strips));
            // The image is reused and allocated anew only for the first strip and for a shorter
            // last one.
            if (strip.height() != rows) strip = QImage(W, rows, QImage::Format_RGB32);
            if (strip.isNull())
                throw data::FileWriteError(
                    core::ResourceString("Error #113 Saving Map - cannot create temporary bitmap"));
            // Clears the previous strip's pixels from the reused image.
            strip.fill(Qt::white);
            {
                // The inner block ends the painter before the pixels are read and before the strip
                // can be replaced.
                QPainter painter(&strip);
                if (!renderer.PaintImageArea(painter, left, top + t, W, rows, kind == ImageOutputKind::Texture,
                                             QRect(left, top, W, H)))
                    throw data::FileWriteError(core::ResourceString("Error #114 Saving Map - error in copy"));
            }
            for (int y = 0; y < rows; ++y) {
                const QRgb* pixels = reinterpret_cast<const QRgb*>(strip.constScanLine(y));
                for (int x = 0; x < W; ++x) {
                    // Rows are packed as blue, green, red: a pure red pixel becomes 0, 0, 255.
                    row[3 * std::size_t(x)] = std::uint8_t(qBlue(pixels[x]));
                    row[3 * std::size_t(x) + 1] = std::uint8_t(qGreen(pixels[x]));
                    row[3 * std::size_t(x) + 2] = std::uint8_t(qRed(pixels[x]));
                }
                if (dither) {
                    dither->Row(row.data(), bits.data());
                    output.WriteRow(bits.data());
                } else {
                    output.WriteRow(row.data());
                }
            }
            ++done;
        }
        // Reached only when every row was written; an exception skips it.
        output.Commit();
    } catch (const data::FileWriteError& e) {
        ShowError(e.what());
        // A failure in Commit comes after all strips are counted, so the count drops to 0; a
        // failure in the third of 4 strips leaves 2 for the status text.
        if (done == strips) done = 0;
        failed = true;
    }
    hourglass.reset();
    Status(core::ResourceString("Saving Finished") + " - " + std::to_string(done) + " " +
           core::ResourceString("Strips"));
    return failed ? 0 : done;
}

}  // namespace mapview
