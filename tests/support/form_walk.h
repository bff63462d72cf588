// The walk over every window the program makes by name, for the tests that try one thing in
// each of them: each window is made, shown and handed over, and every window but the main one
// is closed again before the next.
#pragma once

#include "core/ui/form_registry.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace testsupport {

// The top-level windows that show, menus aside.
inline std::set<QWidget*> ShownWindows()
{
    std::set<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->inherits("QMenu")) shown.insert(w);
    return shown;
}

// Closes every shown window but the main one and frees those freed at close.
inline void CloseAllBut(const QWidget* main)
{
    for (QWidget* w : ShownWindows())
        if (w != main) w->close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Visits every window registered with its real window (by its upper-cased form name), shown,
// leaving out those docked in the main window; the visit may close or free the window.
inline void WalkBuiltForms(const QWidget* main, const std::function<void(const std::string&, QWidget&)>& visit)
{
    for (const std::string& name : core::BuiltFormNames()) {
        SCOPED_TRACE(name);
        QWidget* window = core::GetForm(name);
        ASSERT_TRUE(window);
        if (!window->isWindow()) continue;  // docked in the main window
        window->show();
        QCoreApplication::processEvents();
        visit(name, *window);
        CloseAllBut(main);
    }
}

}  // namespace testsupport
