// The main tool bar with its places and dividers, the position bar with the file panel,
// and the user tool bar built from the settings, all of the main window.
#pragma once

class QIcon;
class QString;
class QWidget;

namespace app {

class TfmMainForm;

// The main tool bar `dpnPanel1` from its table: push, drop-down, click-tool and toggle
// buttons in their places, the zoom box, the dividers; tag-23 controls stay hidden.
void BuildMainToolbar(TfmMainForm& form);
// Shows or hides the bar's own entry for a control: a divider, or a place holding only
// that control (the bar keeps an entry's room until its entry is hidden).
void SetMainToolbarEntryVisible(TfmMainForm& form, QWidget* control, bool visible);
// The position bar `Panel1`: the four position fields and the file panel's buttons.
void BuildPositionBar(TfmMainForm& form);
// Rebuilds the user tool bar `toolbar1` from [Toolbar] and places it.
void BuildUserToolbar(TfmMainForm& form);
void LayoutUserToolbar(TfmMainForm& form);

// A small picture of our own for a glyph of list 1 or 2 (index 0 or more).
QIcon GlyphIcon(int list, int index);

}  // namespace app
