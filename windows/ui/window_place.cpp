#include "windows/ui/window_place.h"

#include "core/settings_store.h"
#include "core/ui/help.h"

#include "windows/ui/named_colours.h"

#include <QComboBox>
#include <QSpinBox>
#include <QWidget>

namespace windows {

void RestoreWindowPlace(QWidget* window, const std::string& section)
{
    const core::FormBounds current{window->x(), window->y(), window->width(), window->height()};
    const core::FormBounds place = core::RestoreFormPosition(current, section, 100, 100);
    window->move(place.Left, place.Top);
}

void SaveWindowPlace(const QWidget* window, const std::string& section)
{
    core::SaveFormPosition(core::FormBounds{window->x(), window->y(), window->width(), window->height()}, section);
}

void RestoreTrackImportBoxes(const TrackImportBoxes& boxes, const std::string& section)
{
    FillNamedColours(boxes.colour);
    boxes.number->setValue(core::ReadIniInteger(section, "Track No", 1));
    boxes.width->setValue(core::ReadIniInteger(section, "Track Width", 1));
    SelectNamedColour(boxes.colour, core::ReadIniInteger(section, "Track Color", 0xFF0000));
}

void SaveTrackImportBoxes(const TrackImportBoxes& boxes, const std::string& section)
{
    core::WriteIniInteger(section, "Track No", boxes.number->value());
    core::WriteIniInteger(section, "Track Width", boxes.width->value());
    core::WriteIniInteger(section, "Track Color", ChosenNamedColour(boxes.colour));
}

void ShowHelpPage(const std::string& page)
{
    core::ShowHelpTopic("h", page, "", true);
}

}  // namespace windows
