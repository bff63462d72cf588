// Placing and following the caption label of an input control.
#include "core/ui/caption_label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QWidget>

#include <stdexcept>

namespace core {

namespace {

// Keeps a label beside or above a control by computing its rectangle from the control's geometry,
// the text, the label's own font and the gap. Changed settings and the control's events, caught by
// an event filter, both end in UpdateLabelPosition, which applies the result of PlaceLabel. The
// label is a sibling of the control, so both use the same parent's coordinates. Since that parent
// may delete it first, the label is held by a QPointer and tested before use.
QSize OneLineSize(const QString& text, const QFontMetrics& fm)
{
    const QRect r = fm.boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft | Qt::AlignTop, text);
    // An empty text still gets the height of one line.
    return {r.width(), std::max(r.height(), fm.height())};
}

}  // namespace

LabelPlacement PlaceLabel(const QRect& control, const QString& text, const QFont& font, TLabelAlignment alignment,
                          int gap, bool full)
{
    const QFontMetrics fm(font);
    const QSize one = OneLineSize(text, fm);
    LabelPlacement p{0, 0, one.width(), one.height(), false};
    if (alignment == TLabelAlignment::laTop) {
        // For a control at (100, 50), a label 13 high and a gap of 6, top is 31 and left is 100.
        p.top = control.top() - gap - p.height;
        p.left = control.left();
        return p;
    }
    // Run again after wrapping, because both coordinates depend on the label's size. With a
    // control at (100, 50), 20 high, a gap of 6 and a label of 40 x 13, it gives left 54 and top
    // 53.
    auto besideControl = [&] {
        p.top = control.top() + (control.height() - p.height) / 2;
        p.left = control.left() - gap - p.width;
    };
    besideControl();
    if (full && p.left < 2 && text.size() > 10) {
        // Wrapped within the room that puts its left edge at 2; it takes its widest line.
        const int room = std::max(1, p.width + p.left - 2);
        const QRect r = fm.boundingRect(QRect(0, 0, room, 100000), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
        p.width = r.width();
        p.height = std::max(r.height(), fm.height());
        p.wrapped = true;
        besideControl();
    }
    return p;
}

CaptionLabel::CaptionLabel(QWidget* control, const QString& initialCaption, bool fullPlacement)
    : QObject(control), control_(control), label_(new QLabel(initialCaption)), full_(fullPlacement)
{
    label_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label_->setBuddy(control);
    control->installEventFilter(this);
    // A label without a parent would appear as a window of its own, so it is shown only once there
    // is one.
    if (control->parentWidget()) {
        label_->setParent(control->parentWidget());
        label_->show();
    }
}

CaptionLabel::~CaptionLabel()
{
    // The pointer is null if the parent has already deleted the label; a label that still has a
    // parent is left to it.
    if (label_ && !label_->parent()) delete label_.data();
}

QString CaptionLabel::GetLabelCaption() const { return label_ ? label_->text() : QString(); }

void CaptionLabel::SetLabelCaption(const QString& value)
{
    if (!label_ || value == label_->text()) return;
    label_->setText(value);
    UpdateLabelPosition();
}

void CaptionLabel::SetLabelAlignment(TLabelAlignment value)
{
    if (value == alignment_) return;
    alignment_ = value;
    if (label_)
        label_->setAlignment((value == TLabelAlignment::laLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    UpdateLabelPosition();
}

void CaptionLabel::SetGap(int value)
{
    // Checked before anything is stored, so the old gap survives the exception.
    if (value < 0) throw std::invalid_argument("Displayment must be positive.");
    if (value == gap_) return;
    gap_ = value;
    UpdateLabelPosition();
}

int CaptionLabel::LeftRoom() const
{
    if (alignment_ != TLabelAlignment::laLeft || !label_) return 0;
    // The 2 is the left margin that PlaceLabel also uses: a text 40 wide with a gap of 6 needs 48.
    // The text is taken as unwrapped.
    return label_->fontMetrics().horizontalAdvance(label_->text()) + gap_ + 2;
}

int CaptionLabel::TopRoom() const
{
    if (alignment_ != TLabelAlignment::laTop || !label_) return 0;
    return OneLineSize(label_->text(), label_->fontMetrics()).height() + gap_;
}

void CaptionLabel::UpdateLabelPosition()
{
    if (!label_ || !AutoPlaceLabel) return;
    const LabelPlacement p =
        PlaceLabel(control_->geometry(), label_->text(), label_->font(), alignment_, gap_, full_);
    // Has to match the way the text was measured; SetLabelText also reads this flag to tell
    // whether the label is on one line.
    label_->setWordWrap(p.wrapped);
    label_->setGeometry(p.left, p.top, p.width, p.height);
}

void CaptionLabel::SetLabelVisible(bool visible)
{
    if (label_) label_->setVisible(visible);
}

void CaptionLabel::SetLabelText(const QString& value)
{
    if (!label_ || value == label_->text()) return;
    if (alignment_ == TLabelAlignment::laLeft && !label_->wordWrap()) {
        // Right-justified automatic sizing: the right edge stays.
        const int right = label_->geometry().right();
        label_->setText(value);
        const int width = OneLineSize(value, QFontMetrics(label_->font())).width();
        // right() is the last pixel inside, hence the + 1. A label at x = 54, 40 wide, has its
        // right edge at 93; a new text 25 wide starts at 69 and still ends at 93.
        label_->setGeometry(right + 1 - width, label_->y(), width, label_->height());
    } else {
        label_->setText(value);
    }
}

bool CaptionLabel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == control_ && label_) {
        switch (event->type()) {
        case QEvent::ParentChange:
            // The event comes after the change, so parentWidget() is already the new parent.
            // setParent hides the label, which is why show() follows; with no parent it stays
            // hidden and belongs to this object again.
            label_->setParent(control_->parentWidget());
            if (control_->parentWidget()) label_->show();
            UpdateLabelPosition();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            UpdateLabelPosition();
            break;
        case QEvent::FontChange:
            UpdateLabelPosition();
            break;
        default:
            break;
        }
    }
    // False passes the event on, so the control still handles it itself.
    return false;
}

}  // namespace core
