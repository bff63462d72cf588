#include "windows/ui/window_place.h"

#include "core/settings_store.h"
#include "core/ui/help.h"

#include "windows/ui/named_colours.h"

#include <QComboBox>
#include <QSpinBox>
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

void RestoreTrackImportBoxes(const TrackImportBoxes& boxes, const std::string& section)
{
    FillNamedColours(boxes.colour);
    boxes.number->setValue(app::ReadIniInteger(section, "Track No", 1));
    boxes.width->setValue(app::ReadIniInteger(section, "Track Width", 1));
    SelectNamedColour(boxes.colour, app::ReadIniInteger(section, "Track Color", 0xFF0000));
}

void SaveTrackImportBoxes(const TrackImportBoxes& boxes, const std::string& section)
{
    app::WriteIniInteger(section, "Track No", boxes.number->value());
    app::WriteIniInteger(section, "Track Width", boxes.width->value());
    app::WriteIniInteger(section, "Track Color", ChosenNamedColour(boxes.colour));
}

void ShowHelpPage(const std::string& page)
{
    app::ShowHelpTopic("h", page, "", true);
}

}  // namespace windows::ui
