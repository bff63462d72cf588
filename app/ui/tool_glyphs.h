// Pictures of our own for the tool buttons, drawn with QPainter at any size and keyed
// by the button's name (the glyph names of the user tool bar's commands use the same set).
#pragma once

class QIcon;
class QString;

namespace app {

// The button's picture, sharp at every size, grey when disabled; a null icon when the
// name has none.
QIcon ToolGlyph(const QString& name);
bool HasToolGlyph(const QString& name);

// The glyph name of a user tool bar command's picture (image list 1 or 2, index); ""
// when the picture has no drawing of its own.
QString CommandGlyphName(int list, int index);

}  // namespace app
