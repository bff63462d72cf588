/*
 * Runs the position editor on the caller's two coordinates and does not report a cancel.
 */
#include "windows/ui/object_position_editor.h"

#include "geodesy/ui/edit_position_window.h"

namespace windows {

void EditObjectPosition(QWidget* parent, double& lat, double& lon)
{
    geodesy::TfmEditPosition editor(parent);
    bool cancelled = false;
    editor.EditPosition(lat, lon, cancelled);
}

}  // namespace windows
