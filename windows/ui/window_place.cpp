#include "windows/ui/window_place.h"

#include "core/settings_keys.h"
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
    const core::TrackBoxKeys keys = core::TrackBoxes(section.c_str());
    FillNamedColours(boxes.colour);
    boxes.number->setValue(core::ReadSetting(keys.Number));
    boxes.width->setValue(core::ReadSetting(keys.Width));
    SelectNamedColour(boxes.colour, core::ReadSetting(keys.Color));
}

void SaveTrackImportBoxes(const TrackImportBoxes& boxes, const std::string& section)
{
    const core::TrackBoxKeys keys = core::TrackBoxes(section.c_str());
    core::WriteSetting(keys.Number, boxes.number->value());
    core::WriteSetting(keys.Width, boxes.width->value());
    core::WriteSetting(keys.Color, ChosenNamedColour(boxes.colour));
}

void ShowHelpPage(const std::string& page)
{
    core::ShowHelpTopic("h", page, "", true);
}

}  // namespace windows
