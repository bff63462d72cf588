/*
 * Fills a combo box from a fixed colour table and reads the choice back from each item's data, so
 * the shown captions play no part in finding a colour. Filling clears the box, so it has to come
 * before selecting.
 */
#include "windows/ui/named_colours.h"

#include "core/globals.h"
#include "platform/ui/qt_text.h"

#include <QColor>
#include <QComboBox>
#include <QPixmap>

namespace windows {

namespace {

struct NamedColour {
    const char* name;
    int value;  // $00BBGGRR
};
constexpr NamedColour kColours[] = {
    {"Black", 0x000000},  {"Maroon", 0x000080}, {"Green", 0x008000}, {"Olive", 0x008080},
    {"Navy", 0x800000},   {"Purple", 0x800080}, {"Teal", 0x808000},  {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0x0000FF},    {"Lime", 0x00FF00},  {"Yellow", 0x00FFFF},
    {"Blue", 0xFF0000},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00}, {"White", 0xFFFFFF},
};

QPixmap Swatch(int colour)
{
    QPixmap p(16, 12);
    // Red is the lowest byte: 0x000080 gives QColor(128, 0, 0), a dark red.
    p.fill(QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
    return p;
}

}  // namespace

void FillNamedColours(QComboBox* box)
{
    box->clear();
    for (const NamedColour& c : kColours) box->addItem(Swatch(c.value), platform::ToQString(core::ResourceString(c.name)), c.value);
}

void SelectNamedColour(QComboBox* box, int colour)
{
    int index = box->findData(colour);
    if (index < 0) {
        // Padded to six hex digits in the same blue-first order, so 256 shows as "$000100".
        box->addItem(Swatch(colour), QStringLiteral("$%1").arg(colour, 6, 16, QLatin1Char('0')), colour);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

// An empty box gives an invalid variant, which reads as 0, the same value as Black.
int ChosenNamedColour(const QComboBox* box) { return box->currentData().toInt(); }

}  // namespace windows
