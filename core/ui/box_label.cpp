// Painting of the box label and its caption label.
#include "core/ui/box_label.h"

#include <QLabel>
#include <QPainter>

#include <cmath>

namespace core {

namespace {

// One bevel ring set, inset by f: lines drawn as the line-to calls do, end pixel left out.
void DrawBevel(QPainter& p, int W, int H, int f, int width, const QColor& topLeft, const QColor& bottomRight)
{
    // Each ring lies one pixel further in. For 70 x 20 with f = 0, the first ring's top runs from
    // x = 69 to 1, its left side from y = 0 to 19, its right side from y = 0 to 18 and its bottom
    // from x = 69 to 1. The right side is drawn after the top and so takes the top right corner,
    // while the bottom left corner keeps the topLeft colour.
    for (int i = 0; i < width; ++i) {
        const int k = i + f;
        p.setPen(topLeft);
        p.drawLine(W - 1 - k, k, k + 1, k);
        p.drawLine(k, k, k, H - k - 1);
        p.setPen(bottomRight);
        p.drawLine(W - 1 - k, k, W - 1 - k, H - 2 - k);
        p.drawLine(W - 1 - k, H - 1 - k, k + 1, H - 1 - k);
    }
}

// Returns false for no bevel and leaves both colours as they were; the caller then draws nothing
// and adds nothing to the inset.
bool BevelColours(TBevelStyle style, const QColor& shadow, QColor& topLeft, QColor& bottomRight)
{
    if (style == TBevelStyle::bvNone) return false;
    topLeft = style == TBevelStyle::bvRaised ? QColor(Qt::white) : shadow;
    bottomRight = style == TBevelStyle::bvRaised ? shadow : QColor(Qt::white);
    return true;
}

}  // namespace

void PaintBoxLabel(QPainter& p, QSize size, const BoxLabelStyle& style, const QString& caption, const QFont& font,
                   const QColor& fontColor, const QColor& shadow, bool enabled)
{
    const int W = size.width(), H = size.height();
    // Transparency is one exact colour value, so a box cannot be filled with that colour.
    const bool transparent = style.Color == TransparentBoxColor;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    if (!transparent) p.fillRect(0, 0, W, H, style.Color);
    // F is the inset used up so far, and each bevel or border starts where the last one ended. The
    // default style has two bevels of width 1 and no border, which gives F = 2.
    int F = 0;
    QColor tl, br;
    if (BevelColours(style.BevelOuter, shadow, tl, br)) {
        DrawBevel(p, W, H, 0, style.BevelWidth, tl, br);
        F = style.BevelWidth;
    }
    int textLeft = 0, textRight = W;
    if (style.BorderStyle == TBorderStyle::bsSingle) {
        if (!transparent) {
            p.setPen(Qt::black);
            p.setBrush(style.Color);
            // drawRect with a one-pixel pen covers one pixel more than the width given, hence the
            // -1: for W = 70 and F = 1 it covers x = 1 to 68.
            p.drawRect(F, F, W - 2 * F - 1, H - 2 * F - 1);
        }
        // The border takes its pixel even when a transparent box leaves it undrawn, so the text
        // position does not depend on the colour.
        F += 1;
        textLeft = 1;
        textRight = W - 1;
    }
    if (BevelColours(style.BevelInner, shadow, tl, br)) {
        DrawBevel(p, W, H, F, style.BevelWidth, tl, br);
        F += style.BevelWidth;
    }

    const QString text = caption.left(255);
    const int wrap = style.WordWrap ? Qt::TextWordWrap : 0;
    p.setFont(font);
    // The text is measured first because its height decides the vertical place and its width the
    // left and right edges below.
    const QRect measured =
        p.fontMetrics().boundingRect(QRect(textLeft, 0, textRight - textLeft, H), Qt::AlignLeft | Qt::AlignTop | wrap, text);
    const int tw = measured.width(), th = measured.height();
    int top = 0, bottom = 0;
    switch (style.HorizontalAlign) {
    case THorizontalAlignment::haTop: top = F, bottom = th + F; break;
    case THorizontalAlignment::haCenter: {
        // Under the default rounding mode halves go to the even number: with H = 20, a text 13
        // high gives 3.5 and starts at 4, one 15 high gives 2.5 and starts at 2.
        const int d = static_cast<int>(std::nearbyint(H * 0.5 - th * 0.5));
        top = d, bottom = th + d;
        break;
    }
    case THorizontalAlignment::haBottom: top = H - th - F, bottom = H - F; break;
    }
    const int left0 = textLeft, right0 = left0 + tw;
    int left = 0, right = 0, align = 0;
    switch (style.Alignment) {
    // Side-aligned text stands off by twice the inset. With W = 70, F = 2, no border and a text 30
    // wide, left alignment gives 4 to 34 and right alignment 35 to 65.
    case TAlignment::taLeftJustify: left = left0 + 2 * F, right = right0 + 2 * F, align = Qt::AlignLeft; break;
    case TAlignment::taRightJustify: left = W - right0 - 2 * F - 1, right = W - 2 * F - 1, align = Qt::AlignRight; break;
    // Takes the whole inner width and leaves the centring to drawText.
    case TAlignment::taCenter: left = F, right = W - F, align = Qt::AlignHCenter; break;
    }
    // Keeps the text box inside the bevels and border. With H = 20, F = 2 and a centred text 30
    // high, top goes from -5 to 2 and bottom from 25 to 18, so the text shows from its first line
    // and is cut off below.
    left = std::max(left, F);
    top = std::max(top, F);
    right = std::min(right, W - F);
    bottom = std::min(bottom, H - F);
    const QRect box(left, top, right - left, bottom - top);
    const int flags = align | Qt::AlignTop | wrap;
    // drawText does not clip to its rectangle by itself; without this, long text and the shifted
    // shadow could run over the bevels.
    p.setClipRect(box);
    // Transparent without a border: the box is not filled, but the text is drawn on the
    // brush colour, as a text drawn with a solid brush is.
    if (transparent && style.BorderStyle == TBorderStyle::bsNone) {
        p.setBackgroundMode(Qt::OpaqueMode);
        p.setBackground(style.Color);
    } else {
        p.setBackgroundMode(Qt::TransparentMode);
    }
    if (enabled) {
        p.setPen(fontColor);
        p.drawText(box, flags, text);
    } else {
        // The white copy, one pixel right and down, has to come first so that the grey text lies
        // over it.
        p.setPen(Qt::white);
        p.drawText(box.translated(1, 1), flags, text);
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.drawText(box, flags, text);
    }
    // Gives the caller back its pen, brush, font, clip and background mode.
    p.restore();
}

// ---------------------------------------------------------------- TBoxLabel

TBoxLabel::TBoxLabel(QWidget* parent) : QWidget(parent)
{
    resize(70, 20);
    setFocusPolicy(Qt::NoFocus);
}

void TBoxLabel::SetCaption(const QString& text)
{
    caption_ = text;
    update();
}

// update() only schedules a paint event, so several setters called in a row normally end in a
// single repaint.
void TBoxLabel::Restyle() { update(); }
void TBoxLabel::SetAlignment(TAlignment value) { style_.Alignment = value, Restyle(); }
void TBoxLabel::SetHorizontalAlign(THorizontalAlignment value) { style_.HorizontalAlign = value, Restyle(); }
void TBoxLabel::SetWordWrap(bool value) { style_.WordWrap = value, Restyle(); }
void TBoxLabel::SetBorderStyle(TBorderStyle value) { style_.BorderStyle = value, Restyle(); }
void TBoxLabel::SetBevelInner(TBevelStyle value) { style_.BevelInner = value, Restyle(); }
void TBoxLabel::SetBevelOuter(TBevelStyle value) { style_.BevelOuter = value, Restyle(); }
void TBoxLabel::SetBevelWidth(int value) { style_.BevelWidth = value, Restyle(); }
void TBoxLabel::SetColor(const QColor& color) { style_.Color = color, Restyle(); }

void TBoxLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Works on a copy, so the palette colour filled in below is not stored and an unset colour
    // keeps following the palette.
    BoxLabelStyle style = style_;
    if (!style.Color.isValid()) style.Color = palette().color(QPalette::Button);
    PaintBoxLabel(painter, size(), style, caption_, font(), palette().color(QPalette::WindowText),
                  palette().color(QPalette::Dark), isEnabled());
}

// ---------------------------------------------------------------- TBoxLabelLabel

TBoxLabelLabel::TBoxLabelLabel(QWidget* parent)
    : TBoxLabel(parent), caption_(new CaptionLabel(this, QStringLiteral("  "), true))
{
    // CaptionLabel's constructor made this widget the buddy. Without a buddy, an ampersand in the
    // caption is shown as plain text and makes no shortcut.
    caption_->Label()->setBuddy(nullptr);
    // The caption's face is fixed: no window sets another.
    QFont f = caption_->Label()->font();
    f.setFamily(QStringLiteral("MS Sans Serif"));
    f.setPointSize(8);
    f.setBold(false);
    caption_->Label()->setFont(f);
    // The new font changes the label's size, but CaptionLabel watches the events of the control,
    // not of the label, so the placing has to be asked for here.
    caption_->UpdateLabelPosition();
}

void TBoxLabelLabel::SetAutoPlaceLabel(bool value)
{
    caption_->AutoPlaceLabel = value;
    // Catches up with moves and settings that were skipped while placing was off; switching it off
    // leaves the label where it is.
    if (value) caption_->UpdateLabelPosition();
}

}  // namespace core
