// The placed symbols' painter.
#include "navigation/ui/placed_symbols_painter.h"
#include "core/unknown_values.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "core/units.h"
#include "data/map_pixel.h"
#include "geodesy/datum_conversion.h"
#include "geodesy/datums.h"
#include "navigation/placed_symbols.h"
#include "navigation/ui/symbol_bitmaps.h"
#include "platform/program_folder.h"
#include "platform/ui/qt_text.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace navigation {

namespace {

// Paints the symbols in the shared AVL list over the map, each centred on its position. A record's
// position is converted once to a pixel of the unzoomed map and kept in the record; each paint
// then only applies the zoom and the origin. A record with a symbol name is drawn from a cached
// bitmap, one without as a numbered disc, and the label goes to the right of either.
constexpr int kDiscWidth = 17;

bool HighDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen && screen->logicalDotsPerInch() > 96;
}

void DrawNumberedDisc(QPainter& painter, int x, int y, int number)
{
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(QColor(0, 128, 0));
    const QRect disc(x - 8, y - 8, 16, 16);
    painter.drawEllipse(disc);
    QFont font("Small Fonts");
    font.setBold(true);
    const bool high = HighDpi();
    // Three digits need a smaller font to fit the 16-pixel disc. Point sizes grow with the
    // screen's DPI while the disc does not, so above 96 DPI each size is one point less.
    font.setPointSize(number > 99 ? (high ? 4 : 5) : (high ? 5 : 6));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(disc, Qt::AlignCenter, QString::number(number));
    // The outline is drawn again without a fill, so that digits reaching the edge do not cover it.
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(disc);
}

}  // namespace

void DrawAvlObjects(QPainter& painter, int originX, int originY, double zoomPercent)
{
    TAvlState& avl = AvlStateOf();
    if (!avl.AvlActive || !core::TheMapSession().MapLoaded || !avl.AvlShow) return;
    painter.save();
    // Entry 0 is never drawn; the index n is also the number shown on the disc.
    for (std::size_t n = 1; n < avl.AvlObjectList.size(); ++n) {
        TAvlRecord& r = avl.AvlObjectList[n];
        if (r.Lat == core::NoPosition) continue;
        // Both values at NoPixel mean the pixel is not worked out yet. Code that changes Lat or
        // Lon must set both back, or the symbol stays at its old place.
        if (r.PixelX == core::NoPixel && r.PixelY == core::NoPixel) {
            double lat = r.Lat, lon = r.Lon;
            geodesy::ConvertDatum(geodesy::Wgs84DatumIndex, core::TheMapSession().SourceDatumIndex, lat, lon);
            int x = data::kPixelFailed, y = data::kPixelFailed;
            data::LatLonToImagePixel(x, y, lat, lon);
            // A failed conversion is not stored, so it is tried again at the next paint.
            if (x == data::kPixelFailed || y == data::kPixelFailed) continue;
            r.PixelX = x;
            r.PixelY = y;
        }
        // With PixelX 1000, a zoom of 50 % and an origin of 200, x is 500 - 200 = 300.
        const int x = core::RoundHalfEven(r.PixelX * zoomPercent / 100.0) - originX;
        const int y = core::RoundHalfEven(r.PixelY * zoomPercent / 100.0) - originY;
        // Used for placing the label: with the disc it starts 17 / 2 + 5 = 13 pixels right of x. A
        // missing bitmap keeps this width and still gets its label.
        int width = kDiscWidth;
        if (!r.SymbolName.empty()) {
            // A name with a folder part is drawn as a missing bitmap: symbols stay in their folder.
            const SymbolBitmap* bitmap =
                IsBareFileName(r.SymbolName)
                    ? CachedSymbolBitmap(platform::StoredNameInFolder(
                                             core::TheProgramFiles().ProgramFolder + "/symbols", r.SymbolName),
                                         SymbolFit::Placed)
                    : nullptr;
            if (bitmap) {
                width = bitmap->shown.width();
                painter.drawImage(x - bitmap->shown.width() / 2, y - bitmap->shown.height() / 2, bitmap->shown);
            }
        } else {
            DrawNumberedDisc(painter, x, y, static_cast<int>(n));
        }
        if (avl.AvlLabels) {
            QFont font("MS Sans Serif");
            font.setPointSize(8);
            painter.setFont(font);
            painter.setPen(Qt::black);
            const QFontMetrics metrics(font);
            const int top = y - metrics.height() / 2 - 1;
            // drawText takes the baseline at this point, hence the ascent added to the top of the
            // text.
            painter.drawText(QPoint(x + width / 2 + 5, top + metrics.ascent()),
                             platform::ToQString(r.Name + " " + r.LabelText));
        }
    }
    painter.restore();
}

}  // namespace navigation
