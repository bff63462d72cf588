// Status bar panels and their drawing.
#include "app/ui/status_bar.h"

#include "platform/ui/qt_text.h"

#include <QPainter>
#include <QStatusBar>

namespace app {

namespace {
// Builds the four status bar panels and paints their text. SetText keeps a text and asks for a
// repaint; paintEvent then picks the look from the drawn flag and the panel's index. Panel 1
// queries the shared Indicators() hooks while painting, so a changed dot colour appears with the
// next repaint and not before.
QColor ToQColor(core::TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
}  // namespace

StatusIndicators& Indicators()
{
    // No reset: seams only, which the test programs and shut-down empty
    static StatusIndicators indicators;
    return indicators;
}

TStatusPanel::TStatusPanel(int index, bool drawn, QWidget* parent) : QWidget(parent), index_(index), drawn_(drawn)
{
    setObjectName(QString("StatusPanel%1").arg(index));
}

void TStatusPanel::SetText(const QString& text)
{
    // Panel 1's dots change with every line received while its text stays the same: it is
    // drawn again on each write.
    if (text_ == text && !(drawn_ && index_ == 1)) return;
    text_ = text;
    update();
}

void TStatusPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    // The text line and the dots share this middle. A panel 19 high has top 0 and bottom 18, so
    // mid is 9; a font 14 high then starts at y 2, and the 5 pixel dots cover rows 7 to 11.
    const int mid = (r.top() + r.bottom() + 1) / 2;
    const int y = mid - p.fontMetrics().height() / 2;
    const QRect line(r.left(), y, r.width(), p.fontMetrics().height());
    if (!drawn_) {
        p.drawText(line.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text_);
        return;
    }
    if (index_ == 0) {
        // The prefix is compared in its resource text, so the caller must build the message from
        // the same resource string to get the grey background.
        if (text_.startsWith(platform::ToQString(core::ResourceString("Indexing Maps")))) {
            p.fillRect(r, Qt::gray);
            p.setPen(Qt::white);
        }
        p.drawText(line.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text_);
        return;
    }
    const StatusIndicators& ind = Indicators();
    if (ind.Running()) {
        const core::TColor receive = ind.ReceiveColour();
        const core::TColor fix = ind.FixColour();
        p.setPen(ToQColor(receive));
        p.setBrush(ToQColor(receive));
        p.drawEllipse(QRect(QPoint(r.left() + 2, mid - 2), QPoint(r.left() + 6, mid + 2)));
        p.setPen(ToQColor(fix));
        p.setBrush(ToQColor(fix));
        p.drawEllipse(QRect(QPoint(r.left() + 8, mid - 2), QPoint(r.left() + 12, mid + 2)));
        p.setPen(Qt::black);
        p.setBrush(palette().button());
        p.drawText(line.adjusted(15, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text_);
    } else {
        p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, text_);
    }
}

std::array<TStatusPanel*, 4> BuildStatusPanels(QStatusBar& bar, int pixelsPerInch)
{
    const int wide = pixelsPerInch > 96 ? 200 : 160;
    const int widths[4] = {250, wide, wide, 50};
    std::array<TStatusPanel*, 4> panels{};
    bar.setFixedHeight(19);
    for (int i = 0; i < 4; ++i) {
        // The bar is the Qt parent and deletes the panels; callers get plain pointers that are
        // valid as long as the bar lives.
        panels[i] = new TStatusPanel(i, i < 2, &bar);
        panels[i]->setFixedWidth(widths[i]);
        bar.addWidget(panels[i]);
    }
    return panels;
}

}  // namespace app
