// The window side of night vision: the 20 window colour slots read from and written to
// this program's application palette (QApplication::setPalette), never the desktop's.
#pragma once

#include "mapview/night_vision.h"

namespace mapview {

// The slots as the current application palette gives them.
SystemColours CurrentApplicationColours();
// Sets the application palette from the slots; the palette in force before the first
// change is kept for RestoreApplicationColours.
void ApplyApplicationColours(const SystemColours& colours);
void RestoreApplicationColours();

}  // namespace mapview
