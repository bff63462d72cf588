// The box label, the program's read-out field: text drawn inside a bevelled, optionally
// framed box (live values of the moving-map, navigation and fix displays, function-key
// captions). TBoxLabelLabel adds a caption label beside or above it. The colour
// $C8C7C6 (TransparentBoxColor) makes the box transparent.
#pragma once

#include "core/ui/caption_label.h"

#include <QColor>
#include <QWidget>

class QPainter;

namespace core {

enum class TBevelStyle { bvRaised, bvNone, bvLowered };
enum class TBorderStyle { bsSingle, bsNone };
enum class THorizontalAlignment { haTop, haCenter, haBottom };  // places the text vertically
enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

inline const QColor TransparentBoxColor{198, 199, 200};

struct BoxLabelStyle {
    TAlignment Alignment = TAlignment::taCenter;
    THorizontalAlignment HorizontalAlign = THorizontalAlignment::haCenter;
    bool WordWrap = false;
    TBorderStyle BorderStyle = TBorderStyle::bsNone;
    TBevelStyle BevelInner = TBevelStyle::bvLowered, BevelOuter = TBevelStyle::bvRaised;
    int BevelWidth = 1;
    QColor Color;  // invalid: the palette's button face
};

// Paints a box label of the size on the painter: background, outer bevel, border, inner
// bevel, then the caption (at most 255 characters), grey with a white shadow when
// disabled. Shadow is the button-shadow colour of the bevels.
void PaintBoxLabel(QPainter& painter, QSize size, const BoxLabelStyle& style, const QString& caption,
                   const QFont& font, const QColor& fontColor, const QColor& shadow, bool enabled);

class TBoxLabel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
public:
    explicit TBoxLabel(QWidget* parent = nullptr);  // 70 x 20

    QString Caption() const { return caption_; }
    void SetCaption(const QString& text);
    const BoxLabelStyle& Style() const { return style_; }
    // Every change repaints.
    void SetAlignment(TAlignment value);
    void SetHorizontalAlign(THorizontalAlignment value);
    void SetWordWrap(bool value);
    void SetBorderStyle(TBorderStyle value);
    void SetBevelInner(TBevelStyle value);
    void SetBevelOuter(TBevelStyle value);
    void SetBevelWidth(int value);
    void SetColor(const QColor& color);
    // Stored, not used by the painting.
    int TextBorder = 2;
    QString FormatString;
    signed char Decimals = 0;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Restyle();
    QString caption_;
    BoxLabelStyle style_;
};

class TBoxLabelLabel : public TBoxLabel {
    Q_OBJECT
    Q_PROPERTY(QString LabelCaption READ GetLabelCaption WRITE SetLabelCaption)
public:
    explicit TBoxLabelLabel(QWidget* parent = nullptr);

    QString GetLabelCaption() const { return caption_->GetLabelCaption(); }
    void SetLabelCaption(const QString& value) { caption_->SetLabelCaption(value); }
    void SetLabelAlignment(TLabelAlignment value) { caption_->SetLabelAlignment(value); }
    // Throws std::invalid_argument "Displayment must be positive." for a negative gap.
    void SetGap(int value) { caption_->SetGap(value); }
    // While false the label is not re-placed.
    void SetAutoPlaceLabel(bool value);
    CaptionLabel& Caption() const { return *caption_; }

private:
    CaptionLabel* caption_;
};

}  // namespace core
