#include "windows/ui/object_position_editor.h"

#include "geodesy/ui/edit_position_window.h"

namespace windows::ui {

void EditObjectPosition(QWidget* parent, double& lat, double& lon)
{
    geodesy::ui::TfmEditPosition editor(parent);
    bool cancelled = false;
    editor.EditPosition(lat, lon, cancelled);
}

}  // namespace windows::ui
