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
    // A window not sized yet takes its size hint when it shows: the place is kept on the
    // screen for that size, not for the size it has before (which moved a window saved near
    // the right-hand edge of the screen at every opening).
    const QSize size = window->testAttribute(Qt::WA_Resized) ? window->size() : window->sizeHint();
    const core::FormBounds current{window->x(), window->y(), size.width(), size.height()};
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
