// The position editor (fmEditPosition) on a property window's own copy of its object's
// position: Save changes the copy, Cancel leaves it exactly as it was. The object itself
// takes the copy only when the property window is saved.
#pragma once

class QWidget;

namespace windows {

void EditObjectPosition(QWidget* parent, double& lat, double& lon);

}  // namespace windows
