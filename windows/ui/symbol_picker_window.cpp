/*
 * Sets up the shared picture picker for the "symbols" folder under its own title.
 */
#include "windows/ui/symbol_picker_window.h"

namespace windows {

TfmSelectSymbol::TfmSelectSymbol(QWidget* parent) : TPicturePicker(parent, "symbols", 17, 18, "Select Symbol", 550, 360)
{
    setObjectName("fmSelectSymbol");
    setWindowTitle(tr("Select Symbol"));
}

}  // namespace windows
