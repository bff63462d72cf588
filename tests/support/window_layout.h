// The layout checks of the window tests: the controls a window shows and the ones that
// lie over one another.
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRect>
#include <QScrollBar>
#include <QWidget>

#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// True when the widget is a part of a list (its header, scroll bars or an editor in a cell).
inline bool InsideList(const QWidget& w)
{
    for (const QWidget* holder = w.parentWidget(); holder && !holder->isWindow(); holder = holder->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(holder)) return true;
    return false;
}

// The controls a window shows, each with its place in the window: labels, buttons, edit
// fields, lists and scroll bars (not the panels that hold them, nor the parts of a control
// such as the button inside an edit field or the header of a list).
inline std::vector<std::pair<QWidget*, QRect>> ShownControls(QWidget& window)
{
    std::vector<std::pair<QWidget*, QRect>> controls;
    for (QWidget* w : window.findChildren<QWidget*>())
        if (auto* label = qobject_cast<QLabel*>(w);
            label && label->text().trimmed().isEmpty() && label->pixmap().isNull())
            continue;  // a blank caption shows nothing
        else if (w->isVisible() && (label || qobject_cast<QAbstractButton*>(w) ||
                               qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                               qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QScrollBar*>(w) ||
                               qobject_cast<QAbstractItemView*>(w)))
            if (QWidget* holder = w->parentWidget(); !qobject_cast<QComboBox*>(holder) &&
                                                     !qobject_cast<QAbstractSpinBox*>(holder) &&
                                                     !qobject_cast<QLineEdit*>(holder) && !InsideList(*w))
                controls.emplace_back(w, QRect(w->mapTo(&window, QPoint(0, 0)), w->size()));
    return controls;
}

// Each pair of shown controls that overlap, with their names, texts and places; empty when
// none does.
inline std::string OverlappingControls(QWidget& window)
{
    std::string found;
    const auto controls = ShownControls(window);
    for (std::size_t i = 0; i < controls.size(); ++i)
        for (std::size_t j = i + 1; j < controls.size(); ++j)
            if (controls[i].second.intersects(controls[j].second))
                for (std::size_t k : {i, j}) {
                    const QWidget& w = *controls[k].first;
                    const QRect& r = controls[k].second;
                    found += (k == i ? " " : "/") + w.objectName().toStdString() + "(" + w.metaObject()->className() +
                             " '" + w.property("text").toString().toStdString() + "' " + std::to_string(r.x()) + "," +
                             std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
                             std::to_string(r.height()) + ")";
                }
    return found;
}

}  // namespace testsupport
