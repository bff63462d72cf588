// The symbol picture store.
#include "mapview/ui/symbol_store.h"

#include "core/globals.h"
#include "core/symbol_sets.h"
#include "core/ui/symbol_strips.h"
#include "data/symbols.h"
#include "mapview/object_placement.h"
#include "platform/ui/qt_text.h"

#include <QPainter>
#include <QPolygon>

namespace mapview {
namespace {

constexpr QRgb kAqua = 0xFF00FFFF;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;
// Red and fuchsia serve only as the transparent colours of file pictures. The drawings use aqua,
// white and black, so a drawing that stands in among file pictures loses no pixels to either.
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kFuchsia = 0xFFFF00FF;

// Eight outlines.
void DrawShape(QPainter& p, int shape)
{
    // Coordinates are fixed for the 17 x 17 picture. The remainder of a negative index is zero or
    // negative in C++, so -1 lands in the default case.
    switch (shape % 8) {
        case 0:
            p.drawEllipse(2, 2, 12, 12);
            break;
        case 1:
            p.drawRect(3, 3, 10, 10);
            break;
        case 2:
            p.drawPolygon(QPolygon({QPoint(8, 1), QPoint(15, 14), QPoint(1, 14)}));
            break;
        case 3:
            p.drawPolygon(QPolygon({QPoint(8, 1), QPoint(15, 8), QPoint(8, 15), QPoint(1, 8)}));
            break;
        case 4:  // flag
            p.drawLine(3, 1, 3, 15);
            p.drawRect(4, 2, 9, 6);
            break;
        case 5:  // cross
            p.drawPolygon(
                QPolygon({QPoint(6, 1), QPoint(10, 1), QPoint(10, 6), QPoint(15, 6), QPoint(15, 10), QPoint(10, 10),
                          QPoint(10, 15), QPoint(6, 15), QPoint(6, 10), QPoint(1, 10), QPoint(1, 6), QPoint(6, 6)}));
            break;
        case 6:  // house
            p.drawPolygon(QPolygon({QPoint(8, 1), QPoint(15, 7), QPoint(13, 7), QPoint(13, 15), QPoint(3, 15),
                                    QPoint(3, 7), QPoint(1, 7)}));
            break;
        default:  // ring with a dot
            p.drawEllipse(1, 1, 14, 14);
            p.drawEllipse(6, 6, 4, 4);
            break;
    }
}

// Files of the sets that have them, with their transparent colour. The Garmin strips hold
// every symbol's picture by its table icon; the list shows the offered symbols, each with
// its own picture.
bool LoadFiles(SymbolPictures& store)
{
    const core::SymbolSet& set = core::FindSymbolSet(store.set);
    std::vector<QImage> pictures = core::SymbolStripPictures(store.folder, set.pictureFiles);
    // Returning before the store is touched leaves its pictures empty for the caller to fill with
    // drawings.
    if (pictures.empty()) return false;
    if (set.numbering == core::SymbolNumbering::GarminTable) {
        std::vector<QImage> listed;
        // Picks the strips' pictures into list order, so that list position n finds its own
        // picture. An icon outside the strips gets a drawing instead of being skipped, which would
        // shift all later entries.
        for (int icon : store.garminIcons)
            listed.push_back(icon >= 0 && icon < int(pictures.size()) ? pictures[std::size_t(icon)] : DrawnSymbol(icon));
        pictures = std::move(listed);
    }
    store.pictures = std::move(pictures);
    store.fromFiles = true;
    store.transparent = set.picturesOnFuchsia ? kFuchsia : kRed;
    return true;
}

}  // namespace

// Index 83 shows how the parts combine: 83 % 8 = 3 gives the diamond, 83 / 8 = 10 and 10 % 8 = 2
// gives two bars, and 83 / 64 = 1 gives one dot.
QImage DrawnSymbol(int index)
{
    QImage image(SymbolCells, SymbolCells, QImage::Format_RGB32);
    image.fill(kWhite);
    QPainter p(&image);
    p.setPen(QColor(kBlack));
    p.setBrush(QColor(kAqua));
    DrawShape(p, index);
    for (int bar = 0; bar < (index / 8) % 8; ++bar) p.drawLine(5, 11 - bar, 11, 11 - bar);
    // Dots run leftwards along the bottom row, two pixels apart: index 130 puts them at x = 15 and
    // 13.
    for (int dot = 0; dot < index / 64; ++dot) p.drawPoint(15 - 2 * dot, 16);
    return image;
}

// The reference is to one shared store that a later call may refill, so pointers to single
// pictures must not be kept across calls.
const SymbolPictures& CurrentSymbolPictures()
{
    // No reset: the pictures of the symbol set in use, read again when the set or folder changes
    static SymbolPictures store;
    const bool garmin = core::ConfiguredSymbolSet().numbering == core::SymbolNumbering::GarminTable;
    std::vector<int> garminIcons = garmin ? data::ShownGarminIcons() : std::vector<int>{};
    // Only the set name, folder and offered icons are compared. Picture files added or replaced on
    // disk go unnoticed until one of these changes.
    if (store.set == core::TheSettings().SymbolSetName && store.folder == core::TheProgramFiles().ProgramFolder &&
        store.garminIcons == garminIcons && !store.pictures.empty())
        return store;
    store = {};
    // The set, folder and icons must be filled in before LoadFiles, which reads all three from the
    // store.
    store.set = core::TheSettings().SymbolSetName;
    store.folder = core::TheProgramFiles().ProgramFolder;
    store.garminIcons = std::move(garminIcons);
    if (!LoadFiles(store))
        for (int n = 0; n < core::FindSymbolSet(store.set).entries; ++n) store.pictures.push_back(DrawnSymbol(n));
    return store;
}

}  // namespace mapview
