// The caption label that the program's input controls carry beside or above themselves:
// a QLabel given the control's parent and re-placed whenever the control moves, resizes,
// changes parent or font, or the label's settings change.
#pragma once

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace core {

enum class TLabelAlignment { laLeft, laTop };

// Where a label goes. Full placement wraps a left label longer than 10 characters that
// would start left of x = 2 within the room left of the control; simple placement never
// wraps. Sizes come from the label's font.
struct LabelPlacement {
    int left = 0, top = 0, width = 0, height = 0;
    bool wrapped = false;
};
LabelPlacement PlaceLabel(const QRect& control, const QString& text, const QFont& font, TLabelAlignment alignment,
                          int gap, bool full);

// The label of one control. The control owns this object; the label belongs to the
// control's parent once it has one, and to this object until then.
class CaptionLabel final : public QObject {
public:
    // initialCaption: "" for the edits and combo boxes, two blanks for the others.
    CaptionLabel(QWidget* control, const QString& initialCaption, bool fullPlacement);
    ~CaptionLabel() override;

    QString GetLabelCaption() const;
    void SetLabelCaption(const QString& value);
    TLabelAlignment LabelAlignment() const { return alignment_; }
    void SetLabelAlignment(TLabelAlignment value);
    int Gap() const { return gap_; }
    // Throws std::invalid_argument "Displayment must be positive." for a negative gap.
    void SetGap(int value);
    void UpdateLabelPosition();
    // Shows or hides the label; the control is not affected.
    void SetLabelVisible(bool visible);
    // Swaps the text without re-placing (a left label keeps its right edge).
    void SetLabelText(const QString& value);
    // While false UpdateLabelPosition does nothing (several settings changed in a row).
    bool AutoPlaceLabel = true;
    QLabel* Label() const { return label_; }
    // The width a caption left of its control takes beside it, gap included: the room a
    // row layout must leave before the control so the caption covers nothing.
    int LeftRoom() const;
    // The height a caption above its control takes, gap included: the room a layout must
    // leave above the control so the caption covers nothing.
    int TopRoom() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* control_;
    QPointer<QLabel> label_;
    TLabelAlignment alignment_ = TLabelAlignment::laLeft;
    int gap_ = 6;
    bool full_;
};

}  // namespace core
