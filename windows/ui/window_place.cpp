#include "windows/ui/window_place.h"

#include "core/settings_store.h"
#include "core/startup_services.h"

#include <QWidget>

namespace windows::ui {

void RestoreWindowPlace(QWidget* window, const std::string& section)
{
    const app::FormBounds current{window->x(), window->y(), window->width(), window->height()};
    const app::FormBounds place = app::RestoreFormPosition(current, section, 100, 100);
    window->move(place.Left, place.Top);
}

void SaveWindowPlace(const QWidget* window, const std::string& section)
{
    app::SaveFormPosition(app::FormBounds{window->x(), window->y(), window->width(), window->height()}, section);
}

void ShowHelpPage(const std::string& page)
{
    if (app::Services().ShowHelpTopic) app::Services().ShowHelpTopic("h", page, std::string(), true);
}

}  // namespace windows::ui
