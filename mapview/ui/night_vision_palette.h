// The window side of night vision: the 20 window colour slots read from and written to
// this program's application palette (QApplication::setPalette), never the desktop's.
#pragma once

#include "mapview/night_vision.h"

#include <functional>

class QColor;
class QPainter;
class QWidget;

namespace mapview {

class MapPane;

// Installs this program's palette and the pane's redraw as the window side of night
// vision, until the pane is freed; the intensity items of the main window get their marks.
void InstallPaneNightVision(MapPane& pane);

// The slots as the current application palette gives them.
SystemColours CurrentApplicationColours();
// Sets the application palette from the slots; the palette in force before the first
// change is kept for RestoreApplicationColours.
void ApplyApplicationColours(const SystemColours& colours);
void RestoreApplicationColours();

// The program's controls take the colour mode in force: button and action icons are
// recoloured from their own (dimmed half as much as the map, as the window colours are),
// and the colours a style sheet names are recoloured the same way (also in sheets set while
// the mode lasts). Without a mode they are as before.
void ApplyColourModeToControls();

// One colour as the map shows it in the colour mode in force (itself without a mode): for
// what the map's painter fills beside or around the image.
QColor MapColourInMode(const QColor& colour);

// Paints through draw into the widget. While a colour mode is in force the drawing is
// recoloured before it shows, so objects, marks and symbols follow night vision and
// dimming as the map image does.
void PaintInColourMode(QWidget& widget, const std::function<void(QPainter&)>& draw);

}  // namespace mapview
