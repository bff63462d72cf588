// Whole-image reads through the reader interface.
#include "images/whole_image.h"

#include "images/bsb.h"
#include "images/image_error.h"
#include "images/image_reader.h"
#include "images/map_image_loader.h"

#include <exception>

namespace images {

WholeImageResult LoadWholeImage(const std::string& fileName, bool jpeg64, Bitmap& bitmap)
{
    ClearImageError();
    Bitmap plugin;
    if (LoadImageViaImportDll(fileName, plugin, false)) {
        bitmap = std::move(plugin);
        return WholeImageResult::Loaded;
    }
    const std::unique_ptr<ImageReader> reader = CreateImageReader(ImageExtension(fileName));
    if (!reader) return WholeImageResult::NoReader;

    ImageOpenRequest request;
    request.fileName = fileName;
    request.tiffWhole = request.chartWhole = request.mrsidWhole = request.ecwWhole = true;
    request.jpeg64 = jpeg64;
    Bitmap whole;
    bool ok = false;
    // A chart read whole for an index or regional map must not take the chart
    // polynomials from the loaded main map, whose positions rely on them.
    const TBsbPolynomial wpx = BsbWPX, wpy = BsbWPY, pwx = BsbPWX, pwy = BsbPWY;
    const double cph = BsbCPH;
    try {
        ok = reader->Open(request, whole);
        // Kinds read band by band open with their first band only: read them again whole.
        if (ok && reader->ReadMode() != ImageReadMode::Whole) whole = reader->ReadWhole(1);
    } catch (const std::exception& e) {
        SetImageError(e.what());
        ok = false;
    }
    reader->Close();
    BsbSetPolynomials(wpx, wpy, pwx, pwy, cph);
    if (!ok || whole.Empty()) return WholeImageResult::Failed;
    bitmap = std::move(whole);
    return WholeImageResult::Loaded;
}

}  // namespace images
