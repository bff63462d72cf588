// Garmin symbol pictures from the picture strips or drawn.
#include "gps/ui/garmin_symbol_pictures.h"

#include "core/globals.h"
#include "core/symbol_sets.h"
#include "core/ui/symbol_strips.h"
#include "platform/state_reset.h"
#include "platform/ui/qt_text.h"

#include <QBitmap>
#include <QImage>
#include <QPainter>

#include <vector>

namespace gps {

namespace {

// The pictures cut from the program folder's strips, by table icon; empty when a strip is
// missing. Cut again when the program folder changes.
struct StripCache {
    std::string folder;
    std::vector<QPixmap> pictures;
    // Tells "cut, but no pictures found" from "not cut yet", so missing strips are not looked for
    // again on each call.
    bool cut = false;
};
StripCache stripCache;
const platform::StateReset stripCacheReset{"gps/ui/garmin_symbol_pictures", [] { stripCache = {}; }};

// The reference points into the cache; a call after a change of the program folder replaces what
// it refers to.
const std::vector<QPixmap>& StripPictures()
{
    const std::string& folder = core::TheProgramFiles().ProgramFolder;
    if (stripCache.cut && stripCache.folder == folder) return stripCache.pictures;
    stripCache = {folder, {}, true};
    for (const QImage& image : core::SymbolStripPictures(folder, core::FindSymbolSet("garmin").pictureFiles)) {
        QPixmap p = QPixmap::fromImage(image);
        // Only pixels of exactly this magenta become transparent; a near shade stays visible.
        p.setMask(p.createMaskFromColor(QColor(255, 0, 255)));
        stripCache.pictures.push_back(p);
    }
    return stripCache.pictures;
}

QPixmap DrawnPicture(int icon, const std::string& name)
{
    QPixmap p(kGarminSymbolPictureSize, kGarminSymbolPictureSize);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    // Steps of 37 degrees keep neighbouring icons apart in colour: icon 1 gets hue 37, icon 2 hue
    // 74, icon 10 hue 370 % 360 = 10.
    painter.setBrush(QColor::fromHsv((icon * 37) % 360, 160, 200));
    painter.setPen(Qt::black);
    // The rectangle is 14 wide and starts at 1, which leaves room for the outline inside the 17
    // pixels.
    painter.drawEllipse(1, 1, kGarminSymbolPictureSize - 3, kGarminSymbolPictureSize - 3);
    QFont font = painter.font();
    font.setPixelSize(10);
    font.setBold(true);
    painter.setFont(font);
    // An empty name is fine: substr(0, 1) then gives an empty text and only the disc is drawn.
    painter.drawText(p.rect(), Qt::AlignCenter, platform::ToQString(name.substr(0, 1)));
    return p;
}

}  // namespace

QPixmap GarminSymbolPicture(int icon, const std::string& name)
{
    const std::vector<QPixmap>& strips = StripPictures();
    // Checked for each icon, so strips holding fewer pictures than the table needs still serve the
    // icons they cover.
    if (icon >= 0 && icon < static_cast<int>(strips.size())) return strips[static_cast<std::size_t>(icon)];
    return DrawnPicture(icon, name);
}

}  // namespace gps
