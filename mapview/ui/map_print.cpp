// The map print run: area, scale, pages and strips onto one print document.
#include "mapview/ui/map_print.h"

#include "core/globals.h"
#include "core/ui/print_document.h"
#include "images/bitmap.h"
#include "mapview/print_strip_source.h"
#include "mapview/ui/map_renderer.h"
#include "platform/dialogs.h"
#include "platform/ui/print_device.h"
#include "platform/ui/qt_text.h"

#include <QPainter>

namespace mapview {

namespace {

using platform::MsgDlgType;

// Shows text that is already resolved, such as a message with its page count filled in. A plain
// string literal picks the const char* overload instead, which looks it up first.
void Error(const std::string& text) { platform::MessageDlg(text, MsgDlgType::Error, platform::mbOK); }

void Error(const char* english) { Error(core::ResourceString(english)); }

// The result is filled by position, so this order has to match the fields of PrinterGeometry.
PrinterGeometry GeometryOf(const platform::PrintDevice& device)
{
    const QRect printable = device.PrintableRect();
    return {device.DpiX(),
            device.DpiY(),
            device.PhysicalSize().width(),
            device.PhysicalSize().height(),
            printable.left(),
            printable.top(),
            printable.width(),
            printable.height()};
}

// Puts the printer's orientation back however the run ends.
class OrientationKeeper {
public:
    // Reads the orientation when constructed, so it must be created before the run calls
    // SetLandscape.
    explicit OrientationKeeper(platform::PrintDevice& device) : device_(device), landscape_(device.Landscape()) {}
    ~OrientationKeeper() { device_.SetLandscape(landscape_); }

private:
    platform::PrintDevice& device_;
    bool landscape_;
};

}  // namespace

// Checks the source, scale and page count before the document begins, so a refused run puts
// nothing on paper. After that each page is drawn strip by strip, and its point objects follow in
// printer pixels when the host draws them.
int PrintMapToScale(platform::PrintDevice& device, MapRenderer& renderer, const MapPrintRequest& request,
                    const MapPrintScene& scene, const MapPrintHost& host)
{
    auto status = [&host](const std::string& text) {
        if (host.Status) host.Status(text);  // clipboard and image prints show no progress
    };
    // Without a host callback the run cannot be stopped. With one, each call also lets events
    // through, so it is asked around every strip.
    auto aborted = [&host] { return host.Aborted && host.Aborted(); };
    int printed = 0;
    // Reads the count when called, so any endDocument() must come first: it can set the count back
    // to 0.
    auto finish = [&] {
        status(core::ResourceString("Printing Finished - %1 Pages", {std::to_string(printed)}));
        return printed;
    };

    const PrintStripSource source = ChoosePrintStripSource(scene.imageFileName, scene.pluginLoaded, scene.readsRegions);
    // Ruling out a missing bitmap here is what lets the strip loop dereference scene.mapBitmap for
    // this source.
    if (source == PrintStripSource::None || (source == PrintStripSource::MapBitmap && !scene.mapBitmap)) {
        Error("Error #101 Printing Map");
        return finish();
    }
    const bool toScale = PrintsToScale(request.mode);
    double imagePixelsPerMm = 0;
    if (toScale) {
        if (scene.metresPerPixel == 0) {
            platform::MessageDlg(core::ResourceString("Cannot Print this map to scale"), MsgDlgType::Information,
                                 platform::mbOK);
            return finish();
        }
        // Text that does not parse counts as 0; a resulting scale that is not above 0 is refused
        // further down.
        imagePixelsPerMm = ScaleImagePixelsPerMm(ParseScaleText(request.scaleText).value_or(0), scene.metresPerPixel);
    }
    const ImageRect area =
        MapPrintArea(request.mode, scene.imageWidth, scene.imageHeight, scene.window, request.selection);

    OrientationKeeper keeper(device);
    device.SetLandscape(request.landscape);
    // Read only after the orientation is set, so that the page frame is that of the turned paper.
    const PageFrame frame = ComputePageFrame(GeometryOf(device));
    if (!toScale) imagePixelsPerMm = FitImagePixelsPerMm(area, frame, request.pagesWide, request.pagesDeep);

    const PageTile tile = ComputePageTile(frame, imagePixelsPerMm);
    // Written as a negation so that NaN is refused along with zero and negative scales.
    if (!(imagePixelsPerMm > 0) || tile.width < 1 || tile.height < 1) {
        Error("It is not possible to print this Map with the Scale Specified");
        return finish();
    }
    // Counts the whole print, not the chosen range: with 12 pages needed and 5 to 6 chosen, the
    // question names 12 and the status reads "5 of 12", while the final count is 2.
    const int needed = PagesNeeded(area, tile);
    switch (JudgePageCount(needed)) {
        case PageCountVerdict::Refuse:
            Error(core::ResourceString(
                "With the Scale Specified this Map will produce %1 pages of print and will be Aborted",
                {std::to_string(needed)}));
            return finish();
        case PageCountVerdict::Ask:
            if (platform::MessageDlg(core::ResourceString("With the Scale Specified this Map will produce %1 pages of "
                                                          "print\r\n\r\nContinue ?",
                                                          {std::to_string(needed)}),
                                     MsgDlgType::Warning, platform::mbYesNo) != platform::ModalResult::Yes)
                return finish();
            break;
        case PageCountVerdict::Print:
            break;
    }
    const std::vector<PrintPage> plan = PlanPrintPages(area, frame, imagePixelsPerMm);
    // The pages of the chosen range, with their numbers in the whole print.
    std::vector<std::pair<int, const PrintPage*>> pages;
    // Numbers start at 1 and plan indexes at 0, so a range of 2 to 4 takes plan[1] to plan[3]. The
    // list points into plan, which must therefore stay unchanged until the last page is drawn.
    for (int number = 1; number <= int(plan.size()); ++number)
        if (number >= request.fromPage && (request.toPage == 0 || number <= request.toPage))
            pages.emplace_back(number, &plan[std::size_t(number - 1)]);
    // A range beyond the last page ends here, before an empty document is begun.
    if (pages.empty()) return finish();

    if (!device.BeginDocument(platform::ToQString(core::ResourceString("Printing Map - %1", {scene.mapName})))) {
        platform::ReportPrintNotStarted();
        return finish();
    }
    // Every way out ends the document with the pages printed so far; none count as printed
    // when its file did not take them.
    auto endDocument = [&] {
        if (!core::EndPrintDocument(device)) printed = 0;
    };
    QPainter& painter = device.Painter();
    for (const auto& [number, pagePlan] : pages) {
        const PrintPage& page = *pagePlan;
        // The document already begins on its first page, so the count is tested before it is
        // raised. A page counts from its start, even if Esc stops it halfway.
        if (printed > 0) device.NewPage();
        ++printed;
        for (const PrintStrip& strip : page.strips) {
            status(core::ResourceString("Printing Page - %1 of %2   Press Esc to Abort",
                                        {std::to_string(number), std::to_string(needed)}));
            if (aborted()) {
                endDocument();
                return finish();
            }
            images::Bitmap pixels;
            if (!request.noImage) {
                // The empty pixels only stand in as an argument when there is no map bitmap, which
                // the check at the top allows for the other sources alone.
                pixels = ReadPrintStrip(source, scene.imageFileName, scene.mapBitmap ? *scene.mapBitmap : pixels,
                                        strip.image.x, strip.image.y, strip.image.width, strip.image.height);
                if (pixels.Empty()) {
                    // The document is closed before the message box waits for an answer.
                    endDocument();
                    Error("Error #101 Printing Map - cannot create temporary bitmap");
                    return finish();
                }
            }
            MapViewState state;
            // The strip poses as a scrolled window: its corner is the scroll position, its size
            // the client area and the full image the range, so overlays place themselves by
            // subtracting the corner.
            state.view = {strip.image.x,      strip.image.y,    strip.image.width,
                          strip.image.height, scene.imageWidth, scene.imageHeight};
            // Null pixels make the renderer fill the strip white. Point objects go into the strips
            // only when the host does not draw them on the page, so they are not drawn twice.
            state.print = PrintStripView{request.noImage ? nullptr : &pixels, !host.PointObjectsOnPage,
                                         request.colourObjects, aborted};
            state.target = DrawTarget::Print;
            // The whole printed area rather than this strip; left empty, the renderer would use
            // the strip's own rectangle.
            state.area = QRect(area.x, area.y, area.width, area.height);
            state.printScale = imagePixelsPerMm;
            state.labelHeight = request.gridLabelHeight;
            state.trackLineWidth = request.trackLineWidth;
            state.routeLineWidth = request.routeLineWidth;
            painter.save();
            // Moving before scaling keeps the offset in printer pixels. A strip 1000 image pixels
            // wide printed 2400 wide gets scale 2.4, so its pixel 500 lands at destX + 1200. The
            // clip is then in image pixels and keeps overlays off the neighbouring strips.
            painter.translate(strip.destX, strip.destY);
            painter.scale(double(strip.destWidth) / strip.image.width, double(strip.destHeight) / strip.image.height);
            painter.setClipRect(QRect(0, 0, strip.image.width, strip.image.height));
            renderer.Paint(painter, state);
            painter.restore();
            if (aborted()) {  // the strip went out with what was drawn before Esc
                endDocument();
                return finish();
            }
        }
        // Drawn after the last strip, since a later strip's image would cover objects reaching
        // into it. The painter is back in printer pixels here, so the clip uses the page margins,
        // and a page of 2000 image pixels printed 3000 wide passes a scale of 1.5.
        if (host.PointObjectsOnPage) {
            painter.save();
            painter.setClipRect(QRect(frame.marginLeft, frame.marginTop, page.printedWidth, page.printedHeight));
            host.PointObjectsOnPage(
                painter, {QPoint(page.image.x, page.image.y), QPoint(frame.marginLeft, frame.marginTop),
                          double(page.printedWidth) / page.image.width, frame.pixelsPerMmX, request.objectScale,
                          request.colourObjects, aborted});
            painter.restore();
        }
    }
    endDocument();
    return finish();
}

}  // namespace mapview
