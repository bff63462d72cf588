#include "core/ui/path_label.h"

#include <QFontMetrics>
#include <QSizePolicy>

namespace core {

PathLabel::PathLabel(const QString& path, QWidget* parent) : QLabel(parent)
{
    // The layout gives it what room the window has; it asks for none beyond that.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    SetPath(path);
}

void PathLabel::SetPath(const QString& path)
{
    path_ = path;
    setToolTip(path);
    ShowWhatFits();
}

QSize PathLabel::minimumSizeHint() const { return {0, QLabel::minimumSizeHint().height()}; }

void PathLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    ShowWhatFits();
}

void PathLabel::ShowWhatFits()
{
    // Before it has a width (not laid out yet) it holds the whole path.
    const int width = contentsRect().width();
    setText(width > 0 ? fontMetrics().elidedText(path_, Qt::ElideMiddle, width) : path_);
}

}  // namespace core
