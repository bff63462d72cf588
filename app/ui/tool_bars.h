// The main tool bar with its places and dividers, the position bar with the file panel,
// and the user tool bar built from the settings, all of the main window.
#pragma once

class QIcon;
class QString;

namespace app {

class TfmMainForm;

// The main tool bar `dpnPanel1` from its table: push, drop-down, click-tool and toggle
// buttons in their places, the zoom box, the dividers; tag-23 controls stay hidden.
void BuildMainToolbar(TfmMainForm& form);
// The position bar `Panel1`: the four position fields and the file panel's buttons.
void BuildPositionBar(TfmMainForm& form);
// Rebuilds the user tool bar `toolbar1` from [Toolbar] and places it.
void BuildUserToolbar(TfmMainForm& form);
void LayoutUserToolbar(TfmMainForm& form);

// A small picture of our own for a glyph of list 1 or 2 (index 0 or more).
QIcon GlyphIcon(int list, int index);

}  // namespace app
