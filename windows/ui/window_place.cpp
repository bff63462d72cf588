/*
 * Loads and stores the number, width and colour boxes of a track import, and opens help pages.
 * Loading and saving build their keys from the same section name, so each section keeps its own
 * values.
 */
#include "windows/ui/window_place.h"

#include "core/settings_keys.h"
#include "core/ui/help.h"

#include "windows/ui/named_colours.h"

#include <QComboBox>
#include <QSpinBox>

namespace windows {

void RestoreTrackImportBoxes(const TrackImportBoxes& boxes, const std::string& section)
{
    const core::TrackBoxKeys keys = core::TrackBoxes(section.c_str());
    // The colour list must be filled before the stored colour is selected in it below.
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
