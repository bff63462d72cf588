// Colour and image drop-down lists and the program's colour lists.
#include "core/ui/color_combo.h"

#include "core/globals.h"
#include "platform/ui/qt_text.h"

#include <QEvent>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>

namespace core {

// Two combo boxes that draw their own items. Each has a delegate for the open list and a
// paintEvent for the closed box, and both call the same paint function, so the two views look
// alike. A colour travels as item data: the fill functions append values, the painting reads them
// back, and selection goes by value. The image box keeps its pictures with sizes derived from
// them, which must be recomputed when the pictures or the font change.
QColor ColorFromTColor(std::int32_t color)
{
    // Red is the low byte: 0x4080FF gives red 255, green 128, blue 64. Bits above the low 24 are
    // ignored.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

namespace {

// Must stay Qt::UserRole, because addItem stores its user data under that role and the lookups
// here read it from there.
constexpr int kColorRole = Qt::UserRole;
// Width of the swatch area before each colour's name.
constexpr int kColorWidth = 18;

// A colour item: the swatch, then the name, one line, vertically centred.
void PaintColorItem(QPainter& painter, const QRect& r, std::int32_t color, const QString& text, bool selected,
                    const QPalette& pal)
{
    painter.fillRect(r, selected ? pal.highlight() : pal.base());
    painter.setPen(selected ? pal.highlightedText().color() : pal.text().color());
    const QRect swatch(r.left() + 1, r.top() + 1, kColorWidth - 2, r.height() - 2);
    painter.setBrush(ColorFromTColor(color));
    // The outline covers one pixel more than the rectangle's width and height, so it is shrunk by
    // one to stay inside the swatch. In a row starting at x = 0 the swatch covers x = 1 to 16 and
    // the text starts at 22.
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));
    painter.setBrush(Qt::NoBrush);
    const QRect textArea(r.left() + kColorWidth + 4, r.top() + 1, r.width() - kColorWidth - 4, r.height() - 2);
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

// An image item: the picture of the item's index (when the list has one) at pictureTop,
// then the text without accelerator processing.
void PaintImageItem(QPainter& painter, QRect r, int pictureTop, const TImageComboBox& combo, int index,
                    const QString& text, bool selected, const QPalette& pal)
{
    painter.fillRect(r, selected ? pal.highlight() : pal.base());
    // A row without a picture keeps its text at the left edge, not indented to line up with the
    // others.
    if (index >= 0 && index < combo.ImageList().size()) {
        painter.drawPixmap(r.left() + 2, pictureTop, combo.ImageList().at(index));
        // The indent uses the first picture's width for all rows: with 16 pixels the text starts
        // 21 further right. The rectangle is a copy, so the caller's is unchanged.
        r.setLeft(r.left() + combo.ImageWidth() + 5);
    }
    painter.setPen(selected ? pal.highlightedText().color() : pal.text().color());
    painter.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

class ColorItemDelegate final : public QStyledItemDelegate {
public:
    explicit ColorItemDelegate(QObject* parent) : QStyledItemDelegate(parent) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        PaintColorItem(*painter, option.rect, index.data(kColorRole).toInt(), index.data().toString(),
                       option.state & QStyle::State_Selected, option.palette);
    }
};

class ImageItemDelegate final : public QStyledItemDelegate {
public:
    explicit ImageItemDelegate(TImageComboBox* combo) : QStyledItemDelegate(combo), combo_(combo) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        PaintImageItem(*painter, option.rect, option.rect.top(), *combo_, index.row(), index.data().toString(),
                       option.state & QStyle::State_Selected, option.palette);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The extra width matches the indent PaintImageItem gives the text; change both together.
        return {QStyledItemDelegate::sizeHint(option, index).width() + combo_->ImageWidth() + 5,
                combo_->ItemHeight()};
    }

private:
    // The combo is also the delegate's parent, so the delegate is destroyed with it.
    TImageComboBox* combo_;
};

// The closed box's frame and button with an empty field; returns the field, where the
// chosen item is drawn as in the open list (highlighted while the box has the focus).
QRect PaintClosedBox(QStylePainter& painter, const QComboBox& combo, QStyleOptionComboBox option)
{
    // The option is a copy, so the caller still has its own text and palette for drawing the item
    // afterwards.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    return combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
}

}  // namespace

// ---------------------------------------------------------------- colour list

TFnpComboColor::TFnpComboColor(QWidget* parent) : QComboBox(parent)
{
    setItemDelegate(new ColorItemDelegate(this));
}

void TFnpComboColor::AddColor(const QString& text, std::int32_t color) { addItem(text, static_cast<int>(color)); }

// An index outside the list yields 0, which is also black.
std::int32_t TFnpComboColor::ItemColor(int index) const { return itemData(index, kColorRole).toInt(); }

// The -1 cannot be mistaken for a listed colour, as those lie between 0 and 0xFFFFFF.
std::int32_t TFnpComboColor::GetSelectedColor() const
{
    return currentIndex() < 0 ? -1 : ItemColor(currentIndex());
}

// Where two items share a value the earlier one wins: after FillColorCombo, 0x808080 selects
// "Gray" even if "Gray 4" was picked before.
void TFnpComboColor::SetSelectedColor(std::int32_t color)
{
    const int found = findData(static_cast<int>(color), kColorRole);
    if (found >= 0) setCurrentIndex(found);
}

void TFnpComboColor::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect field = PaintClosedBox(painter, *this, option);
    if (currentIndex() < 0) return;
    PaintColorItem(painter, field, GetSelectedColor(), currentText(), hasFocus(), option.palette);
}

// ---------------------------------------------------------------- image list

TImageComboBox::TImageComboBox(QWidget* parent) : QComboBox(parent)
{
    setItemDelegate(new ImageItemDelegate(this));
    UpdateItemHeight();
}

void TImageComboBox::SetImageList(const QList<QPixmap>& images)
{
    images_ = images;
    // The first picture stands for the whole list; an empty list resets both sizes to 0, leaving
    // the height to the font.
    imageWidth_ = images.isEmpty() ? 0 : images.first().width();
    imageHeight_ = images.isEmpty() ? 0 : images.first().height();
    UpdateItemHeight();
}

void TImageComboBox::UpdateItemHeight()
{
    // With a font height of 15, a 16-pixel picture gives 19 and a 32-pixel one gives 32.
    itemHeight_ = std::max(QFontMetrics(font()).height() + 4, imageHeight_);
    setIconSize(QSize(imageWidth_, imageHeight_));
    // Repaints even when the sizes are unchanged, since the pictures themselves may be new.
    update();
}

void TImageComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect field = PaintClosedBox(painter, *this, option);
    if (currentIndex() < 0) return;
    // The field may be lower than the item height: the picture is centred in it.
    const int pictureTop = field.top() + (field.height() - imageHeight_) / 2;
    painter.save();
    // A picture taller than the field starts above it: 32 pixels in a field of 20 starts 6 higher.
    // The clip keeps it off the frame.
    painter.setClipRect(field);
    PaintImageItem(painter, field, pictureTop, *this, currentIndex(), currentText(), hasFocus(), option.palette);
    painter.restore();
}

void TImageComboBox::changeEvent(QEvent* event)
{
    QComboBox::changeEvent(event);
    if (event->type() == QEvent::FontChange) UpdateItemHeight();
}

// ---------------------------------------------------------------- colour lists

namespace {

struct NamedColor {
    const char* name;
    std::int32_t value;
};
// Values are blue-green-red, so "Red" is 0x0000FF. The names are keys passed to ResourceString,
// which supplies the displayed text. Order matters where values repeat, as with "Silver" and "Gray
// 8".
constexpr NamedColor kNamedColors[] = {
    {"Red", 0x0000FF},    {"Blue", 0xFF0000},     {"Green", 0x008000},   {"Black", 0x000000},
    {"Gray", 0x808080},   {"White", 0xFFFFFF},    {"Yellow", 0x00FFFF},  {"Aqua", 0xFFFF00},
    {"Lime", 0x00FF00},   {"Silver", 0xC0C0C0},   {"Navy", 0x800000},    {"Olive", 0x008080},
    {"Purple", 0x800080}, {"Fuchsia", 0xFF00FF},  {"Maroon", 0x000080},  {"Orange", 0x4080FF},
    {"Pink", 0x8080FF},   {"Bronze", 0x2CC1E7},   {"Steel", 0xC8852B},   {"Blue 1", 0xF7DABF},
    {"Blue 2", 0xEB9E58}, {"Blue 3", 0xD1721B},   {"Blue 4", 0x864811},  {"Red 1", 0xBFB0FB},
    {"Red 2", 0x896DF8},  {"Red 3", 0x532BF4},    {"Red 4", 0x2D09BB},   {"Gray 1", 0x202020},
    {"Gray 2", 0x403E40}, {"Gray 3", 0x606060},   {"Gray 4", 0x808080},  {"Gray 5", 0x909090},
    {"Gray 6", 0xA0A0A0}, {"Gray 7", 0xB0B0B0},   {"Gray 8", 0xC0C0C0},  {"Gray 9", 0xD0D0D0},
    {"Gray 10", 0xE0E0E0}, {"Gray 11", 0xF0F0F0}, {"Transparent", 0xC8C7C6}, {"Teal", 0x808000},
};
// Both are matched by value: kTransparent must equal its table entry to be filtered out, and
// kWhite must be in both lists to be selected.
constexpr std::int32_t kTransparent = 0xC8C7C6, kWhite = 0xFFFFFF;
// Not all named colours are here: 0x808080 is missing, so selecting it in a palette box changes
// nothing.
constexpr std::int32_t kPalette[] = {0x0000FF, 0xFF0000, 0x008000, 0x000000, 0xFFFFFF, 0x00FFFF, 0xFFFF00,
                                     0x00FF00, 0xC0C0C0, 0x800000, 0x008080, 0x800080, 0xFF00FF, 0x000080,
                                     0x4080FF, 0x8080FF, 0x2CC1E7, 0xC8852B, 0xF7DABF, 0xEB9E58, 0xD1721B,
                                     0x864811, 0xBFB0FB, 0x896DF8, 0x532BF4, 0x2D09BB, 0x808000};

}  // namespace

// Appends without clearing, so a second call lists the colours twice. Leaving out the transparent
// entry moves "Teal" from index 39 to 38, so a choice should be kept by value, not by index.
void FillColorCombo(TFnpComboColor& combo, bool withTransparent)
{
    for (const NamedColor& c : kNamedColors)
        if (withTransparent || c.value != kTransparent)
            combo.AddColor(platform::ToQString(ResourceString(c.name)), c.value);
    combo.SetSelectedColor(kWhite);
}

void FillColorComboPalette(TFnpComboColor& combo)
{
    // With empty names only the swatch is visible, and the value alone identifies an item.
    for (std::int32_t value : kPalette) combo.AddColor(QString(), value);
    combo.SetSelectedColor(kWhite);
}

}  // namespace core
